#pragma once

#include "ProcessorConventions.h"

#include <cstdint>

// A cosine operator for frequency-modulation synthesis: a 32-bit phase accumulator reading the
// shared 16-bit cosine table, with self-feedback from its last table value, per-sample phase
// modulation, and an output either as audio (about +-1) or in phase units to drive another
// operator. Render calls neither lock nor allocate.
struct FmOperator
{
    std::uint32_t phase = 0;
    std::int32_t increment = 0;
    std::int32_t amplitudeFixed = 0; // phase-unit output amplitude, full scale about 2^31
    std::int32_t feedback = 0;       // full scale 1.3529146e9: about one radian of self-modulation
    std::int32_t lastValue = 0;      // the last table value, the feedback source
    PhaseResetRequest reset;
    float logRange = 0.0f;
    float incLow = 0.0f;
    float amplitude = 0.0f; // audio output amplitude
    const std::int16_t* cosineTable = nullptr;
};

/** Acquires the shared cosine table (allocates on first use; not real-time safe). The pitch
    range lies within [2.3e-5, 0.4999] x sampleRate. Amplitude starts at 0 and ramps up. */
void fmOperatorInit (FmOperator& op, float fA, float fB, float sampleRate);
void fmOperatorFree (FmOperator& op);
void fmOperatorResetPhase (FmOperator& op, float x);

/** Audio output; add sums into out. phaseMod holds one phase offset per sample (null: none). */
void fmOperatorRender (FmOperator& op, float* out, int count, float ramp, float pitch, float amplitude, float feedback,
                       const std::int32_t* phaseMod, bool add);

/** Phase-unit output (2^32 = one cycle), wrapping: at amplitude 1 the peak is 2^35, eight cycles. */
void fmOperatorRenderPhase (FmOperator& op, std::int32_t* out, int count, float ramp, float pitch, float amplitude, float feedback,
                            const std::int32_t* phaseMod, bool add);

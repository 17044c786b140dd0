/*
 * Renders a rising ramp by reading a wrapping phase as a signed number. Initialisation picks the
 * increment's scaling, and each render call applies a pending reset, then glides the increment
 * linearly towards the pitch's target.
 */
#include "RampOscillator.h"

#include <cmath>

void rampOscInit (RampOscillator& osc, float fA, float fB, float sampleRate)
{
    const bool lowFrequency = std::fmax (fA, fB) <= 0.0038f * sampleRate;
    auto range = oscillatorRange (fA, fB, sampleRate, lowFrequency ? 1e-07f : 2.3e-05f, 0.4999f);

    osc.phase = 0;
    osc.increment = 0;
    phaseResetClear (osc.reset);
    osc.lowFrequencyMode = lowFrequency ? 1 : 0;
    osc.logRange = range.logRange;
    // The factor 256 is the 8 extra fraction bits that the render loop shifts out again.
    osc.incLow = lowFrequency ? range.incLow * 256.0f : range.incLow;
}

void rampOscResetPhase (RampOscillator& osc, float x) { phaseResetRequest (osc.reset, x); }

void rampOscRender (RampOscillator& osc, float* out, int count, float ramp, float pitch, const std::int32_t* phaseMod)
{
    ramp = blockRamp (ramp, count);

    std::uint32_t resetPhase = 0;
    if (phaseResetTake (osc.reset, resetPhase))
        osc.phase = resetPhase;

    const float target = oscillatorTargetIncrement (osc.incLow, osc.logRange, pitch);
    const std::int64_t step = truncateToInt64 (((double) target - (double) osc.increment) * ramp);
    const int fractionBits = osc.lowFrequencyMode != 0 ? 8 : 0;

    for (int i = 0; i < count; ++i)
    {
        const auto p = (std::int32_t) (osc.phase + (std::uint32_t) (phaseMod != nullptr ? phaseMod[i] : 0));
        // Phase 0 gives 0, 2^30 gives 0.5 and 2^31 wraps to -1, so a ramp started at phase 0
        // begins mid-range.
        out[i] = (float) p * 4.656613e-10f;
        osc.phase += (std::uint32_t) (osc.increment >> fractionBits);
        osc.increment += step;
    }
}

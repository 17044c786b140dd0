/*
 * Renders one block of a phase-accumulator oscillator per call. Both render functions turn their
 * targets into per-sample steps, let beginBlock apply a pending phase reset and supply the shared
 * ramps, then loop over nextValue, which reads the table and advances the phase. The audio and
 * phase-unit outputs keep separate amplitude states but share phase, increment and feedback.
 * fmOperatorInit must come first, because nextValue reads the table pointer unchecked.
 */
#include "FmOperator.h"

#include "SharedTables.h"

namespace
{
constexpr float feedbackFullScale = 1.3529146e+09f;

struct BlockSteps
{
    std::int32_t increment;
    std::int32_t feedback;
};

// The parts common to both outputs: the reset request and the increment and feedback ramps.
BlockSteps beginBlock (FmOperator& op, float ramp, float pitch, float feedback)
{
    const float incrementTarget = oscillatorTargetIncrement (op.incLow, op.logRange, pitch);
    const float feedbackTarget = feedback > 0.0f ? (feedback < 1.0f ? feedback : 1.0f) * feedbackFullScale : 0.0f;
    // The step starts from the value actually reached, so what truncation loses in one block is
    // made up by the next.
    const std::int32_t feedbackStep = truncateToInt32 (((double) feedbackTarget - op.feedback) * ramp);

    std::uint32_t phase = 0;
    if (phaseResetTake (op.reset, phase))
    {
        op.phase = phase;
        // Clears the feedback source too, so the first sample after a reset has no self-modulation
        // offset.
        op.lastValue = 0;
    }

    return { truncateToInt32 (((double) incrementTarget - op.increment) * ramp), feedbackStep };
}

// One table value at the present phase; the running values then move on by a sample.
inline std::int32_t nextValue (FmOperator& op, std::int32_t modulation, const BlockSteps& steps)
{
    // Shifting before multiplying keeps the product within 32 bits: full feedback gives 41287,
    // times a table peak near 2^14 about 6.8e8, or 0.16 of a cycle.
    const std::uint32_t feedbackShift = (std::uint32_t) ((op.feedback >> 15) * op.lastValue);
    // The cast makes the wrapped sum signed before the shift, giving -16384 to 16383. Cosine is
    // even, so negative indices are mirrored; phase 0x80000000 reads entry 16384, which the table
    // must therefore contain.
    const auto index = (std::int32_t) (feedbackShift + op.phase + (std::uint32_t) modulation) >> 17;
    const std::int32_t value = op.cosineTable[index < 0 ? -index : index];

    op.lastValue = value;
    op.phase += (std::uint32_t) op.increment;
    op.increment = (std::int32_t) ((std::uint32_t) op.increment + (std::uint32_t) steps.increment);
    op.feedback += steps.feedback;
    return value;
}
} // namespace

void fmOperatorInit (FmOperator& op, float fA, float fB, float sampleRate)
{
    std::int32_t instance = 0;
    const std::int16_t* table = sharedTableAcquireCosine (instance);

    const auto range = oscillatorRange (fA, fB, sampleRate, 2.3e-05f, 0.4999f);
    op.phase = 0;
    op.increment = 0;
    op.amplitudeFixed = 0;
    op.feedback = 0;
    op.lastValue = 0;
    phaseResetClear (op.reset);
    op.logRange = range.logRange;
    op.incLow = range.incLow;
    op.amplitude = 0.0f;
    op.cosineTable = table;
}

void fmOperatorFree (FmOperator& op)
{
    // The null test makes a second free do nothing, so one init is matched by one release.
    if (op.cosineTable != nullptr)
        sharedTableRelease (SharedTableId::cosine);

    op.cosineTable = nullptr;
}

void fmOperatorResetPhase (FmOperator& op, float x) { phaseResetRequest (op.reset, x); }

void fmOperatorRender (FmOperator& op, float* out, int count, float ramp, float pitch, float amplitude, float feedback,
                       const std::int32_t* phaseMod, bool add)
{
    ramp = blockRamp (ramp, count);
    // The floor keeps the gain near 6e-13 at silence, clear of subnormal floats; a not-a-number
    // amplitude also lands there.
    const float amplitudeTarget = (amplitude > 1e-08f ? (amplitude < 1.0f ? amplitude : 1.0f) : 1e-08f) * 6.1020255e-05f;
    const float amplitudeStep = (amplitudeTarget - op.amplitude) * ramp;
    const BlockSteps steps = beginBlock (op, ramp, pitch, feedback);

    for (int i = 0; i < count; ++i)
    {
        const float y = (float) nextValue (op, phaseMod != nullptr ? phaseMod[i] : 0, steps) * op.amplitude;
        out[i] = add ? out[i] + y : y;
        op.amplitude += amplitudeStep;
    }
}

void fmOperatorRenderPhase (FmOperator& op, std::int32_t* out, int count, float ramp, float pitch, float amplitude, float feedback,
                            const std::int32_t* phaseMod, bool add)
{
    ramp = blockRamp (ramp, count);
    // The scale is the largest float below 2^31, so the full-scale target still fits a signed
    // 32-bit integer.
    const float amplitudeTarget = amplitude > 0.0f ? (amplitude < 1.0f ? amplitude : 1.0f) * 2.1474835e+09f : 0.0f;
    const std::int32_t amplitudeStep = truncateToInt32 (((double) amplitudeTarget - op.amplitudeFixed) * ramp);
    const BlockSteps steps = beginBlock (op, ramp, pitch, feedback);

    for (int i = 0; i < count; ++i)
    {
        const std::int32_t value = nextValue (op, phaseMod != nullptr ? phaseMod[i] : 0, steps);
        // A product of up to 2^35 that wraps like every phase value.
        const auto y = (std::uint32_t) ((std::int64_t) (op.amplitudeFixed >> 10) * value);
        out[i] = (std::int32_t) (add ? (std::uint32_t) out[i] + y : y);
        op.amplitudeFixed += amplitudeStep;
    }
}

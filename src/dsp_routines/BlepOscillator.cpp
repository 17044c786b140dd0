/*
 * A wrapping 32-bit phase is read as a signed number to give a saw, its jump is corrected from a
 * shared table, and a one-pole recursion shapes the result. Rendering ramps the increment, its
 * reciprocal and the pulse width towards their targets in integer steps, and the next block
 * carries on from where they stopped. Init acquires the table that rendering reads, so each init
 * needs a matching free.
 */
#include "BlepOscillator.h"

#include "SharedTables.h"

#include <algorithm>

namespace
{
constexpr double twoPow49 = 5.6294995e+14;

// The saw value of phase p (a falling jump from about +2^31 to -2^31 where p passes 2^31),
// corrected by the step residual within two samples of the jump.
inline float correctedSaw (const BlepOscillator& osc, std::uint32_t p, std::int64_t inverseIncrement)
{
    const auto signedPhase = (std::int32_t) p;
    float s = (float) signedPhase;
    // Half the distance to the jump at 2^31. Halving keeps it within a signed 32-bit range and
    // makes one increment here stand for two samples.
    const std::uint32_t halfDistance = p < 0x80000000u ? 0x40000000u - (p >> 1) : (p >> 1) - 0x40000000u;

    if ((std::int64_t) halfDistance < osc.increment)
    {
        // The quotient halfDistance / increment scaled by 2^17: half a sample from the jump gives
        // 32768 and table index 1024. The ramped reciprocal only approximates the true one within
        // a block, so the clamp keeps the index within 0..4095.
        std::int64_t r = ((std::int64_t) halfDistance * inverseIncrement) >> 32;
        r = std::clamp<std::int64_t> (r, 0, 131071);
        const float f = osc.residualTable[r >> 5];
        s = signedPhase < 0 ? s + f : s - f;
    }

    return s;
}
} // namespace

void blepOscInit (BlepOscillator& osc, float fA, float fB, float sampleRate)
{
    std::int32_t instance = 0;
    const float* table = sharedTableAcquireBlep (instance);

    const auto range = oscillatorRange (fA, fB, sampleRate, 6.11e-05f, 0.333f);
    osc.phase = 0;
    osc.increment = 0;
    osc.inverseIncrement = 0x7fffffff;
    osc.width = -0x40000000;
    phaseResetClear (osc.reset);
    osc.lastOutput = 0.0f;
    osc.logRange = range.logRange;
    osc.incLow = range.incLow;
    osc.pulseMode = 0;
    osc.residualTable = table;
}

void blepOscFree (BlepOscillator& osc)
{
    // Clearing the pointer afterwards means a second call does not release the shared table twice.
    if (osc.residualTable != nullptr)
        sharedTableRelease (SharedTableId::blepResidual);

    osc.residualTable = nullptr;
}

void blepOscSetPulse (BlepOscillator& osc, int on) { osc.pulseMode = on > 0 ? 1 : 0; }

void blepOscResetPhase (BlepOscillator& osc, float x) { phaseResetRequest (osc.reset, x); }

void blepOscRender (BlepOscillator& osc, float* out, int count, float ramp, float pitch, float width, const std::int32_t* phaseMod)
{
    ramp = blockRamp (ramp, count);
    const float target = oscillatorTargetIncrement (osc.incLow, osc.logRange, pitch);

    std::uint32_t resetPhase = 0;
    if (phaseResetTake (osc.reset, resetPhase))
        osc.phase = resetPhase;

    const std::int32_t incrementStep = truncateToInt32 (((double) target - osc.increment) * ramp);
    // Without a pitch range the increment stays 0 and no sample is ever within reach of a jump.
    const double inverseTarget = target > 0.0f ? twoPow49 / target : (double) osc.inverseIncrement;
    // The reciprocal gets its own linear ramp, which spares a division per sample.
    const std::int32_t inverseStep = truncateToInt32 ((inverseTarget - osc.inverseIncrement) * ramp);

    if (osc.pulseMode != 0 && osc.pulseMode != 1)
        return;

    // The shelf y = (20/13) s / 2^31 - (7/13) y1 has unity gain at DC; a pulse adds two saws.
    const bool pulse = osc.pulseMode == 1;
    const float inputScale = pulse ? 3.58201e-10f : 7.16402e-10f;
    const float widthTarget = width > 0.0f ? (width < 1.0f ? width : 1.0f) * -2147483648.0f : 0.0f;
    const std::int32_t widthStep = pulse ? truncateToInt32 (((double) widthTarget - osc.width) * ramp) : 0;

    for (int i = 0; i < count; ++i)
    {
        const std::int64_t inverseIncrement = (std::int64_t) osc.inverseIncrement + (std::int64_t) i * inverseStep;
        const std::uint32_t p = osc.phase + (std::uint32_t) (phaseMod != nullptr ? phaseMod[i] : 0);
        float s = correctedSaw (osc, p, inverseIncrement);

        // The second saw runs backwards, so the slopes cancel and two flat levels remain. A width
        // of 0.25 is stored as -2^29: the sum is 3 * 2^30 for a quarter of the cycle and -2^30 for
        // the rest, which averages to zero.
        if (pulse)
            s += correctedSaw (osc, 2u * (std::uint32_t) osc.width - p, inverseIncrement);

        const float y = s * inputScale - 0.5384615f * osc.lastOutput;
        osc.lastOutput = y;
        out[i] = y;
        osc.phase += (std::uint32_t) osc.increment;
        osc.increment += incrementStep;
        osc.width += widthStep;
    }

    // Stores the value the next sample would have used, so the following block's ramp starts
    // without a gap.
    if (count > 0)
        osc.inverseIncrement = (std::int32_t) ((std::int64_t) osc.inverseIncrement + (std::int64_t) inverseStep * count);
}

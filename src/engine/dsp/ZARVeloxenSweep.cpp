/*
 * Drives two left and right LFO pairs, one for the sweep and one for display, from the same
 * settings. Settings and phase syncs reach both pairs, but each pair has its own tick, so their
 * phases can drift apart between syncs. Apply new settings before syncing, because the sync reads
 * each LFO's rate.
 */
#include "engine/dsp/ZARVeloxenSweep.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

void ZARVeloxenSweep::prepare (float sampleRate, float blockSize)
{
    for (auto* lfo : { &lfoLeft, &lfoRight, &displayLfoLeft, &displayLfoRight })
        lfo->prepare (sampleRate, blockSize);

    displayLfoLeft.copyRandomPointsFrom (lfoLeft);
    displayLfoRight.copyRandomPointsFrom (lfoRight);
}

void ZARVeloxenSweep::separateRandomPoints() noexcept
{
    for (auto* lfo : { &lfoRight, &displayLfoRight })
    {
        // Both right LFOs take the same number of advances, so the display's points stay matched
        // to the sweep's.
        lfo->advanceRandomPoints();
        lfo->advanceRandomPoints();
    }
}

void ZARVeloxenSweep::apply (const ZARVeloxenSettings& s) noexcept
{
    for (auto* lfo : { &lfoLeft, &lfoRight, &displayLfoLeft, &displayLfoRight })
    {
        lfo->useFixedShape = s.lfoShapesMode;

        if (s.lfoShapesMode)
            lfo->fixedShape = (int32_t) std::round (s.modShape);

        const bool isLeft = lfo == &lfoLeft || lfo == &displayLfoLeft;

        lfo->rate = s.lfoRate;
        // Each side takes half the offset with opposite sign: 0.25 cycles gives +0.125 and -0.125,
        // a quarter cycle apart.
        lfo->phaseOffset = (isLeft ? 0.5 : -0.5) * (double) s.modPhaseOffset;
        lfo->morph = s.modShape;
        lfo->randomAmount = s.modRandomize;
        // Depth and gain go back to unity and any running gain ramp is cancelled on each call;
        // modDepth is not used here.
        lfo->depth = 1.0f;
        lfo->gainRampLength = 0;
        lfo->gainRampCounter = 0;
        lfo->outputGain = 1.0f;
        lfo->gainRampActive = false;
        lfo->gainRampReversed = false;
    }

    if (! s.stereoRandomize)
    {
        lfoRight.copyRandomPointsFrom (lfoLeft);
        displayLfoRight.copyRandomPointsFrom (displayLfoLeft);
    }
}

void ZARVeloxenSweep::tick (double numSamples) noexcept
{
    lfoLeft.tick (numSamples);
    lfoRight.tick (numSamples);
}

std::pair<float, float> ZARVeloxenSweep::getValues() const noexcept
{
    // Reads the stored shape values without moving the LFOs; syncPhase writes only the phase.
    return { lfoLeft.applyDepthAndGain (lfoLeft.lastShapeValue), lfoRight.applyDepthAndGain (lfoRight.lastShapeValue) };
}

void ZARVeloxenSweep::syncPhase (double t, float sampleRate) noexcept
{
    for (auto [lfo, display] : { std::pair { &lfoLeft, &displayLfoLeft }, std::pair { &lfoRight, &displayLfoRight } })
    {
        const auto period = (double) sampleRate / lfo->rate;
        auto u = (float) (std::fmod (t, period) / period);
        // Wraps negative positions into the cycle: -0.25 becomes 0.75. A tiny negative value can
        // round up to 1, hence the cap just below 1.
        u -= std::floor (u);

        // A zero rate or a NaN leaves no meaningful phase: start the cycle.
        const auto phase = u >= 0.0f ? std::min ((double) u, 0.9999999999999998) : 0.0;
        lfo->phase = phase;
        display->phase = phase;
    }
}

void ZARVeloxenSweep::refreshAll() noexcept
{
    for (auto* lfo : { &lfoLeft, &lfoRight, &displayLfoLeft, &displayLfoRight })
        lfo->tick (0.0);
}

std::pair<float, float> ZARVeloxenSweep::tickDisplay (double numSamples) noexcept
{
    const auto leftValue = displayLfoLeft.tick (numSamples);
    const auto rightValue = displayLfoRight.tick (numSamples);
    return { leftValue, rightValue };
}

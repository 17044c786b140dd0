#include "engine/dsp/ZARVeloxenSequencer.h"

const std::array<float, ZARVeloxenSequencer::windowSize>& ZARVeloxenSequencer::getWindowTable()
{
    static const auto table = []
    {
        std::array<float, windowSize> hann {};

        for (int i = 0; i < windowSize; ++i)
        {
            const auto s = std::sin ((float) i / (float) (windowSize - 1) * 3.1415927f);
            hann[(size_t) i] = s * s;
        }

        return hann;
    }();

    return table;
}

void ZARVeloxenSequencer::advanceSteady (int numVoices, double stepLength, int numSamples) noexcept
{
    for (int i = 0; i < maxVoices; ++i)
    {
        stepTriggered[i] = false;
        stepEnvelope[i] = i < numVoices ? 1.0f : 0.0f;
    }

    if (numSamples <= 0)
        return;

    // The clock in registers, still one sample at a time: a sum of ones taken at once would round
    // differently where the phase crosses a power of two.
    auto phase = stepPhase;
    auto counter = stepCounter;

    for (int i = 1; i < numSamples; ++i)
        moveOn (phase, counter, stepLength);

    stepPhase = phase;
    stepCounter = counter;
    stepFraction = (float) (stepPhase / stepLength);
    moveOn (stepLength);
}

void ZARVeloxenSequencer::syncTo (double position, double stepLength) noexcept
{
    stepCounter = (uint64_t) std::max (0.0, std::floor (position / stepLength));
    stepPhase = std::fmod (position, stepLength);
    stepFraction = (float) (stepPhase / stepLength);
}

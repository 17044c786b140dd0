#include "engine/dsp/ZARVeloxenSequencer.h"

#include <algorithm>
#include <cmath>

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

    auto phase = stepPhase;
    auto counter = stepCounter;
    skip (phase, counter, stepLength, numSamples - 1);
    stepPhase = phase;
    stepCounter = counter;
    stepFraction = (float) (stepPhase / stepLength);
    moveOn (stepLength);
}

void ZARVeloxenSequencer::skip (double& phase, uint64_t& counter, double stepLength, int count) noexcept
{
    while (count > 0)
    {
        // A sum of ones taken at once rounds differently from one at a time where a sum is not exact;
        // when phase + count is, and below 2^53, so is every sum on the way to it, and the two agree.
        if (! (phase >= 0.0) || ! (stepLength > 0.0) || ! (phase + (double) count < 9007199254740992.0) || ! sumIsExact (phase, (double) count))
        {
            for (; count > 0; --count)
                moveOn (phase, counter, stepLength);

            return;
        }

        if (phase + (double) count < stepLength)
        {
            phase += (double) count;
            return;
        }

        // The fewest ones that take the phase to the step length; the difference, which may round, is a first guess.
        auto ones = (int) std::clamp (stepLength - phase, 1.0, (double) count);

        while (ones > 1 && phase + (double) (ones - 1) >= stepLength)
            --ones;

        while (phase + (double) ones < stepLength)
            ++ones;

        count -= ones;
        phase += (double) ones;
        phase = phase < 2.0 * stepLength ? phase - stepLength : std::fmod (phase, stepLength);
        ++counter;
    }
}

void ZARVeloxenSequencer::syncTo (double position, double stepLength) noexcept
{
    stepCounter = (uint64_t) std::max (0.0, std::floor (position / stepLength));
    stepPhase = std::fmod (position, stepLength);
    stepFraction = (float) (stepPhase / stepLength);
}

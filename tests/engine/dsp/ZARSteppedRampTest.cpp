#include "engine/dsp/ZARSteppedRamp.h"

#include <gtest/gtest.h>

namespace
{
// The engine steps these ramps itself from getStep/getCountdown and the
// filters skip them; both must land on the very values JUCE's ramp gives.
template <typename Smoothing>
void expectSameAsJuce()
{
    juce::SmoothedValue<float, Smoothing> reference;
    ZARSteppedRamp<Smoothing> ramp, mirrored;

    ramp.reset (100);
    mirrored.reset (100);

    reference.reset (100);

    const float targets[] = { 440.0f, 1000.0f, 1000.0f, 30.0f, 22000.0f, 5.0f };
    const int skips[] = { 16, 16, 3, 0, 16, 40 };

    for (float start : { 1.0f, 650.0f })
    {
        reference.setCurrentAndTargetValue (start);
        ramp.setCurrentAndTargetValue (start);
        mirrored.setCurrentAndTargetValue (start);

        for (size_t i = 0; i < std::size (targets); ++i)
        {
            reference.setTargetValue (targets[i]);
            ramp.setTargetValue (targets[i]);
            mirrored.setTargetValue (targets[i]);

            for (int n = 0; n < 7; ++n)
            {
                const auto expected = reference.getNextValue();
                ASSERT_EQ (ramp.getNextValue(), expected);

                // The step and count, run outside, give the same value.
                auto count = mirrored.getCountdown();
                auto value = mirrored.getCurrentValue();
                count = count > 0 ? count - 1 : 0;

                if constexpr (std::is_same_v<Smoothing, juce::ValueSmoothingTypes::Linear>)
                    value = count > 0 ? value + mirrored.getStep() : mirrored.getTargetValue();
                else
                    value = count > 0 ? value * mirrored.getStep() : mirrored.getTargetValue();

                mirrored.setRampState (value, count);
                ASSERT_EQ (value, expected);
            }

            ASSERT_EQ (ramp.skip (skips[i]), reference.skip (skips[i]));
            ASSERT_EQ (ramp.skip (skips[i]), reference.skip (skips[i]));
            mirrored.setRampState (ramp.getCurrentValue(), ramp.getCountdown());
            ASSERT_EQ (ramp.isSmoothing(), reference.isSmoothing());
        }
    }
}
} // namespace

TEST (ZARSteppedRamp, LinearFollowsJuceExactly)
{
    expectSameAsJuce<juce::ValueSmoothingTypes::Linear>();
}

TEST (ZARSteppedRamp, MultiplicativeFollowsJuceExactly)
{
    expectSameAsJuce<juce::ValueSmoothingTypes::Multiplicative>();
}

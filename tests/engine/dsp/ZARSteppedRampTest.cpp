#include "engine/dsp/ZARSteppedRamp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <random>

namespace
{
// JUCE's ramp under the rule the DSP blocks follow: a target approximately
// equal to the old one is no change (JUCE 7 itself ignores only an equal one).
template <typename Smoothing>
struct ReferenceRamp : juce::SmoothedValue<float, Smoothing>
{
    void setTargetValue (float newValue) noexcept
    {
        if (! ZARFloatCompare::approximatelyEqual (newValue, this->getTargetValue()))
            juce::SmoothedValue<float, Smoothing>::setTargetValue (newValue);
    }
};

// The engine steps these ramps itself from getStep/getCountdown and the
// filters skip them; both must land on the very values JUCE's ramp gives.
template <typename Smoothing>
void expectSameAsJuce()
{
    ReferenceRamp<Smoothing> reference;
    ZARSteppedRamp<Smoothing> ramp, mirrored;

    ramp.reset (100);
    mirrored.reset (100);

    reference.reset (100);

    // 1000 again, then one step of rounding above it: neither restarts the ramp.
    const float targets[] = { 440.0f, 1000.0f, 1000.0f, std::nextafter (1000.0f, 2000.0f), 30.0f, 22000.0f, 5.0f };
    const int skips[] = { 16, 16, 3, 5, 0, 16, 40 };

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

TEST (ZARSteppedRamp, LinearFollowsJuceUnderTheApproximateTargetRule)
{
    expectSameAsJuce<juce::ValueSmoothingTypes::Linear>();
}

TEST (ZARSteppedRamp, MultiplicativeFollowsJuceUnderTheApproximateTargetRule)
{
    expectSameAsJuce<juce::ValueSmoothingTypes::Multiplicative>();
}

// A target that differs from the old one only by rounding leaves a running
// ramp alone; one that differs by more than the tolerance starts a new ramp.
template <typename Smoothing>
void expectApproximatelyEqualTargetsIgnored()
{
    for (const float target : { 2.0f, 1.0e-30f, -3.0f })
    {
        ZARSteppedRamp<Smoothing> ramp, untouched;
        for (auto* r : { &ramp, &untouched })
        {
            r->reset (100);
            r->setCurrentAndTargetValue (target > 0.0f ? 1.0f : -1.0f);
            r->setTargetValue (target);
            r->skip (10);
        }

        ramp.setTargetValue (std::nextafter (target, 10.0f));
        EXPECT_EQ (ramp.getTargetValue(), target);
        EXPECT_EQ (ramp.getCountdown(), 90);
        for (int n = 0; n < 100; ++n)
            ASSERT_EQ (ramp.getNextValue(), untouched.getNextValue()) << target << " sample " << n;

        // Beyond one epsilon of relative difference the target moves and the ramp starts over.
        const auto distinct = target * (1.0f + 3.0f * std::numeric_limits<float>::epsilon());
        ramp.setTargetValue (distinct);
        EXPECT_EQ (ramp.getTargetValue(), distinct);
        EXPECT_EQ (ramp.getCountdown(), 100);
    }
}

TEST (ZARSteppedRamp, LinearIgnoresATargetApproximatelyEqualToTheOldOne)
{
    expectApproximatelyEqualTargetsIgnored<juce::ValueSmoothingTypes::Linear>();
}

TEST (ZARSteppedRamp, MultiplicativeIgnoresATargetApproximatelyEqualToTheOldOne)
{
    expectApproximatelyEqualTargetsIgnored<juce::ValueSmoothingTypes::Multiplicative>();
}

// The multiplicative step is the library's single-precision formula with its
// logarithms and exponential rounded correctly: the same float but for a rare
// last unit, and the library's own answer outside the range it takes.
TEST (ZARSteppedRamp, MultiplicativeStepIsTheLibrarysFormulaRoundedCorrectly)
{
    using Ramp = ZARSteppedRamp<juce::ValueSmoothingTypes::Multiplicative>;
    std::mt19937 rng (17);
    std::uniform_real_distribution<float> cutoffs (1.0f, 24000.0f);
    int different = 0;
    constexpr int count = 200000;

    for (int i = 0; i < count; ++i)
    {
        const auto target = cutoffs (rng), current = cutoffs (rng);
        const auto steps = (float) (1 + i % 512);
        const auto library = std::exp ((std::log (target) - std::log (current)) / steps);
        const auto step = Ramp::multiplicativeStep (target, current, steps);
        EXPECT_LE (std::abs (step - library), std::nextafter (library, 2.0f * library) - library) << target << ", " << current << ", " << steps;
        different += step != library ? 1 : 0;
    }

    std::printf ("multiplicative steps off the library's by a unit: %d of %d\n", different, count);
    EXPECT_LT (different, count / 1000);

    for (const auto current : { 0.0f, -3.0f, std::numeric_limits<float>::infinity(), 1.0e-40f })
    {
        const auto library = std::exp ((std::log (std::abs (500.0f)) - std::log (std::abs (current))) / 64.0f);
        const auto step = Ramp::multiplicativeStep (500.0f, current, 64.0f);
        EXPECT_TRUE (step == library || (std::isnan (step) && std::isnan (library))) << current;
    }
}

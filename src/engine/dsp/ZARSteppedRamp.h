#pragma once

#include "engine/dsp/ZARFastMath.h"
#include "engine/dsp/ZARFloatCompare.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <cmath>
#include <type_traits>

/** juce::SmoothedValue with its step and remaining count in view, so an owner
    can run several ramps side by side and hand the state back. The
    multiplicative kind keeps the power a skip multiplies by: a filter skips
    the same number of steps again and again, and a pow per skip was a large
    share of a sweeping voice's cost. Values follow the base class exactly,
    except that a new target approximately equal to the old one is no change
    (JUCE 7 ignores only an exactly equal one): a control recomputed to within
    rounding every block keeps its ramp instead of restarting it; and that the
    multiplicative step rounds its logarithms and exponential correctly, where
    the library's single-precision ones are off by a unit in rare cases. */
template <typename SmoothingType>
class ZARSteppedRamp : public juce::SmoothedValue<float, SmoothingType>
{
    using Base = juce::SmoothedValue<float, SmoothingType>;
    static constexpr bool isLinear = std::is_same_v<SmoothingType, juce::ValueSmoothingTypes::Linear>;

public:
    void reset (int numSteps) noexcept
    {
        Base::reset (numSteps);
        rampSteps = numSteps;
    }

    void setTargetValue (float newValue) noexcept
    {
        if constexpr (isLinear)
        {
            if (ZARFloatCompare::approximatelyEqual (newValue, this->target))
                return;

            Base::setTargetValue (newValue);

            if (this->countdown <= 0)
                return;

            // The step the base class works out privately, by the same sum.
            step = (this->target - this->currentValue) / (float) this->countdown;
            power = 1.0f;
            powerSteps = 0;
        }
        else if (setTargetLeavingStep (newValue))
        {
            // The base class's own rule, without the logarithms and the
            // exponential it would work out a second time for itself.
            step = multiplicativeStep (this->target, this->currentValue, (float) this->countdown);
        }
    }

    /** setTargetValue of the multiplicative kind but for the step: true when the
        ramp restarted and waits for setStep (multiplicativeStep from its target,
        current value and countdown), which an owner of many ramps can then work
        out side by side. */
    bool setTargetLeavingStep (float newValue) noexcept
    {
        static_assert (! isLinear);

        if (ZARFloatCompare::approximatelyEqual (newValue, this->target))
            return false;

        if (rampSteps <= 0)
        {
            this->setCurrentAndTargetValue (newValue);
            return false;
        }

        this->target = newValue;
        this->countdown = rampSteps;
        power = 1.0f;
        powerSteps = 0;
        return true;
    }

    void setStep (float newStep) noexcept { step = newStep; }

    /** The base class's multiplicative step, exp ((log |target| - log |current|) / steps) in
        single precision: each logarithm and the exponential worked out in double and rounded
        to float, as the library's single-precision functions round them. Without a branch
        for values whose magnitudes are positive, finite and normal (stepInRange), so a loop
        over many ramps runs on vectors; the library works out any other. */
    static float multiplicativeStep (float target, float current, float steps) noexcept
    {
        if (! stepInRange (target, current))
            return std::exp ((std::log (std::abs (target)) - std::log (std::abs (current))) / steps);

        return multiplicativeStepInRange (target, current, steps);
    }

    /** multiplicativeStep for count ramps: the series for all of them on vectors,
        then the library for any outside its range. Always inlined, so a caller
        built for a wider vector unit runs the series on its vectors. */
    [[gnu::always_inline]] static void multiplicativeSteps (const float* targets, const float* currents, const float* steps, float* results, int count) noexcept
    {
        for (int k = 0; k < count; ++k)
            results[k] = multiplicativeStepInRange (targets[k], currents[k], steps[k]);

        for (int k = 0; k < count; ++k)
            if (! stepInRange (targets[k], currents[k]))
                results[k] = multiplicativeStep (targets[k], currents[k], steps[k]);
    }

    static bool stepInRange (float target, float current) noexcept
    {
        return ZARFastMath::log2Takes (std::abs (target)) & ZARFastMath::log2Takes (std::abs (current));
    }

    static float multiplicativeStepInRange (float target, float current, float steps) noexcept
    {
        constexpr double ln2 = 0.69314718055994531, log2e = 1.4426950408889634;
        const auto logTarget = (float) (ZARFastMath::log2InRange ((double) std::abs (target)) * ln2);
        const auto logCurrent = (float) (ZARFastMath::log2InRange ((double) std::abs (current)) * ln2);
        return (float) ZARFastMath::exp2InRange ((double) ((logTarget - logCurrent) / steps) * log2e);
    }

    float getNextValue() noexcept
    {
        if constexpr (isLinear)
        {
            return Base::getNextValue();
        }
        else
        {
            if (! this->isSmoothing())
                return this->target;

            --(this->countdown);

            if (this->isSmoothing())
                this->currentValue *= step;
            else
                this->currentValue = this->target;

            return this->currentValue;
        }
    }

    float skip (int numSamples) noexcept
    {
        if constexpr (isLinear)
        {
            return Base::skip (numSamples);
        }
        else
        {
            if (numSamples >= this->countdown)
            {
                this->setCurrentAndTargetValue (this->target);
                return this->target;
            }

            // Multiplying by the zeroth power changes nothing.
            if (numSamples == 0)
                return this->currentValue;

            this->currentValue *= getPower (numSamples);
            this->countdown -= numSamples;
            return this->currentValue;
        }
    }

    /** What a skip of numSamples multiplies by, kept for the next skip of that length. */
    float getPower (int numSamples) noexcept
    {
        if (numSamples != powerSteps)
        {
            power = numSamples >= 0 ? integerPower (step, numSamples) : (float) std::pow (step, numSamples);
            powerSteps = numSamples;
        }

        return power;
    }

    float getStep() const noexcept { return step; }
    int getCountdown() const noexcept { return this->countdown; }

    /** Takes back a state advanced elsewhere by the base class's own rule. */
    void setRampState (float value, int remaining) noexcept
    {
        this->currentValue = value;
        this->countdown = remaining;
    }

private:
    // By squaring in double: within about 1e-15 of pow, so the float it rounds to is pow's own but for a
    // value that falls within that of a rounding boundary, at a tenth of the cost. A filter's glide asks
    // for one per block.
    static float integerPower (float base, int exponent) noexcept
    {
        double result = 1.0, square = base;

        for (auto k = (unsigned) exponent; k != 0; k >>= 1)
        {
            if ((k & 1u) != 0)
                result *= square;

            square *= square;
        }

        return (float) result;
    }

    float step = 0.0f;
    float power = 1.0f;
    int powerSteps = 0;
    int rampSteps = 0; // the base class keeps its own privately
};

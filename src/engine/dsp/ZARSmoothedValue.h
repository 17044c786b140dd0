#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <cmath>

/** One smoothed DSP control: a linear and a multiplicative ramp, of which
    `multiplicative` picks the one in use. Both are kept so a block can switch
    the kind without losing its target. */
class ZARSmoothedValue
{
public:
    bool multiplicative = false;

    void setTargetValue (float newTarget) noexcept
    {
        if (multiplicative)
            multiplicativeSmoother.setTargetValue (newTarget);
        else
            linearSmoother.setTargetValue (newTarget);
    }

    void setCurrentAndTargetValue (float newValue) noexcept
    {
        if (multiplicative)
            multiplicativeSmoother.setCurrentAndTargetValue (newValue);
        else
            linearSmoother.setCurrentAndTargetValue (newValue);
    }

    float getNextValue() noexcept
    {
        return multiplicative ? multiplicativeSmoother.getNextValue() : linearSmoother.getNextValue();
    }

    /** Advances by numSamples steps at once, ending at the target if the ramp is shorter. */
    float skip (int numSamples) noexcept
    {
        return multiplicative ? multiplicativeSmoother.skip (numSamples) : linearSmoother.skip (numSamples);
    }

    bool isSmoothing() const noexcept
    {
        return multiplicative ? multiplicativeSmoother.isSmoothing() : linearSmoother.isSmoothing();
    }

    float getTargetValue() const noexcept
    {
        return multiplicative ? multiplicativeSmoother.getTargetValue() : linearSmoother.getTargetValue();
    }

    float getCurrentValue() const noexcept
    {
        return multiplicative ? multiplicativeSmoother.getCurrentValue() : linearSmoother.getCurrentValue();
    }

    /** Sets the ramp length of both smoothers and ends any ramp at its target. */
    void reset (int numSteps) noexcept
    {
        linearSmoother.reset (numSteps);
        multiplicativeSmoother.reset (numSteps);
    }

private:
    /** JUCE's multiplicative ramp, keeping the power a skip multiplies by:
        a filter skips the same number of steps again and again, and pow per
        skip was a large share of a sweeping voice's cost. */
    class MultiplicativeSmoother : public juce::SmoothedValue<float, juce::ValueSmoothingTypes::Multiplicative>
    {
    public:
        void setTargetValue (float newValue) noexcept
        {
            if (newValue == target)
                return;

            SmoothedValue::setTargetValue (newValue);

            // The step the base class works out privately, by the same sum.
            if (countdown > 0)
            {
                step = std::exp ((std::log (std::abs (target)) - std::log (std::abs (currentValue))) / (float) countdown);
                power = 1.0f;
                powerSteps = 0;
            }
        }

        float skip (int numSamples) noexcept
        {
            if (numSamples >= countdown)
            {
                setCurrentAndTargetValue (target);
                return target;
            }

            if (numSamples != powerSteps)
            {
                power = (float) std::pow (step, numSamples);
                powerSteps = numSamples;
            }

            currentValue *= power;
            countdown -= numSamples;
            return currentValue;
        }

    private:
        float step = 0.0f;
        float power = 1.0f;
        int powerSteps = 0;
    };

    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> linearSmoother;
    MultiplicativeSmoother multiplicativeSmoother;
};

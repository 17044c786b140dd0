#pragma once

#include "engine/dsp/ZARSteppedRamp.h"

#include <juce_audio_basics/juce_audio_basics.h>

/** One smoothed DSP control: a linear and a multiplicative ramp, of which
    `multiplicative` picks the one in use. Both are kept so a block can switch
    the kind without losing its target. A new target approximately equal to
    the present one is ignored (ZARSteppedRamp). */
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

    using MultiplicativeRamp = ZARSteppedRamp<juce::ValueSmoothingTypes::Multiplicative>;

    /** The multiplicative ramp itself, for an owner that runs it elsewhere and hands it back. */
    MultiplicativeRamp& getMultiplicativeRamp() noexcept { return multiplicativeSmoother; }

private:
    ZARSteppedRamp<juce::ValueSmoothingTypes::Linear> linearSmoother;
    MultiplicativeRamp multiplicativeSmoother;
};

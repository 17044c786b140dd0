#pragma once

#include <atomic>

// Linear ramp over a parameter's normalised value. Setters (message or automation thread) only hand over
// a new target; the audio thread alone moves the ramp in advance(), so it never meets a half-written ramp
// and never waits. Every field is atomic for the same reason.
class ZARParameterRamp
{
public:
    // The framework's float comparison of JUCE 8 (ZARFloatCompare), as the DSP ramps use it too.
    static bool approximatelyEqual (float a, float b);

    void setLength (int numSteps) { length.store (numSteps, std::memory_order_relaxed); }
    int getLength() const { return length.load (std::memory_order_relaxed); }

    // Moves the target unless it is already (approximately) there. With a length of 0 or less the
    // next advance jumps straight to it.
    void setTarget (float newTarget);

    // current = target = value, no steps left.
    void align (float value);

    // Skips numSamples of the ramp (0 only takes over a new target) and returns the current value.
    // Inline for the common case: at rest, with no steps left, the ramp stands at its target.
    float advance (int numSamples)
    {
        const auto newTarget = pendingTarget.load (std::memory_order_acquire);
        const auto goal = target.load (std::memory_order_relaxed);

        if (stepsLeft.load (std::memory_order_relaxed) == 0 && newTarget == goal)
            return goal;

        return move (newTarget, numSamples);
    }

    float getTarget() const { return pendingTarget.load (std::memory_order_relaxed); }

private:
    float move (float newTarget, int numSamples);

    std::atomic<int> length { 0 };
    std::atomic<float> pendingTarget { 0.0f };

    // Owned by the thread that advances.
    std::atomic<float> current { 0.0f };
    std::atomic<float> target { 0.0f };
    std::atomic<float> step { 0.0f };
    std::atomic<int> stepsLeft { 0 };
};

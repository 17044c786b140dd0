/*
 * Carries a value to its target in equal steps. Setters write the pending target, and the
 * advancing thread takes it over in move(), which works on local copies of the ramp's fields and
 * stores them back at the end.
 */
#include "parameters/ZARParameterRamp.h"

#include "engine/dsp/ZARFloatCompare.h"

bool ZARParameterRamp::approximatelyEqual (float a, float b)
{
    return ZARFloatCompare::approximatelyEqual (a, b);
}

void ZARParameterRamp::setTarget (float newTarget)
{
    // Compares with the pending target, not the one being ramped to, since an earlier request may
    // not have been taken over yet.
    if (! approximatelyEqual (newTarget, pendingTarget.load (std::memory_order_relaxed)))
        pendingTarget.store (newTarget, std::memory_order_release);
}

void ZARParameterRamp::align (float value)
{
    // The pending target must be set too, or the next advance would ramp off to the old one.
    pendingTarget.store (value, std::memory_order_relaxed);
    current.store (value, std::memory_order_relaxed);
    target.store (value, std::memory_order_relaxed);
    step.store (0.0f, std::memory_order_relaxed);
    stepsLeft.store (0, std::memory_order_release);
}

float ZARParameterRamp::move (float newTarget, int numSamples)
{
    auto goal = target.load (std::memory_order_relaxed);
    auto left = stepsLeft.load (std::memory_order_relaxed);
    auto now = current.load (std::memory_order_relaxed);
    auto increment = step.load (std::memory_order_relaxed);

    if (newTarget != goal)
    {
        const auto steps = length.load (std::memory_order_relaxed);
        goal = newTarget;
        if (steps <= 0)
        {
            now = goal;
            left = 0;
        }
        else
        {
            left = steps;
            // Starts from the present value, so a new target in mid-ramp causes no jump. From 0 to
            // 1 with length 100 the increment is 0.01; 25 samples give 0.25 with 75 steps left.
            increment = (goal - now) / (float) steps;
        }
    }

    if (numSamples < left)
    {
        now += increment * (float) numSamples;
        left -= numSamples;
    }
    else
    {
        // Lands on the goal itself, which drops the rounding error summed up by the increments.
        now = goal;
        left = 0;
    }

    current.store (now, std::memory_order_relaxed);
    target.store (goal, std::memory_order_relaxed);
    step.store (increment, std::memory_order_relaxed);
    stepsLeft.store (left, std::memory_order_relaxed);
    return now;
}

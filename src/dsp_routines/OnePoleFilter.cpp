/*
 * Runs a trapezoidal one-pole filter whose low-pass and high-pass forms share one initialiser and
 * one templated loop. Initialisation must come first, since it sets the range the cutoff is mapped
 * through and clears the state. Each block then ramps the coefficient from where the previous
 * block left it towards the new target.
 */
#include "OnePoleFilter.h"

#include "ProcessorConventions.h"

#include <cmath>

namespace
{
void init (OnePoleFilter& filter, float sampleRate, float lowestFrequency)
{
    // The floor keeps the logarithm below finite: a lowest frequency of 0 gives b = 0.0001 and
    // gMin = 0.01.
    float b = std::fmax (5e-05f, lowestFrequency / sampleRate);
    b = b > 0.495f ? 0.99f : 2.0f * b;
    filter.gMin = std::sqrt (b);
    // The top of the range gives a squared coefficient of 0.99, just below half the sample rate.
    filter.logSpan = -0.0050251633f - std::log (filter.gMin);
    filter.state = 0.0f;
    // At coefficient 0 the low-pass is silent and the high-pass passes its input, so the first
    // block ramps from there.
    filter.coefficient = 0.0f;
    denormalPairTableInit (filter.pairs);
}

template <bool highpass>
void process (OnePoleFilter& filter, float* io, int count, float ramp, float cutoff)
{
    if (count <= 0)
        return;

    ramp = blockRamp (ramp, count);
    const FloatPair pair = denormalPairTableNext (filter.pairs);
    const float offsets[2] = { pair.first, pair.second };

    // An odd polynomial in gc whose square follows the trapezoidal gain tan (w) / (1 + tan (w)).
    const float gc = filter.gMin * expApprox32 (filter.logSpan * clampUnit (cutoff));
    const float gc2 = gc * gc;
    const float gc8 = gc2 * gc2 * gc2 * gc2;
    const float target = ((gc8 * 0.10023925f - 0.35355338f) * gc + 1.2533141f) * gc;
    const float step = (target - filter.coefficient) * ramp;

    float coefficient = filter.coefficient;
    float state = filter.state;

    for (int i = 0; i < count; ++i)
    {
        coefficient += step;
        const float v = (io[i] - state + offsets[i & 1]) * coefficient * coefficient;
        const float low = state + v;
        // The output moves by v but the state by 2v, which places the output midway between the
        // old and new state.
        state = low + v;
        io[i] = highpass ? io[i] - low : low;
    }

    filter.coefficient = coefficient;
    filter.state = state;
}
} // namespace

void onePoleInitLowpass (OnePoleFilter& filter, float sampleRate, float lowestFrequency) { init (filter, sampleRate, lowestFrequency); }

void onePoleInitHighpass (OnePoleFilter& filter, float sampleRate, float lowestFrequency) { init (filter, sampleRate, lowestFrequency); }

void onePoleLowpass (OnePoleFilter& filter, float* io, int count, float ramp, float cutoff) { process<false> (filter, io, count, ramp, cutoff); }

void onePoleHighpass (OnePoleFilter& filter, float* io, int count, float ramp, float cutoff) { process<true> (filter, io, count, ramp, cutoff); }

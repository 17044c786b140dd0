/*
 * Scales a block by a control that moves in equal steps while the selected curve turns each step
 * into a gain. The setter only records the wanted curve; the next process call converts the
 * running control and then ramps it. Init must come first, because it fills the offsets added to
 * the output.
 */
#include "CurveGain.h"

#include "ProcessorConventions.h"

#include <cmath>

namespace
{
inline float applied (int curve, float control)
{
    const float square = control * control;
    return curve == curveGainFourth ? square * square : (curve == curveGainSquare ? square : control);
}

// The control that gives the same applied gain under the other curve.
float convert (int from, int to, float control)
{
    // Goes through the applied gain: linear 0.25 becomes 0.5 under the square curve. The absolute
    // value keeps the roots real.
    const float gain = applied (from, control);
    if (to == curveGainFourth)
        return std::sqrt (std::sqrt (std::fabs (gain)));
    if (to == curveGainSquare)
        return std::sqrt (std::fabs (gain));
    return gain;
}
} // namespace

void curveGainInit (CurveGain& gain)
{
    gain.curve = curveGainLinear;
    gain.requestedCurve = curveGainLinear;
    gain.control = 0.0f;
    denormalPairTableInit (gain.pairs);
}

void curveGainSetCurve (CurveGain& gain, int curve) { gain.requestedCurve = curve > 0 ? (curve < 2 ? curve : 2) : 0; }

void curveGainProcess (CurveGain& gain, float* io, int count, float ramp, float control)
{
    // Taken before the count test, so an empty block also advances the pair and still completes a
    // pending curve change.
    const FloatPair pair = denormalPairTableNext (gain.pairs);
    const float offsets[2] = { pair.first, pair.second };

    if (gain.curve != gain.requestedCurve)
    {
        gain.control = convert (gain.curve, gain.requestedCurve, gain.control);
        gain.curve = gain.requestedCurve;
    }

    if (count <= 0)
        return;

    ramp = blockRamp (ramp, count);
    // Floors that keep every curve's applied gain at or above 1e-08.
    const float floor = gain.curve == curveGainFourth ? 0.01f : (gain.curve == curveGainSquare ? 0.0001f : 1e-08f);
    // A NaN control fails the first comparison and becomes the floor.
    const float target = control > floor ? (control < 1.0f ? control : 1.0f) : floor;
    const float step = (target - gain.control) * ramp;
    const int curve = gain.curve;
    float c = gain.control;

    for (int i = 0; i < count; ++i)
    {
        c += step;
        io[i] = applied (curve, c) * io[i] + offsets[i & 1];
    }

    // Keeps the value actually reached, not the target, so the next block starts without a step.
    gain.control = c;
}

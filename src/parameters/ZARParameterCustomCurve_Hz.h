#pragma once

#include <functional>

// Exponential 0..1 curve for frequency ranges: equal knob travel gives equal frequency ratios
// (roughly), which a power skew cannot. Bipolar ranges mirror the curve around the centre.
// Everything is computed in single precision so stored positions stay bit-stable.
class ZARParameterCustomCurve_Hz
{
public:
    using Remap = std::function<double (double start, double end, double valueOrProportion)>;

    explicit ZARParameterCustomCurve_Hz (float curveExponent = 3.0f)
        : exponent (curveExponent) {}

    // Plain value -> proportion.
    Remap to0to1() const;
    // Proportion -> plain value.
    Remap from0to1() const;

    float exponent = 3.0f;
};

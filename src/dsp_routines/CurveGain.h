#pragma once

#include "DenormalPairTable.h"

#include <cstdint>

// A gain stage whose control is applied through a linear, square or fourth-power curve (the
// latter two spend more of the control's travel on quiet settings). Changing the curve converts
// the running control so that the applied gain does not jump. Process calls neither lock nor
// allocate.
struct CurveGain
{
    std::int32_t curve = 0;
    std::int32_t requestedCurve = 0;
    float control = 0.0f; // running, in the present curve's domain
    DenormalPairTable pairs;
};

enum CurveGainCurve
{
    curveGainLinear = 0,
    curveGainSquare = 1,
    curveGainFourth = 2,
};

/** Starts at gain 0 with the linear curve. */
void curveGainInit (CurveGain& gain);
/** Takes effect at the next process call; clamped to 0 .. 2. */
void curveGainSetCurve (CurveGain& gain, int curve);
/** In place; the control in [0, 1] ramps across the block, and the applied gain never falls
    below 1e-08. */
void curveGainProcess (CurveGain& gain, float* io, int count, float ramp, float control);

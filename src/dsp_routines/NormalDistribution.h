#pragma once

#include "dsp_routines/FloatPair.h"

// The normal distribution in single precision. A standard deviation <= 0 is a point mass at the
// mean, which holds half its weight on either side of x == mean. Nothing allocates.

/** P (X <= x). */
float normalCdf (float x, float mean, float sd);
/** P (X > x), accurate far into the upper tail. */
float normalSf (float x, float mean, float sd);
/** The interval around the mean holding the fraction level of the distribution. */
FloatPair normalInterval (float mean, float sd, float level);

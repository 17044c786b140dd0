#pragma once

#include <cstdint>

// Vector primitives over caller-owned float arrays.
//
// Contract shared by every routine here:
// - The first array is the output (overwritten in place where the routine takes no separate
//   destination); a second array b combines element i with element i of the first.
// - A count of zero or less does nothing; reductions then return 0 and searches index 0, except
//   vectorNormalise (1.0) and vectorMeanSquare / vectorRms (not-a-number, they divide by the count).
// - Overlapping arrays give the result of processing one element at a time in ascending order.
// - Nothing allocates, nothing keeps state: safe on the audio thread.
//
// Reductions add each element (or its exact square or product) into double-precision
// accumulators and round to float once, which is at least as accurate as summing short
// single-precision runs into a double total.

void vectorScale (float* v, float x, int n);
void vectorFill (float* v, float x, int n);
void vectorAddScalar (float* v, float x, int n);
void vectorSubtractScalar (float* v, float x, int n);
void vectorAdd (float* v, const float* b, int n);
void vectorSubtract (float* v, const float* b, int n);
void vectorMultiply (float* v, const float* b, int n);
void vectorMultiplyAdd (float* v, const float* b, float x, int n);

/** v[i] = v[i] > b[i] ? v[i] : b[i], so a not-a-number in v takes b's element. */
void vectorMax (float* v, const float* b, int n);
/** v[i] = v[i] < b[i] ? v[i] : b[i]. */
void vectorMin (float* v, const float* b, int n);
/** v[i] = max (min (v[i], upper), lower); note the count comes before the limits, and a
    not-a-number element becomes upper. */
void vectorClamp (float* v, int n, float upper, float lower);
/** Elements with |v[i]| <= limit become +replacement (v[i] >= 0, -0 included) or -replacement. */
void vectorFloorMagnitude (float* v, float limit, float replacement, int n);

/** Clears the sign bit of every element (not-a-numbers included). */
void vectorAbs (float* v, int n);
/** 1.0 carrying each element's sign bit: -0 gives -1, +0 gives +1. */
void vectorSign (float* v, int n);
void vectorReciprocal (float* v, int n);
void vectorSqrt (float* v, int n);
void vectorSin (float* v, int n);
void vectorCos (float* v, int n);
void vectorExp (float* v, int n);
/** Polynomial natural logarithm read from the float's bits (about 4e-7 absolute error on the
    mantissa); ignores the sign, and 0 gives about -88.0297 instead of minus infinity. */
void vectorLogFast (float* v, int n);

void vectorReverse (float* v, int n);
void vectorCopy (float* v, const float* b, int n);
void vectorSwap (float* v, float* b, int n);
/** dst[i] = src[offset + i * stride]. */
void copyFromStrided (float* dst, const float* src, int n, int stride, int offset);

void convertFloatToDouble (double* dst, const float* src, int n);
void convertDoubleToFloat (float* dst, const double* src, int n);
/** Rounds halves away from zero (the half added in single precision) and saturates at the
    32-bit limits; not-a-number becomes INT32_MIN. */
void convertFloatToInt32 (std::int32_t* dst, const float* src, int n);

float vectorSum (const float* v, int n);
float vectorEnergy (const float* v, int n);
/** Float-rounded energy divided by n in single precision; not-a-number for n <= 0. */
float vectorMeanSquare (const float* v, int n);
float vectorRms (const float* v, int n);
float vectorNorm (const float* v, int n);
/** Scales v to unit norm and returns the factor used (1 / norm); a norm below the smallest
    normal float, or not-a-number, leaves v unchanged and returns 1.0. */
float vectorNormalise (float* v, int n);
float vectorDot (const float* v, const float* b, int n);
float vectorDistanceSquared (const float* v, const float* b, int n);

/** Index of the largest element, the lowest index on ties. */
int vectorArgMax (const float* v, int n);
/** Index of the smallest element, the lowest index on ties. */
int vectorArgMin (const float* v, int n);
/** Index of the element farthest from x, the lowest index on ties; 0 when n < 2. */
int vectorFarthest (const float* v, float x, int n);
/** Index of the element nearest to x, the lowest index on ties; 0 when n < 2. */
int vectorNearest (const float* v, float x, int n);

/** Running sum in place, the total kept in double precision. */
void vectorCumulativeSum (float* v, int n);
/** Derivative of samples spaced 1 / (n - 1) apart: five-point stencil inside, three-point
    at the two elements next to each end, one-sided at the ends. */
void vectorDerivative (float* v, int n);
/** Cumulative integral of samples spaced 1 / (n - 1) apart, starting at 0: trapezoids, or a
    four-point cubic rule that reads before and after as the samples just outside the array. */
void vectorIntegral (float* v, int n, bool cubic, float before, float after);

#pragma once

#include "dsp_routines/ComplexFloat.h"

// Complex vector primitives over caller-owned interleaved arrays: element k is float 2k (real)
// followed by float 2k + 1 (imaginary), and every count is a number of complex values.
//
// Contract shared by every routine here:
// - The first array is the output (overwritten in place where the routine takes no separate
//   destination); a second array b combines element k with element k of the first.
// - A count of zero or less does nothing; reductions then return 0, except complexNormalise
//   (1.0) and complexMeanSquare / complexRms (not-a-number, they divide by the count).
// - Overlapping arrays give the result of processing one element at a time in ascending order.
// - Magnitudes, squared magnitudes and the gate square the components in single precision
//   without scaling, so components beyond about 1.8e19 overflow to infinity.
// - Nothing allocates, nothing keeps state: safe on the audio thread.
//
// Reductions add exact products into double-precision accumulators and round to float once.

void complexConjugate (float* z, int n);
void complexFill (float* z, ComplexFloat c, int n);
void complexCopy (float* z, const float* b, int n);
void complexSwap (float* z, float* b, int n);
void complexAddScalar (float* z, ComplexFloat c, int n);
void complexSubtractScalar (float* z, ComplexFloat c, int n);
void complexMultiplyScalar (float* z, ComplexFloat c, int n);
void complexAdd (float* z, const float* b, int n);
void complexSubtract (float* z, const float* b, int n);
void complexMultiply (float* z, const float* b, int n);
/** z[k] += b[k] * c. */
void complexMultiplyAdd (float* z, const float* b, ComplexFloat c, int n);

/** z[k] = 1 / z[k]. Values whose squared magnitude is below the smallest normal float are
    redone in double precision, so tiny inputs keep a finite reciprocal where one is
    representable; zero gives two not-a-numbers. */
void complexReciprocal (float* z, int n);

void complexMagnitude (float* out, const float* z, int n);
void complexMagnitudeSquared (float* out, const float* z, int n);
/** atan2f (im, re), in radians. */
void complexPhase (float* out, const float* z, int n);
void complexRealPart (float* out, const float* z, int n);
void complexImagPart (float* out, const float* z, int n);

/** z[k] = (re[k], im[k]); a null array gives 0 for that component (one must be given).
    Written from the last element down, so re may be the first half of z itself. */
void complexInterleave (float* z, const float* re, const float* im, int n);
void complexFromPolar (float* z, const float* mag, const float* phase, int n);
/** Keeps each phase and sets the magnitude to mag[k]; a zero element stays zero. */
void complexSetMagnitude (float* z, const float* mag, int n);
/** Elements with re^2 + im^2 <= limit^2 become (value, 0). */
void complexGate (float* z, float limit, float value, int n);

ComplexFloat complexSum (const float* z, int n);
/** Sum of z[k] * conj (b[k]). */
ComplexFloat complexInnerProduct (const float* z, const float* b, int n);
float complexEnergy (const float* z, int n);
float complexNorm (const float* z, int n);
/** Float-rounded energy divided by n in single precision; not-a-number for n <= 0. */
float complexMeanSquare (const float* z, int n);
float complexRms (const float* z, int n);
/** Scales z to unit norm and returns the factor used (1 / norm); a norm below the smallest
    normal float, or not-a-number, leaves z unchanged and returns 1.0. */
float complexNormalise (float* z, int n);

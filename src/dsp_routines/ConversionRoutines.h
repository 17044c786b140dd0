#pragma once

#include <cstdint>

// Conversions, range mapping, crossfades, phase unwrapping and a wavetable reader over
// caller-owned float arrays. A count of zero or less does nothing; nothing allocates or keeps
// state, so all of them are safe on the audio thread.

/** dst[i] = src[i] rounded to the nearest float. */
void convertInt32ToFloat (float* dst, const std::int32_t* src, int count);

/** dst[start + k * stride] = src[k] for k = 0 .. count - 1 (a scatter: the mirror of
    copyFromStrided). */
void copyStrided (float* dst, const float* src, int count, int stride, int start);

/** Maps [inA, inB] linearly onto [outA, outB] in place. An input interval narrower than the
    smallest normal float maps every value to (almost exactly) the midpoint of the output. */
void scaleMapRange (float* values, int count, float outA, float outB, float inA, float inB);

/** Fades a (in place) into b along a straight line: a[0] keeps a, the last element takes b;
    a single element becomes the mean of the two. */
void crossfadeLinear (float* a, const float* b, int count);
/** a[i] += (b[i] - a[i]) * w[i]. */
void crossfadeByWeights (float* a, const float* b, const float* w, int count);
/** Quarter-circle (cosine / sine) fade from a to b in place, keeping the power of
    uncorrelated inputs constant; a single element becomes (a + b) * 0.70710677. */
void crossfadeEqualPower (float* a, const float* b, int count);

/** Unwraps a phase track in radians in place, so that successive differences lie in
    [-pi, pi]; the first element is kept. Jumps of twenty pi or more are reduced in one step. */
void phaseUnwrap (float* phase, int count);

/** Reads count linearly interpolated samples from a table of 2^bits entries plus one guard
    entry (table[2^bits], normally table[0]), stepping a 32-bit fixed-point phase that wraps
    round the table. bits must lie in 1..31; positions are in table entries. Returns the
    position after the last sample. */
float wavetableReadLinear (float* dst, int count, const float* table, int bits, float start, float increment);

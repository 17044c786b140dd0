#pragma once

#include <cstdint>

// Block filters of the routine library: each call processes one block of floats and carries its
// memory between blocks in caller-owned state. Counts of zero or less do nothing.
//
// Coefficient records are plain arrays, so the designers' outputs feed the filters directly:
//   first order: den = (a0, a1), num = (b0, b1)      H(z) = (b0 + b1 z^-1) / (1 + a1 z^-1)
//   biquad:      den = (a0, a1, a2), num = (b0, b1, b2); a0 is never read (taken as 1).

// Fixed delay of `length` samples through a caller-owned ring: out[t] is the input `length`
// samples earlier. `position` is the ring's read/write index; out and in must not overlap.
void delayBlockProcess (float* out, const float* in, int count, float* ring, int32_t* position, int length);

// y[t] = sum h[k] x[t-k], k = 0..order, in place. `state` holds the previous `order` inputs,
// newest first. Allocates one temporary array of `order` floats per call.
void filterFirFloat (float* x, int count, const float* taps, int order, float* state);
void filterFirDouble (float* x, int count, const double* taps, int order, float* state);

// y[t] = x[t] - sum a[k] y[t-k], k = 1..order (order >= 1), in double precision, in place;
// `state` holds the previous `order` outputs, newest first. Outputs below 1e-15 become exactly 0,
// so a decaying tail ends in true silence.
void filterAllPole (float* x, int count, const double* a, int order, double* state);

// First-order section in direct form II; `state` is the last internal value w.
void filterFirstOrder (float* x, int count, const float* den, const float* num, float* state);

// As filterFirstOrder with a1, b0 and b1 moved linearly from the old to the new set across the
// block: the first sample uses the old set, the last the new one.
void filterFirstOrderRamped (float* x, int count, const float* oldDen, const float* newDen,
                             const float* oldNum, const float* newNum, float* state);

// Biquad in transposed direct form II, double-precision state (s1, s2), float samples in place.
void filterBiquadDouble (float* x, int count, const double* den, const double* num, double* state);

// Running medians over the unfiltered inputs, in place. Median-of-3 state: (x[-2], x[-1]);
// median-of-5 state: the previous four inputs, oldest first.
void filterMedian3 (float* x, int count, float* state);
void filterMedian5 (float* x, int count, float* state);

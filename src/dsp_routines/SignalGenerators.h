#pragma once

// Deterministic signal generators over caller-owned float arrays: ramps, sines, chirps and a
// triangle. A count of zero or less writes nothing. Nothing allocates or keeps state, so every
// routine is reentrant and safe on the audio thread.
//
// The oscillators measure frequency in cycles across the block: cycles is the phase advance
// from the first to the last sample, so one sample advances cycles / (n - 1). Phases are in
// turns (1 = a full cycle). With centre set, the given phase belongs to the middle of the block
// (the first sample starts at phase - cycles / 2). Each returns the wrapped phase in [0, 1) at
// the last sample, computed from its arguments alone (also when n <= 1).

/** start .. end in n equal steps (a double-precision running sum); n = 1 gives the midpoint. */
void generateLinear (float* out, int n, float start, float end);

/** A curve from start to end that approaches its asymptote with time constant tau, measured in
    block lengths. tau <= 0 gives a step (start, then end); a tau huge against the block gives
    the linear ramp. n = 1 gives the curve's value halfway along. */
void generateExponentialCurve (float* out, int n, float start, float end, float tau);

/** start .. end in n equal ratios; zeros when start and end differ in sign or one is 0. n = 1
    gives the geometric mean with the sign of start. */
void generateGeometric (float* out, int n, float start, float end);

/** sin (2 pi (p + cycles * i / (n - 1))) by a double-precision rotation. */
float generateSine (float* out, int n, float cycles, float phase, bool centre);

/** The rotation of generateSine as n interleaved (cosine, sine) pairs: out holds 2n floats. */
float generateComplexExponential (float* out, int n, float cycles, float phase, bool centre);

/** Sine sweep whose frequency rises linearly from f0 to f1 cycles per block. */
float generateChirpLinear (float* out, int n, float f0, float f1, float phase);

/** Sine sweep whose frequency moves exponentially from f0 to f1 cycles per block; frequencies
    below the smallest normal float are raised to it. */
float generateChirpExponential (float* out, int n, float f0, float f1, float phase);

/** Triangle from 0 up to 1 at phase width/2, through 0 at 1/2, down to -1 at 1 - width/2 and
    back to 0; width 1/2 is symmetric, width near 1 a rising ramp. width is limited to
    [2^-23, 1 - 2^-23]. Only 0 <= cycles <= n - 1 stays within [-1, 1]. */
float generateTriangle (float* out, int n, float cycles, float width, float phase, bool centre);

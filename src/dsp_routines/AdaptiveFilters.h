#pragma once

// Filters that adapt or track, over caller-owned float buffers: a normalised-LMS adaptive FIR, a
// quadrature phase-locked loop and an attack/release envelope follower. All running state lives
// in caller arrays and carries from one block to the next.

/** Normalised LMS on p + 1 weights (weights[0] on the oldest sample of the window):
    error[t] = desired[t] - weights . (x[t - p] .. x[t]) before the update, then the weights move
    by mu * error / (window energy + 1e-30) along the window. history (p floats) holds the inputs
    before the block, oldest first, and receives the block's last p inputs. mu = 0 leaves the
    weights alone. Allocates a scratch copy of history and input. Returns n (0 for n <= 0). */
int adaptiveNlmsFilter (float* error, const float* x, const float* desired, float* weights, float* history,
                        int n, int p, float mu);

/** Locks an oscillator to the dominant sinusoid of x. freq (cycles per sample) and phase
    (radians, the oscillator's phase at the next sample) are read and written; lowpass (2 floats)
    holds the filtered in-phase and quadrature products, which are also written per sample to
    out as (I, Q) pairs (2n floats): at lock I is near the amplitude and Q near 0. bandwidth sets
    the loop gain, minLowpass the lowest corner of the product filters. A tiny dither keeps the
    loop out of subnormals; its seed is shared by every caller and advanced once per call. */
void trackerPhaseLockedLoop (const float* x, float* out, int n, float bandwidth, float minLowpass,
                             float* freq, float* phase, float* lowpass);

/** One-pole envelope with separate attack and release time constants in samples (below 1 act
    as 1, following the target at once); state holds the envelope. mode 0 follows |x|, mode 1
    x^2 (power), any other mode x^2 and outputs the square root (RMS). */
void envelopeFollow (const float* x, float* out, float* state, int n, float attack, float release, int mode);

#pragma once

// Spectral descriptors over caller-owned float spectra (magnitudes or powers, bin 0 = DC):
// real and mel cepstra, flatness, roll-off, two flux measures and an onset detection function.
// Running state belongs to the caller and carries from one frame (or block) to the next.
// Frequencies are in cycles per sample; a spectrum of n bins spans 0 .. 0.5. The cepstra take
// scratch per call (not real-time safe); the other routines allocate nothing.

/** The n + 1 spectrum values (n a power of two >= 2) become their real cepstrum: each value is
    clamped to [1e-10 m, m] (m the largest), logged, and taken through the inverse DCT-I. */
void cepstrumFromSpectrum (float* values, int n);
/** The inverse of cepstrumFromSpectrum: forward DCT-I, then exp, giving the clamped spectrum. */
void cepstrumToSpectrum (float* values, int n);

/** nCoeffs mel-frequency cepstral coefficients of spectrum[0 .. nBins] (bin nBins at
    sampleRate / 2): nBands triangular bands spaced evenly on the mel scale from lowHz to highHz,
    band energies clamped to [1e-10 m, m] and logged, then an unscaled DCT-II (out[0] the sum of
    the log energies). nBands <= 0 gives all zeros. */
void melCepstrum (const float* spectrum, float* out, int nBins, int nBands, int nCoeffs,
                  float sampleRate, float highHz, float lowHz);

/** Geometric over arithmetic mean of the bins between frequencies fA and fB (either order),
    limited to bins 1 .. nBins - 1: 0 when a bin is 0, 1 when the band is all zeros, and 1 when
    there is no such bin (nBins < 2). */
float spectralFlatness (const float* spectrum, int nBins, float fA, float fB);

/** Frequency below which `fraction` of the total of bins 1 .. n - 1 lies, interpolated within
    the bin that crosses it; 0 for a silent spectrum, 0.5 when the total is never exceeded. */
float spectralRolloff (const float* spectrum, int n, float fraction);
/** The same threshold accumulated from the top bin down; 0.5 for a silent spectrum, 0 when the
    total is never exceeded. */
float spectralRolloffFromTop (const float* spectrum, int n, float fraction);

/** sqrt |1 - cos| of the angle between this frame's bins 1 .. n - 1 and the previous frame's;
    0 when either frame is silent. state (n floats): the previous norm, then the previous bins. */
float spectralCorrelationFlux (const float* spectrum, float* state, int n);

/** 1.44 ln (F / average F), F the L1 distance to the previous frame's bins 1 .. n - 1 and the
    average a one-pole smoother of F (weight 1/4); 0 when F is at or below its average.
    state (n floats): the average, then the previous bins. */
float spectralLogFlux (const float* spectrum, float* state, int n);

/** Onset detection function per sample: an attack/release envelope of |x| against a slower
    baseline that freezes on the envelope for holdSamples after each detection (output > 1).
    attack and release are time constants in samples (below 1 act as 1).
    state (3 floats): envelope, baseline, remaining hold. */
void onsetEnvelopeDetect (const float* x, float* out, float* state, int n, float attack, float release,
                          float holdSamples, float offset);

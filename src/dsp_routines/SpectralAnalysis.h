#pragma once

// Frame analysis over caller-owned float buffers: one frame's spectrum with peak amplitudes and
// reassigned frequencies and times, the window preparation that goes with it, and greedy
// matching pursuit. Frequencies are in cycles per sample; a packed spectrum is the layout of
// transformRealForwardFloat with element 1 (the Nyquist value) set to 0, so bin 0 reads (DC, 0).
// Scratch arrays are taken per call and released before returning: not real-time safe.
//
// The spectral descriptors (cepstra, flatness, roll-off, flux, onsets) are in
// SpectralDescriptors.h.

/** Analyses one frame of N samples (N a power of two >= 4).
    - frame: the samples on entry, their windowed packed spectrum on return.
    - freqOut (N, may be null): freqOut[k] for k < N/2 the reassigned frequency of bin k; the
      second half holds the bin-centre frequencies k / N that were added.
    - timeOut (N, may be null): timeOut[k] for k < N/2 the time of bin k's energy in frame
      lengths from the frame's centre.
    - peakOut (N/2, may be null): the amplitude of each spectral peak at its bin, 0 elsewhere;
      peakOut[0] is the DC value. A peak is a bin whose power is >= the bin below and > the bin
      above; the amplitude is 2 |X| times the window's correction polynomial at the peak's
      offset from the bin centre (from freqOut when given, else log-parabolic); with freqOut, a
      bin whose reassigned offset reaches a whole bin is not a peak. The bin after a peak is 0.
    - window, freqWindow, timeWindow, correction: from spectralWindowPrepare.
    - work: N floats (N/2 complex values). */
void spectralPeakPick (float* frame, float* freqOut, float* peakOut, float* timeOut, int N,
                       const float* window, const float* freqWindow, const float* timeWindow,
                       float* work, const float* correction);

/** Prepares an analysis window of N + 1 values (a symmetric window whose first N values are
    used): window is scaled to sum 1 over its first N values; freqWindow and timeWindow become
    the derivative and time-weighted windows of reassignment; correction receives the even
    coefficients (d^2, d^4, d^6, d^8) of a degree-8 fit to the window's main-lobe loss at an
    offset of d bins, d in [-1, 1]. N must be a power of two >= 16. */
void spectralWindowPrepare (float* window, float* freqWindow, float* timeWindow, float* correction, int N);

/** K steps of greedy matching pursuit: each step picks the atom (of numAtoms, each len floats,
    atom j at atoms + j * len) whose dot product with the residual is largest in magnitude (the
    first on ties), records its index and signed score, and subtracts score * atom from the
    residual. Atoms are used as given (not normalised). With numAtoms <= 0 or K <= 0 nothing
    is written and no atom is read. */
void pursuitGreedyDecompose (float* amplitudes, int* indices, int K, const float* atoms, int numAtoms,
                             float* residual, int len);

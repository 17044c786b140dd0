#pragma once

#include "dsp_routines/FloatPair.h"

// Pitch estimation over caller-owned float buffers: a period estimator on the autocorrelation, an
// octave check and an inharmonicity fit on a magnitude spectrum of N/2 bins (an N-point
// transform), and a zero-crossing rate. Scratch arrays are taken per call: not real-time safe.

/** Estimates the fundamental of x[0..n) from its autocorrelation over lags below n/2. Returns
    {frequency in cycles per sample, clarity in [0, 1]}. Methods 0, 1 and 2 pick an
    autocorrelation peak scored by its height against the energies of the overlapping parts (0:
    over their sum, 1: squared over their product, 2: as 1 but settling on the first strong peak
    and then preferring shorter lags among the peaks a few periods on); any other method takes the
    first deep trough of the cumulative-mean-normalised difference function. The lag is refined
    by a parabola. Methods 0 and 1 score every peak in the range, so on a strictly periodic
    tone a multiple of the period whose lag falls nearer a whole sample can win (method 0 on
    a steady level, method 1 on an exponential decay); methods 2 and 3 favour the first clear
    period. Methods 0 to 2 on a signal with no peak and no negative lag below n/2 return
    the search end n/2 with clarity 0; n < 4 gives {0, 0}. */
FloatPair pitchEstimate (const float* x, int n, int method);

/** Checks an estimate f for octave errors against twelve harmonic windows (+-5 %) of the
    magnitude spectrum. f is relative to the Nyquist frequency (1 = half the sample rate), so
    harmonic h is searched around bin h f N / 2. Returns the bin of the estimate's first
    harmonic when the odd harmonics carry energy, else the bin of harmonic 4, 6 or 2, whichever
    pattern of harmonics carries the energy: the bin of the true fundamental. */
int pitchCorrectOctave (const float* magnitudes, int N, float f);

/** Fits B of the stretched series f_n = n f0 (1 + B (n^2 - 1)) to the strongest bins around the
    first nHarm harmonics of f0 (cycles per sample), weighted by magnitude, using binFreqs (the
    reassigned frequency of each bin) for the partials' frequencies. From the sixth harmonic on
    the search windows follow the stretch found so far. peakBins receives each harmonic's bin
    (0 below bin 1, N/2 - 1 beyond the spectrum). */
float pitchInharmonicity (int* peakBins, int nHarm, const float* magnitudes, const float* binFreqs, int N, float f0);

/** Zero crossings per sample of x, from the first crossing to the last (positions interpolated
    linearly), the first one looked for between *last (the previous block's final sample) and
    x[0]. 0 when the block has fewer than two crossings. *last receives x[n - 1]; n <= 0 returns
    0 and leaves it alone. */
float pitchZeroCrossingRate (const float* x, float* last, int n);

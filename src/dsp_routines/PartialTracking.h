#pragma once

// Partial tracking over caller-owned buffers: matching one frame's spectral peaks to the tracks
// of the previous frame, and resynthesis of one partial between two frames. Frequencies are in
// cycles per sample, phases in radians.

/** Continues tracks with this frame's peaks. peakMags (N/2 bins) is above 0 at a peak, binFreqs
    holds each bin's frequency; trackFreqs[0 .. *count) holds the tracks' frequencies in, and
    trackFreqs needs N + 1 floats (the upper half is scratch). Each track in order takes the free
    peak within +-5 % nearest to its frequency, unless that peak is nearer to the next track's
    frequency (then the peak it displaced, if any). On return, in bin order, outBins lists every
    peak bin and outTrack its continued track's number among the matched tracks (0, 1, 2, ...) or
    -1 for a new track; trackFreqs holds their frequencies and *count their number (at most
    N/2, so outBins and outTrack need N/2 entries). */
void partialMatchPeaks (int* outBins, int* outTrack, int* count, const float* binFreqs, const float* peakMags,
                        float* trackFreqs, int N);

/** Adds n samples of a partial whose frequency moves from f0 to f1 and amplitude from a0 to a1,
    starting at phase0 and arriving at phase1 (up to whole turns, the fewest added) with
    frequency f1 at sample n: cubic phase interpolation. */
void partialSynthesizeCubic (float* out, int n, float f0, float f1, float a0, float a1, float phase0, float phase1);

/** Adds n samples of a partial whose frequency moves linearly from f0 to f1 and amplitude from
    a0 to a1, starting at phase0; returns the phase at sample n wrapped to [-pi, pi). */
float partialSynthesizeLinear (float* out, int n, float f0, float f1, float a0, float a1, float phase0);

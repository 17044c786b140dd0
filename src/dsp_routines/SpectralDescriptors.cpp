/*
 * Turns magnitude or power spectra into descriptors: cepstra, flatness, roll-off frequencies and
 * frame-to-frame flux, plus a per-sample onset function that works on the signal itself. Both
 * cepstrum paths floor and log their values through one helper before a cosine transform; the mel
 * path first sums bins into triangular bands. Flatness, roll-off and flux leave out bin 0, and the
 * flux routines use the slot this frees in the caller's state for a running scalar. Flux and onset
 * results therefore depend on frames or blocks arriving in order with the same state array.
 */
#include "dsp_routines/SpectralDescriptors.h"

#include "dsp_routines/DescriptiveStatistics.h"
#include "dsp_routines/RoutineConstants.h"
#include "dsp_routines/TransformFrontEnds.h"
#include "dsp_routines/VectorRoutines.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{

// A power of two has a single set bit, so n & (n - 1) clears it: 8 & 7 is 0, while 6 & 5 is 4. The
// arrays checked with this hold n + 1 values, not n.
bool isSpectrumLength (int n)
{
    return n >= 2 && (n & (n - 1)) == 0;
}

// Logs of values floored 200 dB below the largest, so silent bins give a finite floor.
void clampedLog (float* v, int n)
{
    const float largest = v[vectorArgMax (v, n)];
    vectorClamp (v, n, largest, 1e-10f * largest);
    vectorLogFast (v, n);
}

// Truncates a non-negative float to a bin index in [0, limit]; out-of-range and not-a-number
// values land on the limits instead of an undefined conversion.
int truncatedBin (float position, int limit)
{
    // Written as a negated test so that not-a-number, which fails every comparison, also returns
    // 0.
    if (! (position >= 0.0f))
        return 0;

    return position >= (float) limit ? limit : (int) position;
}

// Mel band edges in bins, evenly spaced on ln (1 + f / 700).
std::vector<int> melBandEdges (int nBins, int nBands, float sampleRate, float highHz, float lowHz)
{
    const float melLow = std::log (1.0f + lowHz / 700.0f);
    const float melHigh = std::log (1.0f + highHz / 700.0f);
    const float step = (melHigh - melLow) / (float) (nBands + 1);
    std::vector<int> edges ((size_t) nBands + 2);
    float mel = melLow;

    for (auto& edge : edges)
    {
        // 1400 is 700 times 2, because bin nBins lies at half the sample rate. For 1000 Hz at
        // 48000 Hz with 512 bins this is 21.33, and adding 0.5 before truncation rounds it to bin
        // 21.
        edge = truncatedBin ((std::exp (mel) - 1.0f) * (float) nBins * 1400.0f / sampleRate + 0.5f, nBins);
        mel += step;
    }

    return edges;
}

// Triangle from lo up to 1 at mid and down towards hi.
float bandEnergy (const float* spectrum, int lo, int mid, int hi)
{
    double energy = 0.0;

    if (mid >= lo)
    {
        // The + 1 gives the lower edge a non-zero weight and avoids dividing by zero when edges
        // coincide. With lo 2, mid 5, hi 7 the weights are 1/4, 1/2, 3/4, 1, then 2/3, 1/3.
        const float step = 1.0f / (float) (mid - lo + 1);
        float weight = 0.0f;

        for (int k = lo; k <= mid; ++k)
        {
            weight += step;
            energy += (double) weight * spectrum[k];
        }
    }

    if (hi > mid)
    {
        const float step = 1.0f / (float) (hi - mid + 1);
        float weight = 1.0f;

        for (int k = mid + 1; k <= hi; ++k)
        {
            weight -= step;
            energy += (double) weight * spectrum[k];
        }
    }

    return (float) energy;
}

// Unscaled DCT-II of the log band energies, each cosine row by a rotation recurrence.
void melDct (float* out, const float* logEnergies, int nBands, int nCoeffs)
{
    out[0] = vectorSum (logEnergies, nBands);

    const float angleStep = 3.1415927f / (float) (2 * nBands);
    float angle = 0.0f;

    for (int c = 1; c < nCoeffs; ++c)
    {
        angle += angleStep;
        const double cosine = std::cos ((double) angle), sine = std::sin ((double) angle);
        // Term b is cos ((2b + 1) angle): start at the angle, advance by twice it.
        const double stepCos = cosine * cosine - sine * sine, stepSin = 2.0 * cosine * sine;
        double re = cosine, im = sine, sum = 0.0;

        for (int b = 0; b < nBands; ++b)
        {
            sum += logEnergies[b] * re;
            // Both new parts need the old re, so it is kept until im has been updated.
            const double nextRe = re * stepCos - im * stepSin;
            im = re * stepSin + im * stepCos;
            re = nextRe;
        }

        out[c] = (float) sum;
    }
}
} // namespace

void cepstrumFromSpectrum (float* values, int n)
{
    if (! isSpectrumLength (n))
        return;

    clampedLog (values, n + 1);
    transformDct1InverseFloat (values, n);
}

void cepstrumToSpectrum (float* values, int n)
{
    // An unsupported length leaves the array untouched, as in cepstrumFromSpectrum.
    if (! isSpectrumLength (n))
        return;

    transformDct1ForwardFloat (values, n);
    vectorExp (values, n + 1);
}

void melCepstrum (const float* spectrum, float* out, int nBins, int nBands, int nCoeffs,
                  float sampleRate, float highHz, float lowHz)
{
    if (nCoeffs <= 0 || nBins < 0)
        return;

    if (nBands <= 0)
    {
        vectorFill (out, 0.0f, nCoeffs);
        return;
    }

    // Neighbouring bands share edges: band b rises from edge b - 1 to edge b and falls to edge b +
    // 1, hence nBands + 2 edges.
    const auto edges = melBandEdges (nBins, nBands, sampleRate, highHz, lowHz);
    std::vector<float> energies ((size_t) nBands);

    for (int b = 1; b <= nBands; ++b)
        energies[(size_t) b - 1] = bandEnergy (spectrum, edges[(size_t) b - 1], edges[(size_t) b], edges[(size_t) b + 1]);

    clampedLog (energies.data(), nBands);
    melDct (out, energies.data(), nBands, nCoeffs);
}

float spectralFlatness (const float* spectrum, int nBins, float fA, float fB)
{
    if (nBins < 2)
        return 1.0f;

    const auto toBin = [nBins] (float f)
    { return std::max (truncatedBin (f * 2.0f * (float) nBins + 0.5f, nBins - 1), 1); };
    // Ordering the frequencies first guarantees lo <= hi, so the band holds at least one bin.
    const int lo = toBin (std::min (fA, fB));
    const int hi = toBin (std::max (fA, fB));
    const float mean = statMean (spectrum + lo, hi - lo + 1);

    if (! (mean >= smallestNormal))
        return 1.0f;

    return statGeometricMean (spectrum + lo, hi - lo + 1) / mean;
}

float spectralRolloff (const float* spectrum, int n, float fraction)
{
    const float threshold = fraction * vectorSum (spectrum + 1, n - 1);

    if (! (threshold >= smallestNormal))
        return 0.0f;

    double sum = 0.0;

    // Bin i is treated as spanning i - 0.5 to i + 0.5. Four unit bins with n = 5 and fraction 0.5
    // give threshold 2; the sum passes it at bin 3, giving position 2.5 and frequency 0.25. The
    // crossing bin must be positive to lift the sum, so the division is never by zero.
    for (int i = 1; i < n; ++i)
    {
        sum += spectrum[i];

        if (sum > threshold)
            return ((threshold - (float) sum) / spectrum[i] + (float) i + 0.5f) * 0.5f / (float) n;
    }

    return 0.5f;
}

float spectralRolloffFromTop (const float* spectrum, int n, float fraction)
{
    const float threshold = fraction * vectorSum (spectrum + 1, n - 1);

    if (! (threshold >= smallestNormal))
        return 0.5f;

    double sum = 0.0;

    for (int i = n - 1; i >= 1; --i)
    {
        sum += spectrum[i];

        if (sum > threshold)
            return (((float) sum - threshold) / spectrum[i] + (float) i - 0.5f) * 0.5f / (float) n;
    }

    return 0.0f;
}

float spectralCorrelationFlux (const float* spectrum, float* state, int n)
{
    if (n <= 0)
        return 0.0f;

    const float norm = vectorNorm (spectrum + 1, n - 1);
    // Uses the previous frame's norm, so it must come before state[0] is overwritten.
    const float product = state[0] * norm;
    state[0] = norm;
    float flux = 0.0f;

    // Rounding can push the cosine slightly above 1; fabs keeps the square root real.
    if (product >= smallestNormal)
        flux = std::sqrt (std::fabs (1.0f - vectorDot (state + 1, spectrum + 1, n - 1) / product));

    // Stored even after a silent frame, so the frame following silence also yields 0.
    vectorCopy (state + 1, spectrum + 1, n - 1);
    return flux;
}

float spectralLogFlux (const float* spectrum, float* state, int n)
{
    if (n <= 0)
        return 0.0f;

    double distance = 0.0;

    for (int i = 1; i < n; ++i)
        distance += std::fabs (spectrum[i] - state[i]);

    const float flux = 1e-15f + (float) distance;
    // The average takes in the current flux before the division, so from a zeroed state the ratio
    // is 4 and the first result about 2.0. The 1e-15 added to flux prevents 0 / 0 on identical
    // frames.
    state[0] += (flux - state[0]) * 0.25f;
    vectorCopy (state + 1, spectrum + 1, n - 1);

    const float value = std::log (flux / state[0]) * 1.44f;
    return value >= 0.0f ? value : 0.0f;
}

void onsetEnvelopeDetect (const float* x, float* out, float* state, int n, float attack, float release,
                          float holdSamples, float offset)
{
    const float rise = 1.0f / std::max (1.0f, attack);
    const float fall = 1.0f / std::max (1.0f, release);
    float envelope = state[0], baseline = state[1], hold = state[2];

    for (int t = 0; t < n; ++t)
    {
        const float e = std::fabs (x[t]) + 1e-15f;
        envelope = std::lerp (envelope, e, envelope < e ? rise : fall);

        if (hold > 0.0f)
        {
            // With baseline equal to envelope and a non-negative offset, the output is 0 during
            // the hold, so a detection cannot retrigger itself.
            baseline = envelope;
            hold -= 1.0f;
        }
        else
        {
            baseline = std::lerp (baseline, envelope, fall);
        }

        // The output passes 1 once the envelope exceeds about 1.71 times baseline + offset, since
        // 1 + 1 / 1.4 = 1.714.
        out[t] = std::max (0.0f, (envelope / (baseline + offset) - 1.0f) * 1.4f);

        if (out[t] > 1.0f)
            hold = holdSamples;
    }

    // Saving all three values lets a signal split into blocks continue as if processed in one
    // call.
    state[0] = envelope;
    state[1] = baseline;
    state[2] = hold;
}

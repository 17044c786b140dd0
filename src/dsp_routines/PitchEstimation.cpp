#include "dsp_routines/PitchEstimation.h"

#include "dsp_routines/ConvolutionRoutines.h"
#include "dsp_routines/InterpolationRoutines.h"
#include "dsp_routines/RoutineConstants.h"
#include "dsp_routines/VectorRoutines.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{

// Autocorrelation r(k) and the energies of the two overlapping parts at each lag: head(k) of
// x[0 .. n - k), tail(k) of x[k .. n). The energy tables reach lag h inclusive, one past the
// search, so a refinement at the last searched lag has its right-hand neighbour.
struct LagTables
{
    std::vector<float> r, head, tail;
    int h = 0;

    LagTables (const float* x, int n, int length)
        : r ((size_t) length, 0.0f)
        , h (n / 2)
    {
        std::copy (x, x + n, r.begin());
        autocorrelateFft (r.data(), n);

        head.resize ((size_t) h + 1);
        tail.resize ((size_t) h + 1);
        head[0] = tail[0] = vectorEnergy (x, n);

        for (int k = 1; k <= h; ++k)
        {
            head[(size_t) k] = head[(size_t) k - 1] - x[n - k] * x[n - k];
            tail[(size_t) k] = tail[(size_t) k - 1] - x[k - 1] * x[k - 1];
        }
    }

    float overlapEnergy (int k) const { return head[(size_t) k] + tail[(size_t) k]; }
    float difference (int k) const { return overlapEnergy (k) - 2.0f * r[(size_t) k]; }
};

// Parabolic refinement of the value at k from its neighbours: centre - ((right - left)/4)^2 /
// ((left + right)/2 - centre).
float refinedExtremum (const float* v, int k)
{
    const float q = (v[k + 1] - v[k - 1]) * 0.25f;
    return v[k] - q * q / ((v[k - 1] + v[k + 1]) * 0.5f - v[k]);
}

struct LagChoice
{
    int lag = 0;
    float offset = 0.0f;
    float clarity = 0.0f;
};

// Methods 0 to 2: the best-scoring autocorrelation peak between the first negative lag and h.
LagChoice pickAutocorrelationPeak (const LagTables& t, int method)
{
    const float* r = t.r.data();
    const int h = t.h;
    int firstNegative = h;

    for (int k = 1; k < h; ++k)
    {
        if (r[k] < 0.0f)
        {
            firstNegative = k;
            break;
        }
    }

    int bestLag = firstNegative;
    // Scores are compared by cross-multiplication; double keeps the fourth powers of loud
    // signals in range.
    double bestNumerator = 0.0, bestDenominator = 1.0;

    const auto isCandidate = [r] (int k)
    { return r[k] > 0.0f && r[k] > r[k - 1] && r[k] >= r[k + 1]; };

    const auto consider = [&] (int k, float v)
    {
        const double numerator = method == 0 ? (double) v : (double) v * v;
        const double denominator = method == 0 ? (double) t.overlapEnergy (k) : (double) t.head[(size_t) k] * t.tail[(size_t) k];

        if (numerator * bestDenominator > bestNumerator * denominator)
        {
            bestLag = k;
            bestNumerator = numerator;
            bestDenominator = denominator;
            return true;
        }

        return false;
    };

    int strongLag = -1;

    for (int k = firstNegative; k < h;)
    {
        if (! isCandidate (k))
        {
            ++k;
            continue;
        }

        const float v = refinedExtremum (r, k);

        if (consider (k, v) && method == 2 && (double) v * v > 0.25 * t.head[(size_t) k] * t.tail[(size_t) k])
        {
            strongLag = k;
            break;
        }

        k += 2;
    }

    if (strongLag >= 0)
    {
        // A few periods on, a peak must beat the first strong one by a margin that grows with
        // every peak passed, so multiples of the period do not win on noise.
        const int start = strongLag + 2;
        const float drop = 0.1f / (float) bestLag;
        const int end = std::min (h, start + (int) (0.5f / drop));
        float weight = 1.0f;

        for (int k = start; k < end;)
        {
            if (! isCandidate (k))
            {
                ++k;
                continue;
            }

            weight -= drop;
            consider (k, refinedExtremum (r, k) * weight);
            k += 2;
        }
    }

    // No peak and no negative lag: nothing to refine around the search end.
    if (bestLag >= h)
        return { h, 0.0f, 0.0f };

    const auto vertex = interpParabolicPeak (t.difference (bestLag - 1), t.difference (bestLag), t.difference (bestLag + 1));
    const float energy = t.overlapEnergy (bestLag);
    return { bestLag, vertex.first, energy < smallestNormal ? 0.0f : 1.0f - vertex.second / energy };
}

// Any other method: the first deep trough of the cumulative-mean-normalised difference, with
// the difference tilted up at long lags so a trough at a multiple of the period loses.
LagChoice pickNormalisedDifferenceTrough (LagTables& t)
{
    const int h = t.h;
    float* d = t.r.data();
    float* nd = t.head.data();
    const float lagStep = 1.0f / (float) h;
    float position = 0.0f;
    double runningSum = 0.0;

    for (int k = 1; k < h; ++k)
    {
        position += lagStep;
        const float tilt = 1.0f + position * (0.5528f + position * (-0.0152f + position * 0.4624f));
        d[k] = t.difference (k) * tilt;
        runningSum += d[k];
        nd[k] = (float) ((double) d[k] * k / runningSum);
    }

    nd[0] = 1.0f;
    float best = 1.0f;
    int bestLag = 1, limit = h - 1;

    for (int k = 1; k < limit;)
    {
        if (! (nd[k] < nd[k - 1] && nd[k] <= nd[k + 1]))
        {
            ++k;
            continue;
        }

        const float v = refinedExtremum (nd, k);

        if (v < best)
        {
            // A clear trough: look only a fifth of its lag further for a deeper one.
            if (v < 0.1f && k + 1 + k / 5 <= limit)
                limit = k + 1 + k / 5;

            bestLag = k;
            best = v;
        }

        k += 2;
    }

    return { bestLag, interpParabolicPeak (d[bestLag - 1], d[bestLag], d[bestLag + 1]).first, 1.0f - best };
}

// The harmonic's search window [lo, hi] around bin centre c, +-5 %. Below bin 1 there is none;
// past the spectrum's end the search stops.
enum class HarmonicWindow
{
    below,
    inside,
    beyond
};

HarmonicWindow harmonicWindow (float centre, int half, int& lo, int& hi)
{
    const float low = 0.95f * centre + 0.5f, high = 1.05f * centre + 0.5f;

    if (! (low >= 1.0f))
        return HarmonicWindow::below;

    if (! (low < (float) half))
        return HarmonicWindow::beyond;

    lo = (int) low;
    hi = high < (float) half ? (int) high : half - 1;
    return HarmonicWindow::inside;
}
} // namespace

FloatPair pitchEstimate (const float* x, int n, int method)
{
    // The padded autocorrelation needs 2n floats: beyond 2^29 samples that length has no int.
    if (n < 4 || n > (1 << 29))
        return { 0.0f, 0.0f };

    LagTables tables (x, n, mathNextPowerOfTwo (2 * n));
    const LagChoice choice = method >= 0 && method <= 2 ? pickAutocorrelationPeak (tables, method)
                                                        : pickNormalisedDifferenceTrough (tables);
    const float clarity = choice.clarity >= 0.0f ? std::min (choice.clarity, 1.0f) : 0.0f;
    return { 1.0f / ((float) choice.lag + choice.offset), clarity };
}

int pitchCorrectOctave (const float* magnitudes, int N, float f)
{
    const int half = N / 2;

    if (half < 1)
        return 0;

    int bins[13] = {};
    float mags[13] = {};
    const float spacing = (float) N * f * 0.5f;
    float centre = 0.0f;

    for (int h = 1; h <= 12; ++h)
    {
        centre += spacing;
        int lo = 0, hi = 0;
        const auto window = harmonicWindow (centre, half, lo, hi);

        if (window == HarmonicWindow::beyond)
        {
            for (int rest = h; rest <= 12; ++rest)
                bins[rest] = half - 1;

            break;
        }

        if (window == HarmonicWindow::inside)
        {
            bins[h] = lo + vectorArgMax (magnitudes + lo, hi - lo + 1);
            mags[h] = magnitudes[bins[h]];
        }
    }

    const float even = mags[2] + mags[4] + mags[6] + mags[8] + mags[10] + mags[12];

    if (mags[1] + mags[3] + mags[5] + even > 1.1f * even)
        return bins[1];

    if (mags[4] + mags[8] + mags[12] > 0.9f * even)
        return bins[4];

    if (mags[6] + mags[12] > 0.9f * even)
        return bins[6];

    return bins[2];
}

float pitchInharmonicity (int* peakBins, int nHarm, const float* magnitudes, const float* binFreqs, int N, float f0)
{
    const int half = N / 2;
    float stretch = 0.0f;

    if (half < 1)
        return stretch;

    double numerator = 0.0, denominator = 0.0;

    for (int n = 1; n <= nHarm; ++n)
    {
        const float order = (float) n * (float) n - 1.0f;
        const float centre = (stretch * order + 1.0f) * (float) N * f0 * (float) n;
        int lo = 0, hi = 0;
        const auto window = harmonicWindow (centre, half, lo, hi);

        if (window == HarmonicWindow::beyond)
        {
            std::fill (peakBins + n - 1, peakBins + nHarm, half - 1);
            break;
        }

        if (window == HarmonicWindow::below)
        {
            peakBins[n - 1] = 0;
            continue;
        }

        const int bin = lo + vectorArgMax (magnitudes + lo, hi - lo + 1);
        peakBins[n - 1] = bin;

        // Weighted least squares of f_n / n - f0 = B f0 (n^2 - 1); higher partials show the
        // stretch most, hence the extra (n^2 - 1) in the weight.
        const double weight = (double) magnitudes[bin] * order;
        denominator += weight * f0 * order;
        numerator += ((double) binFreqs[bin] / n - f0) * weight;

        if (n >= 6 && denominator >= smallestNormal)
            stretch = (float) (numerator / denominator);
    }

    if (denominator >= smallestNormal && stretch == 0.0f)
        stretch = (float) (numerator / denominator);

    return stretch;
}

float pitchZeroCrossingRate (const float* x, float* last, int n)
{
    if (n <= 0)
        return 0.0f;

    float first = 0.0f, latest = 0.0f;
    bool haveFirst = false;
    int count = 0;

    for (int a = -1; a < n - 1; ++a)
    {
        const float left = a < 0 ? *last : x[a];
        const float right = x[a + 1];

        if (! (left * right < 0.0f))
            continue;

        const float position = (float) (a + 1) + right / (left - right);

        if (! haveFirst)
        {
            first = position;
            haveFirst = true;
        }
        else
        {
            ++count;
            latest = position;
        }
    }

    *last = x[n - 1];
    return count > 0 ? (float) count / (latest - first) : 0.0f;
}

#include "dsp_routines/PartialTracking.h"

#include "dsp_routines/RoutineConstants.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{

struct PartialPhasor
{
    double re, im;

    static PartialPhasor of (double angle) { return { std::cos (angle), std::sin (angle) }; }

    void rotate (const PartialPhasor& by)
    {
        const double nextRe = re * by.re - im * by.im;
        im = re * by.im + im * by.re;
        re = nextRe;
    }
};

// Bin window +-5 % around frequency f, limited to the spectrum; empty when hi < lo.
void trackWindow (float f, int half, int& lo, int& hi)
{
    const auto toBin = [half] (float position)
    {
        if (! (position >= 0.0f))
            return 0;

        return position >= (float) (half - 1) ? half - 1 : (int) position;
    };

    const float centre = 2.0f * f * (float) half;
    lo = toBin (0.95f * centre + 0.5f);
    hi = toBin (1.05f * centre + 0.5f);
}

// The free peak nearest to f in [lo, hi], or -1; `displaced` is the best-so-far it replaced.
int nearestFreePeak (const float* binFreqs, const float* free, float f, int lo, int hi, int& displaced)
{
    int best = -1;
    displaced = -1;
    float bestDistance = 0.0f;

    for (int bin = lo; bin <= hi; ++bin)
    {
        if (! (free[bin] > 0.0f))
            continue;

        const float distance = std::fabs (binFreqs[bin] - f);

        if (best < 0 || distance < bestDistance)
        {
            displaced = best;
            best = bin;
            bestDistance = distance;
        }
    }

    return best;
}
} // namespace

void partialMatchPeaks (int* outBins, int* outTrack, int* count, const float* binFreqs, const float* peakMags,
                        float* trackFreqs, int N)
{
    const int half = N / 2;

    if (half < 1)
    {
        *count = 0;
        return;
    }

    // Availability of each bin's peak, kept in the caller's scratch half of trackFreqs.
    float* free = trackFreqs + half + 1;
    std::copy (peakMags, peakMags + half, free);

    const int tracks = std::clamp (*count, 0, half);
    std::vector<int> matched ((size_t) tracks, -1);

    for (int j = 0; j < tracks; ++j)
    {
        const float f = trackFreqs[j];
        int lo = 0, hi = 0;
        trackWindow (f, half, lo, hi);

        if (hi < lo)
            continue;

        int displaced = -1;
        const int best = nearestFreePeak (binFreqs, free, f, lo, hi, displaced);

        if (best < 0)
            continue;

        // A peak nearer to the next track is left to it.
        const float next = j + 1 < tracks ? trackFreqs[j + 1] : -1.0f;
        const int match = std::fabs (binFreqs[best] - f) <= std::fabs (binFreqs[best] - next) ? best : displaced;

        if (match < 0)
            continue;

        matched[(size_t) j] = match;
        free[match] = 0.0f;
    }

    // Births take their peak too, so no bin is listed twice even when matched tracks arrive out
    // of bin order.
    int entries = 0;
    const auto appendBirths = [&] (int from, int to)
    {
        for (int bin = from; bin < to; ++bin)
        {
            if (free[bin] > 0.0f)
            {
                outBins[entries] = bin;
                outTrack[entries++] = -1;
                free[bin] = 0.0f;
            }
        }
    };

    int next = 0, continued = 0;

    for (int j = 0; j < tracks; ++j)
    {
        const int bin = matched[(size_t) j];

        if (bin < 0)
            continue;

        appendBirths (next, bin);
        outBins[entries] = bin;
        outTrack[entries++] = continued++;
        next = bin + 1;
    }

    appendBirths (next, half);

    for (int i = 0; i < entries; ++i)
        trackFreqs[i] = binFreqs[outBins[i]];

    *count = entries;
}

void partialSynthesizeCubic (float* out, int n, float f0, float f1, float a0, float a1, float phase0, float phase1)
{
    if (n <= 0)
        return;

    // Whole turns M chosen so the phase travels closest to the mean of the two frequencies; the
    // cubic then meets phase1 + 2 pi M with frequency f1 at sample n.
    const double length = n;
    const double g = ((double) f0 + f1) * pi * length + ((double) phase0 - phase1);
    const double turns = std::floor (g / twoPi + 0.5);
    const double o = (twoPi * turns - g) / (length * length);
    const double alpha = ((double) f1 - f0) * pi / length + 3.0 * o;
    const double beta = -2.0 * o / length;

    // theta (k) = phase0 + 2 pi f0 k + alpha k^2 + beta k^3 by finite differences, each one a
    // phasor, so the loop needs no trigonometry.
    PartialPhasor phase = PartialPhasor::of (phase0);
    PartialPhasor first = PartialPhasor::of (twoPi * f0 + alpha + beta);
    PartialPhasor second = PartialPhasor::of (2.0 * alpha + 6.0 * beta);
    const PartialPhasor third = PartialPhasor::of (6.0 * beta);
    const double amplitudeStep = ((double) a1 - a0) / length;
    double amplitude = a0;

    for (int k = 0; k < n; ++k)
    {
        out[k] += (float) (amplitude * phase.re);
        amplitude += amplitudeStep;
        phase.rotate (first);
        first.rotate (second);
        second.rotate (third);
    }
}

float partialSynthesizeLinear (float* out, int n, float f0, float f1, float a0, float a1, float phase0)
{
    const double length = std::max (n, 0);
    const double sweep = ((double) f1 - f0) * twoPi / length;
    PartialPhasor phase = PartialPhasor::of (phase0);
    PartialPhasor increment = PartialPhasor::of (twoPi * f0 + sweep * 0.5);
    const PartialPhasor growth = PartialPhasor::of (sweep);
    const double amplitudeStep = ((double) a1 - a0) / length;
    double amplitude = a0;

    for (int k = 0; k < n; ++k)
    {
        out[k] += (float) (amplitude * phase.re);
        amplitude += amplitudeStep;
        phase.rotate (increment);
        increment.rotate (growth);
    }

    // The end phase from the closed form, not the phasor, so it carries no accumulated rounding.
    const double turns = ((double) f0 + f1) * 0.5 * length + phase0 / twoPi + 0.5;
    return (float) ((turns - (std::floor (turns) + 0.5)) * twoPi);
}

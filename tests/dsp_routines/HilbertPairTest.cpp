/*
 * Feeds sines from 20 Hz to 20 kHz through the pair and measures each output as a complex
 * amplitude at the input frequency. The angle between the two outputs must stay close to 90
 * degrees, and each output's size relative to the input close to 1. A separate test checks that
 * processing allocates nothing.
 */
#include "dsp_routines/HilbertPair.h"

#include "FilterTestSupport.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <vector>

namespace
{
// Correlates the tail of x with a rotating phasor at f. The sum is not normalised, so only ratios
// of results taken over the same samples mean anything.
std::complex<double> phasorAt (const std::vector<float>& x, size_t from, double f, double sampleRate)
{
    std::complex<long double> sum = 0;
    const long double w = 2.0L * filter_test::pi * f / sampleRate;
    for (size_t n = from; n < x.size(); ++n)
        sum += (long double) x[n] * std::polar (1.0L, -w * (long double) n);
    return { (double) sum.real(), (double) sum.imag() };
}
} // namespace

TEST (HilbertPair, OutputsStayInQuadratureAtUnitGainAcrossTheBand)
{
    constexpr double sampleRate = 48000.0;
    double worstPhase = 0.0, worstGain = 0.0;

    for (double f = 20.0; f <= 20000.0; f *= 1.25)
    {
        // A new pair for each frequency, so no state carries over from the previous sine.
        HilbertPair pair;
        hilbertInit (pair);
        // Whole cycles after settling, so the sums see no leakage.
        const int settle = 48000 * 2;
        const int cycles = std::max (20, (int) (f / 10.0));
        // At 20 Hz this adds 20 cycles, or 48000 samples, to the settling time.
        const int length = settle + (int) std::round (cycles * sampleRate / f);
        const auto x = filter_test::sine (f, sampleRate, length);
        std::vector<float> a ((size_t) length), b ((size_t) length);
        for (int start = 0; start < length; start += 256)
            hilbertProcess (pair, x.data() + start, a.data() + start, b.data() + start, std::min (256, length - start));

        const auto pa = phasorAt (a, (size_t) settle, f, sampleRate);
        const auto pb = phasorAt (b, (size_t) settle, f, sampleRate);
        const auto px = phasorAt (x, (size_t) settle, f, sampleRate);
        const double lag = std::arg (pb / pa) * 180.0 / filter_test::pi; // how far A lags B
        worstPhase = std::fmax (worstPhase, std::fabs (lag - 90.0));
        worstGain = std::fmax (worstGain, std::fmax (std::fabs (std::abs (pa / px) - 1.0), std::fabs (std::abs (pb / px) - 1.0)));
    }

    EXPECT_LT (worstPhase, 0.02);
    EXPECT_LT (worstGain, 1e-3);
}

TEST (HilbertPair, ProcessDoesNotAllocate)
{
    HilbertPair pair;
    hilbertInit (pair);
    std::vector<float> x (512, 0.25f), a (512), b (512);
    ScopedAllocationCounter counter;
    hilbertProcess (pair, x.data(), a.data(), b.data(), 512);
    EXPECT_EQ (counter.count(), 0);
}

/*
 * Drives the state variable filter with sines, constants and noise, and checks its gain in each
 * mode, its coefficients, its stability and its independence of block size. A small owner type
 * sets up and frees a filter, and the gain helpers build a fresh one for each measurement so that
 * no state leaks between them. The expected cutoff frequency comes from a separate formula that
 * must follow the filter's own control mapping. Other tests read the filter's fields directly to
 * see targets being reached or states staying put.
 */
#include "dsp_routines/StateVariableFilter.h"

#include "FilterTestSupport.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using filter_test::inBlocks;
using filter_test::settledGain;
using filter_test::sine;

namespace
{
// Shared by the filter setup and by the expected cutoff formula; the two agree only while they use
// the same value.
constexpr float lowestSvfCutoff = 20.0f;

// Ties svfInit and svfFree to a scope, so a filter is released even when a fatal assertion leaves
// the test early.
struct Svf
{
    StateVariableFilter filter;
    Svf (float sampleRate, int mode)
    {
        svfInit (filter, sampleRate, lowestSvfCutoff);
        svfSetMode (filter, mode);
    }
    ~Svf() { svfFree (filter); }
};

// Runs a quarter of a second of sine through a new filter in blocks of 64 and measures the gain.
// The amplitude given to the sine must also go to settledGain as its reference.
double gainAt (float sampleRate, int mode, float cutoff, float resonance, double frequency, bool saturating = false)
{
    Svf svf (sampleRate, mode);
    auto x = sine (frequency, sampleRate, (int) sampleRate / 4, saturating ? 0.1 : 1.0);
    inBlocks (x, 64, [&] (float* b, int n)
              { saturating ? svfProcessSaturating (svf.filter, b, n, 1.0f / 64, cutoff, resonance)
                           : svfProcess (svf.filter, b, n, 1.0f / 64, cutoff, resonance); });
    return settledGain (x, frequency, sampleRate, saturating ? 0.1 : 1.0);
}

double settledConstant (float sampleRate, int mode, float cutoff)
{
    // Gain at 0 Hz: after one second of constant 0.5 the start-up has died away, and the last
    // sample divided by 0.5 is the gain.
    Svf svf (sampleRate, mode);
    std::vector<float> x ((size_t) sampleRate, 0.5f);
    inBlocks (x, 64, [&] (float* b, int n)
              { svfProcess (svf.filter, b, n, 1.0f / 64, cutoff, 0.3f); });
    return x.back() / 0.5;
}

// The frequency a cutoff control maps to: the integrators run two half-steps per sample, so the
// coefficient g^2 is 2 sin (pi f / (2 sampleRate)); resonance lifts g a little.
double mappedCutoff (float sampleRate, float cutoff, float resonance)
{
    // This is g^2 at cutoff 0. The power below moves it exponentially up to 1 at cutoff 1.
    const double c = filter_test::pi * lowestSvfCutoff / (sampleRate * 1.22);
    // At resonance 0 this gives 2, and at 0.5 it gives 0.72. Below 1 it raises g, by about 3
    // percent at 0.72; from 1 upwards the factor stays at practically 1.
    const double q = std::pow ((1.25 - resonance) * 1.1313708, 2.0);
    const double g2 = std::pow (c, 1.0 - cutoff) * std::pow (1.104536 - 0.1045361 * std::fmin (q, 1.0), 2.0);
    // Inverts g^2 = 2 sin (pi f / (2 sampleRate)). For g^2 = 1 the arcsine of 0.5 is pi / 6, so f
    // is a third of the sample rate, 16000 Hz at 48000.
    return 2.0 * sampleRate / filter_test::pi * std::asin (g2 / 2.0);
}

// The frequency of the largest (or smallest) gain on a fine logarithmic sweep around a guess.
double extremeFrequency (float sampleRate, int mode, float cutoff, double guess, bool largest)
{
    double best = guess, bestGain = largest ? -1.0 : 1e9;
    // Steps of 1 percent from 0.7 to 1.4 times the guess, about 70 filter runs. The step limits
    // the precision, so callers cannot ask for much better than 1 percent.
    for (double f = guess * 0.7; f < guess * 1.4; f *= 1.01)
    {
        const double g = gainAt (sampleRate, mode, cutoff, 0.5f, f);
        if (largest ? g > bestGain : g < bestGain)
            bestGain = g, best = f;
    }
    return best;
}
} // namespace

TEST (StateVariableFilter, EachModeHasItsShapeAroundTheCutoff)
{
    for (const float sampleRate : { 44100.0f, 48000.0f, 96000.0f })
    {
        SCOPED_TRACE (sampleRate);
        const float cutoff = 0.6f;
        // About 1 kHz at 44100 Hz. The resonance of 0.5 must match the one used in
        // extremeFrequency, because resonance shifts the cutoff.
        const double fc = mappedCutoff (sampleRate, cutoff, 0.5f);

        // At 0 Hz the low-pass and notch let the signal through whole, while the high-pass and
        // band-pass remove it.
        EXPECT_NEAR (settledConstant (sampleRate, svfLowpass, cutoff), 1.0, 1e-3);
        EXPECT_NEAR (settledConstant (sampleRate, svfHighpass, cutoff), 0.0, 1e-3);
        EXPECT_NEAR (settledConstant (sampleRate, svfNotch, cutoff), 1.0, 1e-3);
        EXPECT_NEAR (settledConstant (sampleRate, svfBandpass, cutoff), 0.0, 1e-3);

        // Low-pass passes below and cuts above; high-pass the reverse.
        EXPECT_GT (gainAt (sampleRate, svfLowpass, cutoff, 0.0f, fc / 8), 0.95);
        EXPECT_LT (gainAt (sampleRate, svfLowpass, cutoff, 0.0f, fc * 8), 0.05);
        EXPECT_LT (gainAt (sampleRate, svfHighpass, cutoff, 0.0f, fc / 8), 0.05);
        EXPECT_GT (gainAt (sampleRate, svfHighpass, cutoff, 0.0f, std::fmin (fc * 8, sampleRate * 0.4)), 0.9);

        const double bandPeak = extremeFrequency (sampleRate, svfBandpass, cutoff, fc, true);
        const double notch = extremeFrequency (sampleRate, svfNotch, cutoff, fc, false);
        EXPECT_NEAR (bandPeak / fc, 1.0, 0.02);
        EXPECT_NEAR (notch / fc, 1.0, 0.02);
        // Measured at the frequency found by the sweep, not at fc, because the notch is narrow and
        // a small offset would hide its depth.
        EXPECT_LT (gainAt (sampleRate, svfNotch, cutoff, 0.5f, notch), 0.05);
        EXPECT_GT (gainAt (sampleRate, svfPeak, cutoff, 0.9f, bandPeak), 2.0);
    }
}

TEST (StateVariableFilter, ModeAboveFourLeavesBlockAndStatesUntouched)
{
    Svf svf (48000.0f, svfBandpass);
    // Warming up first gives the states values other than their initial ones, so a reset would be
    // noticed as well as an update.
    auto warm = sine (440.0, 48000.0, 256);
    svfProcess (svf.filter, warm.data(), 256, 1.0f / 256, 0.5f, 0.5f);
    // A plain copy for comparing fields; it is never passed to svfFree.
    const StateVariableFilter before = svf.filter;

    for (const int mode : { 5, 9, -1 })
    {
        svfSetMode (svf.filter, mode);
        auto x = sine (1000.0, 48000.0, 64);
        const auto original = x;
        // Cutoff and resonance differ from the warm-up, so a coefficient that still moved towards
        // its target would show up in g.
        svfProcess (svf.filter, x.data(), 64, 1.0f / 64, 0.9f, 0.9f);
        svfProcessSaturating (svf.filter, x.data(), 64, 1.0f / 64, 0.9f, 0.9f);
        EXPECT_EQ (x, original);
        EXPECT_EQ (svf.filter.band, before.band);
        EXPECT_EQ (svf.filter.low, before.low);
        EXPECT_EQ (svf.filter.g, before.g);
        EXPECT_EQ (svf.filter.noiseIndex, before.noiseIndex);
    }
}

TEST (StateVariableFilter, DampingTargetAtResonanceZero)
{
    // q = 2 at resonance 0: at cutoff 1 the damping target min (2, 2 - gt^2) is 1.
    Svf svf (48000.0f, svfLowpass);
    std::vector<float> x (1, 0.0f);
    // A one-sample block with a step of 1 takes the coefficients all the way to their targets in a
    // single call.
    svfProcess (svf.filter, x.data(), 1, 1.0f, 1.0f, 0.0f);
    EXPECT_NEAR (svf.filter.damping, 1.0f, 2e-3f);
    svfProcess (svf.filter, x.data(), 1, 1.0f, 0.0f, 0.0f);
    // At cutoff 0 the target uses gMin, which leaves the damping just below 2.
    EXPECT_NEAR (svf.filter.damping, 2.0f - std::pow (svf.filter.gMin, 2.0f), 1e-3f);
}

TEST (StateVariableFilter, SaturatingVariantStaysBoundedAtFullResonance)
{
    for (const int mode : { 0, 1, 2, 3, 4 })
    {
        Svf svf (48000.0f, mode);
        auto x = routine_test::randomFloats (48000, 7);
        // The step and the silence follow the noise without a reset, so the filter meets both
        // jumps with its states already loaded.
        for (size_t i = 0; i < x.size(); ++i)
            x[i] = i < 2000 ? x[i] : (i < 24000 ? 1.0f : 0.0f); // noise, a step, silence
        inBlocks (x, 64, [&] (float* b, int n)
                  { svfProcessSaturating (svf.filter, b, n, 1.0f / 64, 0.4f, 1.0f); });
        EXPECT_TRUE (filter_test::allFinite (x)) << mode;
        EXPECT_LT (filter_test::peak (x), 20.0f) << mode;
    }
}

TEST (StateVariableFilter, ProcessDoesNotAllocate)
{
    Svf svf (48000.0f, svfPeak);
    std::vector<float> x (512, 0.25f);
    // Created after the filter and the buffer, so that only allocations during processing are
    // counted.
    ScopedAllocationCounter counter;
    svfProcess (svf.filter, x.data(), 512, 1.0f / 512, 0.3f, 0.7f);
    svfProcessSaturating (svf.filter, x.data(), 512, 1.0f / 512, 0.3f, 0.7f);
    EXPECT_EQ (counter.count(), 0);
}

TEST (StateVariableFilter, LowpassOutputDoesNotDependOnBlockSize)
{
    // The low-pass output runs a half-step ahead; that advance is taken once, not per block.
    auto reference = sine (1000.0, 48000.0, 24000);
    {
        Svf svf (48000.0f, svfLowpass);
        // The step is taken from the length each block really has, since 24000 is not a multiple
        // of 4096 and the last block is shorter.
        inBlocks (reference, 4096, [&] (float* b, int n)
                  { svfProcess (svf.filter, b, n, 1.0f / n, 0.7f, 0.2f); });
    }

    for (const int blockSize : { 1, 7, 64, 512 })
    {
        Svf svf (48000.0f, svfLowpass);
        auto x = sine (1000.0, 48000.0, 24000);
        inBlocks (x, blockSize, [&] (float* b, int n)
                  { svfProcess (svf.filter, b, n, 1.0f / n, 0.7f, 0.2f); });

        float largest = 0.0f;
        // Only the second half is compared, once start-up differences that depend on the block
        // size have faded.
        for (size_t i = 12000; i < x.size(); ++i)
            largest = std::fmax (largest, std::fabs (x[i] - reference[i]));
        EXPECT_LT (largest, 1e-3f) << blockSize;
    }
}

/*
 * Checks a band-limited saw and pulse oscillator by rendering it and measuring crossing frequency,
 * spectrum, levels, mean and phase. A small owner sets the oscillator up, renders in 64-sample
 * blocks and frees it. Tests that measure the waveform first run a warm-up, because oscillator
 * state carries over from one render call to the next. The others pin mode values, phase resets,
 * the shared table's lifetime, finite output for extreme controls and rendering without heap use.
 */
#include "dsp_routines/BlepOscillator.h"
#include "dsp_routines/SharedTables.h"
#include "dsp_routines/TransformFrontEnds.h"

#include "OscillatorTestSupport.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace
{
using oscillator_test::mappedFrequency;
using oscillator_test::risingCrossingFrequency;

constexpr float blepSampleRate = 44100.0f;
constexpr int blepBlock = 64;

struct Blep
{
    Blep (float fA, float fB) { blepOscInit (osc, fA, fB, blepSampleRate); }
    ~Blep() { blepOscFree (osc); }

    // Renders and discards 16 blocks of 64, 1024 samples, so that a measurement starts with pitch
    // and width settled at the given values.
    void warmUp (float pitch, float width)
    {
        float scratch[blepBlock];
        for (int i = 0; i < 16; ++i)
            blepOscRender (osc, scratch, blepBlock, 1.0f / blepBlock, pitch, width, nullptr);
    }

    std::vector<float> render (int count, float pitch, float width = 0.5f)
    {
        std::vector<float> out ((size_t) count);
        // The last block may be short: 4410 samples are 68 blocks of 64 and one of 58.
        for (int start = 0; start < count; start += blepBlock)
            blepOscRender (osc, out.data() + start, std::min (blepBlock, count - start), 1.0f / blepBlock, pitch, width, nullptr);
        return out;
    }

    BlepOscillator osc;
};

// Energy outside narrow bands around the harmonics of f, relative to the whole, from a
// Hann-windowed spectrum of a power-of-two length.
double inharmonicShare (const std::vector<float>& x, double f)
{
    const int n = (int) x.size();
    std::vector<double> spectrum ((size_t) n);
    for (int i = 0; i < n; ++i)
        spectrum[(size_t) i] = x[(size_t) i] * (0.5 - 0.5 * std::cos (6.283185307179586 * i / n));
    transformRealForwardDouble (spectrum.data(), n);

    double total = 0, outside = 0;
    for (int k = 1; k < n / 2; ++k)
    {
        const double energy = spectrum[(size_t) (2 * k)] * spectrum[(size_t) (2 * k)] + spectrum[(size_t) (2 * k + 1)] * spectrum[(size_t) (2 * k + 1)];
        const double frequency = k * (double) blepSampleRate / n;
        const double harmonic = std::round (frequency / f);
        total += energy;
        // Bins below half of f round to harmonic 0 and count as outside. The band is four bins
        // each side, about 10.8 Hz for 16384 samples, wider than the two-bin half-width of a Hann
        // main lobe.
        if (harmonic < 1.0 || std::fabs (frequency - harmonic * f) > 4.0 * blepSampleRate / n)
            outside += energy;
    }
    return outside / total;
}
} // namespace

TEST (BlepOscillator, RenderedFrequencyFollowsThePitchMapping)
{
    for (const float pitch : { 0.0f, 0.4f, 0.8f, 1.0f })
    {
        Blep saw (50.0f, 5000.0f);
        saw.warmUp (pitch, 0.5f);
        const double measured = risingCrossingFrequency (saw.render (44100, pitch), blepSampleRate);
        EXPECT_NEAR (measured / mappedFrequency (50.0, 5000.0, pitch), 1.0, 6e-3) << pitch;
    }
}

TEST (BlepOscillator, CorrectedSawCarriesLessAliasEnergyThanANaiveSaw)
{
    for (const float hertz : { 1234.5f, 3210.0f, 6789.0f })
    {
        Blep saw (hertz, hertz);
        saw.warmUp (0.0f, 0.5f);
        // Phase and increment are read after the warm-up and before the render, because rendering
        // advances the phase and the naive saw has to start from the same point.
        const std::uint32_t phase = saw.osc.phase;
        const auto increment = (std::uint32_t) saw.osc.increment;
        const auto corrected = saw.render (16384, 0.0f);

        // The same phases without the residual, through the same output shelf.
        std::vector<float> naive (corrected.size());
        float last = 0.0f;
        for (size_t i = 0; i < naive.size(); ++i)
        {
            // The arithmetic wraps modulo 2^32, and the signed view turns the phase into a ramp
            // from -2^31 up to 2^31 - 1.
            const float s = (float) (std::int32_t) (phase + (std::uint32_t) i * increment);
            // 7.16402e-10 times 2^31 is about 1.53846, and the feedback divides a constant input
            // by 1.5384615, so a full-scale phase settles near 1.
            last = s * 7.16402e-10f - 0.5384615f * last;
            naive[i] = last;
        }

        // Taken from the integer increment, not from hertz, so the harmonic bands sit where the
        // rendered tone is.
        const double f = (double) increment * blepSampleRate / 4294967296.0;
        const double correctedShare = inharmonicShare (corrected, f), naiveShare = inharmonicShare (naive, f);
        EXPECT_LT (correctedShare, 0.25 * naiveShare) << hertz << " Hz: " << correctedShare << " against " << naiveShare;
    }
}

TEST (BlepOscillator, SawRisesFromMinusOneToOne)
{
    Blep saw (100.0f, 100.0f);
    saw.warmUp (0.0f, 0.5f);
    // A period at 100 Hz is 441 samples, so this holds ten whole periods and the mean checked
    // below should vanish.
    const auto out = saw.render (4410, 0.0f);
    const auto [low, high] = std::minmax_element (out.begin(), out.end());
    // The shelf that restores the top octave overshoots each jump a little.
    EXPECT_NEAR (*high, 1.0f, 0.25f);
    EXPECT_NEAR (*low, -1.0f, 0.25f);
    EXPECT_NEAR (out[out.size() / 2 + 1] - out[out.size() / 2], 2.0f * 100.0f / blepSampleRate, 1e-4f) << "a steady rise between the jumps";

    double mean = 0;
    for (const float v : out)
        mean += v;
    EXPECT_NEAR (mean / (double) out.size(), 0.0, 0.01);
}

TEST (BlepOscillator, PulseAtHalfWidthIsASquareWave)
{
    Blep pulse (441.0f, 441.0f);
    blepOscSetPulse (pulse.osc, 1);
    pulse.warmUp (0.0f, 0.5f);
    const auto out = pulse.render (4410, 0.0f, 0.5f);

    int high = 0, low = 0;
    double mean = 0;
    for (const float v : out)
    {
        // The levels sit near 0.5 and -0.5. A period is 100 samples, so the 0.03 tolerance leaves
        // about three of them for the edges.
        high += v > 0.45f;
        low += v < -0.45f;
        mean += v;
    }
    EXPECT_NEAR (high / (double) out.size(), 0.5, 0.03);
    EXPECT_NEAR (low / (double) out.size(), 0.5, 0.03);
    EXPECT_NEAR (mean / (double) out.size(), 0.0, 0.01);
    EXPECT_NEAR (risingCrossingFrequency (out, blepSampleRate), 441.0, 0.5);

    // Width 0 cancels the two saws.
    blepOscRender (pulse.osc, nullptr, 0, 1.0f, 0.0f, 0.0f, nullptr);
    pulse.warmUp (0.0f, 0.0f);
    for (const float v : pulse.render (441, 0.0f, 0.0f))
        ASSERT_NEAR (v, 0.0f, 1e-3f);
}

TEST (BlepOscillator, ModesAndResetRequests)
{
    Blep osc (200.0f, 200.0f);
    EXPECT_EQ (osc.osc.pulseMode, 0);
    blepOscSetPulse (osc.osc, 7);
    EXPECT_EQ (osc.osc.pulseMode, 1);
    blepOscSetPulse (osc.osc, -1);
    EXPECT_EQ (osc.osc.pulseMode, 0);

    osc.warmUp (0.0f, 0.5f);
    blepOscResetPhase (osc.osc, 0.9f);
    // A second request before the next render replaces the first. A quarter of 2^32 is 0x40000000.
    blepOscResetPhase (osc.osc, 0.25f);
    float out = 0.0f;
    const auto increment = (std::uint32_t) osc.osc.increment;
    blepOscRender (osc.osc, &out, 1, 1.0f, 0.0f, 0.5f, nullptr);
    EXPECT_EQ (osc.osc.phase, 0x40000000u + increment) << "reset to a quarter, then one step";
}

TEST (BlepOscillator, OscillatorsShareTheResidualTableAndReleaseIt)
{
    {
        Blep a (100.0f, 200.0f), b (100.0f, 200.0f);
        EXPECT_EQ (a.osc.residualTable, b.osc.residualTable);
        EXPECT_EQ (sharedTableHolders (SharedTableId::blepResidual), 2);
    }
    // Both destructors have run once the inner scope ends, so the count must be back at zero.
    EXPECT_EQ (sharedTableHolders (SharedTableId::blepResidual), 0);
}

TEST (BlepOscillator, HostileControlsStayFinite)
{
    Blep osc (20.0f, 14000.0f);
    blepOscSetPulse (osc.osc, 1);
    std::vector<float> out (256);
    // One oscillator serves the whole sweep, so a NaN or infinity kept in its state would spoil
    // the cases after it. The ordinary value 0.5 comes last for that reason.
    for (const float value : { -1e6f, 1e6f, NAN, INFINITY, 0.5f })
        for (const float ramp : { 1.0f, -3.0f, NAN, 1.0f / 256 })
        {
            blepOscRender (osc.osc, out.data(), 256, ramp, value, value, nullptr);
            for (const float v : out)
                ASSERT_TRUE (std::isfinite (v));
        }
}

TEST (BlepOscillator, RenderDoesNotAllocate)
{
    Blep osc (20.0f, 14000.0f);
    std::vector<float> out (512);
    std::vector<std::int32_t> phaseMod (512, -99999);
    // Starts after the oscillator and vectors exist, so their own allocations are not counted.
    ScopedAllocationCounter counter;
    for (int blockIndex = 0; blockIndex < 10; ++blockIndex)
    {
        blepOscSetPulse (osc.osc, blockIndex % 2);
        blepOscResetPhase (osc.osc, 0.1f);
        blepOscRender (osc.osc, out.data(), 512, 1.0f / 512, blockIndex / 10.0f, 0.3f, phaseMod.data());
    }
    EXPECT_EQ (counter.count(), 0);
}

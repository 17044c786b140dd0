/*
 * Drives the oscillator through init, frame loading and rendering, and checks both the sound and
 * the stored samples and integer fields behind it. A Wavetable pairs init with free; setHarmonics
 * fills a frame, and render lets the control ramps settle before it keeps samples. Tests that
 * depend on the very first sample call the render function directly after a phase reset. Stored
 * cycles are addressed as level times levelStride plus frame times frameStride. Phase is a 32-bit
 * fraction of a cycle, so many expected values are powers of two.
 */
#include "dsp_routines/WavetableOscillator.h"

#include "OscillatorTestSupport.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <cstdint>
#include <vector>

namespace
{
using oscillator_test::amplitudeAt;
using oscillator_test::mappedFrequency;
using oscillator_test::risingCrossingFrequency;

// With 2048 samples per cycle this gives 48000 / 2048 = 23.4375 Hz, the figure that recurs in the
// level checks.
constexpr float wavetableSampleRate = 48000.0f;

// The oscillator under test, freed at the end.
struct Wavetable
{
    Wavetable (int tableLength, int frames, float fA, float fB, float rate = wavetableSampleRate)
    {
        wavetableOscInit (osc, tableLength, frames, fA, fB, rate);
    }
    ~Wavetable() { wavetableOscFree (osc); }

    // The stride includes one guard sample after the cycle, so a stride of 2049 means a cycle of
    // 2048.
    int m() const { return osc.frameStride - 1; }

    // Harmonic k as a cosine (real part) of the given weight.
    void setHarmonics (int frame, const std::vector<std::pair<int, float>>& harmonics)
    {
        // Real and imaginary parts alternate from harmonic 1 upwards, without DC or the Nyquist
        // bin: m / 2 - 1 pairs, or m - 2 floats. For m = 2048 the highest usable k is 1023, at
        // index 2044; k = 0 or a larger k would write outside the vector.
        std::vector<float> spectrum ((size_t) (m() - 2), 0.0f);
        for (const auto& [k, weight] : harmonics)
            spectrum[(size_t) (2 * (k - 1))] = weight;
        wavetableOscSetFrame (osc, spectrum.data(), frame);
    }

    // Warm-up blocks that complete the ramps, then count samples at steady controls. Short blocks:
    // a ramp truncates its integer step, so it ends short of its target by up to a block length.
    std::vector<float> render (int count, float pitch, float morph, float pitchMod = 0.0f)
    {
        // The ramp step is 1 / block, so one full block carries a control to its target. A shorter
        // last block can keep the same step because the controls no longer move by then.
        constexpr int block = 64;
        std::vector<float> out ((size_t) count);
        float warmUp[block];
        // These 512 samples are discarded, but the phase runs on through them, so the returned
        // samples need not start at phase 0.
        for (int i = 0; i < 8; ++i)
            wavetableOscRender (osc, warmUp, block, 1.0f / block, pitch, pitchMod, morph, nullptr);
        for (int start = 0; start < count; start += block)
            wavetableOscRender (osc, out.data() + start, std::min (block, count - start), 1.0f / block, pitch, pitchMod, morph, nullptr);
        return out;
    }

    WavetableOscillator osc;
};

// Sawtooth weights, 1 / k for harmonic k. As cosines they all peak at phase 0, so a level that
// drops harmonics has a smaller first sample.
std::vector<std::pair<int, float>> sawHarmonics (int count)
{
    std::vector<std::pair<int, float>> harmonics;
    for (int k = 1; k <= count; ++k)
        harmonics.push_back ({ k, 1.0f / (float) k });
    return harmonics;
}
} // namespace

TEST (WavetableOscillator, InitExample)
{
    Wavetable table (2048, 1, 20.0f, 12000.0f);
    const auto& osc = table.osc;

    EXPECT_EQ (table.m(), 2048);
    // One frame was requested but two are kept, and the sample counts below are based on two.
    EXPECT_EQ (osc.frames, 2);
    EXPECT_EQ (osc.levels, 13);
    EXPECT_EQ (osc.totalSamples, 2049 * 2 * 13);
    EXPECT_EQ (osc.levelStride, 2 * 2049);
    // 18000 / 23.4375 = 768, the number of harmonics of a 23.4375 Hz tone that reach up to 18 kHz.
    EXPECT_FLOAT_EQ (osc.baseHarmonics, 18000.0f / 23.4375f);
    // Where 23.4375 Hz lies on the logarithmic scale from 20 Hz to 12 kHz: ln (1.171875) / ln
    // (600), about 0.025. The pitch control still reads level 0 at this point.
    EXPECT_FLOAT_EQ (osc.levelBase, std::log (23.4375f / 20.0f) / std::log (600.0f));
    // 12000 / 23.4375 is 512, so 13 equal steps of this ratio, about 0.619 each, span a factor of
    // 1 / 512.
    EXPECT_FLOAT_EQ (osc.levelRatio, std::exp (std::log (23.4375f / 12000.0f) / 13.0f));
    EXPECT_FLOAT_EQ (osc.levelPositionScale, 13.0f * 65535.0f);
    // 2048 samples take 11 index bits of the 32-bit phase. The remaining 21 bits are the
    // interpolation fraction, which phaseMask selects.
    EXPECT_EQ (osc.phaseShift, 21);
    EXPECT_EQ (osc.phaseMask, (1u << 21) - 1);
    // The step from one frame to the next has 30 fraction bits. Two frames make one step, and the
    // highest position stays one unit below frame 1, so the frame index remains 0 with a neighbour
    // above it.
    EXPECT_EQ (osc.frameShift, 30);
    EXPECT_DOUBLE_EQ (osc.framePositionRange, (double) ((1u << 30) - 1));
}

TEST (WavetableOscillator, TableLengthsRoundUpToPowersOfTwoOfAtLeastFour)
{
    struct Case
    {
        int tableLength, m;
    };
    for (const auto& c : { Case { 3, 4 }, Case { 4, 4 }, Case { 5, 8 }, Case { -7, 4 }, Case { 1000, 1024 } })
    {
        Wavetable table (c.tableLength, 3, 20.0f, 12000.0f);
        EXPECT_EQ (table.m(), c.m) << c.tableLength;
        // 32 - phaseShift is the number of index bits, so the shift has to agree with the rounded
        // length: m = 4 needs 2 bits and a shift of 30.
        EXPECT_EQ (1u << (32 - table.osc.phaseShift), (unsigned) c.m);
    }

    // An excessive frame count is capped, not refused. The shortest cycle, 4 samples, keeps this
    // table small.
    Wavetable many (4, 100000, 20.0f, 12000.0f);
    EXPECT_EQ (many.osc.frames, 65536);
}

TEST (WavetableOscillator, RenderedFrequencyFollowsThePitchMapping)
{
    Wavetable table (2048, 2, 30.0f, 9000.0f);
    table.setHarmonics (0, { { 1, 1.0f } });
    for (const float pitch : { 0.0f, 0.25f, 0.5f, 0.75f, 1.0f })
    {
        // A lone cosine rises through zero once per cycle, so the crossings give its frequency.
        // Checking the ratio makes 6e-3 a limit of 0.6 % at 30 Hz and at 9 kHz alike.
        const double measured = risingCrossingFrequency (table.render (48000, pitch, 0.0f), wavetableSampleRate);
        EXPECT_NEAR (measured / mappedFrequency (30.0, 9000.0, pitch), 1.0, 6e-3) << "pitch " << pitch;
    }

    // Pitch modulation moves the increment too.
    const double modulated = risingCrossingFrequency (table.render (48000, 0.25f, 0.0f, 0.25f), wavetableSampleRate);
    // Pitch 0.25 plus modulation 0.25 must match pitch 0.5: the two add as controls before the
    // mapping to Hz.
    EXPECT_NEAR (modulated / mappedFrequency (30.0, 9000.0, 0.5), 1.0, 6e-3);
}

TEST (WavetableOscillator, LevelsFollowThePitchControlAlone)
{
    Wavetable table (2048, 1, 20.0f, 12000.0f);
    table.setHarmonics (0, sawHarmonics (1000));
    const auto& osc = table.osc;

    // With the phase at 0 and morph 0 the first sample is the level's first table value.
    const auto firstSample = [&table] (float pitch, float pitchMod)
    {
        // Rendering advances the phase, so without this reset a later call would read from another
        // place in the cycle.
        wavetableOscResetPhase (table.osc, 0.0f);
        float out = 0.0f;
        wavetableOscRender (table.osc, &out, 1, 1.0f, pitch, pitchMod, 0.0f, nullptr);
        return out;
    };

    // Exact equality is possible because both interpolation fractions, in phase and between
    // frames, are 0 here, so the stored value comes out unchanged.
    EXPECT_EQ (firstSample (0.0f, 0.0f), osc.table[0]);
    EXPECT_EQ (firstSample (osc.levelBase, 0.0f), osc.table[0]);
    EXPECT_EQ (firstSample (1.0f, 0.0f), osc.table[12 * osc.levelStride]);
    EXPECT_EQ (firstSample (0.0f, 1.0f), osc.table[0]) << "modulation does not choose the level";

    for (int level = 1; level < osc.levels; ++level)
        EXPECT_NE (osc.table[level * osc.levelStride], osc.table[(level - 1) * osc.levelStride]) << "fewer harmonics per level";
}

TEST (WavetableOscillator, EachLevelKeepsOnlyTheHarmonicsThatFitItsPitch)
{
    Wavetable table (2048, 1, 20.0f, 12000.0f);
    table.setHarmonics (0, sawHarmonics (1000));
    const auto& osc = table.osc;

    // The cosine amplitude of harmonic k in one stored cycle.
    const auto harmonic = [&osc] (int level, int k)
    {
        constexpr long double pi = 3.141592653589793238462643383279502884L;
        const float* cycle = osc.table + level * osc.levelStride;
        // Correlates one cycle of frame 0 with a cosine. The guard sample is left out, as it would
        // count the first sample twice. A cosine of amplitude A sums to 1024 A, hence the
        // division.
        long double sum = 0;
        for (int i = 0; i < 2048; ++i)
            sum += cycle[i] * std::cos (2.0L * pi * k * i / 2048.0L);
        return sum / 1024.0L;
    };

    // Level 0 keeps harmonics below 768 = 18 kHz / 23.4375 Hz; the top level, for 12 kHz, only the fundamental.
    EXPECT_GT (harmonic (0, 767), 1e-4L);
    // The limit is exclusive: 768 * 23.4375 Hz is exactly 18 kHz and is dropped, while 767 stays.
    EXPECT_NEAR (harmonic (0, 768), 0.0L, 1e-6L);
    // Weights of 1 / k have an RMS near 0.91, and scaling that to 0.5 leaves the fundamental at
    // about 0.55. A top level normalised by itself would have 0.707 instead, which the last check
    // of this test would catch.
    EXPECT_GT (harmonic (12, 1), 0.1L);
    for (const int k : { 2, 3, 4, 100 })
        EXPECT_NEAR (harmonic (12, k), 0.0L, 1e-6L) << k;

    // The levels share level 0's gain: the fundamental keeps its amplitude.
    EXPECT_NEAR (harmonic (12, 1), harmonic (0, 1), 1e-5L);
}

TEST (WavetableOscillator, GuardSampleRepeatsEachCyclesStart)
{
    Wavetable table (16, 3, 20.0f, 12000.0f);
    table.setHarmonics (0, { { 1, 1.0f }, { 3, 0.5f } });
    table.setHarmonics (2, { { 2, 1.0f } });
    const auto& osc = table.osc;

    for (int level = 0; level < osc.levels; ++level)
        for (int frame = 0; frame < osc.frames; ++frame)
        {
            const float* cycle = osc.table + level * osc.levelStride + frame * osc.frameStride;
            EXPECT_EQ (cycle[16], cycle[0]);
        }

    // At idx = m - 1 the interpolation runs towards the first sample, not past the cycle.
    const float* cycle = osc.table;
    float out = 0.0f;
    // With 16 samples the top 4 phase bits are the index and the low 28 the fraction: 15 << 28
    // selects sample 15 and 1 << 27 adds half a sample. The sum is above the int32 maximum, so it
    // becomes a negative offset that reaches the same place by wrapping modulo 2^32.
    const std::int32_t halfwayIntoTheLastSample = (std::int32_t) ((15u << 28) + (1u << 27));
    // With the phase at 0 the modulation offset alone decides the read position.
    wavetableOscResetPhase (table.osc, 0.0f);
    wavetableOscRender (table.osc, &out, 1, 1.0f, 0.0f, 0.0f, 0.0f, &halfwayIntoTheLastSample);
    EXPECT_FLOAT_EQ (out, 0.5f * (cycle[15] + cycle[0]));
}

TEST (WavetableOscillator, FramesAreNormalisedAndUnfilledFramesAreSilent)
{
    Wavetable table (256, 3, 20.0f, 12000.0f);
    table.setHarmonics (0, { { 1, 3.0f } });
    table.setHarmonics (1, { { 2, 0.0f } }); // all zero: stored as silence
    // Valid frames here are 0 to 2, so this call and the next must be ignored.
    table.setHarmonics (-1, { { 1, 1.0f } });
    table.setHarmonics (3, { { 1, 1.0f } });

    const auto& osc = table.osc;
    long double squares = 0;
    // The guard sample belongs to the normalisation. For a cosine scaled over the 256 cycle
    // samples alone, the RMS over 257 would be about 0.501, outside the tolerance.
    for (int i = 0; i <= 256; ++i)
        squares += (long double) osc.table[i] * osc.table[i];
    EXPECT_NEAR (std::sqrt (squares / 257), 0.5L, 1e-4L);

    // Frame 1 was given zero weights, so scaling by its RMS would divide by zero; frame 2 was
    // never filled.
    for (int frame = 1; frame < 3; ++frame)
        for (int i = 0; i <= 256; ++i)
            ASSERT_EQ (osc.table[frame * osc.frameStride + i], 0.0f);
}

TEST (WavetableOscillator, MorphEndsReadTheFirstAndTheLastFrame)
{
    // An empty range plays one pitch: 480 Hz, 10 cycles in 480 samples.
    Wavetable table (1024, 3, 480.0f, 480.0f);
    table.setHarmonics (0, { { 1, 1.0f } });
    table.setHarmonics (1, { { 3, 1.0f } });
    table.setHarmonics (2, { { 2, 1.0f } });

    struct Case
    {
        float morph;
        double fundamental, second, third;
    };
    // Three frames make two steps, so morph 0.5 lands on 0.5 * 2 = 1, the middle frame, which
    // holds harmonic 3.
    for (const auto& c : { Case { 0.0f, 1, 0, 0 }, Case { 1.0f, 0, 1, 0 }, Case { 0.5f, 0, 0, 1 } })
    {
        // At 48 kHz a 480 Hz cycle takes 100 samples, so this covers 48 cycles. Pitch 0.3 has no
        // effect, since both ends of the range are equal.
        const auto out = table.render (4800, 0.3f, c.morph);
        // Takes the frequency from the stored increment, in units of 2^-32 cycle per sample.
        // Exactly 480 Hz would need 42949672.96, which is not a whole number.
        const double f = (double) table.osc.increment * wavetableSampleRate / 4294967296.0;
        // A cosine with RMS 0.5 has a peak of 0.5 * sqrt (2), about 0.707.
        EXPECT_NEAR ((double) amplitudeAt (out, f, wavetableSampleRate), c.fundamental * 0.707, 0.01) << c.morph;
        EXPECT_NEAR ((double) amplitudeAt (out, 2 * f, wavetableSampleRate), c.second * 0.707, 0.01) << c.morph;
        EXPECT_NEAR ((double) amplitudeAt (out, 3 * f, wavetableSampleRate), c.third * 0.707, 0.01) << c.morph;
    }
}

TEST (WavetableOscillator, EmptyRangeIsOneBandLimitedLevel)
{
    Wavetable table (2048, 2, 5000.0f, 5000.0f);
    EXPECT_EQ (table.osc.levels, 1);
    // The quotient checked in InitExample would divide by ln (1) = 0 here, so 0 has to be stored
    // instead.
    EXPECT_EQ (table.osc.levelBase, 0.0f);
    EXPECT_EQ (table.osc.logRange, 0.0f);
    // The limit is 3.6, so harmonics 1 to 3 remain and the highest lies at 15 kHz.
    EXPECT_FLOAT_EQ (table.osc.baseHarmonics, 18000.0f / 5000.0f);

    table.setHarmonics (0, sawHarmonics (1000));
    for (const float pitch : { 0.0f, 1.0f })
        EXPECT_NEAR (risingCrossingFrequency (table.render (48000, pitch, 0.0f), wavetableSampleRate), 5000.0, 1.0);
}

TEST (WavetableOscillator, ResetRequestSetsThePhaseAtTheNextBlock)
{
    Wavetable table (1024, 2, 100.0f, 1000.0f);
    table.setHarmonics (0, { { 1, 1.0f } });
    // Moves the phase away from its start, so that the sample checked below depends on the reset.
    table.render (512, 0.5f, 0.0f);

    // Two requests before one block: the later one wins. If they added up, the phase would be 0.6.
    wavetableOscResetPhase (table.osc, 0.1f);
    wavetableOscResetPhase (table.osc, 0.5f);
    float out = 0.0f;
    // Pitch drops from 0.5 to 0 and may select another level, but with a single harmonic and a
    // shared gain the levels hold the same cosine.
    wavetableOscRender (table.osc, &out, 1, 1.0f, 0.0f, 0.0f, 0.0f, nullptr);
    EXPECT_NEAR (out, -table.osc.table[0], 1e-6f) << "half a cycle into a cosine";
}

TEST (WavetableOscillator, UnusableTablesFallBackToASilentOscillator)
{
    // 2^30 samples per cycle in 65536 frames cannot be held; a rate of 0 has no pitch range.
    for (const auto& [length, rate] : { std::pair { 1 << 30, wavetableSampleRate }, std::pair { 2048, 0.0f } })
    {
        Wavetable table (length, 65536, 20.0f, 12000.0f, rate);
        const auto& osc = table.osc;
        // The fallback still has a real table, 2 frames of 4 + 1 samples, so rendering and freeing
        // take their usual path.
        ASSERT_NE (osc.table, nullptr);
        EXPECT_EQ (osc.frames, 2);
        EXPECT_EQ (osc.levels, 1);
        EXPECT_EQ (osc.totalSamples, 10);
        EXPECT_EQ (osc.frameStride, 5);
        EXPECT_EQ (osc.baseHarmonics, 0.0f);

        // The cycle length is 4 here, so the spectrum has just two floats and harmonic 1 is the
        // only one that fits.
        table.setHarmonics (0, { { 1, 1.0f } });
        for (const float v : table.render (256, 0.5f, 1.0f))
            ASSERT_EQ (v, 0.0f);
    }
}

TEST (WavetableOscillator, HostileControlsStayInsideTheTable)
{
    Wavetable table (64, 5, 20.0f, 12000.0f);
    table.setHarmonics (4, { { 1, 1.0f } });
    std::vector<std::int32_t> phaseMod (64);
    // The cast keeps the low 32 bits of the product, which scatters the offsets over the whole
    // cycle, negative ones included: i = 1 already gives one.
    for (size_t i = 0; i < phaseMod.size(); ++i)
        phaseMod[i] = (std::int32_t) (i * 0x9E3779B9u);

    std::vector<float> out (64);
    // The oscillator is not reset between combinations, so a NaN or huge value that got into its
    // state would also show in later passes.
    for (const float value : { 0.0f, 1.0f, -1e6f, 1e6f, NAN, INFINITY })
        for (const float ramp : { 1.0f, 1e6f, -1.0f, NAN })
        {
            wavetableOscRender (table.osc, out.data(), 64, ramp, value, value, value, phaseMod.data());
            for (const float v : out)
                ASSERT_TRUE (std::isfinite (v));
            ASSERT_GE (table.osc.framePosition, 0);
            ASSERT_LE (table.osc.framePosition, table.osc.framePositionRange);
        }
}

TEST (WavetableOscillator, RenderDoesNotAllocate)
{
    Wavetable table (2048, 4, 20.0f, 12000.0f);
    table.setHarmonics (1, sawHarmonics (100));
    std::vector<float> out (512);
    std::vector<std::int32_t> phaseMod (512, 12345);

    // Counting starts after the table and buffers exist, since building them allocates.
    ScopedAllocationCounter counter;
    for (int block = 0; block < 20; ++block)
    {
        wavetableOscResetPhase (table.osc, 0.25f);
        // Pitch runs from 0 to 0.95 and morph from 0 to 1, so the counted blocks cross levels and
        // frames with a reset and both modulations active.
        wavetableOscRender (table.osc, out.data(), 512, 1.0f / 512.0f, block / 20.0f, 0.01f, block / 19.0f, phaseMod.data());
    }
    EXPECT_EQ (counter.count(), 0);
}

/*
 * Checks integer conversion, strided copying, range mapping, crossfades, phase unwrapping and the
 * wavetable reader. Hand-picked inputs pin down rounding, endpoints and special counts, while
 * pseudo-random inputs over remainderLengths are compared with long double formulas. Many routines
 * overwrite their first argument, so tests keep a copy of the input for the reference, and a guard
 * value after the output shows whether a routine ran past its count.
 */
#include "dsp_routines/ConversionRoutines.h"

#include "RoutineTestSupport.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

using namespace routine_test;

namespace
{
// Placed one past the end of an output, where it must survive the call.
constexpr float conversionGuard = -777.0f;
} // namespace

TEST (ConversionRoutines, Int32ToFloatRoundsToNearest)
{
    // Above 2^24 floats are 2 apart, so odd integers are ties that go to the even significand:
    // 16777217 drops to 16777216 and 16777219 rises to 16777220. Truncation would give 16777218
    // for the second. The lowest value is written as a difference because 2147483648 does not fit
    // an int.
    const std::int32_t src[] = { 0, -1, 16777217, 16777219, 2147483647, -2147483647 - 1 };
    float dst[7];
    dst[6] = conversionGuard;
    convertInt32ToFloat (dst, src, 6);
    EXPECT_EQ (dst[0], 0.0f);
    EXPECT_EQ (dst[1], -1.0f);
    EXPECT_EQ (dst[2], 16777216.0f);
    EXPECT_EQ (dst[3], 16777220.0f);
    EXPECT_EQ (dst[4], 2147483648.0f);
    EXPECT_EQ (dst[5], -2147483648.0f);
    EXPECT_EQ (dst[6], conversionGuard);

    convertInt32ToFloat (dst, src, 0);
    convertInt32ToFloat (dst, src, -3);
    EXPECT_EQ (dst[0], 0.0f);
}

TEST (ConversionRoutines, ConversionAndScatterAtEveryRemainder)
{
    for (const int n : remainderLengths)
    {
        // The values stay below 2^24 in magnitude, so each is exact as a float and the comparisons
        // below need no tolerance.
        const auto values = randomIntegers (n, 29u + (unsigned) n, -5000000, 5000000);
        std::vector<std::int32_t> ints ((size_t) n);
        for (int i = 0; i < n; ++i)
            ints[(size_t) i] = (std::int32_t) values[(size_t) i];

        std::vector<float> converted ((size_t) n + 1, conversionGuard);
        convertInt32ToFloat (converted.data(), ints.data(), n);
        std::vector<float> scattered (2 * (size_t) n + 1, conversionGuard);
        // Stride 2 from index 1 fills the odd slots; the even slots between them must keep the
        // guard.
        copyStrided (scattered.data(), values.data(), n, 2, 1);

        for (int i = 0; i < n; ++i)
        {
            ASSERT_EQ (converted[(size_t) i], values[(size_t) i]);
            ASSERT_EQ (scattered[(size_t) (1 + 2 * i)], values[(size_t) i]);
            ASSERT_EQ (scattered[(size_t) (2 * i)], conversionGuard);
        }
        EXPECT_EQ (converted.back(), conversionGuard);
    }
}

TEST (ConversionRoutines, CopyStridedScattersFromTheStartIndex)
{
    const float src[] = { 1, 2, 3, 4 };
    std::vector<float> dst (12, 0.0f);
    // Value i goes to index start + i * stride, here 1, 4, 7 and 10. The slots between them are
    // left as they were.
    copyStrided (dst.data(), src, 4, 3, 1);
    EXPECT_EQ (dst, (std::vector<float> { 0, 1, 0, 0, 2, 0, 0, 3, 0, 0, 4, 0 }));

    std::vector<float> backwards (5, 0.0f);
    // A negative stride walks down from the start index: 4, 2, 0.
    copyStrided (backwards.data(), src, 3, -2, 4);
    EXPECT_EQ (backwards, (std::vector<float> { 3, 0, 2, 0, 1 }));
}

TEST (ConversionRoutines, ScaleMapRangeMapsEndsOntoEndsAndCollapsesAnEmptyInterval)
{
    // Members follow the argument order of scaleMapRange: output ends first, then input ends.
    // Either interval may run downwards.
    struct Range
    {
        float outA, outB, inA, inB;
    };
    for (const auto& r : { Range { -1, 1, 0, 10 }, Range { 5, 2, -3, 3 }, Range { 0, 100, 1, -1 }, Range { -0.5f, -0.25f, 1e3f, 2e3f } })
    {
        for (const int n : remainderLengths)
        {
            // Inputs reach well outside the input intervals, so this also checks that results are
            // extrapolated and not clamped: with -1..1 from 0..10, an input of 20 gives -1 + 20 *
            // 0.2 = 3.
            const auto input = randomFloats (n, 8u + (unsigned) n, -20.0f, 20.0f);
            auto v = input;
            v.push_back (conversionGuard);
            scaleMapRange (v.data(), n, r.outA, r.outB, r.inA, r.inB);

            const long double slope = ((long double) r.outB - r.outA) / ((long double) r.inB - r.inA);
            for (int i = 0; i < n; ++i)
            {
                const long double expected = r.outA + (input[(size_t) i] - (long double) r.inA) * slope;
                // The tolerance counts the offset and the slope times the largest input, 20,
                // because those terms can be much larger than a result in which they cancel.
                ASSERT_NEAR (v[(size_t) i], expected, 1e-5L * (std::fabs (expected) + std::fabs (slope) * 20 + std::fabs (r.outA) + 1));
            }
            EXPECT_EQ (v.back(), conversionGuard);
        }

        float ends[] = { r.inA, r.inB };
        scaleMapRange (ends, 2, r.outA, r.outB, r.inA, r.inB);
        EXPECT_NEAR (ends[0], r.outA, 1e-4f * (1 + std::fabs (r.outA)));
        EXPECT_NEAR (ends[1], r.outB, 1e-4f * (1 + std::fabs (r.outB)));
    }

    std::vector<float> v { -3.0f, 0.0f, 7.5f };
    // With equal input ends there is no slope to compute. Each value becomes the midpoint of the
    // output ends, (2 + 4) / 2 = 3, whatever the input was.
    scaleMapRange (v.data(), 3, 2.0f, 4.0f, 1.0f, 1.0f);
    EXPECT_EQ (v, (std::vector<float> { 3.0f, 3.0f, 3.0f }));
}

// The first array fades into the second and is overwritten by the result.
TEST (ConversionRoutines, CrossfadesStartOnOneInputAndEndOnTheOther)
{
    for (const int n : remainderLengths)
    {
        // The ramp divides by n - 1, which is zero for one sample; that length has its own rule,
        // checked after the loop.
        if (n < 2)
            continue;

        SCOPED_TRACE (n);
        const auto a = randomFloats (n, 51u + (unsigned) n);
        const auto b = randomFloats (n, 52u + (unsigned) n);
        const auto w = randomFloats (n, 53u + (unsigned) n, 0.0f, 1.0f);
        auto linear = a, power = a, weighted = a;
        linear.push_back (conversionGuard);
        power.push_back (conversionGuard);

        crossfadeLinear (linear.data(), b.data(), n);
        crossfadeEqualPower (power.data(), b.data(), n);
        crossfadeByWeights (weighted.data(), b.data(), w.data(), n);

        // The first sample has weight zero for b and must be exact, while the last one may carry
        // rounding.
        EXPECT_EQ (linear[0], a[0]);
        EXPECT_EQ (power[0], a[0]);
        EXPECT_NEAR (linear[(size_t) n - 1], b[(size_t) n - 1], 1e-6f);
        EXPECT_NEAR (power[(size_t) n - 1], b[(size_t) n - 1], 1e-6f);
        EXPECT_EQ (linear.back(), conversionGuard);
        EXPECT_EQ (power.back(), conversionGuard);

        for (int i = 0; i < n; ++i)
        {
            // The ramp includes both ends: for n = 5 it is 0, 0.25, 0.5, 0.75, 1.
            const long double t = (long double) i / (n - 1);
            const long double ai = a[(size_t) i], bi = b[(size_t) i];
            ASSERT_NEAR (linear[(size_t) i], ai + (bi - ai) * t, 1e-6L) << i;
            // The two gains are a cosine and a sine of the same angle, so their squares add up to
            // 1. Halfway, both are about 0.7071.
            ASSERT_NEAR (power[(size_t) i], std::cos (t * pi / 2) * ai + std::sin (t * pi / 2) * bi, 1e-6L) << i;
            ASSERT_NEAR (weighted[(size_t) i], ai + (bi - ai) * w[(size_t) i], 1e-6L) << i;
        }
    }

    // A single sample is treated as the middle of the fade: the linear form gives (1 + 3) / 2 = 2,
    // the equal-power form (1 + 3) * 0.7071, about 2.83.
    float one[] = { 1.0f };
    const float other[] = { 3.0f };
    crossfadeLinear (one, other, 1);
    EXPECT_EQ (one[0], 2.0f);
    one[0] = 1.0f;
    crossfadeEqualPower (one, other, 1);
    EXPECT_EQ (one[0], 4.0f * 0.70710677f);

    float untouched[] = { 1.0f, 2.0f };
    crossfadeLinear (untouched, other, 0);
    crossfadeEqualPower (untouched, other, -1);
    crossfadeByWeights (untouched, other, other, 0);
    EXPECT_EQ (untouched[0], 1.0f);
    EXPECT_EQ (untouched[1], 2.0f);
}

TEST (ConversionRoutines, PhaseUnwrapFollowsSmallAndLargeJumps)
{
    constexpr float twoPi = 6.2831855f;
    struct Case
    {
        std::vector<float> in, out;
    };
    // In the first case the step from 3 to -3 is -6, so a turn is added to give 3.283; the
    // following 3 is then within pi of that and stays. In the next, 100 is nearest to 16 turns, or
    // 100.53, which leaves about -0.53.
    const Case cases[] = {
        { { 0, 3, -3, 3 }, { 0, 3, twoPi - 3, 3 } },
        // Twenty pi or more: reduced by whole turns in one step.
        { { 0, 100 }, { 0, 100.0f - 16.0f * twoPi } },
        { { 0, -100 }, { 0, -100.0f + 16.0f * twoPi } },
        // A difference of exactly pi stays.
        { { 0, 3.1415927f, 0 }, { 0, 3.1415927f, 0 } },
        { { 0, -3.1415927f }, { 0, -3.1415927f } },
        { { 2.0f }, { 2.0f } },
    };

    for (const auto& c : cases)
    {
        auto v = c.in;
        phaseUnwrap (v.data(), (int) v.size());
        ASSERT_EQ (v.size(), c.out.size());
        for (size_t i = 0; i < v.size(); ++i)
            EXPECT_NEAR (v[i], c.out[i], 2e-6f) << "case starting " << c.in[0] << ", " << (c.in.size() > 1 ? c.in[1] : 0) << " at " << i;
    }

    // A negative count must leave the wrapped jump from 3 to -3 in place.
    std::vector<float> negativeCount { 0, 3, -3 };
    phaseUnwrap (negativeCount.data(), -3);
    EXPECT_EQ (negativeCount, (std::vector<float> { 0, 3, -3 }));
}

TEST (ConversionRoutines, PhaseUnwrapRecoversAWrappedTrack)
{
    // A random track with steps below pi, wrapped into (-pi, pi], and jumps of many turns added
    // to some samples: unwrapping leaves steps of at most pi that differ from the input by whole
    // turns, and recovers the track itself up to rounding.
    for (const int n : remainderLengths)
    {
        // Steps of at most 2.8 stay about 0.34 short of pi, so rounding cannot make the shorter
        // way round ambiguous.
        const auto steps = randomFloats (n, 61u + (unsigned) n, -2.8f, 2.8f);
        const auto turns = randomIntegers (n, 62u + (unsigned) n, -30, 30);
        std::vector<float> wrapped ((size_t) n);
        std::vector<long double> track ((size_t) n);
        long double phase = 0.5L;
        for (int i = 0; i < n; ++i)
        {
            // The first step is not used: the track starts at 0.5 whatever the random value is.
            phase += i > 0 ? steps[(size_t) i] : 0.0f;
            track[(size_t) i] = phase;
            // Samples 3, 8, 13 and so on are moved by up to 30 turns, about 188 radians, to
            // exercise large reductions along with ordinary wraps.
            const long double jump = i % 5 == 3 ? turns[(size_t) i] * 2 * pi : 0.0L;
            wrapped[(size_t) i] = (float) (std::remainder (phase, 2 * pi) + jump);
        }

        auto unwrapped = wrapped;
        phaseUnwrap (unwrapped.data(), n);

        for (int i = 1; i < n; ++i)
        {
            const long double step = (long double) unwrapped[(size_t) i] - unwrapped[(size_t) i - 1];
            ASSERT_LE (std::fabs (step), pi + 1e-5L) << i;
            // Unwrapping may add or remove whole turns only, so the difference from the input,
            // measured in turns, has to be close to an integer.
            const long double offset = ((long double) unwrapped[(size_t) i] - (long double) wrapped[(size_t) i]) / (2 * pi);
            ASSERT_NEAR (offset, std::round (offset), 1e-3L) << i;
            // Comparing changes since sample 0 removes the constant offset between the track and
            // the unwrapped data. A drift near zero, and not merely near a whole turn, shows that
            // no turn was lost along the way.
            const long double drift = track[(size_t) i] - track[0] - ((long double) unwrapped[(size_t) i] - unwrapped[0]);
            ASSERT_NEAR (drift / (2 * pi), std::round (drift / (2 * pi)), 1e-3L) << i;
            ASSERT_NEAR (drift, 0.0L, 1e-2L) << i;
        }
    }
}

namespace
{
// Linear interpolation at a position in table entries, wrapped round a table of 2^bits entries.
long double interpolateAt (const std::vector<float>& table, int bits, long double position)
{
    const long double size = std::ldexp (1.0L, bits);
    // Taking the floor also brings negative positions into range: with 4 entries, -0.45 becomes
    // 3.55.
    position = position - size * std::floor (position / size);
    const auto index = (size_t) position;
    const long double fraction = position - (long double) index;
    // The last index reads entry index + 1 = 2^bits, so the table needs one entry beyond its
    // period.
    return table[index] + (table[index + 1] - (long double) table[index]) * fraction;
}

std::vector<float> makeTable (int bits)
{
    const int size = 1 << bits;
    auto table = randomFloats (size + 1, 71u + (unsigned) bits, -1.0f, 1.0f);
    // Repeating the first entry at the end lets interpolation run from the last entry back to the
    // start without a wrap test.
    table[(size_t) size] = table[0];
    return table;
}
} // namespace

TEST (ConversionRoutines, WavetableReaderInterpolatesAndWrapsForEveryBitCount)
{
    struct Read
    {
        float start, increment;
    };
    for (const int bits : { 1, 2, 3, 5, 8, 9, 10, 12, 16 })
    {
        const auto table = makeTable (bits);
        const float size = std::ldexp (1.0f, bits);
        // These reads cover a slow ramp, an ordinary step, a start close to the end that wraps, a
        // step that runs backwards through zero, and no movement at all.
        for (const auto& read : { Read { 0.0f, 0.25f }, Read { 0.7f, 0.3f }, Read { size - 0.6f, 1.37f }, Read { 0.1f, -0.45f }, Read { 1.5f, 0.0f } })
        {
            for (const int n : remainderLengths)
            {
                SCOPED_TRACE (::testing::Message() << "bits " << bits << " start " << read.start << " increment " << read.increment << " n " << n);
                std::vector<float> out ((size_t) n + 1, conversionGuard);
                const float end = wavetableReadLinear (out.data(), n, table.data(), bits, read.start, read.increment);

                // The phase is fixed point with 32 - bits fraction bits: start and step are each
                // rounded to within 1.5 of its units, so the position drifts by that per step; of the
                // fraction only 23 bits reach the interpolation. Table steps are at most 2.
                const long double unit = std::ldexp (1.0L, bits - 32);
                // For 16 bits one phase unit is 2^-16, about 1.5e-5, so the first sample may be
                // off by 2 * 1.5 * 1.5e-5 + 1e-6, about 4.7e-5, and later ones by proportionally
                // more. For 8 bits the unit shrinks to 2^-24.
                for (int i = 0; i < n; ++i)
                    ASSERT_NEAR (out[(size_t) i], interpolateAt (table, bits, (long double) read.start + (long double) i * read.increment), 2 * 1.5L * unit * (i + 1) + 1e-6L) << i;

                const long double expectedEnd = (long double) read.start + (long double) n * read.increment;
                const long double wrappedEnd = expectedEnd - (long double) size * std::floor (expectedEnd / size);
                // Positions lie on a circle, so the shorter way round is what counts below: in a
                // table of 4, 3.9999 and 0.0001 are 0.0002 apart, not 3.9998.
                const long double endError = std::fabs (end - wrappedEnd);
                // The end position is a float, good to one unit in the last place of the table size.
                EXPECT_LT (std::min (endError, size - endError), 1.5L * unit * (n + 1) + size * floatEpsilon * 2);
                EXPECT_GE (end, 0.0f);
                // The upper end is excluded: a position just below the size must not be rounded up
                // to the size when it becomes a float.
                EXPECT_LT (end, size);
                EXPECT_EQ (out.back(), conversionGuard);
            }
        }
    }
}

TEST (ConversionRoutines, WavetableReaderRepeatsOneValueForAZeroIncrement)
{
    // Two bits give four entries, and the fifth repeats the first. Position 1.75 lies between 1
    // and 3, so it reads 1 + 0.75 * 2 = 2.5.
    const std::vector<float> table { 0.0f, 1.0f, 3.0f, 2.0f, 0.0f };
    float out[4];
    const float end = wavetableReadLinear (out, 4, table.data(), 2, 1.75f, 0.0f);
    for (const float value : out)
        EXPECT_FLOAT_EQ (value, 2.5f);
    EXPECT_EQ (end, 1.75f);

    // Past the last entry the guard entry closes the loop back to the start.
    const float wrappedEnd = wavetableReadLinear (out, 2, table.data(), 2, 3.5f, 1.0f);
    // Position 3.5 is midway between 2 and the closing 0, giving 1. The next position, 4.5, wraps
    // to 0.5 and reads 0.5, and the end 5.5 wraps to 1.5.
    EXPECT_FLOAT_EQ (out[0], 1.0f);
    EXPECT_FLOAT_EQ (out[1], 0.5f);
    EXPECT_EQ (wrappedEnd, 1.5f);
}

TEST (ConversionRoutines, NoRoutineAllocates)
{
    auto a = randomFloats (100, 1u);
    auto b = randomFloats (100, 2u);
    std::vector<std::int32_t> ints (100, 3);
    std::vector<float> scattered (300);
    const auto table = makeTable (6);

    // The counter starts after the vectors and the table exist, so their own allocations are not
    // counted.
    ScopedAllocationCounter counter;
    convertInt32ToFloat (a.data(), ints.data(), 100);
    copyStrided (scattered.data(), a.data(), 100, 3, 0);
    scaleMapRange (a.data(), 100, 0.0f, 1.0f, -1.0f, 1.0f);
    crossfadeLinear (a.data(), b.data(), 100);
    crossfadeByWeights (a.data(), b.data(), b.data(), 100);
    crossfadeEqualPower (a.data(), b.data(), 100);
    phaseUnwrap (a.data(), 100);
    volatile float end = wavetableReadLinear (a.data(), 100, table.data(), 6, 0.5f, 0.7f);
    EXPECT_EQ (counter.count(), 0);
    (void) end;
}

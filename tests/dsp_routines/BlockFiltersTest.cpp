/*
 * Compares block-based delay, FIR, all-pole, first-order, biquad and median filters with slow
 * references written out directly in the tests. The filters keep their history in memory owned by
 * the caller, so the central check is that a stream cut into blocks of different sizes gives the
 * same result as the reference over the whole stream. A helper does the cutting and passes one
 * state through successive calls, and the state left at the end is often checked too. Further
 * tests cover empty blocks, decay into silence, heap use and concurrent calls with separate
 * states.
 */
#include "dsp_routines/BlockFilters.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <thread>
#include <vector>

namespace
{
// The seed fixes the sequence, so tests can call this again for the same data. Expected values are
// computed from the generated samples, not stored, so nothing depends on the exact numbers drawn.
std::vector<float> noiseInput (int count, unsigned seed, float amplitude = 1.0f)
{
    std::mt19937 rng (seed);
    std::uniform_real_distribution<float> dist (-amplitude, amplitude);
    std::vector<float> v ((size_t) count);

    for (auto& s : v)
        s = dist (rng);

    return v;
}

// Feeds `input` through `process` in blocks cycling through `sizes`, as a host would.
std::vector<float> inSizedBlocks (std::vector<float> input, const std::vector<int>& sizes,
                                  const std::function<void (float*, int)>& process)
{
    // The input is a by-value copy that `process` overwrites in place. Sizes must be positive or
    // the loop would not advance. With the pattern 1, 7, 64, 2, 5 a stream of 700 samples takes
    // eight full rounds of 79, then blocks of 1, 7 and a final one cut from 64 to 60.
    size_t start = 0;

    for (size_t i = 0; start < input.size(); ++i)
    {
        const int n = (int) std::min ((size_t) sizes[i % sizes.size()], input.size() - start);
        process (input.data() + start, n);
        start += (size_t) n;
    }

    return input;
}

// Blocks of 1 and 2 are shorter than the history of the longer filters, so state has to survive
// several calls, while 64 exceeds every history used with these patterns except the 64-slot delay,
// which it equals.
const std::vector<std::vector<int>> blockPatterns { { 1 }, { 2 }, { 5 }, { 64 }, { 1, 7, 64, 2, 5 } };

// One unit in the last place of a float near v.
float ulpOf (long double v)
{
    // The gap grows with the value: it is 2^-23 at 1, and at 0 it is the smallest subnormal float.
    // Bounds built on it are therefore nearly exact around zero.
    const float f = (float) std::abs (v);
    return std::nextafter (f, std::numeric_limits<float>::infinity()) - f;
}

// The delay's promise: out[t] is the input `length` samples earlier (zeros before the stream).
void expectDelayedBy (const std::vector<float>& out, const std::vector<float>& in, int length)
{
    // Exact equality is right here because a delay moves samples without arithmetic.
    for (size_t t = 0; t < out.size(); ++t)
        ASSERT_EQ (out[t], t >= (size_t) length ? in[t - (size_t) length] : 0.0f) << "sample " << t;
}
} // namespace

//==============================================================================
TEST (BlockFiltersDelay, EdgeCasesOfTheRing)
{
    // Length 4, blocks of 2, 2 and 4: a delay of exactly four, and the position wraps to 0.
    std::vector<float> ring (4, 0.0f);
    int32_t position = 0;
    const std::vector<float> in { 1, 2, 3, 4, 5, 6, 7, 8 };
    std::vector<float> out (8);

    delayBlockProcess (out.data(), in.data(), 2, ring.data(), &position, 4);
    delayBlockProcess (out.data() + 2, in.data() + 2, 2, ring.data(), &position, 4);
    EXPECT_EQ (position, 0);
    // The ring holds 1 to 4 when this call starts. They come out as the last four outputs while 5
    // to 8 take their slots.
    delayBlockProcess (out.data() + 4, in.data() + 4, 4, ring.data(), &position, 4);
    expectDelayedBy (out, in, 4);

    // More samples than the ring: the four stored samples, then the first six inputs; the ring
    // then yields inputs 6..9 in order.
    const std::vector<float> ten { 10, 11, 12, 13, 14, 15, 16, 17, 18, 19 };
    std::vector<float> tenOut (10);
    delayBlockProcess (tenOut.data(), ten.data(), 10, ring.data(), &position, 4);
    EXPECT_EQ (tenOut, (std::vector<float> { 5, 6, 7, 8, 10, 11, 12, 13, 14, 15 }));
    // Position 0 is expected here, not 10 mod 4 = 2, so the ring must hold the last four inputs,
    // 16 to 19, oldest first from slot 0. The zeros fed in next push them out for inspection.
    EXPECT_EQ (position, 0);

    const std::vector<float> zeros (4, 0.0f);
    std::vector<float> tail (4);
    delayBlockProcess (tail.data(), zeros.data(), 4, ring.data(), &position, 4);
    EXPECT_EQ (tail, (std::vector<float> { 16, 17, 18, 19 }));
}

TEST (BlockFiltersDelay, AnyBlockingDelaysByTheLength)
{
    const auto in = noiseInput (1000, 3);

    for (const int length : { 1, 3, 4, 17, 64 })
        for (const auto& sizes : blockPatterns)
        {
            std::vector<float> ring ((size_t) length, 0.0f);
            int32_t position = 0;
            std::vector<float> out (in.size());
            size_t start = 0;

            for (size_t i = 0; start < in.size(); ++i)
            {
                // Tripled sizes give calls shorter than, equal to and longer than the ring. For
                // length 3 a size of 1 fills it exactly, and for length 64 a size of 64 asks for
                // up to 192 samples at once.
                const int n = (int) std::min ((size_t) sizes[i % sizes.size()] * 3, in.size() - start);
                delayBlockProcess (out.data() + start, in.data() + start, n, ring.data(), &position, length);
                start += (size_t) n;
                // The stored position must be a valid slot after each call, since the next call
                // starts from it.
                ASSERT_GE (position, 0);
                ASSERT_LT (position, length);
            }

            expectDelayedBy (out, in, length);
        }
}

TEST (BlockFiltersDelay, ZeroLengthPassesThroughAndPositionIsClamped)
{
    const std::vector<float> in { 1, 2, 3 };
    std::vector<float> out (3, -1.0f);
    int32_t position = 5;
    // With length 0 there is no ring to touch, so a null pointer is accepted and the position
    // keeps its value of 5.
    delayBlockProcess (out.data(), in.data(), 3, nullptr, &position, 0);
    EXPECT_EQ (out, in);
    EXPECT_EQ (position, 5);

    // A stored position past the end reads as the last slot.
    std::vector<float> ring { 10, 20, 30 };
    position = 99;
    // Position 99 becomes slot 2: the call returns the 30 stored there, writes the input 1 in its
    // place and then wraps to 0.
    delayBlockProcess (out.data(), in.data(), 1, ring.data(), &position, 3);
    EXPECT_EQ (out[0], 30.0f);
    EXPECT_EQ (position, 0);
    EXPECT_EQ (ring[2], 1.0f);
}

//==============================================================================
TEST (BlockFiltersFir, UnitTapPassesInputAndKeepsNewestFirstState)
{
    const std::vector<float> taps { 1.0f, 0.0f, 0.0f };

    for (const auto& sizes : blockPatterns)
    {
        std::vector<float> state { 0.0f, 0.0f };
        const std::vector<float> in { 1, 2, 3, 4, 5, 6, 7 };
        const auto out = inSizedBlocks (in, sizes, [&] (float* x, int n)
                                        { filterFirFloat (x, n, taps.data(), 2, state.data()); });
        EXPECT_EQ (out, in);
        // State is newest first, so 7 precedes 6. With one-sample blocks this holds only if the
        // older entry is shifted along and not overwritten.
        EXPECT_EQ (state, (std::vector<float> { 7.0f, 6.0f }));
    }
}

TEST (BlockFiltersFir, MatchesDirectConvolutionForAnyBlocking)
{
    const auto in = noiseInput (700, 11);

    // Order 0 has no history at all, and order 31 needs more history than the small blocks supply.
    for (const int order : { 0, 1, 2, 7, 31 })
    {
        const auto tapsF = noiseInput (order + 1, 100 + (unsigned) order, 0.5f);
        // Widening float taps to double is exact, so both filter versions and the reference use
        // the same coefficients.
        const std::vector<double> tapsD (tapsF.begin(), tapsF.end());
        // At least one element is made so that order 0 still passes a pointer to a real float.
        const auto initialState = noiseInput (std::max (order, 1), 7);

        // x[-1 - m] = initial state[m].
        const auto input = [&] (long t) -> long double
        { return t >= 0 ? in[(size_t) t] : initialState[(size_t) (-1 - t)]; };

        std::vector<float> floatReference;

        for (const auto& sizes : blockPatterns)
        {
            // Fresh copies for each pattern, because the calls overwrite the state. The double
            // version also keeps its history as floats.
            auto stateF = initialState;
            auto stateD = initialState;
            const auto outF = inSizedBlocks (in, sizes, [&] (float* x, int n)
                                             { filterFirFloat (x, n, tapsF.data(), order, stateF.data()); });
            const auto outD = inSizedBlocks (in, sizes, [&] (float* x, int n)
                                             { filterFirDouble (x, n, tapsD.data(), order, stateD.data()); });

            for (size_t t = 0; t < in.size(); ++t)
            {
                // The magnitude sums the absolute terms. Terms can cancel to a small sum while
                // their rounding errors remain, so the float tolerance is scaled by the magnitude
                // and not by the result.
                long double sum = 0, magnitude = 0;

                for (int k = 0; k <= order; ++k)
                {
                    sum += (long double) tapsD[(size_t) k] * input ((long) t - k);
                    magnitude += std::abs ((long double) tapsD[(size_t) k] * input ((long) t - k));
                }

                ASSERT_NEAR (outF[t], (double) sum, 1e-6 * (double) magnitude) << "order " << order << " t " << t;
                ASSERT_LE (std::abs (outD[t] - sum), ulpOf (sum)) << "order " << order << " t " << t;
            }

            // Splitting the stream changes nothing: every output sums the same taps in the same order.
            if (floatReference.empty())
            {
                floatReference = outF;
            }
            else
            {
                ASSERT_EQ (outF, floatReference);
            }

            // The stream is longer than the largest order, so nothing of the initial state is left
            // and the history is the last inputs, newest first.
            for (int m = 0; m < order; ++m)
                EXPECT_EQ (stateF[(size_t) m], (float) input ((long) in.size() - 1 - m));
        }
    }
}

//==============================================================================
TEST (BlockFiltersAllPole, MatchesDirectRecursionForAnyBlocking)
{
    const auto in = noiseInput (600, 21);
    const std::vector<std::vector<double>> denominators {
        { 1.0, -0.9 },
        { 1.0, -1.6, 0.8 },
        { 1.0, -0.5, 0.3, -0.1 },
        { 1.0, -1.2, 0.9, -0.4, 0.2, -0.05, 0.01 },
    };

    for (const auto& a : denominators)
    {
        const int order = (int) a.size() - 1;
        // Past outputs, newest first: history[0] is y[t - 1]. The filter's own state uses the same
        // order, which lets the two be compared slot by slot at the end.
        std::vector<long double> history ((size_t) order, 0.0L);
        std::vector<long double> expected;

        for (const float x : in)
        {
            long double y = x;

            for (int k = 1; k <= order; ++k)
                y -= (long double) a[(size_t) k] * history[(size_t) k - 1];

            // Runs after the sum above has used the old outputs. Inserting at the front and
            // dropping the last entry keeps the length equal to the order.
            history.insert (history.begin(), y);
            history.pop_back();
            expected.push_back (y);
        }

        for (const auto& sizes : blockPatterns)
        {
            std::vector<double> state ((size_t) order, 0.0);
            const auto out = inSizedBlocks (in, sizes, [&] (float* x, int n)
                                            { filterAllPole (x, n, a.data(), order, state.data()); });

            // The output is a float, so one float step is allowed for rounding, plus a small
            // relative part for error in the double recursion.
            for (size_t t = 0; t < in.size(); ++t)
                ASSERT_LE (std::abs (out[t] - expected[t]), ulpOf (expected[t]) + 1e-12L * std::abs (expected[t]));

            for (int m = 0; m < order; ++m)
                EXPECT_NEAR (state[(size_t) m], (double) history[(size_t) m], 1e-12 * std::abs ((double) history[(size_t) m]));
        }
    }
}

TEST (BlockFiltersAllPole, DecayingTailEndsInExactZero)
{
    const double a[] { 1.0, -0.5 };
    double state = 0.0;
    std::vector<float> x (80, 0.0f);
    x[0] = 1.0f;
    filterAllPole (x.data(), (int) x.size(), a, 1, &state);

    // 0.5^49 is still above 1e-15; 0.5^50 is below and becomes exactly zero, for good.
    for (int t = 0; t <= 49; ++t)
        EXPECT_EQ (x[(size_t) t], std::ldexp (1.0f, -t));

    // Outputs alone could look like zero after rounding, so the stored state is checked for exact
    // zero as well.
    for (size_t t = 50; t < x.size(); ++t)
        EXPECT_EQ (x[t], 0.0f);

    EXPECT_EQ (state, 0.0);
}

//==============================================================================
namespace
{
// Direct difference equation of (b0 + b1 z^-1) / (1 + a1 z^-1) with coefficients given per sample.
struct FirstOrderReference
{
    long double xPrev = 0, yPrev = 0;

    // Computes the output before replacing the previous input and output, since the equation needs
    // the old pair.
    long double step (long double x, long double a1, long double b0, long double b1)
    {
        const long double y = b0 * x + b1 * xPrev - a1 * yPrev;
        xPrev = x;
        yPrev = y;
        return y;
    }
};
} // namespace

TEST (BlockFiltersFirstOrder, MatchesDirectDifferenceEquationForAnyBlocking)
{
    const auto in = noiseInput (500, 31);
    const float den[] { 1.0f, -0.93f };
    const float num[] { 0.2f, -0.13f };

    // The reference runs over the unbroken stream once, and the block patterns are then compared
    // with that single result.
    FirstOrderReference reference;
    std::vector<long double> expected;

    for (const float x : in)
        expected.push_back (reference.step (x, den[1], num[0], num[1]));

    for (const auto& sizes : blockPatterns)
    {
        float state = 0.0f;
        const auto out = inSizedBlocks (in, sizes, [&] (float* x, int n)
                                        { filterFirstOrder (x, n, den, num, &state); });

        // Float arithmetic throughout: the bound is single-precision rounding, not 1e-12.
        for (size_t t = 0; t < in.size(); ++t)
            ASSERT_NEAR (out[t], (double) expected[t], 2e-6) << "t " << t;
    }
}

TEST (BlockFiltersFirstOrder, RampedStartsOnOldAndEndsOnNewCoefficients)
{
    const float oldDen[] { 1.0f, -0.2f }, newDen[] { 1.0f, 0.7f };
    const float oldNum[] { 0.9f, 0.1f }, newNum[] { -0.4f, 0.6f };

    for (const int count : { 1, 2, 5, 64 })
    {
        const auto in = noiseInput (count, 41 + (unsigned) count);
        auto x = in;
        float state = 0.25f;
        filterFirstOrderRamped (x.data(), count, oldDen, newDen, oldNum, newNum, &state);

        // The same section in direct form II, coefficients interpolated linearly in long double.
        long double w = 0.25L;
        // The ramp divides by count - 1 so that the last sample lands on the new set: five samples
        // use 0, 0.25, 0.5, 0.75 and 1. A single sample would divide by zero, so the span is held
        // at 1 and that sample uses the old set.
        const long double span = std::max (1, count - 1);

        for (int t = 0; t < count; ++t)
        {
            const long double f = t / span;
            const long double a1 = oldDen[1] + f * (newDen[1] - oldDen[1]);
            const long double b0 = oldNum[0] + f * (newNum[0] - oldNum[0]);
            const long double b1 = oldNum[1] + f * (newNum[1] - oldNum[1]);
            // The new inner value is formed from the old one, and the output needs both, so w is
            // replaced only after the comparison.
            const long double wNew = in[(size_t) t] - a1 * w;
            ASSERT_NEAR (x[(size_t) t], (double) (b0 * wNew + b1 * w), 2e-6) << "count " << count << " t " << t;
            w = wNew;
        }

        EXPECT_NEAR (state, (double) w, 2e-6);
    }

    float state = 0.5f;
    // With a count of 0 the sample pointer may be null, and the state must come back unchanged.
    filterFirstOrderRamped (nullptr, 0, oldDen, newDen, oldNum, newNum, &state);
    EXPECT_EQ (state, 0.5f);
}

TEST (BlockFiltersFirstOrder, RampedWithEqualSetsActsAsFixedSection)
{
    const float den[] { 1.0f, -0.6f };
    const float num[] { 0.3f, 0.45f };
    auto fixed = noiseInput (256, 51);
    auto ramped = fixed;
    // Both versions start from the same stored value and must end on the same one, so a stream can
    // change between fixed and ramped processing without converting its state.
    float fixedState = 0.1f, rampedState = 0.1f;

    filterFirstOrder (fixed.data(), 256, den, num, &fixedState);
    filterFirstOrderRamped (ramped.data(), 256, den, den, num, num, &rampedState);

    for (size_t t = 0; t < fixed.size(); ++t)
        ASSERT_NEAR (ramped[t], fixed[t], 1e-6);

    EXPECT_NEAR (rampedState, fixedState, 1e-6);
}

//==============================================================================
TEST (BlockFiltersBiquad, MatchesLongDoubleTransposedFormForAnyBlocking)
{
    const auto in = noiseInput (2000, 61);

    // A resonant low-pass, a notch and a peaking section.
    const std::vector<std::vector<double>> sections {
        { 1.0, -1.9467970218, 0.9541694811, 0.0018431148, 0.0036862296, 0.0018431148 },
        { 1.0, -1.2, 0.95, 0.975, -1.2, 0.975 },
        { 1.0, -0.5, 0.2, 1.7, -0.5, -0.5 },
    };

    // Each row is laid out as a0, a1, a2, b0, b1, b2 with a0 equal to 1.
    for (const auto& c : sections)
    {
        const double den[] { c[0], c[1], c[2] };
        const double num[] { c[3], c[4], c[5] };
        long double s1 = 0, s2 = 0;
        std::vector<long double> expected;

        for (const float x : in)
        {
            const long double y = num[0] * (long double) x + s1;
            // s1 takes in the old s2, so it has to be updated before s2. Swapping the two lines
            // would bring a term in one sample early.
            s1 = num[1] * (long double) x - den[1] * y + s2;
            s2 = num[2] * (long double) x - den[2] * y;
            expected.push_back (y);
        }

        for (const auto& sizes : blockPatterns)
        {
            double state[] { 0.0, 0.0 };
            const auto out = inSizedBlocks (in, sizes, [&] (float* x, int n)
                                            { filterBiquadDouble (x, n, den, num, state); });

            // Outputs are floats: within one rounding of the exact value (offsets are ~1e-15).
            for (size_t t = 0; t < in.size(); ++t)
                ASSERT_LE (std::abs (out[t] - expected[t]), ulpOf (expected[t]) + 1e-14L) << "t " << t;

            // The double-precision state carries the 1e-12 promise.
            EXPECT_NEAR (state[0], (double) s1, 1e-12 * std::abs ((double) s1) + 1e-14);
            EXPECT_NEAR (state[1], (double) s2, 1e-12 * std::abs ((double) s2) + 1e-14);
        }
    }
}

TEST (BlockFiltersBiquad, EmptyBlockChangesNothing)
{
    const double den[] { 1.0, -1.0, 0.5 }, num[] { 1.0, 0.0, 0.0 };
    double state[] { 0.25, -0.125 };
    float x = 3.0f;
    filterBiquadDouble (&x, 0, den, num, state);
    EXPECT_EQ (x, 3.0f);
    EXPECT_EQ (state[0], 0.25);
    EXPECT_EQ (state[1], -0.125);
}

TEST (BlockFiltersRecursive, LongSilenceLeavesNoSubnormalStateAndAllocatesNothing)
{
    // The slowest decay sets how long the silence must be. A pole at 0.999 takes about 101,000
    // samples to bring 1e6 down to the subnormal float range, and the run is more than ten times
    // that.
    const double biquadDen[] { 1.0, -1.99, 0.9901 }, biquadNum[] { 1e-4, 2e-4, 1e-4 };
    const double allPoleA[] { 1.0, -1.8, 0.81 };
    const float firstDen[] { 1.0f, -0.999f }, firstNum[] { 0.5f, 0.5f };

    double biquadState[] { 0.0, 0.0 }, allPoleState[] { 0.0, 0.0 };
    float firstState = 0.0f, rampedState = 0.0f;
    float median3State[2] {}, median5State[4] {};
    std::vector<float> ring (16, 0.0f);
    int32_t position = 0;

    // Sized before counting starts. The assignments in the loop copy between vectors of equal size
    // and so reuse their storage.
    std::vector<float> block (64), x (64), out (64);
    ScopedAllocationCounter allocations;

    for (int b = 0; b < 20000; ++b)
    {
        // One loud block, then silence for about 1.3 million samples.
        std::fill (block.begin(), block.end(), b == 0 ? 1.0e6f : 0.0f);
        x = block;
        filterBiquadDouble (x.data(), 64, biquadDen, biquadNum, biquadState);
        x = block;
        filterAllPole (x.data(), 64, allPoleA, 2, allPoleState);
        x = block;
        filterFirstOrder (x.data(), 64, firstDen, firstNum, &firstState);
        x = block;
        filterFirstOrderRamped (x.data(), 64, firstDen, firstDen, firstNum, firstNum, &rampedState);
        x = block;
        filterMedian3 (x.data(), 64, median3State);
        // Runs on the output of the three-point filter, as x is not refilled in between.
        filterMedian5 (x.data(), 64, median5State);
        delayBlockProcess (out.data(), block.data(), 64, ring.data(), &position, 16);
    }

    EXPECT_EQ (allocations.count(), 0);

    for (const double s : biquadState)
        EXPECT_NE (std::fpclassify (s), FP_SUBNORMAL) << s;

    // The all-pole filter has to reach exact zero, while the others may keep a tiny normal value.
    for (const double s : allPoleState)
        EXPECT_EQ (s, 0.0);

    EXPECT_NE (std::fpclassify (firstState), FP_SUBNORMAL) << firstState;
    EXPECT_NE (std::fpclassify (rampedState), FP_SUBNORMAL) << rampedState;

    // What is left is the offsets' tiny, inaudible hum.
    EXPECT_LT (std::abs (biquadState[0]), 1e-12);
    EXPECT_LT (std::abs (firstState), 1e-12f);
}

TEST (BlockFiltersRecursive, ConcurrentCallsAgreeWithSingleThreadedOnes)
{
    const double den[] { 1.0, -1.6, 0.8 }, num[] { 0.05, 0.1, 0.05 };
    const float firstDen[] { 1.0f, -0.9f }, firstNum[] { 0.05f, 0.05f };
    const auto in = noiseInput (4096, 71);

    const auto run = [&] (std::vector<float>& biquadOut, std::vector<float>& firstOut)
    {
        // State is local to each run, so threads share nothing but the constant input and
        // coefficients.
        double state[] { 0.0, 0.0 };
        float firstState = 0.0f, rampedState = 0.0f;
        biquadOut = in;
        firstOut = in;

        for (size_t start = 0; start < in.size(); start += 32)
        {
            filterBiquadDouble (biquadOut.data() + start, 32, den, num, state);
            filterFirstOrder (firstOut.data() + start, 32, firstDen, firstNum, &firstState);
            // The ramped filter works on a copy, which leaves the first-order output intact for
            // the comparison.
            std::vector<float> scratch (firstOut.begin() + (long) start, firstOut.begin() + (long) start + 32);
            filterFirstOrderRamped (scratch.data(), 32, firstDen, firstDen, firstNum, firstNum, &rampedState);
        }
    };

    std::vector<float> biquadReference, firstReference;
    run (biquadReference, firstReference);

    // Both outer vectors get their four elements before a thread starts, so each thread writes to
    // its own element and nothing is moved meanwhile.
    std::vector<std::vector<float>> biquadOuts (4), firstOuts (4);
    std::vector<std::thread> threads;

    // The index is captured by value because the loop changes it while threads may still be
    // starting.
    for (size_t i = 0; i < 4; ++i)
        threads.emplace_back ([&, i]
                              { run (biquadOuts[i], firstOuts[i]); });

    for (auto& thread : threads)
        thread.join();

    for (size_t i = 0; i < 4; ++i)
        for (size_t t = 0; t < in.size(); ++t)
        {
            ASSERT_NEAR (biquadOuts[i][t], biquadReference[t], 1e-6);
            ASSERT_NEAR (firstOuts[i][t], firstReference[t], 1e-6);
        }
}

//==============================================================================
TEST (BlockFiltersMedian, ThreePointRemovesSpikesAndDelaysSteps)
{
    struct Case
    {
        std::vector<float> in, out;
    };

    // Each output is the median of the current and two previous samples, with zeros before the
    // start. In the last case the windows 0 0 3, 0 3 1, 3 1 2, 1 2 5 and 2 5 4 give 0, 1, 2, 2 and
    // 4.
    const Case cases[] {
        { { 0, 0, 9, 0, 0 }, { 0, 0, 0, 0, 0 } },
        { { 0, 0, 1, 1, 1 }, { 0, 0, 0, 1, 1 } },
        { { 3, 1, 2, 5, 4 }, { 0, 1, 2, 2, 4 } },
    };

    for (const auto& c : cases)
        for (const auto& sizes : blockPatterns)
        {
            float state[] { 0.0f, 0.0f };
            EXPECT_EQ (inSizedBlocks (c.in, sizes, [&] (float* x, int n)
                                      { filterMedian3 (x, n, state); }),
                       c.out);
            // Here the state is oldest first, the reverse of the FIR filter's order.
            EXPECT_EQ (state[0], c.in[3]);
            EXPECT_EQ (state[1], c.in[4]);
        }
}

TEST (BlockFiltersMedian, ThreePointOneSampleBlockShiftsState)
{
    float state[] { 4.0f, 6.0f };
    float x = 5.0f;
    // The window is 4, 6, 5 with median 5. The 4 then drops out, leaving 6 and 5.
    filterMedian3 (&x, 1, state);
    EXPECT_EQ (x, 5.0f);
    EXPECT_EQ (state[0], 6.0f);
    EXPECT_EQ (state[1], 5.0f);

    filterMedian3 (&x, 0, state);
    EXPECT_EQ (state[0], 6.0f);
}

TEST (BlockFiltersMedian, FivePointMatchesSortedMedian)
{
    std::vector<float> x { 1, 5, 2, 4, 3 };
    float state[4] {};
    filterMedian5 (x.data(), 5, state);
    // The first windows are mostly zeros: 0 0 0 1 5 has median 0, and the full window 1 5 2 4 3
    // has median 3. The state keeps the last four inputs, oldest first.
    EXPECT_EQ (x, (std::vector<float> { 0, 0, 1, 2, 3 }));
    EXPECT_EQ (std::vector<float> (state, state + 4), (std::vector<float> { 5, 2, 4, 3 }));

    // Against a sort over a stream with many ties, in any blocking.
    std::mt19937 rng (81);
    // Seven possible values make repeats common within a window of five, and small integers are
    // exact as floats, so equality can be tested.
    std::uniform_int_distribution<int> value (-3, 3);
    std::vector<float> in (500);

    for (auto& v : in)
        v = (float) value (rng);

    for (const auto& sizes : blockPatterns)
    {
        float s[4] {};
        const auto out = inSizedBlocks (in, sizes, [&] (float* p, int n)
                                        { filterMedian5 (p, n, s); });

        for (size_t t = 0; t < in.size(); ++t)
        {
            std::vector<float> window;

            // The signed cast matters: t - k on an unsigned index would wrap for the first four
            // samples instead of going negative and selecting zero.
            for (int k = 4; k >= 0; --k)
                window.push_back ((long) t - k >= 0 ? in[t - (size_t) k] : 0.0f);

            std::sort (window.begin(), window.end());
            ASSERT_EQ (out[t], window[2]) << "t " << t;
        }
    }
}

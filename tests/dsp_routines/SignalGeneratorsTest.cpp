/*
 * Tests the ramp, sine, chirp and triangle generators by comparing their single precision output
 * with closed formulas evaluated in long double. A test hands filled a lambda that calls the
 * generator; filled supplies the buffer and watches the element after it, and expectNear compares
 * the result value by value. A returned phase leaves the lambda through a captured variable and is
 * checked against the starting phase plus the cycles travelled, wrapped into [0, 1). Further tests
 * cover worked examples, counts of zero or below, raised chirp frequencies and heap allocation.
 */
#include "dsp_routines/SignalGenerators.h"

#include "RoutineTestSupport.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace
{
using routine_test::pi;
// Length 1 has no interval to divide, and the ramps then use a separate formula; length 2 yields
// just the two endpoints.
constexpr int generatorLengths[] = { 1, 2, 3, 5, 64, 1001 };

// floor rather than truncation keeps negative phases in range: -1.75 gives -1.75 + 2 = 0.25.
long double fractionOf (long double x) { return x - std::floor (x); }

// Position of sample i in [0, 1]; 0 for a single sample.
long double generatorPositionOf (int i, int n) { return n > 1 ? (long double) i / (n - 1) : 0.0L; }

// Runs fill once, before returning, so a lambda may store a returned phase in a captured local
// that the test reads afterwards. n must not be negative, because the size is converted to size_t.
std::vector<float> filled (int n, int valuesPerSample, const std::function<void (float*)>& fill)
{
    std::vector<float> out ((size_t) (n * valuesPerSample) + 1, 1234.0f);
    fill (out.data());
    // EXPECT rather than ASSERT, since a fatal assertion can only be used in a function returning
    // void.
    EXPECT_EQ (out.back(), 1234.0f) << "wrote past the end";
    out.pop_back();
    return out;
}

// reference receives the index of a float, so interleaved output has to map it to a sample itself.
// The fatal assertion leaves only this helper at the first mismatch; the calling test carries on.
void expectNear (const std::vector<float>& actual, const std::function<long double (int)>& reference, long double tolerance)
{
    for (size_t i = 0; i < actual.size(); ++i)
        ASSERT_NEAR (actual[i], (double) reference ((int) i), (double) tolerance) << "sample " << i << " of " << actual.size();
}

struct ExampleCase
{
    std::string name;
    std::function<void (float*)> fill;
    // Its size also sets the buffer length, so it has to equal the count written inside fill.
    std::vector<float> expected;
    // 0 demands equality.
    float tolerance;
};

// The triangle of width w at phase f in [0, 1): up to 1 at w/2, down to -1 at 1 - w/2, back to 0.
long double triangleAt (long double f, long double w)
{
    // With w = 0.5, f = 0.125 gives 0.5. w has to be above 0, or f = 0 would compute 0 / 0.
    if (f <= w / 2)
        return f * 2 / w;
    // The fall of 2 takes 1 - w of the cycle: with w = 0.5, f = 0.5 gives 1 - 0.25 * 2 / 0.5 = 0.
    if (f <= 1 - w / 2)
        return 1 - (f - w / 2) * 2 / (1 - w);
    // With w = 0.5, f = 0.875 gives -1 + 0.125 * 2 / 0.5 = -0.5.
    return -1 + (f - (1 - w / 2)) * 2 / w;
}
} // namespace

TEST (SignalGenerators, DocumentedExamples)
{
    // A single curve sample is the value halfway along: 1 + 2 / (1 + exp (-0.5 / 0.2)) = 2.848284,
    // while at tau 0.01 the exponential is too small to matter and leaves 3. tau 0 jumps to the
    // end value right after the first sample, and a huge tau gives the straight line. A single
    // geometric sample is the geometric mean with the sign of its ends, so -2 and -8 give -4; ends
    // of opposite sign, or a start of 0, give zeros.
    const std::vector<ExampleCase> cases = {
        { "linear 5", [] (float* o)
          { generateLinear (o, 5, 1, 3); },
          { 1, 1.5f, 2, 2.5f, 3 },
          0 },
        { "linear 1", [] (float* o)
          { generateLinear (o, 1, 1, 3); },
          { 2 },
          0 },
        { "curve tau 0.25", [] (float* o)
          { generateExponentialCurve (o, 5, 1, 3, 0.25f); },
          { 1, 2.287828f, 2.761594f, 2.935883f, 3 },
          2e-6f },
        { "curve tau 0", [] (float* o)
          { generateExponentialCurve (o, 5, 1, 3, 0); },
          { 1, 3, 3, 3, 3 },
          0 },
        { "curve n 1 tau 0.2", [] (float* o)
          { generateExponentialCurve (o, 1, 1, 3, 0.2f); },
          { 2.848284f },
          2e-6f },
        { "curve n 1 tau 0.01", [] (float* o)
          { generateExponentialCurve (o, 1, 1, 3, 0.01f); },
          { 3 },
          0 },
        { "curve tau 1e9", [] (float* o)
          { generateExponentialCurve (o, 5, 1, 3, 1e9f); },
          { 1, 1.5f, 2, 2.5f, 3 },
          0 },
        { "geometric", [] (float* o)
          { generateGeometric (o, 4, 1, 8); },
          { 1, 2, 4, 8 },
          2e-6f },
        { "geometric n 1", [] (float* o)
          { generateGeometric (o, 1, -2, -8); },
          { -4 },
          0 },
        { "geometric sign change", [] (float* o)
          { generateGeometric (o, 3, 1, -8); },
          { 0, 0, 0 },
          0 },
        { "geometric from 0", [] (float* o)
          { generateGeometric (o, 1, 0, 8); },
          { 0 },
          0 },
        { "sine", [] (float* o)
          { generateSine (o, 5, 1, 0, false); },
          { 0, 1, 0, -1, 0 },
          1e-7f },
        { "triangle", [] (float* o)
          { generateTriangle (o, 9, 1, 0.5f, 0, false); },
          { 0, 0.5f, 1, 0.5f, 0, -0.5f, -1, -0.5f, 0 },
          0 },
    };

    for (const auto& example : cases)
    {
        SCOPED_TRACE (example.name);
        const auto out = filled ((int) example.expected.size(), 1, example.fill);
        for (size_t i = 0; i < out.size(); ++i)
            EXPECT_NEAR (out[i], example.expected[i], example.tolerance) << "sample " << i;
    }
}

TEST (SignalGenerators, ReturnedPhases)
{
    // Nine floats hold the largest request: nine real samples, or four complex ones taking eight.
    float out[9];
    EXPECT_NEAR (generateSine (out, 5, 1, 0, false), 0.0f, 1e-7f);
    // Centring takes off half the cycles first: 0.25 - 0.5 + 1 = 0.75.
    EXPECT_NEAR (generateSine (out, 5, 1, 0.25f, true), 0.75f, 1e-7f);
    EXPECT_NEAR (generateComplexExponential (out, 4, 2.5f, 0.2f, false), 0.7f, 1e-6f);
    // A linear sweep travels its mean frequency: 0.3 + (0.5 + 4) / 2 = 2.55, wrapped to 0.55.
    EXPECT_NEAR (generateChirpLinear (out, 9, 0.5f, 4, 0.3f), 0.55f, 1e-6f);
    // An exponential sweep travels (3 - 1) / ln 3 = 1.820478 cycles.
    EXPECT_NEAR (generateChirpExponential (out, 5, 1, 3, 0), 0.820478f, 1e-6f);
    // A single sample still advances the phase by the whole sweep, so only the start of 0.1 is
    // added.
    EXPECT_NEAR (generateChirpExponential (out, 1, 1, 3, 0.1f), 0.920478f, 1e-6f);
    EXPECT_NEAR (generateChirpExponential (out, 5, 2, 2, 3.25f), 0.25f, 1e-6f);
    EXPECT_NEAR (generateTriangle (out, 9, 1.5f, 0.5f, -0.25f, false), 0.25f, 1e-7f);
    EXPECT_NEAR (generateTriangle (out, 9, 1, 0.5f, 0.75f, true), 0.25f, 1e-7f);

    // Wrapped into [0, 1) also for negative phases, and for n <= 0.
    EXPECT_NEAR (generateSine (out, 0, 0.5f, -1.75f, false), 0.75f, 1e-6f);
}

TEST (SignalGenerators, RampsFollowTheirDefiningFormulas)
{
    for (const int n : generatorLengths)
    {
        SCOPED_TRACE (n);
        const float start = -1.5f, end = 7.25f;
        // About two float spacings at the largest value: floats between 4 and 8 lie 4 *
        // FLT_EPSILON apart.
        const long double unit = 8.0L * FLT_EPSILON;

        expectNear (
            filled (n, 1, [&] (float* o)
                    { generateLinear (o, n, start, end); }),
            [&] (int i)
            { return n == 1 ? (start + end) / 2.0L : start + (end - start) * generatorPositionOf (i, n); },
            unit);

        // The ratio 20 / 0.5 is 40, and one sample gives sqrt (0.5 * 20). The tolerance scales
        // with the largest value, 20.
        expectNear (
            filled (n, 1, [&] (float* o)
                    { generateGeometric (o, n, 0.5f, 20.0f); }),
            [&] (int i)
            { return n == 1 ? std::sqrt (10.0L) : 0.5L * std::pow (40.0L, generatorPositionOf (i, n)); },
            2e-6L * 20);

        for (const float tau : { 0.05f, 0.3f, 4.0f })
        {
            SCOPED_TRACE (tau);
            // The level the exponential would approach if it ran on, chosen so that it passes
            // through end at position 1. For tau 4 it lies far beyond, near 38.06; for tau 0.05 it
            // is practically end.
            const long double asymptote = (end - start) / (1 - std::exp (-1.0L / tau)) + start;
            const auto curve = [&] (int i)
            {
                // The curve at position 0.5, simplified with (1 - q) / (1 - q^2) = 1 / (1 + q),
                // where q = exp (-0.5 / tau).
                if (n == 1)
                    return start + (end - start) / (1 + std::exp (-0.5L / tau));
                return asymptote + (start - asymptote) * std::exp (-generatorPositionOf (i, n) / tau);
            };
            const auto out = filled (n, 1, [&] (float* o)
                                     { generateExponentialCurve (o, n, start, end, tau); });
            expectNear (out, curve, 4.0L * unit);
            // A single sample lies between the ends, so the endpoint checks need at least two. The
            // start must be exact, the end only close.
            if (n > 1)
            {
                EXPECT_EQ (out.front(), start);
                EXPECT_NEAR (out.back(), end, 4 * unit);
            }
        }
    }
}

TEST (SignalGenerators, SinesFollowTheirDefiningFormulas)
{
    for (const int n : generatorLengths)
        for (const float cycles : { 0.0f, 1.0f, 3.7f, -2.25f, 200.0f })
            for (const bool centre : { false, true })
            {
                SCOPED_TRACE (testing::Message() << "n " << n << " cycles " << cycles << " centre " << centre);
                const float phase = 0.3f;
                // The starting phase is formed in single precision; a single sample is a float sine of a float angle.
                const long double p = phase - (centre ? cycles * 0.5f : 0.0f);
                // Rounding the angle shifts the sine in proportion to the angle. Centred at 200
                // cycles, p is -99.7 and the angle about 626 radians, which allows about 3e-4.
                // Longer outputs keep the tight bound.
                const long double tolerance = n == 1 ? 2e-7L + 4 * std::fabs (2 * pi * p) * FLT_EPSILON : 2e-7L;
                const auto angle = [&] (int i)
                { return 2 * pi * (p + cycles * generatorPositionOf (i, n)); };
                float returned = 0;

                expectNear (
                    filled (n, 1, [&] (float* o)
                            { returned = generateSine (o, n, cycles, phase, centre); }),
                    [&] (int i)
                    { return std::sin (angle (i)); },
                    tolerance);
                // The travelled cycles don't depend on n. Two phases that wrapped on opposite
                // sides would differ by almost 1; 0.3f + 3.7f is just above 4, so the reference
                // stays near 0 there.
                EXPECT_NEAR (returned, (double) fractionOf (p + cycles), 1e-6 + 2 * std::fabs (cycles) * FLT_EPSILON);

                const auto pairs = filled (n, 2, [&] (float* o)
                                           { returned = generateComplexExponential (o, n, cycles, phase, centre); });
                // Even floats hold the cosine, odd ones the sine: k = 7 is the sine of sample 3.
                // The tight tolerance holds for a single sample too.
                expectNear (
                    pairs, [&] (int k)
                    { return k % 2 == 0 ? std::cos (angle (k / 2)) : std::sin (angle (k / 2)); },
                    2e-7L);
                EXPECT_NEAR (returned, (double) fractionOf (p + cycles), 1e-6 + 2 * std::fabs (cycles) * FLT_EPSILON);
            }
}

TEST (SignalGenerators, ChirpsFollowTheirDefiningFormulas)
{
    struct Sweep
    {
        float f0, f1, phase;
    };

    for (const int n : generatorLengths)
        for (const auto sweep : { Sweep { 0.5f, 4, 0.3f }, Sweep { 10, 2, -0.6f }, Sweep { 3, 3, 0 }, Sweep { 1, 300, 0.9f } })
        {
            SCOPED_TRACE (testing::Message() << "n " << n << " f0 " << sweep.f0 << " f1 " << sweep.f1);
            const long double f0 = sweep.f0, f1 = sweep.f1;
            float returned = 0;

            const auto linear = filled (n, 1, [&] (float* o)
                                        { returned = generateChirpLinear (o, n, sweep.f0, sweep.f1, sweep.phase); });
            expectNear (
                linear, [&] (int i)
                {
                // The phase is the integral of a frequency moving linearly from f0 to f1, hence
                // the half in the squared term.
                const long double t = generatorPositionOf (i, n);
                return std::sin (2 * pi * (sweep.phase + f0 * t + (f1 - f0) * t * t / 2)); },
                2e-6L);
            EXPECT_NEAR (returned, (double) fractionOf (sweep.phase + (f0 + f1) / 2), 1e-5);

            // The exponential sweep's phase: f0 ((f1/f0)^t - 1) / ln (f1/f0) cycles after the start.
            const long double logRatio = std::log (f1 / f0);
            const auto travelled = [&] (long double t)
            { return logRatio == 0 ? f0 * t : f0 * (std::pow (f1 / f0, t) - 1) / logRatio; };
            // Dropping whole cycles leaves the sine unchanged: -0.6 becomes 0.4.
            const long double start = fractionOf (sweep.phase);
            const auto exponential = filled (n, 1, [&] (float* o)
                                             { returned = generateChirpExponential (o, n, sweep.f0, sweep.f1, sweep.phase); });
            expectNear (
                exponential, [&] (int i)
                { return std::sin (2 * pi * (start + travelled (generatorPositionOf (i, n)))); },
                2e-6L);
            EXPECT_NEAR (returned, (double) fractionOf (start + travelled (1)), 1e-5);
        }
}

TEST (SignalGenerators, ExponentialChirpRaisesFrequenciesBelowTheSmallestNormal)
{
    // Zero, a negative and a subnormal start must all behave as FLT_MIN. The ratio 2 / FLT_MIN is
    // 2^127, which still fits a float.
    for (const float f0 : { 0.0f, -3.0f, 1e-45f })
    {
        float raised[16], smallest[16];
        generateChirpExponential (raised, 16, f0, 2.0f, 0.25f);
        generateChirpExponential (smallest, 16, FLT_MIN, 2.0f, 0.25f);
        for (int i = 0; i < 16; ++i)
        {
            ASSERT_TRUE (std::isfinite (raised[i]));
            EXPECT_EQ (raised[i], smallest[i]);
        }
    }
}

TEST (SignalGenerators, TriangleFollowsItsShape)
{
    for (const int n : generatorLengths)
        for (const float width : { 0.5f, 0.1f, 0.9f, 0.0f, 1.0f })
            for (const float cycles : { 1.0f, 0.3f, (float) std::max (n - 1, 0) })
                for (const bool centre : { false, true })
                {
                    SCOPED_TRACE (testing::Message() << "n " << n << " width " << width << " cycles " << cycles << " centre " << centre);
                    // Mirrors the limits on the width, so that triangleAt divides by neither w = 0
                    // nor 1 - w = 0.
                    const long double w = std::fmin (std::fmax (width, 0x1p-23f), 0.99999988f);
                    const float phase = 0.35f;
                    // The phase is formed and wrapped in single precision, as it is for a caller.
                    const long double p = phase - (centre ? cycles * 0.5f : 0.0f);
                    float returned = 0;
                    const auto out = filled (n, 1, [&] (float* o)
                                             { returned = generateTriangle (o, n, cycles, width, phase, centre); });
                    // Rounding the phase to float moves a sample by up to 2^-24 of a half cycle;
                    // the steeper edge of a narrow triangle magnifies that.
                    const long double tolerance = 1e-6L / std::fmin (w, 1 - w) + 1e-6L;

                    for (int i = 0; i < n; ++i)
                    {
                        const long double f = fractionOf (p + cycles * generatorPositionOf (i, n));
                        // At a wrap the sample may land on either side: both are 0 there.
                        const long double expected = std::fmin (f, 1 - f) < 1e-9L ? 0 : triangleAt (f, w);
                        ASSERT_NEAR (out[(size_t) i], (double) expected, (double) tolerance) << "sample " << i;
                        // Rounding must not push a peak past full scale. At widths 0 and 1 the
                        // tolerance above exceeds the signal's whole range, so this bound is what
                        // constrains those samples.
                        ASSERT_LE (std::fabs (out[(size_t) i]), 1.0f);
                    }
                    EXPECT_NEAR (returned, (double) fractionOf (p + cycles), 1e-6 + 2 * std::fabs (cycles) * FLT_EPSILON);
                }
}

TEST (SignalGenerators, EmptyCountsWriteNothing)
{
    float guard[4] = { 5, 5, 5, 5 };
    // The guard is passed directly because filled can't size a buffer for a negative count.
    for (const int n : { 0, -3 })
    {
        generateLinear (guard, n, 0, 1);
        generateExponentialCurve (guard, n, 0, 1, 0.5f);
        // tau 0 and ends of opposite sign produce their output differently from the ordinary
        // curves, so each gets its own empty call.
        generateExponentialCurve (guard, n, 0, 1, 0);
        generateGeometric (guard, n, 1, 2);
        generateGeometric (guard, n, -1, 2);
        generateSine (guard, n, 1, 0, false);
        generateComplexExponential (guard, n, 1, 0, false);
        generateChirpLinear (guard, n, 1, 2, 0);
        generateChirpExponential (guard, n, 1, 2, 0);
        generateTriangle (guard, n, 1, 0.5f, 0, false);
    }
    for (const float v : guard)
        EXPECT_EQ (v, 5.0f);
}

TEST (SignalGenerators, NothingAllocates)
{
    // Twice 512, because the complex exponential writes two floats per sample.
    std::vector<float> out (2 * 512);
    long allocations = 0;
    {
        ScopedAllocationCounter counter;
        generateLinear (out.data(), 512, 0, 1);
        generateExponentialCurve (out.data(), 512, 0, 1, 0.3f);
        generateGeometric (out.data(), 512, 1, 2);
        generateSine (out.data(), 512, 3, 0.1f, true);
        generateComplexExponential (out.data(), 512, 3, 0.1f, false);
        generateChirpLinear (out.data(), 512, 1, 20, 0);
        generateChirpExponential (out.data(), 512, 1, 20, 0);
        generateTriangle (out.data(), 512, 3, 0.3f, 0, false);
        // Read while the counter is alive, before the assertion can do any work of its own.
        allocations = counter.count();
    }
    EXPECT_EQ (allocations, 0);
}

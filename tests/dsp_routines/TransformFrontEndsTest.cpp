/*
 * Checks the in-place float and double transforms against long double sums written straight from
 * their definitions. The table from cases() pairs a reference sum and an array-size rule with the
 * forward and inverse functions that FrontEndTwin picks for the element type, and the typed tests
 * walk it over doubling lengths. Input noise is held in long double, converted to the element
 * type, transformed in place, then compared with the reference or with the kept input. Goertzel
 * and Haar are tested separately, in float. The allocation test builds its tables before counting
 * starts, because building them allocates.
 */
#include "FftTestSupport.h"

#include "dsp_routines/TransformFrontEnds.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace ffttest;

namespace
{
// Maps an element type to its set of free functions so that one typed test body serves both
// precisions. The primary template stays undefined, so a type without a specialisation fails to
// compile instead of picking the wrong functions.
template <typename T>
struct FrontEndTwin;

template <>
struct FrontEndTwin<float>
{
    static constexpr auto complexForward = transformComplexForwardFloat;
    static constexpr auto complexInverse = transformComplexInverseFloat;
    static constexpr auto realForward = transformRealForwardFloat;
    static constexpr auto realInverse = transformRealInverseFloat;
    static constexpr auto dct1Forward = transformDct1ForwardFloat;
    static constexpr auto dct1Inverse = transformDct1InverseFloat;
    static constexpr auto dct2Forward = transformDct2ForwardFloat;
    static constexpr auto dct2Inverse = transformDct2InverseFloat;
    static constexpr auto dst2Forward = transformDst2ForwardFloat;
    static constexpr auto dst2Inverse = transformDst2InverseFloat;
};

template <>
struct FrontEndTwin<double>
{
    static constexpr auto complexForward = transformComplexForwardDouble;
    static constexpr auto complexInverse = transformComplexInverseDouble;
    static constexpr auto realForward = transformRealForwardDouble;
    static constexpr auto realInverse = transformRealInverseDouble;
    static constexpr auto dct1Forward = transformDct1ForwardDouble;
    static constexpr auto dct1Inverse = transformDct1InverseDouble;
    static constexpr auto dct2Forward = transformDct2ForwardDouble;
    static constexpr auto dct2Inverse = transformDct2InverseDouble;
    static constexpr auto dst2Forward = transformDst2ForwardDouble;
    static constexpr auto dst2Inverse = transformDst2InverseDouble;
};

using ReferenceTransform = std::function<std::vector<long double> (const std::vector<long double>&, int)>;

// Forward DFT of n complex values with the negative exponent.
std::vector<long double> complexDft (const std::vector<long double>& x, int n)
{
    // Elements are interleaved as real, imaginary, so x holds 2 * n values and the result has the
    // same layout.
    const auto unit = unitCircle (n);
    std::vector<long double> y (x.size(), 0.0L);
    for (int k = 0; k < n; ++k)
        for (int j = 0; j < n; ++j)
        {
            // The angle depends on j * k modulo n alone, so the reduced product indexes one turn
            // of the table. With w as (cos, sin), the two lines below multiply by cos - i sin: the
            // real part gains re * cos + im * sin and the imaginary part im * cos - re * sin.
            const auto& w = unit[(size_t) ((long long) j * k % n)];
            y[(size_t) (2 * k)] += x[(size_t) (2 * j)] * w.first + x[(size_t) (2 * j + 1)] * w.second;
            y[(size_t) (2 * k + 1)] += x[(size_t) (2 * j + 1)] * w.first - x[(size_t) (2 * j)] * w.second;
        }
    return y;
}

// Packed spectrum of n reals under the same convention.
std::vector<long double> realDft (const std::vector<long double>& x, int n)
{
    const auto unit = unitCircle (n);
    std::vector<long double> y ((size_t) n, 0.0L);
    for (int k = 0; k <= n / 2; ++k)
    {
        // Bins 0 to n / 2 are enough, since the upper half of a real signal's spectrum is the
        // conjugate of the lower half.
        long double re = 0.0L, im = 0.0L;
        for (int j = 0; j < n; ++j)
        {
            const auto& w = unit[(size_t) ((long long) j * k % n)];
            re += x[(size_t) j] * w.first;
            im -= x[(size_t) j] * w.second;
        }
        // Bins 0 and n / 2 have no imaginary part for real input, so their real parts share the
        // first two slots and the spectrum fits in n values. The ramp 1, 2, 3, 4 gives 10 for bin
        // 0, -2 for bin 2 and -2 + 2i for bin 1, packed as 10, -2, -2, 2.
        if (k == 0)
            y[0] = re;
        else if (k == n / 2)
            y[1] = re;
        else
        {
            y[(size_t) (2 * k)] = re;
            y[(size_t) (2 * k + 1)] = im;
        }
    }
    return y;
}

// DCT-I over n + 1 points, where n counts the intervals. The two end points have weight one and
// the inner points weight two. Five ones with n = 4 give 1 + 1 + 2 * 3 = 8 in bin 0.
std::vector<long double> dct1 (const std::vector<long double>& x, int n)
{
    const auto unit = unitCircle (2 * n);
    std::vector<long double> y ((size_t) n + 1, 0.0L);
    for (int k = 0; k <= n; ++k)
    {
        // The last point's cosine is cos (pi k), which is just a sign: plus for even k, minus for
        // odd k.
        y[(size_t) k] = x[0] + ((k & 1) != 0 ? -x[(size_t) n] : x[(size_t) n]);
        for (int j = 1; j < n; ++j)
            y[(size_t) k] += 2 * x[(size_t) j] * unit[(size_t) ((long long) j * k % (2 * n))].first;
    }
    return y;
}

// DCT-II and DST-II angles pi (j + 1/2) k / n are multiples of 2 pi / (4n).
std::vector<long double> dct2 (const std::vector<long double>& x, int n)
{
    // A table of 4 * n steps makes the half-sample offset an integer index, (2 * j + 1) * k. No
    // scaling is applied, so four ones give 4 in bin 0.
    const auto unit = unitCircle (4 * n);
    std::vector<long double> y ((size_t) n, 0.0L);
    for (int k = 0; k < n; ++k)
        for (int j = 0; j < n; ++j)
            y[(size_t) k] += x[(size_t) j] * unit[(size_t) ((long long) (2 * j + 1) * k % (4 * n))].first;
    return y;
}

// DST-II uses the sine of the same angles with the bin number moved up by one, because a sine row
// for frequency zero would be all zeros. An impulse at j = 0 with n = 4 reads table steps 1, 2, 3
// and 4 of 16, ending at sin (pi / 2) = 1 in the last slot.
std::vector<long double> dst2 (const std::vector<long double>& x, int n)
{
    const auto unit = unitCircle (4 * n);
    std::vector<long double> y ((size_t) n, 0.0L);
    for (int k = 0; k < n; ++k)
        for (int j = 0; j < n; ++j)
            y[(size_t) k] += x[(size_t) j] * unit[(size_t) ((long long) (2 * j + 1) * (k + 1) % (4 * n))].second;
    return y;
}

// The precision-independent half of a test case. The arraySize function turns the transform length
// n into the number of array elements, which differs from n for the complex transform (2 * n) and
// for DCT-I (n + 1). Tests must size buffers through it, not by n.
struct FrontEnd
{
    const char* name;
    int minimumLength;
    int (*arraySize) (int n);
    ReferenceTransform reference;
};

template <typename T>
struct Case
{
    FrontEnd frontEnd;
    void (*forward) (T*, int);
    void (*inverse) (T*, int);
};

// Builds the table for one precision. The size rules are lambdas without captures, which is what
// lets them convert to the plain function pointer in FrontEnd. The complex transform starts at
// length 1, the others at 2.
template <typename T>
std::vector<Case<T>> cases()
{
    const auto twice = [] (int n)
    { return 2 * n; };
    const auto same = [] (int n)
    { return n; };
    const auto onePlus = [] (int n)
    { return n + 1; };
    return {
        { { "complex", 1, twice, complexDft }, FrontEndTwin<T>::complexForward, FrontEndTwin<T>::complexInverse },
        { { "real", 2, same, realDft }, FrontEndTwin<T>::realForward, FrontEndTwin<T>::realInverse },
        { { "dct1", 2, onePlus, dct1 }, FrontEndTwin<T>::dct1Forward, FrontEndTwin<T>::dct1Inverse },
        { { "dct2", 2, same, dct2 }, FrontEndTwin<T>::dct2Forward, FrontEndTwin<T>::dct2Inverse },
        { { "dst2", 2, same, dst2 }, FrontEndTwin<T>::dst2Forward, FrontEndTwin<T>::dst2Inverse },
    };
}

template <typename T>
class TransformFrontEndsTest : public ::testing::Test
{
};

using ElementTypes = ::testing::Types<float, double>;
TYPED_TEST_SUITE (TransformFrontEndsTest, ElementTypes);

TYPED_TEST (TransformFrontEndsTest, ForwardTransformsMatchTheirDefinitions)
{
    using T = TypeParam;
    for (const auto& c : cases<T>())
        for (int n = c.frontEnd.minimumLength; n <= 4096; n *= 2)
        {
            // Adding n to the seed gives each length its own seed. The long double input stays
            // unmodified for the reference, while the transform overwrites the converted copy.
            const auto input = noise<T> (c.frontEnd.arraySize (n), 17u + (unsigned) n);
            auto a = toType<T> (input);
            c.forward (a.data(), n);
            expectClose (a, c.frontEnd.reference (input, n), Tolerance<T>::relative, std::string (c.frontEnd.name) + " n " + std::to_string (n));
        }
}

TYPED_TEST (TransformFrontEndsTest, InversesUndoTheForwardTransforms)
{
    using T = TypeParam;
    for (const auto& c : cases<T>())
        for (int n = c.frontEnd.minimumLength; n <= 4096; n *= 2)
        {
            const auto input = noise<T> (c.frontEnd.arraySize (n), 23u + (unsigned) n);
            auto a = toType<T> (input);
            c.forward (a.data(), n);
            // Nothing is rescaled between the two calls, so the inverse has to undo the growth of
            // the unscaled forward sums, such as the factor n of the complex DFT. The wider
            // tolerance below allows for the rounding of two passes.
            c.inverse (a.data(), n);
            expectClose (a, input, 4 * Tolerance<T>::relative, std::string (c.frontEnd.name) + " n " + std::to_string (n));
        }
}

TYPED_TEST (TransformFrontEndsTest, LengthsThatAreNotPowersOfTwoLeaveTheArrayAlone)
{
    using T = TypeParam;
    for (const auto& c : cases<T>())
        for (int n : { -2, 0, 3, 6, 24, 1000 })
        {
            // Clamping n to 1 keeps the buffer size positive for -2 and 0 while the transforms
            // still receive the raw n. The fill value 1.5 is exact in both types, so plain
            // equality can show an untouched array.
            std::vector<T> a ((size_t) c.frontEnd.arraySize (std::max (n, 1)), T (1.5));
            const auto before = a;
            c.forward (a.data(), n);
            c.inverse (a.data(), n);
            EXPECT_EQ (a, before) << c.frontEnd.name << " n " << n;
        }

    // Length 1 is a power of two and valid for the complex transform, where the single bin equals
    // the single sample.
    std::vector<T> single { T (2), T (-3) };
    FrontEndTwin<T>::complexForward (single.data(), 1);
    FrontEndTwin<T>::complexInverse (single.data(), 1);
    EXPECT_EQ (single, (std::vector<T> { T (2), T (-3) }));
}

TYPED_TEST (TransformFrontEndsTest, DelayedImpulseSpectrumTurnsClockwise)
{
    // The front-ends use the usual negative exponent, opposite to the raw kernels.
    using T = TypeParam;
    const int n = 16;
    std::vector<T> delayed ((size_t) n, T (0));
    delayed[1] = T (1);
    FrontEndTwin<T>::realForward (delayed.data(), n);
    // A unit impulse at index 1 has the spectrum cos (2 pi k / n) - i sin (2 pi k / n). The loop
    // starts at 1 because the first two slots hold bins 0 and n / 2. At k = 4 of 16 the expected
    // pair is 0, -1.
    for (int k = 1; k < n / 2; ++k)
    {
        EXPECT_NEAR (delayed[(size_t) (2 * k)], (double) std::cos (twoPiL * k / n), 1e-6) << k;
        EXPECT_NEAR (delayed[(size_t) (2 * k + 1)], (double) -std::sin (twoPiL * k / n), 1e-6) << k;
    }
    // Slot 1 holds bin n / 2, where the delay of one sample is half a turn.
    EXPECT_NEAR (delayed[1], -1.0, 1e-6);
}

// One row with hand-checkable numbers. A tolerance of zero makes EXPECT_NEAR demand exact
// equality.
struct WorkedExample
{
    const char* name;
    std::function<std::vector<float>()> run;
    std::vector<float> expected;
    float tolerance;
};

TEST (TransformFrontEndsExamplesTest, WorkedExamples)
{
    // Takes the vector by value, so the shared ramp stays intact between rows although the
    // transforms work in place.
    const auto inPlace = [] (std::vector<float> a, void (*transform) (float*, int), int n)
    {
        transform (a.data(), n);
        return a;
    };
    const std::vector<float> ramp { 1, 2, 3, 4 };
    // The Haar rows show the scaling and the output order. The ramp's first level gives sums 3 and
    // 7 and differences -1 and -1, all over sqrt (2). The second level turns the sums into (3 + 7)
    // / 2 = 5 and (3 - 7) / 2 = -2, so coarse values come first and the finest differences last.
    const WorkedExample examples[] = {
        { "complex impulse", [&]
          { return inPlace ({ 1, 0, 0, 0, 0, 0, 0, 0 }, transformComplexForwardFloat, 4); },
          { 1, 0, 1, 0, 1, 0, 1, 0 },
          0.0f },
        { "complex delayed impulse", [&]
          { return inPlace ({ 0, 0, 1, 0, 0, 0, 0, 0 }, transformComplexForwardFloat, 4); },
          { 1, 0, 0, -1, -1, 0, 0, 1 },
          0.0f },
        { "real ramp", [&]
          { return inPlace (ramp, transformRealForwardFloat, 4); },
          { 10, -2, -2, 2 },
          0.0f },
        { "goertzel bin 1", [&]
          { const auto x = transformGoertzel (ramp.data(), 4, 1); return std::vector<float> { x.real(), x.imag() }; },
          { -2, 2 },
          1e-6f },
        { "dct2 of ones", [&]
          { return inPlace ({ 1, 1, 1, 1 }, transformDct2ForwardFloat, 4); },
          { 4, 0, 0, 0 },
          1e-6f },
        { "dct1 of ones", [&]
          { return inPlace ({ 1, 1, 1, 1, 1 }, transformDct1ForwardFloat, 4); },
          { 8, 0, 0, 0, 0 },
          1e-6f },
        { "dst2 of impulse", [&]
          { return inPlace ({ 1, 0, 0, 0 }, transformDst2ForwardFloat, 4); },
          { 0.382683f, 0.707107f, 0.923880f, 1.0f },
          1e-6f },
        { "haar ramp", [&]
          { return inPlace (ramp, transformHaarForward, 4); },
          { 5, -2, -0.70710677f, -0.70710677f },
          1e-6f },
        { "haar pair", [&]
          { return inPlace ({ 1, 3 }, transformHaarForward, 2); },
          { 2.828427f, -1.4142135f },
          1e-6f },
        { "haar inverse", [&]
          { return inPlace ({ 5, -2, -0.70710677f, -0.70710677f }, transformHaarInverse, 4); },
          ramp, 1e-6f },
    };
    for (const auto& example : examples)
    {
        const auto actual = example.run();
        ASSERT_EQ (actual.size(), example.expected.size()) << example.name;
        for (size_t i = 0; i < actual.size(); ++i)
            EXPECT_NEAR (actual[i], example.expected[i], example.tolerance) << example.name << " at " << i;
    }
}

TEST (TransformFrontEndsGoertzelTest, MatchesTheDftAtAnyLengthAndBin)
{
    for (int n : { 1, 5, 12, 64, 1000 })
    {
        const auto input = noise<float> (n, 31u + (unsigned) n);
        const auto samples = toType<float> (input);
        // The sum of magnitudes bounds the size of a bin, so it scales the tolerance even where
        // the bin itself cancels to nearly zero.
        long double largest = 0.0L;
        for (auto v : input)
            largest += std::fabs (v);
        // Bins beyond n - 1 wrap around: n + 2 has the same sum as bin 2 when n exceeds 2.
        // Reducing j * k modulo n in the reference below keeps its angles within one turn.
        for (int k : { 0, 1, n / 3, n - 1, n + 2 })
        {
            long double re = 0.0L, im = 0.0L;
            for (int j = 0; j < n; ++j)
            {
                re += input[(size_t) j] * std::cos (twoPiL * ((long long) j * k % n) / n);
                im -= input[(size_t) j] * std::sin (twoPiL * ((long long) j * k % n) / n);
            }
            const auto bin = transformGoertzel (samples.data(), n, k);
            EXPECT_NEAR (bin.real(), (double) re, 1e-6 * (double) largest) << n << " " << k;
            EXPECT_NEAR (bin.imag(), (double) im, 1e-6 * (double) largest) << n << " " << k;
        }
    }
    // A length of zero must give a zero bin.
    const float sample = 1.0f;
    EXPECT_EQ (transformGoertzel (&sample, 0, 0), std::complex<float> (0.0f, 0.0f));
}

TEST (TransformFrontEndsHaarTest, InverseUndoesForwardAndEnergyIsKept)
{
    for (int n = 2; n <= 4096; n *= 2)
    {
        const auto input = noise<float> (n, 3u + (unsigned) n);
        auto a = toType<float> (input);
        transformHaarForward (a.data(), n);
        // Equal energy before and after shows an orthonormal scaling. The pair 1, 3 becomes about
        // 2.83 and -1.41, and both have energy 10.
        long double energyIn = 0.0L, energyOut = 0.0L;
        for (int i = 0; i < n; ++i)
        {
            energyIn += input[(size_t) i] * input[(size_t) i];
            energyOut += (long double) a[(size_t) i] * a[(size_t) i];
        }
        EXPECT_NEAR ((double) energyOut, (double) energyIn, 1e-5 * (double) energyIn) << n;
        transformHaarInverse (a.data(), n);
        expectClose (a, input, 4.0e-6, "haar n " + std::to_string (n));
    }

    for (int n : { 0, 1, 3, 6 })
    {
        std::vector<float> a (8, 2.0f);
        transformHaarForward (a.data(), n);
        transformHaarInverse (a.data(), n);
        EXPECT_EQ (a, std::vector<float> (8, 2.0f)) << n;
    }
}

// Only the Haar pair takes working storage; every other front-end runs allocation-free.
TEST (TransformFrontEndsAllocationTest, OnlyTheHaarPairAllocates)
{
    // The largest need is the complex transform at 4096, which takes 8192 elements. The case
    // tables come next, ahead of the counter, since their vectors would otherwise be counted.
    std::vector<float> f (8194, 0.25f);
    std::vector<double> d (8194, 0.25);
    const auto floatCases = cases<float>();
    const auto doubleCases = cases<double>();
    {
        ScopedAllocationCounter counter;
        for (int n = 2; n <= 4096; n *= 2)
        {
            for (const auto& c : floatCases)
            {
                c.forward (f.data(), n);
                c.inverse (f.data(), n);
            }
            for (const auto& c : doubleCases)
            {
                c.forward (d.data(), n);
                c.inverse (d.data(), n);
            }
            (void) transformGoertzel (f.data(), n, 3);
        }
        EXPECT_EQ (counter.count(), 0);
    }
    ScopedAllocationCounter counter;
    // One forward and one inverse call together account for the expected two allocations.
    transformHaarForward (f.data(), 1024);
    transformHaarInverse (f.data(), 1024);
    EXPECT_EQ (counter.count(), 2);
}
} // namespace

/*
 * Compares the complex FFT kernels, in float and in double, with slow long double sums and with
 * one another. A buffer of n scalars holds n/2 points as interleaved real and imaginary parts, and
 * the kernels transform it in place, so the tests keep a copy of the input where they still need
 * it. KernelTwin maps the element type to its set of functions, which lets one typed body serve
 * both precisions. Accuracy tests allow an error relative to the largest expected value; the
 * stage, permutation and driver tests demand equal values.
 */
#include "FftTestSupport.h"

#include "dsp_routines/FftKernels.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <complex>
#include <vector>

using namespace ffttest;

namespace
{
// Direct complex DFT of n/2 interleaved points with exponent sign * 2 pi i jk / N, in long double.
std::vector<long double> directComplexDft (const std::vector<long double>& x, int sign)
{
    const int count = (int) x.size() / 2;
    const auto unit = unitCircle (count);
    std::vector<long double> out (x.size(), 0.0L);
    for (int k = 0; k < count; ++k)
    {
        long double re = 0.0L, im = 0.0L;
        for (int j = 0; j < count; ++j)
        {
            // The circle repeats after count steps, so the product is reduced before the lookup.
            // With count 4, j = 3 and k = 3 the product 9 becomes index 1, a quarter turn.
            const auto& w = unit[(size_t) ((long long) j * k % count)];
            const long double c = w.first, s = sign * w.second;
            re += x[2 * j] * c - x[2 * j + 1] * s;
            im += x[2 * j] * s + x[2 * j + 1] * c;
        }
        out[2 * k] = re;
        out[2 * k + 1] = im;
    }
    return out;
}

// Declared without a body, so an element type that has no specialisation fails at compile time.
template <typename T>
struct KernelTwin;

template <>
struct KernelTwin<float>
{
    static void complex (int n, int sign, float* a) { fftComplexFloat (n, sign, a); }
    static void forward (int n, float* a) { fftForwardKernelFloat (n, a); }
    static void backward (int n, float* a) { fftBackwardKernelFloat (n, a); }
    static void stageFirst (int n, float* a) { fftStageFirstKindFloat (n, a); }
    static void stageFirstConjugate (int n, float* a) { fftStageFirstKindConjugateFloat (n, a); }
    static void bitReverse (int n, float* a) { fftBitReverseFloat (n, a); }
    static void bitReverseConjugate (int n, float* a) { fftBitReverseConjugateFloat (n, a); }
    static void depthFirst (int n, float* a) { fftDepthFirstFloat (n, a); }
};

template <>
struct KernelTwin<double>
{
    static void complex (int n, int sign, double* a) { fftComplexDouble (n, sign, a); }
    static void forward (int n, double* a) { fftForwardKernelDouble (n, a); }
    static void backward (int n, double* a) { fftBackwardKernelDouble (n, a); }
    static void stageFirst (int n, double* a) { fftStageFirstKindDouble (n, a); }
    static void stageFirstConjugate (int n, double* a) { fftStageFirstKindConjugateDouble (n, a); }
    static void bitReverse (int n, double* a) { fftBitReverseDouble (n, a); }
    static void bitReverseConjugate (int n, double* a) { fftBitReverseConjugateDouble (n, a); }
    static void depthFirst (int n, double* a) { fftDepthFirstDouble (n, a); }
};

template <typename T>
class FftKernelsTest : public ::testing::Test
{
};

using ElementTypes = ::testing::Types<float, double>;
TYPED_TEST_SUITE (FftKernelsTest, ElementTypes);

// Lengths reach every path: the 2- and 4-point butterflies, the fixed 8- and 16-point kernels, the
// small finish, the leaf alone, one driver level with either leaf size, two driver levels, and beyond.
TYPED_TEST (FftKernelsTest, BothSignsMatchTheDirectSums)
{
    using T = TypeParam;
    for (int n = 4; n <= 4096; n *= 2)
    {
        const auto input = noise<T> (n, 100u + (unsigned) n);
        for (int sign : { 1, -1 })
        {
            auto a = toType<T> (input);
            KernelTwin<T>::complex (n, sign, a.data());
            expectClose (a, directComplexDft (input, sign), Tolerance<T>::relative, "n " + std::to_string (n) + " sign " + std::to_string (sign));
        }
    }
}

TYPED_TEST (FftKernelsTest, BackwardAfterForwardScalesByThePointCount)
{
    using T = TypeParam;
    for (int n = 4; n <= 16384; n *= 2)
    {
        const auto input = noise<T> (n, 7u + (unsigned) n);
        auto a = toType<T> (input);
        // Neither direction divides by the length, so the round trip returns the input times the
        // number of points: n = 8 has 4 points and comes back four times as large.
        KernelTwin<T>::complex (n, 1, a.data());
        KernelTwin<T>::complex (n, -1, a.data());
        std::vector<long double> expected (input);
        for (auto& v : expected)
            v *= n / 2;
        expectClose (a, expected, Tolerance<T>::relative, "n " + std::to_string (n));
    }
}

TYPED_TEST (FftKernelsTest, BackwardIsTheConjugateOfForwardOfTheConjugate)
{
    using T = TypeParam;
    for (int n = 4; n <= 4096; n *= 2)
    {
        const auto input = noise<T> (n, 3u + (unsigned) n);
        auto backward = toType<T> (input);
        // Calls the two direction kernels themselves, not the entry point with a sign argument,
        // and checks backward (x) = conj (forward (conj (x))). Odd indices hold the imaginary
        // parts that the loops below negate.
        KernelTwin<T>::backward (n, backward.data());

        auto conjugated = toType<T> (input);
        for (int i = 1; i < n; i += 2)
            conjugated[(size_t) i] = -conjugated[(size_t) i];
        KernelTwin<T>::forward (n, conjugated.data());
        std::vector<long double> expected (conjugated.begin(), conjugated.end());
        for (int i = 1; i < n; i += 2)
            expected[(size_t) i] = -expected[(size_t) i];

        expectClose (backward, expected, Tolerance<T>::relative, "n " + std::to_string (n));
    }
}

TYPED_TEST (FftKernelsTest, ImpulsesGiveOnesAndPureRotations)
{
    using T = TypeParam;
    for (int n = 4; n <= 4096; n *= 4)
    {
        const int count = n / 2;
        for (int sign : { 1, -1 })
        {
            std::vector<T> a ((size_t) n, T (0));
            a[0] = T (1);
            KernelTwin<T>::complex (n, sign, a.data());
            std::vector<long double> ones ((size_t) n, 0.0L);
            for (int k = 0; k < count; ++k)
                ones[(size_t) (2 * k)] = 1.0L;
            expectClose (a, ones, Tolerance<T>::relative, "impulse at 0");

            std::fill (a.begin(), a.end(), T (0));
            // Index 2 is the real part of point 1. Its spectrum is exp (sign * 2 pi i k / count),
            // which exposes a swapped sign: for count 8 and k = 2 the value is +i or -i.
            a[2] = T (1);
            KernelTwin<T>::complex (n, sign, a.data());
            std::vector<long double> rotation ((size_t) n);
            for (int k = 0; k < count; ++k)
            {
                rotation[(size_t) (2 * k)] = std::cos (sign * twoPiL * k / count);
                rotation[(size_t) (2 * k + 1)] = std::sin (sign * twoPiL * k / count);
            }
            expectClose (a, rotation, Tolerance<T>::relative, "impulse at 1, n " + std::to_string (n));
        }
    }
}

TYPED_TEST (FftKernelsTest, TinyLengthsAndLengthsOutsideTheContract)
{
    using T = TypeParam;
    std::vector<T> two { T (3), T (-5) };
    // n = 2 is a single point, whose transform is itself, so both calls must leave the values
    // exactly as they were.
    KernelTwin<T>::complex (2, 1, two.data());
    KernelTwin<T>::complex (2, -1, two.data());
    EXPECT_EQ (two, (std::vector<T> { T (3), T (-5) }));

    for (int sign : { 1, -1 })
    {
        std::vector<T> four { T (1), T (2), T (5), T (-3) };
        KernelTwin<T>::complex (4, sign, four.data());
        // The points are 1 + 2i and 5 - 3i. Their sum 6 - i and difference -4 + 5i are the whole
        // transform, the same for both signs because the factors are just 1 and -1. Small integers
        // make the comparison exact.
        EXPECT_EQ (four, (std::vector<T> { T (6), T (-1), T (-4), T (5) }));
    }

    // Zero, a negative length and lengths that are not powers of two must be ignored without
    // touching the array.
    for (int n : { 0, -8, 6, 12, 48, 1000 })
    {
        // The four extra elements keep the array non-empty for n <= 0 and reveal writes just past
        // the end.
        std::vector<T> a ((size_t) std::max (n, 0) + 4, T (7));
        const auto before = a;
        KernelTwin<T>::complex (n, 1, a.data());
        KernelTwin<T>::complex (n, -1, a.data());
        EXPECT_EQ (a, before) << "n " << n;
    }
}

// The conjugating stage must equal conjugation followed by the plain stage bit for bit, and the
// conjugating permutation must negate the imaginary parts of elements that stay in place too.
TYPED_TEST (FftKernelsTest, ConjugatingStepsAreBitIdenticalToConjugatingFirst)
{
    using T = TypeParam;
    for (int n : { 32, 64, 256, 2048 })
    {
        const auto input = toType<T> (noise<T> (n, 11u));
        auto viaStage = input;
        KernelTwin<T>::stageFirstConjugate (n, viaStage.data());
        auto viaNegation = input;
        for (int i = 1; i < n; i += 2)
            viaNegation[(size_t) i] = -viaNegation[(size_t) i];
        KernelTwin<T>::stageFirst (n, viaNegation.data());
        EXPECT_EQ (viaStage, viaNegation) << "n " << n;

        auto conjugatingPermutation = input;
        KernelTwin<T>::bitReverseConjugate (n, conjugatingPermutation.data());
        auto plainPermutation = input;
        KernelTwin<T>::bitReverse (n, plainPermutation.data());
        for (int i = 1; i < n; i += 2)
            plainPermutation[(size_t) i] = -plainPermutation[(size_t) i];
        EXPECT_EQ (conjugatingPermutation, plainPermutation) << "n " << n;
    }
}

TYPED_TEST (FftKernelsTest, BitReversalMovesEveryElementToItsReversedIndex)
{
    using T = TypeParam;
    for (int n = 2; n <= 8192; n *= 2)
    {
        const int count = n / 2;
        // Finds log2 (count) by doubling. A single point gives 0 bits, and its reversed index is
        // 0.
        int bits = 0;
        while ((1 << bits) < count)
            ++bits;
        std::vector<T> a ((size_t) n);
        for (int k = 0; k < count; ++k)
        {
            // The real part carries the index and the imaginary part its negative, so a move that
            // separates or exchanges the two halves of a point shows up. Indices stay below 4096
            // and are exact in float.
            a[(size_t) (2 * k)] = T (k);
            a[(size_t) (2 * k + 1)] = T (-k);
        }
        KernelTwin<T>::bitReverse (n, a.data());
        for (int k = 0; k < count; ++k)
        {
            // Mirrors the low bits of k: with 3 bits, k = 3 (011) becomes 6 (110). Reversal is its
            // own inverse, so the result names both where an element goes and which one arrives at
            // k.
            int reversed = 0;
            for (int b = 0; b < bits; ++b)
                reversed |= ((k >> b) & 1) << (bits - 1 - b);
            ASSERT_EQ (a[(size_t) (2 * k)], T (reversed)) << "n " << n << " k " << k;
            ASSERT_EQ (a[(size_t) (2 * k + 1)], T (-reversed)) << "n " << n << " k " << k;
        }
    }
}

// The driver entry point finishes a block whose top stage is done exactly like the kernel's inline path.
TYPED_TEST (FftKernelsTest, DepthFirstDriverMatchesTheKernel)
{
    using T = TypeParam;
    for (int n : { 1024, 2048, 4096, 8192 })
    {
        const auto input = toType<T> (noise<T> (n, 5u));
        auto viaKernel = input;
        KernelTwin<T>::forward (n, viaKernel.data());
        auto viaDriver = input;
        // The order matters: depthFirst expects the top stage to be finished, and bitReverse comes
        // last to put the finished spectrum in natural order. Since equal values are demanded,
        // both routes have to round alike.
        KernelTwin<T>::stageFirst (n, viaDriver.data());
        KernelTwin<T>::depthFirst (n, viaDriver.data());
        KernelTwin<T>::bitReverse (n, viaDriver.data());
        EXPECT_EQ (viaKernel, viaDriver) << "n " << n;
    }
}

TEST (FftFixedPermutationsTest, MatchTheListedOrders)
{
    // Tags the points with their indices, permutes them, and returns which original point ended up
    // at each position. The permutation is told no length, so count must match the size the passed
    // function is made for.
    const auto order = [] (void (*permute) (double*), int count)
    {
        std::vector<double> a ((size_t) (2 * count));
        for (int k = 0; k < count; ++k)
            a[(size_t) (2 * k)] = a[(size_t) (2 * k + 1)] = k;
        permute (a.data());
        std::vector<int> result;
        for (int k = 0; k < count; ++k)
            result.push_back ((int) a[(size_t) (2 * k)]);
        return result;
    };
    EXPECT_EQ (order (fftBitReverse16Double, 16), (std::vector<int> { 0, 8, 4, 12, 2, 10, 6, 14, 1, 9, 5, 13, 3, 11, 7, 15 }));
    // Position k holds the reversal of (16 - k) mod 16: position 2 takes 14 (1110), reversed to 7
    // (0111).
    EXPECT_EQ (order (fftBitReverse16NegatedDouble, 16), (std::vector<int> { 0, 15, 7, 11, 3, 13, 5, 9, 1, 14, 6, 10, 2, 12, 4, 8 }));
    EXPECT_EQ (order (fftBitReverse8Double, 8), (std::vector<int> { 0, 4, 2, 6, 1, 5, 3, 7 }));
    EXPECT_EQ (order (fftBitReverse8NegatedDouble, 8), (std::vector<int> { 0, 7, 3, 5, 1, 6, 2, 4 }));
}

TEST (FftKernelsAllocationTest, KernelsNeverTouchTheHeap)
{
    std::vector<float> f (8192, 0.25f);
    std::vector<double> d (8192, 0.25);
    // Created after the two vectors, so their own allocations are left out of the count.
    ScopedAllocationCounter counter;
    for (int n = 2; n <= 8192; n *= 2)
    {
        // The buffers are reused without rescaling. Each forward and backward pair multiplies the
        // leading values by n/2, a total factor of 2^78 by the last length, which float can still
        // hold.
        fftComplexFloat (n, 1, f.data());
        fftComplexFloat (n, -1, f.data());
        fftComplexDouble (n, 1, d.data());
        fftComplexDouble (n, -1, d.data());
    }
    EXPECT_EQ (counter.count(), 0);
}
} // namespace

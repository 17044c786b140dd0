/*
 * Checks the real, cosine and sine transforms in float and double against direct sums in long
 * double. Kind names a transform, reference evaluates its defining sum and runKind makes the
 * matching in-place call, so these must agree on the sign and on how results are packed. Further
 * tests cover round trips, results known by hand, rejected lengths, bit reversal and heap use. The
 * length n counts real values, except that the symmetric cosine works on n + 1 of them.
 */
#include "FftTestSupport.h"

#include "dsp_routines/FftRealTransforms.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace ffttest;

namespace
{
// Up and Down are the two signs of one entry point, yet they are different sums: one has the half
// step in the output index, the other in the input index. Each undoes the other after halving
// element 0 and scaling.
enum class Kind
{
    realForward,
    realInverse,
    cosineUp,        // sign >= 0: cos (pi j (k + 1/2) / n)
    cosineDown,      // sign < 0:  cos (pi (j + 1/2) k / n)
    sineUp,          // sign >= 0
    sineDown,        // sign < 0
    cosineSymmetric, // n + 1 points
    sineAntisymmetric
};

// Every angle below is a multiple of 2 pi / (4n), so one table of the circle serves all sums.
struct Circle
{
    explicit Circle (int n)
        : count (4 * n)
        , unit (unitCircle (4 * n)) {}

    // m must not be negative, because the remainder would be negative too and the cast would turn
    // it into a huge index. The 64-bit argument leaves room for products such as 4 * j * k.
    long double cos (long long m) const { return unit[(size_t) (m % count)].first; }
    long double sin (long long m) const { return unit[(size_t) (m % count)].second; }

    int count;
    std::vector<std::pair<long double, long double>> unit;
};

std::vector<long double> reference (Kind kind, const std::vector<long double>& x, int n)
{
    const Circle c (n);
    std::vector<long double> y (x.size(), 0.0L);
    switch (kind)
    {
        case Kind::realForward:
            for (int k = 0; k <= n / 2; ++k)
            {
                long double re = 0.0L, im = 0.0L;
                for (long long j = 0; j < n; ++j)
                {
                    // 4 * j * k steps of 2 pi / (4n) make the angle 2 pi j k / n. The sine enters
                    // with a plus sign here and in the inverse.
                    re += x[(size_t) j] * c.cos (4 * j * k);
                    im += x[(size_t) j] * c.sin (4 * j * k);
                }
                // Real input has no imaginary part at k = 0 and k = n / 2, so the spectrum fits in
                // n values with the n / 2 term kept in y[1]. For n = 8 the layout is re0, re4,
                // re1, im1, re2, im2, re3, im3.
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
            break;
        case Kind::realInverse:
            for (long long j = 0; j < n; ++j)
            {
                // The two end terms have no mirrored partner and count half; cos (pi j) is just
                // the alternating sign. Nothing is divided by n, so forward then inverse gives the
                // input times n / 2.
                long double sum = 0.5L * x[0] + 0.5L * x[1] * ((j & 1) != 0 ? -1 : 1);
                for (int k = 1; k < n / 2; ++k)
                    sum += x[(size_t) (2 * k)] * c.cos (4 * j * k) + x[(size_t) (2 * k + 1)] * c.sin (4 * j * k);
                y[(size_t) j] = sum;
            }
            break;
        case Kind::cosineUp:
        case Kind::cosineDown:
        // The input for frequency n sits in slot 0, so j + 1 runs from 1 to n and wraps at the
        // end: for n = 4 the slots are read as 1, 2, 3, 0.
        case Kind::sineUp:
            for (long long k = 0; k < n; ++k)
                for (long long j = 0; j < n; ++j)
                {
                    if (kind == Kind::cosineUp)
                        y[(size_t) k] += x[(size_t) j] * c.cos (j * (2 * k + 1));
                    else if (kind == Kind::cosineDown)
                        y[(size_t) k] += x[(size_t) j] * c.cos ((2 * j + 1) * k);
                    else
                        y[(size_t) k] += x[(size_t) (j + 1) % n] * c.sin ((j + 1) * (2 * k + 1));
                }
            break;
        // Output k = n is stored in y[0], since a k = 0 sum would be zero anyway. This is the
        // layout that sineUp reads.
        case Kind::sineDown:
            for (long long k = 1; k <= n; ++k)
                for (long long j = 0; j < n; ++j)
                    y[(size_t) (k % n)] += x[(size_t) j] * c.sin ((2 * j + 1) * k);
            break;
        // Both end points enter with full weight here; the round-trip test halves them itself
        // before each call.
        case Kind::cosineSymmetric:
            for (long long k = 0; k <= n; ++k)
                for (long long j = 0; j <= n; ++j)
                    y[(size_t) k] += x[(size_t) j] * c.cos (2 * j * k);
            break;
        // j = 0 and k = 0 are left out because their sines vanish, so y[0] keeps its initial zero.
        case Kind::sineAntisymmetric:
            for (long long k = 1; k < n; ++k)
                for (long long j = 1; j < n; ++j)
                    y[(size_t) k] += x[(size_t) j] * c.sin (2 * j * k);
            break;
    }
    return y;
}

template <typename T>
struct RealTransformTwin;

template <>
struct RealTransformTwin<float>
{
    static void real (int n, int sign, float* a) { fftRealFloat (n, sign, a); }
    static void cosine (int n, int sign, float* a) { fftCosineFloat (n, sign, a); }
    static void sine (int n, int sign, float* a) { fftSineFloat (n, sign, a); }
    static void symmetric (int n, float* a) { fftCosineSymmetricFloat (n, a); }
    static void antisymmetric (int n, float* a) { fftSineAntisymmetricFloat (n, a); }
    static void bitReverse (int n, float* a) { fftBitReverseRealFloat (n, a); }
};

template <>
struct RealTransformTwin<double>
{
    static void real (int n, int sign, double* a) { fftRealDouble (n, sign, a); }
    static void cosine (int n, int sign, double* a) { fftCosineDouble (n, sign, a); }
    static void sine (int n, int sign, double* a) { fftSineDouble (n, sign, a); }
    static void symmetric (int n, double* a) { fftCosineSymmetricDouble (n, a); }
    static void antisymmetric (int n, double* a) { fftSineAntisymmetricDouble (n, a); }
    static void bitReverse (int n, double* a) { fftBitReverseRealDouble (n, a); }
};

// The sign convention lives here: positive for realForward and the Up kinds, negative for
// realInverse and the Down kinds. The array must have n + 1 elements for cosineSymmetric.
template <typename T>
void runKind (Kind kind, int n, T* a)
{
    switch (kind)
    {
        case Kind::realForward:
            RealTransformTwin<T>::real (n, 1, a);
            break;
        case Kind::realInverse:
            RealTransformTwin<T>::real (n, -1, a);
            break;
        case Kind::cosineUp:
            RealTransformTwin<T>::cosine (n, 1, a);
            break;
        case Kind::cosineDown:
            RealTransformTwin<T>::cosine (n, -1, a);
            break;
        case Kind::sineUp:
            RealTransformTwin<T>::sine (n, 1, a);
            break;
        case Kind::sineDown:
            RealTransformTwin<T>::sine (n, -1, a);
            break;
        case Kind::cosineSymmetric:
            RealTransformTwin<T>::symmetric (n, a);
            break;
        case Kind::sineAntisymmetric:
            RealTransformTwin<T>::antisymmetric (n, a);
            break;
    }
}

template <typename T>
class FftRealTransformsTest : public ::testing::Test
{
};

using ElementTypes = ::testing::Types<float, double>;
TYPED_TEST_SUITE (FftRealTransformsTest, ElementTypes);

TYPED_TEST (FftRealTransformsTest, EveryTransformMatchesItsDirectSums)
{
    using T = TypeParam;
    const Kind kinds[] = { Kind::realForward, Kind::realInverse, Kind::cosineUp, Kind::cosineDown, Kind::sineUp,
                           Kind::sineDown, Kind::cosineSymmetric, Kind::sineAntisymmetric };
    for (Kind kind : kinds)
        for (int n = 2; n <= 4096; n *= 2)
        {
            const int size = kind == Kind::cosineSymmetric ? n + 1 : n;
            const auto input = noise<T> (size, 40u + (unsigned) n);
            auto a = toType<T> (input);
            runKind (kind, n, a.data());
            auto expected = reference (kind, input, n);
            // The noise in element 0 is not forced to zero, so this also checks that the transform
            // clears that element instead of leaving it.
            if (kind == Kind::sineAntisymmetric)
                expected[0] = 0.0L;
            expectClose (a, expected, Tolerance<T>::relative, "kind " + std::to_string ((int) kind) + " n " + std::to_string (n));
        }
}

// Each transform followed by its inverse, with the caller's scaling, gives the input back.
TYPED_TEST (FftRealTransformsTest, InverseRelationsReproduceTheInput)
{
    using T = TypeParam;
    using Transform = std::function<void (int, T*)>;
    // A transform pair together with the halving and scaling that restore the input;
    // symmetricLength asks for n + 1 elements instead of n.
    struct Relation
    {
        const char* name;
        bool symmetricLength;
        Transform there, back;
    };
    const auto halveEnds = [] (int n, T* a)
    {
        a[0] *= T (0.5);
        a[n] *= T (0.5);
    };
    const auto scale = [] (int count, T* a, T factor)
    {
        for (int i = 0; i < count; ++i)
            a[i] *= factor;
    };
    // The factor 2 / n makes up for the missing division. Cosine with n = 2 shows why element 0 is
    // halved: x0, x1 become x0 + x1 and (x0 - x1) * sqrt (1/2), and going back gives (x0 + x1) / 2
    // + (x0 - x1) / 2 = x0. The capturing lambdas refer to scale and halveEnds, so the table must
    // not outlive this function.
    const Relation relations[] = {
        { "real", false, [] (int n, T* a)
          { RealTransformTwin<T>::real (n, 1, a); },
          [&] (int n, T* a)
          { RealTransformTwin<T>::real (n, -1, a); scale (n, a, T (2) / T (n)); } },
        { "cosine", false, [] (int n, T* a)
          { RealTransformTwin<T>::cosine (n, -1, a); },
          [&] (int n, T* a)
          { a[0] *= T (0.5); RealTransformTwin<T>::cosine (n, 1, a); scale (n, a, T (2) / T (n)); } },
        { "sine", false, [] (int n, T* a)
          { RealTransformTwin<T>::sine (n, -1, a); },
          [&] (int n, T* a)
          { a[0] *= T (0.5); RealTransformTwin<T>::sine (n, 1, a); scale (n, a, T (2) / T (n)); } },
        { "symmetric", true, [&] (int n, T* a)
          { halveEnds (n, a); RealTransformTwin<T>::symmetric (n, a); },
          [&] (int n, T* a)
          { halveEnds (n, a); RealTransformTwin<T>::symmetric (n, a); scale (n + 1, a, T (2) / T (n)); } },
        { "antisymmetric", false, [] (int n, T* a)
          { RealTransformTwin<T>::antisymmetric (n, a); },
          [&] (int n, T* a)
          { RealTransformTwin<T>::antisymmetric (n, a); scale (n, a, T (2) / T (n)); } },
    };
    for (const auto& relation : relations)
        for (int n = 2; n <= 2048; n *= 2)
        {
            const int size = relation.symmetricLength ? n + 1 : n;
            auto input = noise<T> (size, 9u + (unsigned) n);
            // The antisymmetric transform sets element 0 to zero, so a non-zero start value could
            // not come back.
            if (std::string (relation.name) == "antisymmetric")
                input[0] = 0.0L;
            auto a = toType<T> (input);
            relation.there (n, a.data());
            relation.back (n, a.data());
            // Two transforms and the scaling round in turn, hence four times the tolerance of a
            // single transform.
            expectClose (a, input, 4 * Tolerance<T>::relative, std::string (relation.name) + " n " + std::to_string (n));
        }
}

TYPED_TEST (FftRealTransformsTest, SmallAndSpecialInputsGiveTheirKnownResults)
{
    using T = TypeParam;
    // 3 + 5 = 8 is the plain sum, and 3 - 5 = -2 is the n / 2 term packed into the second slot.
    std::vector<T> pair { T (3), T (5) };
    RealTransformTwin<T>::real (2, 1, pair.data());
    EXPECT_EQ (pair, (std::vector<T> { T (8), T (-2) }));

    std::vector<T> cosinePair { T (2), T (4) };
    RealTransformTwin<T>::cosine (2, 1, cosinePair.data());
    // The angles are pi / 4 for k = 0 and 3 pi / 4 for k = 1, so the second input enters as plus
    // and minus 4 * sqrt (1/2): about 4.83 and -0.83.
    EXPECT_NEAR (cosinePair[0], 2 + 4 * std::sqrt (0.5), 1e-6);
    EXPECT_NEAR (cosinePair[1], 2 - 4 * std::sqrt (0.5), 1e-6);

    for (int n : { 8, 512 })
    {
        // A constant has just the zero-frequency term, 0.75 * 512 = 384 for the longer length. The
        // inverse runs on that computed spectrum and gives each sample half of it, 192.
        std::vector<T> constant ((size_t) n, T (0.75));
        RealTransformTwin<T>::real (n, 1, constant.data());
        EXPECT_NEAR (constant[0], 0.75 * n, 1e-4) << n;
        for (int i = 1; i < n; ++i)
            EXPECT_NEAR (constant[(size_t) i], 0.0, 1e-4) << n << " " << i;
        RealTransformTwin<T>::real (n, -1, constant.data());
        for (int i = 0; i < n; ++i)
            EXPECT_NEAR (constant[(size_t) i], 0.75 * n / 2, 1e-3) << n << " " << i;

        std::vector<T> antisymmetric ((size_t) n, T (1));
        antisymmetric[0] = T (123);
        RealTransformTwin<T>::antisymmetric (n, antisymmetric.data());
        EXPECT_EQ (antisymmetric[0], T (0)) << n;

        std::vector<T> first ((size_t) n + 1, T (0));
        // An impulse at either end isolates one term of the sums: cos (0) = 1 for the first, cos
        // (pi k) = +1, -1, +1 and so on for the last.
        first[0] = T (1);
        RealTransformTwin<T>::symmetric (n, first.data());
        std::vector<T> last ((size_t) n + 1, T (0));
        last[(size_t) n] = T (1);
        RealTransformTwin<T>::symmetric (n, last.data());
        for (int k = 0; k <= n; ++k)
        {
            EXPECT_NEAR (first[(size_t) k], 1.0, 1e-6) << n << " " << k;
            EXPECT_NEAR (last[(size_t) k], (k & 1) != 0 ? -1.0 : 1.0, 1e-6) << n << " " << k;
        }
    }
}

TYPED_TEST (FftRealTransformsTest, LengthsOutsideTheContractLeaveTheArrayAlone)
{
    using T = TypeParam;
    for (int n : { -4, 0, 1, 3, 6, 12, 100 })
    {
        // With two extra elements, the n + 1 values of the symmetric transform fit with one to
        // spare, and n <= 0 still has an array to compare.
        std::vector<T> a ((size_t) std::max (n, 0) + 2, T (2));
        const auto before = a;
        for (int sign : { 1, -1 })
        {
            RealTransformTwin<T>::real (n, sign, a.data());
            RealTransformTwin<T>::cosine (n, sign, a.data());
            RealTransformTwin<T>::sine (n, sign, a.data());
        }
        RealTransformTwin<T>::symmetric (n, a.data());
        RealTransformTwin<T>::antisymmetric (n, a.data());
        EXPECT_EQ (a, before) << "n " << n;
    }
}

TYPED_TEST (FftRealTransformsTest, RealBitReversalPermutesByReversedIndex)
{
    using T = TypeParam;
    for (int n = 2; n <= 4096; n *= 2)
    {
        // Here n single values are permuted, not n / 2 pairs, so log2 (n) bits are mirrored: for n
        // = 8, position 1 (001) receives the element from 4 (100).
        int bits = 0;
        while ((1 << bits) < n)
            ++bits;
        std::vector<T> a ((size_t) n);
        for (int k = 0; k < n; ++k)
            a[(size_t) k] = T (k);
        RealTransformTwin<T>::bitReverse (n, a.data());
        for (int k = 0; k < n; ++k)
        {
            int reversed = 0;
            for (int b = 0; b < bits; ++b)
                reversed |= ((k >> b) & 1) << (bits - 1 - b);
            ASSERT_EQ (a[(size_t) k], T (reversed)) << "n " << n << " k " << k;
        }
    }
}

TEST (FftRealTransformsAllocationTest, TransformsNeverTouchTheHeap)
{
    // One element more than the longest n, because the symmetric cosine uses n + 1.
    std::vector<float> f (8193, 0.5f);
    std::vector<double> d (8193, 0.5);
    ScopedAllocationCounter counter;
    for (int n = 2; n <= 8192; n *= 2)
        for (int sign : { 1, -1 })
        {
            fftRealFloat (n, sign, f.data());
            fftRealDouble (n, sign, d.data());
            fftCosineFloat (n, sign, f.data());
            fftCosineDouble (n, sign, d.data());
            fftSineFloat (n, sign, f.data());
            fftSineDouble (n, sign, d.data());
            fftCosineSymmetricFloat (n, f.data());
            fftCosineSymmetricDouble (n, d.data());
            fftSineAntisymmetricFloat (n, f.data());
            fftSineAntisymmetricDouble (n, d.data());
        }
    EXPECT_EQ (counter.count(), 0);
}
} // namespace

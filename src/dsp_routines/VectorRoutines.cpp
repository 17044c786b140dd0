/*
 * Provides element-wise arithmetic, conversions, reductions, searches and simple calculus on plain
 * arrays, mostly in place. Sums, energies and distances go through sumInDouble and are rounded to
 * float once at the end. The derivative and the integral treat the array as evenly spaced samples
 * of the unit interval, endpoints included. With n of zero or less the element-wise loops do
 * nothing, sums give 0, the mean square and RMS give not-a-number, and the searches return index
 * 0.
 */
#include "dsp_routines/VectorRoutines.h"

#include "dsp_routines/RoutineConstants.h"

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>

namespace
{

// Four interleaved double accumulators: independent add chains keep the loop from waiting on
// one latency-bound chain, and a float product or square is exact in double.
template <typename Term>
double sumInDouble (int n, Term term)
{
    // For n = 10 the lanes take two rounds of four, and items 8 and 9 go to lane 0. Regrouping the
    // additions can change the last bits of the double total compared with a plain loop.
    double lanes[4] = { 0.0, 0.0, 0.0, 0.0 };
    int i = 0;

    for (; i + 4 <= n; i += 4)
        for (int lane = 0; lane < 4; ++lane)
            lanes[lane] += term (i + lane);

    for (; i < n; ++i)
        lanes[0] += term (i);

    return (lanes[0] + lanes[1]) + (lanes[2] + lanes[3]);
}

float energyOf (const float* v, int n)
{
    return (float) sumInDouble (n, [v] (int i)
                                { return (double) v[i] * (double) v[i]; });
}

float meanSquareOf (const float* v, int n)
{
    // An empty array has no mean, so the result is not-a-number, which vectorRms passes on through
    // its square root.
    if (n <= 0)
        return std::numeric_limits<float>::quiet_NaN();

    return energyOf (v, n) / (float) n;
}
} // namespace

void vectorScale (float* v, float x, int n)
{
    for (int i = 0; i < n; ++i)
        v[i] *= x;
}

void vectorFill (float* v, float x, int n)
{
    for (int i = 0; i < n; ++i)
        v[i] = x;
}

void vectorAddScalar (float* v, float x, int n)
{
    for (int i = 0; i < n; ++i)
        v[i] += x;
}

void vectorSubtractScalar (float* v, float x, int n)
{
    for (int i = 0; i < n; ++i)
        v[i] -= x;
}

void vectorAdd (float* v, const float* b, int n)
{
    for (int i = 0; i < n; ++i)
        v[i] += b[i];
}

void vectorSubtract (float* v, const float* b, int n)
{
    for (int i = 0; i < n; ++i)
        v[i] -= b[i];
}

void vectorMultiply (float* v, const float* b, int n)
{
    for (int i = 0; i < n; ++i)
        v[i] *= b[i];
}

void vectorMultiplyAdd (float* v, const float* b, float x, int n)
{
    for (int i = 0; i < n; ++i)
        v[i] += b[i] * x;
}

void vectorMax (float* v, const float* b, int n)
{
    // A comparison with a not-a-number is false and selects b[i]: one in v is replaced, one in b
    // is taken over. vectorMin behaves alike.
    for (int i = 0; i < n; ++i)
        v[i] = v[i] > b[i] ? v[i] : b[i];
}

void vectorMin (float* v, const float* b, int n)
{
    for (int i = 0; i < n; ++i)
        v[i] = v[i] < b[i] ? v[i] : b[i];
}

// The upper limit comes before the lower one in the arguments. It is applied first, so lower wins
// if the limits cross, and with ordered limits a not-a-number becomes upper.
void vectorClamp (float* v, int n, float upper, float lower)
{
    for (int i = 0; i < n; ++i)
    {
        const float below = v[i] < upper ? v[i] : upper;
        v[i] = below > lower ? below : lower;
    }
}

void vectorFloorMagnitude (float* v, float limit, float replacement, int n)
{
    // Values exactly at the limit are replaced too. Both zeros compare >= 0 and receive the
    // positive replacement; a not-a-number stays as it is.
    for (int i = 0; i < n; ++i)
        if (std::fabs (v[i]) <= limit)
            v[i] = v[i] >= 0.0f ? replacement : -replacement;
}

void vectorAbs (float* v, int n)
{
    // Clearing the sign bit needs no comparison and also handles -0 and not-a-numbers.
    for (int i = 0; i < n; ++i)
        v[i] = std::bit_cast<float> (std::bit_cast<std::uint32_t> (v[i]) & 0x7FFFFFFFu);
}

void vectorSign (float* v, int n)
{
    // Zero gives +1 or -1 according to its sign bit, never 0.
    for (int i = 0; i < n; ++i)
        v[i] = std::copysign (1.0f, v[i]);
}

void vectorReciprocal (float* v, int n)
{
    for (int i = 0; i < n; ++i)
        v[i] = 1.0f / v[i];
}

void vectorSqrt (float* v, int n)
{
    for (int i = 0; i < n; ++i)
        v[i] = std::sqrt (v[i]);
}

void vectorSin (float* v, int n)
{
    for (int i = 0; i < n; ++i)
        v[i] = std::sin (v[i]);
}

void vectorCos (float* v, int n)
{
    for (int i = 0; i < n; ++i)
        v[i] = std::cos (v[i]);
}

void vectorExp (float* v, int n)
{
    for (int i = 0; i < n; ++i)
        v[i] = std::exp (v[i]);
}

void vectorLogFast (float* v, int n)
{
    for (int i = 0; i < n; ++i)
    {
        // Splits x into 2^exponent * (1 + c), so that ln x = exponent * ln 2 + ln (1 + c). For x =
        // 6 the exponent is 2 and c is 0.5, giving 1.386 + 0.405 = 1.792. The sign bit is masked
        // off, so a negative value yields the logarithm of its magnitude; zero yields the finite
        // -127 * ln 2, about -88.03.
        const auto bits = std::bit_cast<std::uint32_t> (v[i]);
        const float exponent = (float) ((int) ((bits >> 23) & 0xFFu) - 127);
        const float c = (float) (bits & 0x7FFFFFu) * (1.0f / 8388608.0f);

        // The polynomial approximates ln (1 + c) / c over [0, 1). Multiplying it by c afterwards
        // makes the result exactly 0 at x = 1.
        const float poly = 0.99997485f + c * (-0.49936563f + c * (0.32761523f + c * (-0.22414733f + c * (0.13215718f + c * (-0.053340998f + c * 0.010253873f)))));
        v[i] = exponent * 0.6931472f + c * poly;
    }
}

void vectorReverse (float* v, int n)
{
    // The indices stop when they meet, so the middle element of an odd length stays in place.
    for (int i = 0, j = n - 1; i < j; ++i, --j)
    {
        const float t = v[i];
        v[i] = v[j];
        v[j] = t;
    }
}

void vectorCopy (float* v, const float* b, int n)
{
    for (int i = 0; i < n; ++i)
        v[i] = b[i];
}

void vectorSwap (float* v, float* b, int n)
{
    for (int i = 0; i < n; ++i)
    {
        const float t = v[i];
        v[i] = b[i];
        b[i] = t;
    }
}

void copyFromStrided (float* dst, const float* src, int n, int stride, int offset)
{
    // The index is widened before multiplying so that i * stride cannot overflow an int. Offset 1
    // with stride 2 reads src[1], src[3], src[5]; a negative stride walks backwards from offset.
    for (int i = 0; i < n; ++i)
        dst[i] = src[(std::ptrdiff_t) offset + (std::ptrdiff_t) i * stride];
}

void convertFloatToDouble (double* dst, const float* src, int n)
{
    for (int i = 0; i < n; ++i)
        dst[i] = src[i];
}

void convertDoubleToFloat (float* dst, const double* src, int n)
{
    for (int i = 0; i < n; ++i)
        dst[i] = (float) src[i];
}

void convertFloatToInt32 (std::int32_t* dst, const float* src, int n)
{
    for (int i = 0; i < n; ++i)
    {
        const float x = src[i];

        // 2147483520 is the largest float below 2^31, so anything above it would be undefined to
        // cast and saturates instead. -2^31 itself is representable and may pass, while a
        // not-a-number maps to the minimum. Halves round away from zero: 2.5 becomes 3 and -2.5
        // becomes -3.
        if (x > 2147483520.0f)
            dst[i] = std::numeric_limits<std::int32_t>::max();
        else if (x < -2147483648.0f || std::isnan (x))
            dst[i] = std::numeric_limits<std::int32_t>::min();
        else
            dst[i] = (std::int32_t) (x >= 0.0f ? x + 0.5f : x - 0.5f);
    }
}

float vectorSum (const float* v, int n)
{
    return (float) sumInDouble (n, [v] (int i)
                                { return (double) v[i]; });
}

float vectorEnergy (const float* v, int n)
{
    return energyOf (v, n);
}

float vectorMeanSquare (const float* v, int n)
{
    return meanSquareOf (v, n);
}

float vectorRms (const float* v, int n)
{
    return std::sqrt (meanSquareOf (v, n));
}

float vectorNorm (const float* v, int n)
{
    return std::sqrt (energyOf (v, n));
}

float vectorNormalise (float* v, int n)
{
    const float norm = std::sqrt (energyOf (v, n));

    // The negated comparison also catches a not-a-number norm. The vector then stays unchanged,
    // and the returned 1 is still the factor that was applied to it.
    if (! (norm >= smallestNormal))
        return 1.0f;

    const float reciprocal = 1.0f / norm;
    vectorScale (v, reciprocal, n);
    return reciprocal;
}

float vectorDot (const float* v, const float* b, int n)
{
    return (float) sumInDouble (n, [v, b] (int i)
                                { return (double) v[i] * (double) b[i]; });
}

float vectorDistanceSquared (const float* v, const float* b, int n)
{
    return (float) sumInDouble (n, [v, b] (int i)
                                {
                                    // Subtracting in double avoids the float rounding of the
                                    // difference when the two values are of very unequal size.
                                    const double d = (double) v[i] - (double) b[i];
                                    return d * d; });
}

int vectorArgMax (const float* v, int n)
{
    int best = 0;

    // The strict comparison keeps the first of equal maxima. A not-a-number at a later index is
    // never chosen, but one at index 0 is never displaced; vectorArgMin shares both rules.
    for (int i = 1; i < n; ++i)
        if (v[i] > v[best])
            best = i;

    return best;
}

int vectorArgMin (const float* v, int n)
{
    int best = 0;

    for (int i = 1; i < n; ++i)
        if (v[i] < v[best])
            best = i;

    return best;
}

// The Grubbs test uses this to pick its candidate; of two values equally far from x the lower
// index wins.
int vectorFarthest (const float* v, float x, int n)
{
    if (n < 2)
        return 0;

    int best = 0;
    float bestDistance = std::fabs (v[0] - x);

    for (int i = 1; i < n; ++i)
    {
        const float distance = std::fabs (v[i] - x);

        if (distance > bestDistance)
        {
            best = i;
            bestDistance = distance;
        }
    }

    return best;
}

int vectorNearest (const float* v, float x, int n)
{
    if (n < 2)
        return 0;

    int best = 0;
    float bestDistance = std::fabs (v[0] - x);

    for (int i = 1; i < n; ++i)
    {
        const float distance = std::fabs (v[i] - x);

        // Strict again, so the first of several equally near values is returned.
        if (distance < bestDistance)
        {
            best = i;
            bestDistance = distance;
        }
    }

    return best;
}

void vectorCumulativeSum (float* v, int n)
{
    // The running total stays in double, so the rounding of each stored element does not feed into
    // the next.
    double total = 0.0;

    for (int i = 0; i < n; ++i)
    {
        total += v[i];
        v[i] = (float) total;
    }
}

void vectorDerivative (float* v, int n)
{
    if (n <= 0)
        return;

    if (n == 1)
    {
        v[0] = 0.0f;
        return;
    }

    if (n == 2)
    {
        // The difference is computed before either store, so both elements receive the same slope
        // over the whole unit interval.
        v[0] = v[1] = v[1] - v[0];
        return;
    }

    // The sample spacing is h = 1 / (n - 1), which makes these factors 1 / (2h) and 1 / (12h). The
    // samples {0, 1, 4} of (2t)^2 give a halfScale of 1 and the derivatives {0, 4, 8}.
    const float halfScale = (float) (n - 1) / 2.0f;
    const float twelfthScale = halfScale / 6.0f;

    // The array is overwritten as we go, so the two inputs left of i are carried along.
    float twoBack = 0.0f;
    float oneBack = v[0];
    // A one-sided three-point formula, as nothing lies left of v[0]. It has to run before the loop
    // overwrites v[1].
    v[0] = (-3.0f * v[0] + 4.0f * v[1] - v[2]) * halfScale;

    for (int i = 1; i < n - 1; ++i)
    {
        const float current = v[i];

        // The five-point formula reaches two samples to each side, which would leave the array at
        // the second and the second-to-last position; the three-point central difference serves
        // there.
        if (i == 1 || i == n - 2)
            v[i] = (v[i + 1] - oneBack) * halfScale;
        else
            v[i] = (8.0f * (v[i + 1] - oneBack) - (v[i + 2] - twoBack)) * twelfthScale;

        twoBack = oneBack;
        oneBack = current;
    }

    // After the loop oneBack and twoBack hold the original values at n - 2 and n - 3, while v[n -
    // 1] is still an input.
    v[n - 1] = (3.0f * v[n - 1] - 4.0f * oneBack + twoBack) * halfScale;
}

void vectorIntegral (float* v, int n, bool cubic, float before, float after)
{
    if (n <= 0)
        return;

    // For n = 1 this is zero and the weights are infinite, but the loop does not run and the
    // result is the single 0.
    const float intervals = (float) (n - 1);
    const float trapezoidWeight = 0.5f / intervals;
    const float innerWeight = 13.0f / (24.0f * intervals);
    const float outerWeight = 1.0f / (24.0f * intervals);

    // Inputs left of i are overwritten by then, so the two still needed are carried along.
    float twoBack = before;
    float oneBack = v[0];
    double total = 0.0;
    // The integral starts at zero and the last element ends up with the total. The trapezoid rule
    // turns {0, 1, 2} into {0, 0.25, 1}, with a weight of 0.25.
    v[0] = 0.0f;

    for (int i = 1; i < n; ++i)
    {
        const float current = v[i];

        if (cubic)
        {
            // The cubic rule needs one sample beyond each end of an interval; before and after
            // supply those outside the array and have no effect on the trapezoid rule.
            const float next = i + 1 < n ? v[i + 1] : after;
            // The weights 13/24 and -1/24 integrate the cubic through four neighbouring samples
            // over the middle interval. They sum to one interval, so a constant input with
            // matching before and after grows linearly.
            total += (double) (innerWeight * (oneBack + current)) - (double) (outerWeight * (twoBack + next));
        }
        else
        {
            total += (double) ((oneBack + current) * trapezoidWeight);
        }

        v[i] = (float) total;
        twoBack = oneBack;
        oneBack = current;
    }
}

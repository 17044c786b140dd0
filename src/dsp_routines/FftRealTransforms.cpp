/*
 * Builds the real, cosine and sine transforms by wrapping a complex kernel of n/2 points in cheap
 * passes over the same array. The forward real path runs the kernel, realSplit, then a butterfly
 * on a[0] and a[1]; the backward path undoes these steps in reverse order. cosineOrSine adds a
 * rotation and a neighbour butterfly around that path, and the two symmetric transforms call it on
 * ever shorter halves, then reorder by bit reversal. No state outlives a call, so correctness
 * rests on step order and on a power-of-two length.
 */
#include "FftRealTransforms.h"

#include "FftBitReversal.h"
#include "FftKernelSteps.h"
#include "FftKernels.h"

#include <cmath>
#include <utility>

using namespace fftsteps;

namespace
{
// n & (n - 1) clears the lowest set bit: 8 & 7 is 0, while 12 & 11 leaves 8. The test n >= 2 keeps
// out 0, 1 and negative lengths.
bool isTransformLength (int n) { return n >= 2 && (n & (n - 1)) == 0; }

void forwardKernel (int n, float* a) { fftForwardKernelFloat (n, a); }
void forwardKernel (int n, double* a) { fftForwardKernelDouble (n, a); }
void backwardKernel (int n, float* a) { fftBackwardKernelFloat (n, a); }
void backwardKernel (int n, double* a) { fftBackwardKernelDouble (n, a); }

// A pair of values of a rotating vector, (first, second).
template <typename T>
struct Pair
{
    T first, second;
};

// Split step between the complex transform of n/2 points and the real spectrum. Its twiddles
// V_k = (sin, cos) (2 pi k/n) / 2 run downward in k by the leapfrog recurrence, re-seeded from the
// library every 64 passes (256 reals) so the recurrence error stays bounded.
template <typename T, bool Forward>
void realSplit (int n, T* a)
{
    const T beta = T (halfPi / double (n));
    const T perReal = beta + beta;
    const T theta = perReal + perReal;
    const T stepCos = std::cos (theta);
    const T stepSin = std::sin (theta);
    const T twoSin = stepSin + stepSin;
    const T half = T (0.5);

    // Corrects complex bins k and n/2 - k together. Both updates use one (er, ei) taken from the
    // old values; the imaginary parts move the same way because the mirror bin enters conjugated.
    const auto apply = [a, n, half] (int k, const Pair<T>& v)
    {
        const T g = half - v.first;
        const T h = v.second;
        const int j = 2 * k;
        const int m = n - j;
        const T dr = a[j] - a[m];
        const T di = a[j + 1] + a[m + 1];
        const T er = Forward ? g * dr - h * di : g * dr + h * di;
        const T ei = Forward ? g * di + h * dr : g * di - h * dr;
        a[j] -= er;
        a[j + 1] -= ei;
        a[m] += er;
        a[m + 1] -= ei;
    };
    // Moves `behind` two indices down, past `ahead`.
    const auto stepDown = [twoSin] (Pair<T>& behind, const Pair<T>& ahead)
    {
        behind.first -= twoSin * ahead.second;
        behind.second += twoSin * ahead.first;
    };
    // v at index k0 and its neighbour at k0 + 1, one rotation up.
    Pair<T> atK0 { half, T (0) };
    Pair<T> aboveK0 { atK0.first * stepCos + atK0.second * stepSin, atK0.second * stepCos - atK0.first * stepSin };

    // Bin n/4 is its own mirror and is skipped. For n >= 8 the start is odd, so taking k in pairs
    // leaves exactly k = 1: n = 16 does 3 and 2 in the loop, then 1.
    int k = n / 4 - 1;
    while (k >= 3)
    {
        for (int pass = 0; pass < 64 && k >= 3; ++pass, k -= 2)
        {
            // The vectors leapfrog: aboveK0 drops from k0 + 1 to k, then atK0 drops from k0 to k -
            // 1, each needing the other's current index.
            stepDown (aboveK0, atK0);
            stepDown (atK0, aboveK0);
            apply (k, aboveK0);
            apply (k - 1, atK0);
        }
        if (k >= 3)
        {
            // Here k0 is k + 1. With n = 1024, k falls from 255 to 127 in 64 passes, so the angle
            // is 256 pi / 1024 = pi / 4.
            const T angle = T (2 * (k + 1)) * perReal;
            atK0 = { half * std::sin (angle), half * std::cos (angle) };
            aboveK0 = { atK0.first * stepCos + atK0.second * stepSin, atK0.second * stepCos - atK0.first * stepSin };
        }
    }
    if (k == 1)
    {
        stepDown (aboveK0, atK0);
        apply (1, aboveK0);
    }
}

// Rotation of the cosine and sine transforms: (p, q) = ((cos - sin), (cos + sin)) (pi k / (2n)) / 2
// runs upward in k by the leapfrog recurrence, re-seeded from the library every 64 passes (128 reals).
template <typename T, bool Sine>
void rotate (int n, T* a)
{
    const T phi = T (halfPi / double (n));
    const T stepCos = std::cos (phi);
    const T stepSin = std::sin (phi);
    const T twoSin = stepSin + stepSin;
    const T half = T (0.5);

    // Each output needs both old inputs, hence x and y. The sine form is the cosine form with a[k]
    // and a[n - k] exchanged on input and output.
    const auto apply = [a, n] (int k, const Pair<T>& v)
    {
        const T x = a[k];
        const T y = a[n - k];
        a[k] = Sine ? v.second * y - v.first * x : v.first * x + v.second * y;
        a[n - k] = Sine ? v.second * x + v.first * y : v.second * x - v.first * y;
    };
    const auto stepUp = [twoSin] (Pair<T>& behind, const Pair<T>& ahead)
    {
        behind.first -= twoSin * ahead.second;
        behind.second += twoSin * ahead.first;
    };
    const auto seedBelow = [stepCos, stepSin] (const Pair<T>& v)
    {
        return Pair<T> { v.first * stepCos + v.second * stepSin, v.second * stepCos - v.first * stepSin };
    };

    // At k = 0 the angle is zero and p = q = 1/2; behind starts at k = -1 so that the first stepUp
    // has two neighbours.
    Pair<T> ahead { half, half };
    Pair<T> behind = seedBelow (ahead);
    int pass = 0;
    for (int k = 1; k + 1 <= n / 2 - 2; k += 2, ++pass)
    {
        if (pass > 0 && (pass & 63) == 0)
        {
            // ahead stands at index k - 1 here. For n = 512 the first re-seed comes at k = 129,
            // with the angle 128 pi / 1024 = pi / 8.
            const T angle = T (k - 1) * phi;
            const T c = std::cos (angle), s = std::sin (angle);
            ahead = { half * (c - s), half * (c + s) };
            behind = seedBelow (ahead);
        }
        stepUp (behind, ahead);
        stepUp (ahead, behind);
        apply (k, behind);
        apply (k + 1, ahead);
    }
    stepUp (behind, ahead);
    apply (n / 2 - 1, behind);
    // The middle element pairs with itself at pi / 4, where p is 0 and q is sqrt (1/2), so one
    // factor replaces the rotation.
    a[n / 2] *= Constants<T>::sqrtHalf;
}

template <typename T, bool Sine>
void rotateSmall (int n, T* a)
{
    if (n == 4)
    {
        const T p = T (0.2705980500730984922L);
        const T q = T (0.653281482438188263928L);
        const T x = a[1];
        const T y = a[3];
        a[1] = Sine ? q * y - p * x : p * x + q * y;
        a[3] = Sine ? q * x + p * y : q * x - p * y;
        a[2] *= Constants<T>::sqrtHalf;
    }
    else if (n == 2)
    {
        a[1] *= Constants<T>::sqrtHalf;
    }
}

template <typename T, bool Sine>
void rotation (int n, T* a)
{
    if (n > 4)
        rotate<T, Sine> (n, a);
    else
        rotateSmall<T, Sine> (n, a);
}

template <typename T>
void realTransform (int n, int sign, T* a)
{
    if (! isTransformLength (n))
        return;

    if (sign >= 0)
    {
        if (n > 4)
        {
            forwardKernel (n, a);
            realSplit<T, true> (n, a);
        }
        else if (n == 4)
        {
            kernel2 (a);
        }
        // Bin 0 holds the sum of the even-indexed inputs in a[0] and of the odd-indexed ones in
        // a[1]; sum and difference give R[0] and R[n/2].
        const T difference = a[0] - a[1];
        a[0] += a[1];
        a[1] = difference;
    }
    else
    {
        // a[1] goes first because it needs the old a[0]; subtracting it leaves half the sum. From
        // 6 and 2 come a[1] = 2 and a[0] = 4.
        a[1] = T (0.5) * (a[0] - a[1]);
        a[0] -= a[1];
        if (n > 4)
        {
            realSplit<T, false> (n, a);
            backwardKernel (n, a);
        }
        else if (n == 4)
        {
            kernel2 (a);
        }
    }
}

// The cosine and sine transforms share one frame: a butterfly pass over neighbours, the complex
// transform with its split step, and the rotation; the sine forms differ only in signs.
template <typename T, bool Sine>
void cosineOrSine (int n, int sign, T* a)
{
    if (! isTransformLength (n))
        return;

    if (sign < 0)
    {
        // The first pass overwrites a[n - 1], which is needed at the end. Running downward reads
        // a[j - 1] before the next pass replaces it. Cosine input 1, 2, 3, 4 becomes 5, -3, 5, 1.
        const T last = a[n - 1];
        for (int j = n - 2; j >= 2; j -= 2)
        {
            a[j + 1] = Sine ? -a[j] - a[j - 1] : a[j] - a[j - 1];
            a[j] -= Sine ? a[j - 1] : -a[j - 1];
        }
        a[1] = Sine ? a[0] + last : a[0] - last;
        a[0] = Sine ? a[0] - last : a[0] + last;
        if (n > 4)
        {
            realSplit<T, false> (n, a);
            backwardKernel (n, a);
        }
        else if (n == 4)
        {
            kernel2 (a);
        }
    }

    rotation<T, Sine> (n, a);

    if (sign >= 0)
    {
        if (n > 4)
        {
            forwardKernel (n, a);
            realSplit<T, true> (n, a);
        }
        else if (n == 4)
        {
            kernel2 (a);
        }
        // The reverse butterfly runs upward, so a[j - 1] is written only after its last use; a[0]
        // - a[1] is kept because j = 2 overwrites a[1].
        const T first = a[0] - a[1];
        a[0] += a[1];
        for (int j = 2; j < n; j += 2)
        {
            a[j - 1] = Sine ? -a[j] - a[j + 1] : a[j] - a[j + 1];
            a[j] -= Sine ? a[j + 1] : -a[j + 1];
        }
        a[n - 1] = Sine ? -first : first;
    }
}

template <typename T>
void bitReverseReal (int n, T* a)
{
    bitReversePermute<T, 1, false> (n, a);
}

// Cosine transform of n + 1 symmetric points by repeated halving: each level's odd outputs come from
// a half-length cosine transform of the folded differences, the even ones are folded on down.
template <typename T>
void cosineSymmetric (int n, T* a)
{
    if (! isTransformLength (n))
        return;

    int m = n / 2;
    for (int j = 0; j < m; ++j)
    {
        // Differences go to a[0..m) for the odd outputs, sums to the mirrored slots for the even
        // ones; the middle a[m] stays put.
        const T x = a[j], y = a[n - j];
        a[j] = x - y;
        a[n - j] = x + y;
    }
    T e = a[n];

    while (m >= 2)
    {
        // Reversing each block of m outputs lets the single permutation at the end sort them all.
        // For n = 8, a[4..8) then holds C[1], C[5], C[3], C[7].
        cosineOrSine<T, false> (m, 1, a);
        if (m > 2)
            bitReverseReal (m, a);
        const int mh = m / 2;
        const T t = a[m];
        a[m] = a[0];
        a[0] = e - t;
        e += t;
        for (int j = 1; j < mh; ++j)
        {
            // Finished outputs move up to a[m..2m) while the sums there are folded into the lower
            // half. All four values are read first, since the writes land on the same slots.
            const int k = m - j;
            const T p1 = a[m + k], p2 = a[m + j], p3 = a[j], p4 = a[k];
            a[m + j] = p3;
            a[m + k] = p4;
            a[j] = p1 - p2;
            a[k] = p1 + p2;
        }
        std::swap (a[mh], a[m + mh]);
        m = mh;
    }

    // At m = 1 the difference in a[0] is already the output for n/2. C[n] lies outside the final
    // permutation, which covers a[0..n).
    const T t = a[1];
    a[1] = a[0];
    a[0] = e + t;
    a[n] = e - t;
    if (n > 2)
        bitReverseReal (n, a);
}

template <typename T>
void sineAntisymmetric (int n, T* a)
{
    if (! isTransformLength (n))
        return;

    int m = n / 2;
    for (int j = 1; j < m; ++j)
    {
        const T x = a[j], y = a[n - j];
        a[j] = x + y;
        a[n - j] = x - y;
    }
    // The sine transform expects its last term in a[0], so the unpaired middle value replaces the
    // caller's a[0].
    a[0] = a[m];

    while (m >= 2)
    {
        cosineOrSine<T, true> (m, 1, a);
        if (m > 2)
            bitReverseReal (m, a);
        const int mh = m / 2;
        for (int j = 1; j < mh; ++j)
        {
            const int k = m - j;
            const T p1 = a[m + k], p2 = a[m + j], p3 = a[j], p4 = a[k];
            a[m + j] = p3;
            a[m + k] = p4;
            a[j] = p1 + p2;
            a[k] = p1 - p2;
        }
        // A three-way move whose order matters: save the output from a[0], bring the new middle
        // value down, then fill its slot from a[mh].
        a[m] = a[0];
        a[0] = a[m + mh];
        a[m + mh] = a[mh];
        m = mh;
    }

    a[1] = a[0];
    a[0] = T (0);
    if (n > 2)
        bitReverseReal (n, a);
}
} // namespace

void fftRealFloat (int n, int sign, float* a) { realTransform (n, sign, a); }
void fftRealDouble (int n, int sign, double* a) { realTransform (n, sign, a); }
void fftCosineFloat (int n, int sign, float* a) { cosineOrSine<float, false> (n, sign, a); }
void fftCosineDouble (int n, int sign, double* a) { cosineOrSine<double, false> (n, sign, a); }
void fftSineFloat (int n, int sign, float* a) { cosineOrSine<float, true> (n, sign, a); }
void fftSineDouble (int n, int sign, double* a) { cosineOrSine<double, true> (n, sign, a); }
void fftCosineSymmetricFloat (int n, float* a) { cosineSymmetric (n, a); }
void fftCosineSymmetricDouble (int n, double* a) { cosineSymmetric (n, a); }
void fftSineAntisymmetricFloat (int n, float* a) { sineAntisymmetric (n, a); }
void fftSineAntisymmetricDouble (int n, double* a) { sineAntisymmetric (n, a); }

// These entry points bypass isTransformLength, so the length ranges in the header are the caller's
// duty.
void fftRealSplitForwardFloat (int n, float* a) { realSplit<float, true> (n, a); }
void fftRealSplitForwardDouble (int n, double* a) { realSplit<double, true> (n, a); }
void fftRealSplitBackwardFloat (int n, float* a) { realSplit<float, false> (n, a); }
void fftRealSplitBackwardDouble (int n, double* a) { realSplit<double, false> (n, a); }
void fftCosineRotateFloat (int n, float* a) { rotate<float, false> (n, a); }
void fftCosineRotateDouble (int n, double* a) { rotate<double, false> (n, a); }
void fftCosineRotateSmallFloat (int n, float* a) { rotateSmall<float, false> (n, a); }
void fftCosineRotateSmallDouble (int n, double* a) { rotateSmall<double, false> (n, a); }
void fftSineRotateFloat (int n, float* a) { rotate<float, true> (n, a); }
void fftSineRotateDouble (int n, double* a) { rotate<double, true> (n, a); }
void fftSineRotateSmallFloat (int n, float* a) { rotateSmall<float, true> (n, a); }
void fftSineRotateSmallDouble (int n, double* a) { rotateSmall<double, true> (n, a); }
void fftBitReverseRealFloat (int n, float* a) { bitReverseReal (n, a); }
void fftBitReverseRealDouble (int n, double* a) { bitReverseReal (n, a); }

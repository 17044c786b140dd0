/*
 * Adapts in-place FFT kernels to conventional signs, ordering and scaling. Each front-end first
 * checks the length, so an unsupported one returns before the array is touched. A forward
 * transform then corrects the kernel's input or output, and its inverse undoes those corrections
 * in reverse order around the opposite kernel call and applies the scale. The templates are
 * written once for both precisions, and the exported functions only instantiate them. The Goertzel
 * and Haar routines at the end work without the kernels.
 */
#include "TransformFrontEnds.h"

#include "FftKernels.h"
#include "FftRealTransforms.h"

#include <algorithm>
#include <vector>

namespace
{
// n & (n - 1) clears the lowest set bit, leaving zero only for a single bit: 8 & 7 = 0, but 12 &
// 11 = 8. The n > 0 test comes first because zero would pass the mask.
bool isPowerOfTwo (int n) { return n > 0 && (n & (n - 1)) == 0; }
bool isRealLength (int n) { return n >= 2 && isPowerOfTwo (n); }

// Overloads on the pointer type let the templates below pick the float or double kernel from T
// alone.
void complexKernel (int n, int sign, float* a) { fftComplexFloat (n, sign, a); }
void complexKernel (int n, int sign, double* a) { fftComplexDouble (n, sign, a); }
void realKernel (int n, int sign, float* a) { fftRealFloat (n, sign, a); }
void realKernel (int n, int sign, double* a) { fftRealDouble (n, sign, a); }
void cosineKernel (int n, int sign, float* a) { fftCosineFloat (n, sign, a); }
void cosineKernel (int n, int sign, double* a) { fftCosineDouble (n, sign, a); }
void sineKernel (int n, int sign, float* a) { fftSineFloat (n, sign, a); }
void sineKernel (int n, int sign, double* a) { fftSineDouble (n, sign, a); }
// There is no sign argument because the DCT-I is its own inverse up to the weights of the end
// terms and a scale.
void symmetricKernel (int n, float* a) { fftCosineSymmetricFloat (n, a); }
void symmetricKernel (int n, double* a) { fftCosineSymmetricDouble (n, a); }

template <typename T>
void scaleValues (T* a, int count, T factor)
{
    for (int i = 0; i < count; ++i)
        a[i] *= factor;
}

// The real kernel leaves the sine sums positive; negating them gives Im X[k] of the forward sign.
// a[1] holds the real X[n/2] and keeps its sign.
template <typename T>
void negateSineSums (T* a, int n)
{
    // The sine sums sit in the odd slots from 3 on; for n = 8 these are a[3], a[5] and a[7].
    for (int i = 3; i < n; i += 2)
        a[i] = -a[i];
}

// 2n must fit the kernels' int length.
bool isComplexLength (int n) { return isPowerOfTwo (n) && n < (1 << 30); }

template <typename T>
void complexForward (T* a, int n)
{
    // The kernel counts scalars rather than complex pairs, hence 2 * n.
    if (isComplexLength (n))
        complexKernel (2 * n, -1, a);
}

template <typename T>
void complexInverse (T* a, int n)
{
    if (! isComplexLength (n))
        return;
    complexKernel (2 * n, 1, a);
    // n is a power of two, so the factor 1 / n is exact.
    scaleValues (a, 2 * n, T (1) / T (n));
}

template <typename T>
void realForward (T* a, int n)
{
    if (! isRealLength (n))
        return;
    realKernel (n, 1, a);
    negateSineSums (a, n);
}

template <typename T>
void realInverse (T* a, int n)
{
    if (! isRealLength (n))
        return;
    // The steps mirror realForward: the signs must return to the kernel's own convention before it
    // runs. The scaling is linear and could stand on either side of it.
    scaleValues (a, n, T (2) / T (n));
    negateSineSums (a, n);
    realKernel (n, -1, a);
}

template <typename T>
void dct1Forward (T* a, int n)
{
    if (! isRealLength (n))
        return;
    // The inner samples count twice because the even extension of the data over 2n points repeats
    // them, while x[0] and x[n] occur once. The symmetric kernel itself sums n + 1 values with
    // weight one.
    for (int i = 1; i < n; ++i)
        a[i] += a[i];
    symmetricKernel (n, a);
}

template <typename T>
void dct1Inverse (T* a, int n)
{
    if (! isRealLength (n))
        return;
    // Halving the two end terms while the inner ones keep weight one gives the same proportions as
    // the doubling in dct1Forward, so the scale is 1 / n rather than 1 / (2n). a[n] is a valid
    // element, as this transform holds n + 1 values.
    a[0] *= T (0.5);
    a[n] *= T (0.5);
    symmetricKernel (n, a);
    scaleValues (a, n + 1, T (1) / T (n));
}

template <typename T>
void dct2Forward (T* a, int n)
{
    if (isRealLength (n))
        cosineKernel (n, -1, a);
}

template <typename T>
void dct2Inverse (T* a, int n)
{
    if (! isRealLength (n))
        return;
    // The constant term has twice the energy of the other cosines over n points, so it enters the
    // inverse at half weight. For n = 2, {3, 1} transforms to {4, 1.414}; the inverse forms 2 +
    // 1.414 * 0.7071 = 3 and 2 - 1 = 1.
    a[0] *= T (0.5);
    cosineKernel (n, 1, a);
    scaleValues (a, n, T (2) / T (n));
}

// The sine kernel returns the term k = n in a[0]; the front-end moves it to the end so a[m] is term m + 1.
template <typename T>
void dst2Forward (T* a, int n)
{
    if (! isRealLength (n))
        return;
    sineKernel (n, -1, a);
    std::rotate (a, a + 1, a + n);
}

template <typename T>
void dst2Inverse (T* a, int n)
{
    if (! isRealLength (n))
        return;
    // Moves term n from the end back to a[0], where the kernel expects it. This must precede the
    // halving, which applies to that term: its sine is +1 or -1 at each sample and so has twice
    // the energy of the others.
    std::rotate (a, a + n - 1, a + n);
    a[0] *= T (0.5);
    sineKernel (n, 1, a);
    scaleValues (a, n, T (2) / T (n));
}

// sqrt(1/2) rounded to float; the Haar pair computes in single precision throughout.
constexpr float haarScale = 0.70710677f;
} // namespace

void transformComplexForwardFloat (float* a, int n) { complexForward (a, n); }
void transformComplexForwardDouble (double* a, int n) { complexForward (a, n); }
void transformComplexInverseFloat (float* a, int n) { complexInverse (a, n); }
void transformComplexInverseDouble (double* a, int n) { complexInverse (a, n); }
void transformRealForwardFloat (float* a, int n) { realForward (a, n); }
void transformRealForwardDouble (double* a, int n) { realForward (a, n); }
void transformRealInverseFloat (float* a, int n) { realInverse (a, n); }
void transformRealInverseDouble (double* a, int n) { realInverse (a, n); }
void transformDct1ForwardFloat (float* a, int n) { dct1Forward (a, n); }
void transformDct1ForwardDouble (double* a, int n) { dct1Forward (a, n); }
void transformDct1InverseFloat (float* a, int n) { dct1Inverse (a, n); }
void transformDct1InverseDouble (double* a, int n) { dct1Inverse (a, n); }
void transformDct2ForwardFloat (float* a, int n) { dct2Forward (a, n); }
void transformDct2ForwardDouble (double* a, int n) { dct2Forward (a, n); }
void transformDct2InverseFloat (float* a, int n) { dct2Inverse (a, n); }
void transformDct2InverseDouble (double* a, int n) { dct2Inverse (a, n); }
void transformDst2ForwardFloat (float* a, int n) { dst2Forward (a, n); }
void transformDst2ForwardDouble (double* a, int n) { dst2Forward (a, n); }
void transformDst2InverseFloat (float* a, int n) { dst2Inverse (a, n); }
void transformDst2InverseDouble (double* a, int n) { dst2Inverse (a, n); }

std::complex<float> transformGoertzel (const float* x, int n, int k)
{
    if (n <= 0)
        return { 0.0f, 0.0f };

    // The product is evaluated in double from the left, so a large k cannot overflow an int and k
    // / n is not an integer division.
    const double w = 6.283185307179586 * k / n;
    const double coefficient = 2.0 * std::cos (w);
    double s1 = 0.0, s2 = 0.0;
    // Each step needs one multiplication, as the only cosine is taken beforehand. For x = {0, 1,
    // 0, 0} and k = 1 the coefficient is 0 and s1 runs 0, 1, 0, -1, which gives X[1] = -i.
    for (int j = 0; j < n; ++j)
    {
        const double s = (double) x[j] + coefficient * s1 - s2;
        s2 = s1;
        s1 = s;
    }
    // One more rotation by e^{iw} turns the recurrence's last state into X[k] itself.
    return { (float) (0.5 * coefficient * s1 - s2), (float) (std::sin (w) * s1) };
}

void transformHaarForward (float* a, int n)
{
    if (! isRealLength (n))
        return;

    // t carries the running sums while the details go straight to their final place in a, which
    // would otherwise overwrite samples still to be read.
    std::vector<float> t (a, a + n);
    for (int length = n; length >= 2; length /= 2)
    {
        const int half = length / 2;
        for (int i = 0; i < half; ++i)
        {
            const float even = t[(size_t) (2 * i)];
            const float odd = t[(size_t) (2 * i + 1)];
            a[half + i] = (even - odd) * haarScale;
            // Writing t[i] in place is harmless because pair i was read from 2i and 2i + 1, and
            // later pairs lie further up. {4, 2, 1, 1} first yields details 1.414 and 0 with sums
            // 4.243 and 1.414, then detail 2 and approximation 4.
            t[(size_t) i] = (even + odd) * haarScale;
        }
    }
    a[0] = t[0];
}

void transformHaarInverse (float* a, int n)
{
    if (! isRealLength (n))
        return;

    // The details are read from the copy while the approximation grows in place in a, from its top
    // index down so no value is overwritten before it is read.
    const std::vector<float> details (a, a + n);
    // Each pass doubles the approximation, taking its details from length to 2 * length - 1. {4,
    // 2, 1.414, 0} grows to {4.243, 1.414} and then to {4, 2, 1, 1}.
    for (int length = 1; length < n; length *= 2)
        for (int i = length - 1; i >= 0; --i)
        {
            const float approximation = a[i];
            const float detail = details[(size_t) (length + i)];
            a[2 * i] = (approximation + detail) * haarScale;
            a[2 * i + 1] = (approximation - detail) * haarScale;
        }
}

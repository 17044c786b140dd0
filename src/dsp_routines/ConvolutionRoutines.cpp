#include "dsp_routines/ConvolutionRoutines.h"

#include "dsp_routines/TransformFrontEnds.h"

#include <cstdint>

namespace
{
constexpr std::int64_t largestPowerOfTwo = std::int64_t (1) << 30;

// Padded length for a request of `length` values, or 0 when no int power of two holds it.
int paddedLength (std::int64_t length)
{
    if (length > largestPowerOfTwo)
        return 0;

    int c = 1;
    while (c < length)
        c *= 2;
    return c;
}

void clear (float* a, int from, int to)
{
    for (int i = from; i < to; ++i)
        a[i] = 0.0f;
}

void negateOddPositions (float* a, int c)
{
    for (int i = 1; i < c; i += 2)
        a[i] = -a[i];
}

// Pads both arrays to c and turns them into packed spectra.
void forwardPair (float* x, float* y, int nx, int ny, int c)
{
    clear (x, nx, c);
    clear (y, ny, c);
    transformRealForwardFloat (x, c);
    transformRealForwardFloat (y, c);
}

// x = X Y, or X conj (Y) when conjugate is set; the end bins are real either way.
void multiplySpectra (float* x, const float* y, int c, bool conjugate)
{
    x[0] *= y[0];
    x[1] *= y[1];

    const float sign = conjugate ? -1.0f : 1.0f;

    for (int k = 2; k < c; k += 2)
    {
        const float xr = x[k], xi = x[k + 1];
        const float yr = y[k], yi = sign * y[k + 1];
        x[k] = xr * yr - xi * yi;
        x[k + 1] = xr * yi + xi * yr;
    }
}
} // namespace

void convolveDirect (float* x, const float* h, int nx, int nh)
{
    if (nx <= 0 || nh <= 0)
        return;

    clear (x, nx, nx + nh - 1);

    // From the end: output m reads only indices <= m, which still hold input.
    for (int m = nx + nh - 2; m >= 0; --m)
    {
        const int firstK = m - nx + 1 > 0 ? m - nx + 1 : 0;
        const int lastK = m < nh - 1 ? m : nh - 1;
        float sum = 0.0f;

        for (int k = firstK; k <= lastK; ++k)
            sum += x[m - k] * h[k];

        x[m] = sum;
    }
}

void correlateDirect (float* x, const float* h, int nx, int nh, int nout)
{
    if (nx <= 0 || nh <= 0 || nout <= 0)
        return;

    // From the start: output i reads only indices >= i, which still hold input.
    for (int i = 0; i < nout; ++i)
    {
        const int terms = nx - i < nh ? nx - i : nh;
        float sum = 0.0f;

        for (int j = 0; j < terms; ++j)
            sum += x[i + j] * h[j];

        x[i] = sum;
    }
}

void autocorrelateFixedLength (float* out, const float* x, int lags, int n)
{
    if (lags <= 0)
        return;

    if (n < lags)
    {
        clear (out, 0, lags);
        return;
    }

    const int terms = n - lags + 1;

    for (int i = 0; i < lags; ++i)
    {
        float sum = 0.0f;
        for (int j = 0; j < terms; ++j)
            sum += x[i + j] * x[j];
        out[i] = sum;
    }
}

void autocorrelateShrinking (float* out, const float* x, int lags, int n)
{
    for (int i = 0; i < lags; ++i)
    {
        float sum = 0.0f;
        for (int j = 0; j < n - i; ++j)
            sum += x[i + j] * x[j];
        out[i] = sum;
    }
}

void convolveFft (float* x, float* y, int nx, int ny)
{
    if (nx <= 0 || ny <= 0)
        return;

    const int c = paddedLength ((std::int64_t) nx + ny);
    if (c == 0)
        return;

    forwardPair (x, y, nx, ny, c);
    multiplySpectra (x, y, c, false);
    transformRealInverseFloat (x, c);
}

void correlateFft (float* x, float* y, int nx, int ny)
{
    if (nx <= 0 || ny <= 0)
        return;

    const int c = paddedLength ((std::int64_t) nx + ny);
    if (c == 0)
        return;

    forwardPair (x, y, nx, ny, c);
    multiplySpectra (x, y, c, true);
    transformRealInverseFloat (x, c);
    negateOddPositions (y, c);
}

void autocorrelateFft (float* x, int n)
{
    if (n <= 0)
        return;

    const int c = paddedLength (2 * (std::int64_t) n);
    if (c == 0)
        return;

    clear (x, n, c);
    transformRealForwardFloat (x, c);

    x[0] *= x[0];
    x[1] *= x[1];

    for (int k = 2; k < c; k += 2)
    {
        x[k] = x[k] * x[k] + x[k + 1] * x[k + 1];
        x[k + 1] = 0.0f;
    }

    transformRealInverseFloat (x, c);
}

int mathNextPowerOfTwo (int a)
{
    // 0 would read as an empty buffer; a negative answer cannot be taken for a size.
    const int c = paddedLength (a);
    return c > 0 ? c : -1;
}

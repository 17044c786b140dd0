#include "dsp_routines/LineSpectralFrequencies.h"

#include "dsp_routines/ConvolutionRoutines.h"
#include "dsp_routines/InterpolationRoutines.h"
#include "dsp_routines/RoutineConstants.h"
#include "dsp_routines/TransformFrontEnds.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{

float squareAt (const std::vector<float>& v, int i)
{
    return i >= 0 && i < (int) v.size() ? v[(size_t) i] * v[(size_t) i] : 0.0f;
}

// Vertex offset of the parabola through the squares around a sign change: the square of a
// locally straight function is a parabola whose vertex is the root.
float rootOffset (const std::vector<float>& v, int centre)
{
    return interpParabolicPeak (squareAt (v, centre - 1), squareAt (v, centre), squareAt (v, centre + 1)).first;
}

// One sample of the line-spectral-frequency lattice. Frequencies 0, 2, 4, ... form the chain of
// P's factors, 1, 3, 5, ... the chain of Q's; each stage passes on v + z2 = (1 + c z^-1 + z^-2) v
// and contributes t = c v + z1 to the feedback.
double lsfStep (double input, const double* c, double* s, int p)
{
    const double u = s[0];
    double even = u, odd = u, total = 0.0;

    for (int i = 0; i < p; ++i)
    {
        double& chain = (i & 1) == 0 ? even : odd;
        double* z1 = (i & 1) == 0 ? s + 2 * i + 1 : s + 2 * i;
        double* z2 = z1 + 2;
        const double v = chain;
        const double t = c[i] * v + *z1;
        chain = v + *z2;
        *z1 = v;
        *z2 = t;
        total += t;
    }

    double y = total + input + even - odd;

    if (std::abs (y) < flushLevel)
        y = 0.0;

    s[0] = -0.5 * y;
    return y;
}
} // namespace

std::uint8_t lpcToLineSpectralFrequencies (float* lsf, const double* a, int p, int nfft)
{
    if (p <= 0)
        return 1;

    if ((p & 1) != 0)
        return 0;

    const int m = p / 2;
    const int length = mathNextPowerOfTwo (std::max (nfft, m + 1));

    if (length < 2)
        return 0;

    // Upper halves of the symmetric and antisymmetric polynomials: P on the unit circle is a
    // cosine series in (i + 1/2) w, Q a sine series, so a DCT-II and a DST-II sample them.
    std::vector<float> sum ((size_t) length, 0.0f), difference ((size_t) length, 0.0f);

    for (int i = 0; i < m; ++i)
    {
        sum[(size_t) i] = (float) (a[m + 1 + i] + a[m - i]);
        difference[(size_t) i] = (float) (a[m + 1 + i] - a[m - i]);
    }

    sum[(size_t) m] = 1.0f;
    difference[(size_t) m] = -1.0f;
    transformDct2ForwardFloat (sum.data(), length);
    transformDst2ForwardFloat (difference.data(), length);

    const float binWidth = 0.5f / (float) length;
    int found = 0;
    int j = 1;

    while (j < length - 1 && found < p)
    {
        int t = j;

        while (t < length - 1 && sum[(size_t) t] * sum[(size_t) t + 1] > 0.0f)
            ++t;

        if (t >= length - 1)
            break;

        const int c = squareAt (sum, t) <= squareAt (sum, t + 1) ? t : t + 1;
        lsf[found++] = ((float) c + rootOffset (sum, c)) * binWidth;

        if (c >= length - 1 || found >= p)
        {
            j = c + 1;
            continue;
        }

        // The sine transform holds bin u at index u - 1.
        int u = c;

        while (u < length - 1 && difference[(size_t) u - 1] * difference[(size_t) u] > 0.0f)
            ++u;

        if (u >= length - 1)
            break;

        const int centre = squareAt (difference, u - 1) <= squareAt (difference, u) ? u - 1 : u;
        const int position = centre + 1;
        lsf[found++] = ((float) position + rootOffset (difference, centre)) * binWidth;
        j = position + 1;
    }

    if (found < p)
        return 0;

    for (int i = 1; i < p; ++i)
        if (! (lsf[i] > lsf[i - 1]))
            return 0;

    return 1;
}

void lpcLsfSynthesis (float* x, const float* lsf, double* state, int n, int p)
{
    if (n <= 0 || (p & 1) != 0 || p < 0)
        return;

    std::vector<double> c ((size_t) p);

    for (int i = 0; i < p; ++i)
        c[(size_t) i] = -2.0 * std::cos (twoPi * lsf[i]);

    for (int t = 0; t < n; ++t)
        x[t] = (float) lsfStep (x[t], c.data(), state, p);
}

void lpcLsfSynthesisInterpolated (float* x, const float* lsfStart, const float* lsfEnd, double* state, int n, int p)
{
    if (n <= 0 || (p & 1) != 0 || p < 0)
        return;

    if (n == 1)
    {
        std::vector<float> mean ((size_t) p);

        for (int i = 0; i < p; ++i)
            mean[(size_t) i] = (lsfStart[i] + lsfEnd[i]) * 0.5f;

        lpcLsfSynthesis (x, mean.data(), state, 1, p);
        return;
    }

    // Each frequency as a unit phasor turned by a fixed step per sample, so the coefficient
    // follows the frequency without a cosine per sample.
    std::vector<double> re ((size_t) p), im ((size_t) p), stepRe ((size_t) p), stepIm ((size_t) p), c ((size_t) p);

    for (int i = 0; i < p; ++i)
    {
        const double start = twoPi * lsfStart[i];
        const double step = twoPi * ((double) lsfEnd[i] - lsfStart[i]) / (double) (n - 1);
        re[(size_t) i] = std::cos (start);
        im[(size_t) i] = std::sin (start);
        stepRe[(size_t) i] = std::cos (step);
        stepIm[(size_t) i] = std::sin (step);
    }

    for (int t = 0; t < n; ++t)
    {
        for (int i = 0; i < p; ++i)
            c[(size_t) i] = -2.0 * re[(size_t) i];

        x[t] = (float) lsfStep (x[t], c.data(), state, p);

        for (int i = 0; i < p; ++i)
        {
            const double nextRe = re[(size_t) i] * stepRe[(size_t) i] - im[(size_t) i] * stepIm[(size_t) i];
            im[(size_t) i] = re[(size_t) i] * stepIm[(size_t) i] + im[(size_t) i] * stepRe[(size_t) i];
            re[(size_t) i] = nextRe;
        }
    }
}

/*
 * Fits least-squares models by forming and solving the normal equations: one on several predictor
 * columns, one on powers of a single variable. Both overwrite y with the residuals, so a caller
 * that needs the data must keep a copy, and everything derived from the original y has to be
 * computed before that. If the solver reports failure by returning 0, the coefficients become zero
 * and y keeps its values.
 */
#include "dsp_routines/RegressionRoutines.h"

#include "dsp_routines/CoefficientArrays.h"
#include "dsp_routines/DescriptiveStatistics.h"
#include "dsp_routines/MatrixRoutines.h"
#include "dsp_routines/PolynomialEvaluation.h"
#include "dsp_routines/RoutineConstants.h"
#include "dsp_routines/SpecialFunctions.h"
#include "dsp_routines/VectorRoutines.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace
{
constexpr float largestFloat = 3.4028235e38f;
// -ln of the smallest normal float: the criterion of a fit with nothing left to explain.
constexpr float perfectFitCriterion = 87.33655f;
// Above this many samples the F distribution's tail is taken from a gamma approximation, which
// needs no incomplete beta function with huge parameters.
constexpr int largestExactFCount = 999999;

// Forms the products of all column pairs, with an implied column of ones in front for the
// intercept. X holds its n columns one after another, count values each. For one column 1, 2, 3
// the result is 3, 6, 6, 14. Only one triangle is computed and mirrored.
void buildNormalMatrix (float* a, const float* X, int count, int n)
{
    const int order = n + 1;
    a[0] = (float) count;

    for (int j = 1; j <= n; ++j)
    {
        const float* xj = X + (size_t) (j - 1) * (size_t) count;
        a[j] = a[(size_t) j * order] = vectorSum (xj, count);

        for (int k = j; k <= n; ++k)
        {
            const float* xk = X + (size_t) (k - 1) * (size_t) count;
            a[(size_t) j * order + k] = a[(size_t) k * order + j] = vectorDot (xj, xk, count);
        }
    }
}

// Writes the tail probability to fTest[0] and F to fTest[1], where ratio is the residual variance
// over the total variance. With ratio 0.2, 12 samples and one predictor, F is 0.8 * 10 / 0.2 = 40.
void writeFTest (float* fTest, float ratio, int count, int n)
{
    const int dfResidual = count - (n + 1);

    // Without predictors or spare samples F has no meaning, so fixed values avoid a division by
    // zero.
    if (n <= 0 || dfResidual <= 0)
    {
        fTest[0] = 0.0f;
        fTest[1] = largestFloat;
        return;
    }

    const float dfModel = (float) n;
    const float dfRes = (float) dfResidual;

    if (count <= largestExactFCount)
    {
        fTest[0] = specialBetaI (ratio, dfRes * 0.5f, dfModel * 0.5f);
        // The floor on the divisor limits F to (1 - ratio) / smallestNormal when the fit is almost
        // exact.
        fTest[1] = (1.0f - ratio) * dfRes / std::max (ratio * dfModel, dfRes * smallestNormal);
        return;
    }

    if (ratio <= 1e-6f)
    {
        fTest[0] = 0.0f;
        fTest[1] = largestFloat;
        return;
    }

    const float f = (1.0f - ratio) * dfRes / (ratio * dfModel);
    const float z = f * (dfModel * 0.5f) * ((dfModel / 6.0f) * f + dfModel * 0.5f + dfRes - 1.0f)
                    / ((2.0f / 3.0f) * dfModel * f + dfRes);
    fTest[0] = 1.0f - specialGammaP (dfModel * 0.5f, z);
    fTest[1] = f;
}
} // namespace

FloatPair regressionLinearMultiple (float* coefs, const float* X, float* y, int count, int n, float* fTest, float* stdErr, float* normalCache)
{
    // The output arrays and y stay untouched here.
    if (count < 1 || n < 0)
        return {};

    const int order = n + 1;
    const size_t elements = (size_t) order * (size_t) order;
    std::unique_ptr<float[]> a (new float[elements]);

    // The cache's first element is the sample count, so a positive value marks it as filled. The
    // caller must clear that element before first use and whenever X, count or n changes; it needs
    // (n + 1)^2 floats.
    if (normalCache == nullptr || normalCache[0] <= 0.0f)
    {
        buildNormalMatrix (a.get(), X, count, n);

        if (normalCache != nullptr)
            std::copy (a.get(), a.get() + elements, normalCache);
    }
    else
    {
        std::copy (normalCache, normalCache + elements, a.get());
    }

    std::unique_ptr<float[]> b (new float[(size_t) order]);
    // The right-hand side: y summed, then multiplied with each predictor column.
    b[0] = vectorSum (y, count);

    for (int j = 1; j <= n; ++j)
        b[(size_t) j] = vectorDot (X + (size_t) (j - 1) * (size_t) count, y, count);

    if (stdErr == nullptr)
    {
        if (matrixSolve (b.get(), a.get(), order, 1) != 0.0f)
            std::copy (b.get(), b.get() + order, coefs);
        else
            std::fill (coefs, coefs + order, 0.0f);
    }
    else
    {
        // The inverse gives the coefficients' variances on its diagonal.
        std::unique_ptr<float[]> inverse (new float[elements]);
        matrixIdentity (inverse.get(), order);

        if (matrixSolve (inverse.get(), a.get(), order, order) != 0.0f)
        {
            // Only the raw diagonal for now; it is scaled by the residual variance further down,
            // once that is known.
            for (int j = 0; j < order; ++j)
                stdErr[j] = inverse[(size_t) j * order + j];

            matrixMultiplyVector (coefs, inverse.get(), b.get(), order, order);
        }
        else
        {
            std::fill (stdErr, stdErr + order, 0.0f);
            std::fill (coefs, coefs + order, 0.0f);
        }
    }

    // Must come before the loop below, which replaces y with the residuals.
    const float varianceY = statVariance (y, count);

    for (int i = 0; i < count; ++i)
    {
        float residual = y[i] - coefs[0];

        for (int j = 1; j <= n; ++j)
            residual -= coefs[j] * X[(size_t) (j - 1) * (size_t) count + (size_t) i];

        y[i] = residual;
    }

    const float varianceResidual = statVariance (y, count);
    float ratio = 0.0f;
    FloatPair result { 1.0f, perfectFitCriterion };

    // A constant y has nothing to explain, so it keeps the perfect-fit result and a ratio of 0.
    if (varianceY > smallestNormal)
    {
        ratio = std::max (varianceResidual / varianceY, smallestNormal);
        // The first value is the explained share of the variance. The second grows with a better
        // fit and loses 2 / count per coefficient: ratio 0.2 with 2 coefficients and 12 samples
        // gives 1.609 - 0.333 = 1.276.
        result = { 1.0f - ratio, -std::log (ratio) - 2.0f * (float) order / (float) count };
    }

    if (stdErr != nullptr)
    {
        // With no more samples than coefficients the division below would have a divisor of zero
        // or less.
        if (count <= order)
        {
            std::fill (stdErr, stdErr + order, 0.0f);
        }
        else
        {
            // Rescales the variance from count - 1 to count - order degrees of freedom, since each
            // coefficient uses one up.
            const float s2 = varianceResidual * (float) (count - 1) / (float) (count - order);

            for (int j = 0; j < order; ++j)
                stdErr[j] = std::sqrt (stdErr[j] * s2);
        }
    }

    if (fTest != nullptr)
        writeFTest (fTest, ratio, count, n);

    return result;
}

void regressionPowerSeries (float* coefs, int degree, int count, const float* x, float* y, const float* weights)
{
    if (count < 1 || degree < 0)
        return;

    const int order = degree + 1;
    const size_t ucount = (size_t) count;
    // One block holds the matrix, the right-hand side, two work arrays of count floats and the 2 *
    // degree + 1 power sums, in the order of the pointers below.
    std::unique_ptr<float[]> scratch (new float[(size_t) order * order + (size_t) order + 2 * ucount + 2 * (size_t) degree + 2]);
    float* a = scratch.get();
    float* b = a + (size_t) order * order;
    float* u = b + order;
    float* w = u + ucount;
    float* sums = w + ucount;

    float largest = std::fabs (x[0]);

    for (int i = 1; i < count; ++i)
        largest = std::max (largest, std::fabs (x[i]));

    // Powers of the scaled abscissae stay within [-1, 1], which keeps the Hankel matrix
    // solvable in single precision for higher degrees.
    const float scale = largest > 0.0f ? 1.0f / largest : 1.0f;

    for (int i = 0; i < count; ++i)
    {
        u[i] = x[i] * scale;
        w[i] = weights != nullptr ? weights[i] : 1.0f;
    }

    // On pass k, w holds weight * u^k, so the sums are taken before w is multiplied up for the
    // next pass. The right-hand side needs powers up to degree only, the matrix up to twice that.
    for (int k = 0; k <= 2 * degree; ++k)
    {
        sums[k] = vectorSum (w, count);

        if (k <= degree)
            b[k] = vectorDot (w, y, count);

        for (int i = 0; i < count; ++i)
            w[i] *= u[i];
    }

    // Element (i, j) depends only on i + j, so the 2 * degree + 1 sums fill the whole matrix.
    for (int i = 0; i < order; ++i)
        for (int j = 0; j < order; ++j)
            a[(size_t) i * order + j] = sums[i + j];

    if (matrixSolve (b, a, order, 1) != 0.0f)
        std::copy (b, b + order, coefs);
    else
        std::fill (coefs, coefs + order, 0.0f);

    // The solution belongs to the scaled abscissae, while the caller and the evaluation below use
    // x itself. With x up to 50 the scale is 0.02, so the x^2 coefficient needs a factor of
    // 0.0004.
    coeffsScaleArgumentFloat (coefs, scale, degree);

    // Evaluation overwrites its points, so it runs on a copy in the scratch array.
    std::copy (x, x + count, u);
    hornerEvalFloat (u, count, coefs, degree);

    // The residuals are plain differences; the weights affect only the fit.
    for (int i = 0; i < count; ++i)
        y[i] -= u[i];
}

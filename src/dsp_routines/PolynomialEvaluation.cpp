#include "dsp_routines/PolynomialEvaluation.h"

namespace
{
// The Float and Double twins share one body: Real is the type of the coefficients and of the
// accumulation, and the points are read and written as float either way.
template <typename Real>
void hornerEval (float* x, int count, const Real* c, int degree)
{
    for (int i = 0; i < count; ++i)
    {
        const Real point = x[i];
        Real r = c[degree > 0 ? degree : 0];

        for (int k = degree; k >= 1; --k)
            r = r * point + c[k - 1];

        x[i] = (float) r;
    }
}

template <typename Real>
void hornerEvalComplex (float* z, int count, const Real* c, int degree)
{
    for (int i = 0; i < count; ++i)
    {
        const Real x = z[2 * i];
        const Real y = z[2 * i + 1];

        if (degree <= 0)
        {
            z[2 * i] = (float) c[0];
            z[2 * i + 1] = 0.0f;
            continue;
        }

        // Dividing by (w - z)(w - conj z) = w^2 - p w - q leaves the remainder b w + e, whose
        // value at w = z is the polynomial's value there.
        const Real p = x + x;
        const Real q = -(x * x + y * y);
        Real b = c[degree];
        Real e = c[degree - 1];

        for (int k = degree - 2; k >= 0; --k)
        {
            const Real nextB = p * b + e;
            e = q * b + c[k];
            b = nextB;
        }

        z[2 * i] = (float) (x * b + e);
        z[2 * i + 1] = (float) (y * b);
    }
}

template <typename Real>
void chebEval (float* x, int count, const Real* c, int degree)
{
    for (int i = 0; i < count; ++i)
    {
        const Real twoX = (Real) x[i] * 2;
        Real b1 = 0;
        Real b2 = 0;

        for (int k = degree; k >= 1; --k)
        {
            const Real b = twoX * b1 - b2 + c[k];
            b2 = b1;
            b1 = b;
        }

        x[i] = (float) ((twoX * (Real) 0.5) * b1 + c[0] - b2);
    }
}
} // namespace

void hornerEvalFloat (float* x, int count, const float* c, int degree)
{
    hornerEval (x, count, c, degree);
}

void hornerEvalDouble (float* x, int count, const double* c, int degree)
{
    hornerEval (x, count, c, degree);
}

void hornerEvalComplexFloat (float* z, int count, const float* c, int degree)
{
    hornerEvalComplex (z, count, c, degree);
}

void hornerEvalComplexDouble (float* z, int count, const double* c, int degree)
{
    hornerEvalComplex (z, count, c, degree);
}

void chebEvalFloat (float* x, int count, const float* c, int degree)
{
    chebEval (x, count, c, degree);
}

void chebEvalDouble (float* x, int count, const double* c, int degree)
{
    chebEval (x, count, c, degree);
}

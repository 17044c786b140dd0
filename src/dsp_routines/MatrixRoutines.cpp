/*
 * Dense linear algebra on row-major float arrays owned by the caller. matrixLuDecompose is the
 * core: it factors in place and records row swaps. matrixDeterminant and matrixSolve run it on a
 * private copy, so their input matrix survives. matrixMultiply builds its result from
 * matrix-vector products followed by a transpose. Sizes of zero or less are treated as empty.
 */
#include "dsp_routines/MatrixRoutines.h"

#include "dsp_routines/RoutineConstants.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace
{

size_t count (int rows, int cols)
{
    // The product is formed in size_t so that large dimensions do not overflow int. Returning zero
    // makes the element loops below do nothing.
    return rows > 0 && cols > 0 ? (size_t) rows * (size_t) cols : 0;
}

// Sum of squares of a row, double partial sums of eight, stored as float.
float rowEnergy (const float* row, int n)
{
    double total = 0.0;

    for (int j = 0; j < n; j += 8)
    {
        double group = 0.0;

        for (int t = j; t < std::min (n, j + 8); ++t)
            group += (double) row[t] * row[t];

        total += group;
    }

    return (float) total;
}
} // namespace

void matrixIdentity (float* m, int n)
{
    const size_t elements = count (n, n);
    std::fill (m, m + elements, 0.0f);

    // A stride of n + 1 walks the diagonal: indices 0, 4 and 8 for n = 3.
    for (size_t i = 0; i < elements; i += (size_t) n + 1)
        m[i] = 1.0f;
}

float matrixTrace (const float* m, int n)
{
    float sum = 0.0f;

    for (size_t i = 0; i < count (n, n); i += (size_t) n + 1)
        sum += m[i];

    return sum;
}

void matrixScale (float* m, float factor, int rows, int cols)
{
    for (size_t i = 0; i < count (rows, cols); ++i)
        m[i] *= factor;
}

void matrixAdd (float* a, const float* b, int rows, int cols)
{
    for (size_t i = 0; i < count (rows, cols); ++i)
        a[i] += b[i];
}

void matrixSubtract (float* a, const float* b, int rows, int cols)
{
    for (size_t i = 0; i < count (rows, cols); ++i)
        a[i] -= b[i];
}

void matrixTranspose (float* m, int rows, int cols)
{
    if (rows == cols)
    {
        // Starting j at i + 1 swaps each pair once; covering the full square would swap everything
        // back.
        for (int i = 0; i < rows; ++i)
            for (int j = i + 1; j < cols; ++j)
                std::swap (m[(size_t) i * cols + j], m[(size_t) j * cols + i]);

        return;
    }

    const size_t elements = count (rows, cols);

    if (elements == 0)
        return;

    // Elements of a non-square matrix move to unrelated positions, so a temporary is needed: in a
    // 2 x 3 matrix, row 1 column 0 goes from index 3 to index 1.
    std::unique_ptr<float[]> transposed (new float[elements]);

    for (size_t i = 0; i < (size_t) rows; ++i)
        for (size_t j = 0; j < (size_t) cols; ++j)
            transposed[j * (size_t) rows + i] = m[i * (size_t) cols + j];

    std::copy (transposed.get(), transposed.get() + elements, m);
}

// y must not overlap m or x, since both are still read for later rows after y[i] is written. With
// no columns, y is filled with zeros.
void matrixMultiplyVector (float* y, const float* m, const float* x, int rows, int cols)
{
    for (int i = 0; i < rows; ++i)
    {
        const float* row = m + (size_t) i * (size_t) std::max (cols, 0);
        float sum = 0.0f;

        for (int j = 0; j < cols; ++j)
            sum += row[j] * x[j];

        y[i] = sum;
    }
}

// Computes the row vector x times m, so x has rows entries and y has cols entries.
void matrixMultiplyVectorLeft (float* y, const float* m, const float* x, int rows, int cols)
{
    for (int j = 0; j < cols; ++j)
    {
        float sum = 0.0f;

        for (int i = 0; i < rows; ++i)
            sum += x[i] * m[(size_t) i * cols + j];

        y[j] = sum;
    }
}

// c must not overlap a or b, which are still being read while c is filled. An inner dimension of
// zero gives a zero matrix.
void matrixMultiply (float* c, const float* a, const float* b, int m, int n, int p)
{
    if (m <= 0 || p <= 0)
        return;

    // Column j of the product is a times column j of b: written as row j of a p x m result,
    // which one transpose turns into the m x p product.
    std::unique_ptr<float[]> column (new float[(size_t) std::max (n, 1)]);

    for (int j = 0; j < p; ++j)
    {
        for (int t = 0; t < n; ++t)
            column[(size_t) t] = b[(size_t) t * p + j];

        matrixMultiplyVector (c + (size_t) j * m, a, column.get(), m, n);
    }

    matrixTranspose (c, p, m);
}

// Works column by column, leaving U on and above the diagonal and the multipliers of L below it,
// with L's unit diagonal implied. Rows {4, 3} and {6, 3} swap first, because 36 / 45 beats 16 /
// 25. The multiplier is then 4 / 6, the last pivot 3 - 2 = 1, and the determinant -1 * 6 * 1 = -6.
// A return of 0 leaves m partly factored and later pivots unwritten.
float matrixLuDecompose (float* m, int n, std::int32_t* pivots)
{
    if (n <= 0)
        return 1.0f;

    const auto at = [m, n] (int row, int col) -> float&
    { return m[(size_t) row * n + col]; };
    std::unique_ptr<float[]> scale (new float[(size_t) n]);

    // Each row's energy is taken before elimination, so pivots are judged relative to the original
    // size of their row.
    for (int i = 0; i < n; ++i)
        scale[(size_t) i] = rowEnergy (m + (size_t) i * n, n);

    float det = 1.0f;

    for (int i = 0; i < n; ++i)
    {
        // Finishes the U entries of column i from the top down, as each one needs those above it.
        for (int j = 0; j < i; ++j)
        {
            float sum = 0.0f;

            for (int t = 0; t < j; ++t)
                sum += at (j, t) * at (t, i);

            at (j, i) -= sum;
        }

        // Largest u^2 / scale without dividing; the first row is always taken and a later row
        // wins a tie.
        int best = i;
        double bestU2 = 0.0;
        double bestScale = 0.0;

        for (int k = i; k < n; ++k)
        {
            float sum = 0.0f;

            for (int t = 0; t < i; ++t)
                sum += at (k, t) * at (t, i);

            const float u = at (k, i) - sum;
            at (k, i) = u;
            const double u2 = (double) u * u;

            // Cross-multiplied form of u2 / scale >= bestU2 / bestScale. With u = 2 at scale 100
            // and then u = 1 at scale 2, it compares 100 with 8 and the second row wins.
            if (bestScale * u2 >= bestU2 * scale[(size_t) k])
            {
                best = k;
                bestU2 = u2;
                bestScale = scale[(size_t) k];
            }
        }

        if (pivots != nullptr)
            pivots[i] = best;

        if (best != i)
        {
            // Only one direction is copied, because row i's own scale is not needed again.
            scale[(size_t) best] = scale[(size_t) i];
            det = -det;

            // The whole row moves, multipliers included, so the factors are those of the
            // row-permuted matrix.
            for (int col = 0; col < n; ++col)
                std::swap (at (best, col), at (i, col));
        }

        det *= at (i, i);

        // The test is on the running product, so small pivots can add up to a singular verdict. It
        // must precede the reciprocal, since passing it rules out a zero pivot.
        if (std::fabs (det) < smallestNormal)
            return 0.0f;

        if (i < n - 1)
        {
            const float reciprocal = 1.0f / at (i, i);

            for (int k = i + 1; k < n; ++k)
                at (k, i) *= reciprocal;
        }
    }

    return det;
}

float matrixDeterminant (const float* m, int n)
{
    const size_t elements = count (n, n);
    // At least one element is allocated even for an empty matrix, whose determinant comes out as
    // 1.
    std::unique_ptr<float[]> copy (new float[std::max<size_t> (elements, 1)]);
    std::copy (m, m + elements, copy.get());
    return matrixLuDecompose (copy.get(), n, nullptr);
}

// x holds the n x k right-hand sides on entry and the solutions on return. When the determinant is
// 0, x is left untouched.
float matrixSolve (float* x, const float* a, int n, int k)
{
    const size_t elements = count (n, n);
    std::unique_ptr<float[]> lu (new float[std::max<size_t> (elements, 1)]);
    std::unique_ptr<std::int32_t[]> pivots (new std::int32_t[(size_t) std::max (n, 1)]);
    std::copy (a, a + elements, lu.get());
    const float det = matrixLuDecompose (lu.get(), n, pivots.get());

    if (det == 0.0f || n <= 0 || k <= 0)
        return det;

    const auto factor = [&lu, n] (int row, int col)
    { return lu[(size_t) row * n + col]; };
    const auto value = [x, k] (int row, int col) -> float&
    { return x[(size_t) row * k + col]; };

    // Forward substitution, applying the recorded swaps as it goes. That works because rows below
    // j still hold unreduced right-hand sides. With the example factors, (7, 9) becomes (9, 7 - 9
    // * 2 / 3) = (9, 1).
    for (int j = 0; j < n; ++j)
    {
        const int p = pivots[(size_t) j];

        for (int c = 0; c < k; ++c)
        {
            float e = value (p, c);
            value (p, c) = value (j, c);

            for (int t = 0; t < j; ++t)
                e -= factor (j, t) * value (t, c);

            value (j, c) = e;
        }
    }

    // Back substitution starts at the last row because each row needs the solutions below it: (9,
    // 1) gives 1 / 1 = 1, then (9 - 3 * 1) / 6 = 1.
    for (int i = n - 1; i >= 0; --i)
    {
        const float reciprocal = 1.0f / factor (i, i);

        for (int c = 0; c < k; ++c)
        {
            float sum = value (i, c);

            for (int t = i + 1; t < n; ++t)
                sum -= factor (i, t) * value (t, c);

            value (i, c) = reciprocal * sum;
        }
    }

    return det;
}

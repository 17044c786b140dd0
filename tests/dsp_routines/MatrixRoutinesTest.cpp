/*
 * Checks dense matrix routines on row-major float arrays, where element (i, j) of a matrix with n
 * columns sits at i * n + j. Small cases use exact values, and random ones are compared with sums
 * and eliminations done in long double. Decomposition and solving both return the determinant, and
 * a return of 0 marks a singular matrix, so a caller has to look at it before using the results.
 */
#include "dsp_routines/MatrixRoutines.h"

#include "RoutineTestSupport.h"

#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <vector>

namespace
{
using routine_test::randomFloats;

// Diagonally dominant, so well conditioned at every order.
std::vector<float> wellConditioned (int n, unsigned seed)
{
    auto a = randomFloats (n * n, seed);

    // The diagonal shifts alternate in sign, for n = 4 as +6, -6, +6, -6, so the pivots do not all
    // share one sign. With random entries within +-1, the other entries of a row sum to at most n
    // - 1, below the least diagonal magnitude of 1.5n - 1.
    for (int i = 0; i < n; ++i)
        a[(size_t) (i * n + i)] += (float) n * (i % 2 == 0 ? 1.5f : -1.5f);

    return a;
}

// Gaussian elimination with partial pivoting in long double.
std::vector<long double> solveLongDouble (const std::vector<float>& a, const std::vector<float>& b, int n, int k)
{
    // Works on widened copies: m is n by n and x is n by k, one column per right-hand side. The
    // matrix must be invertible, because pivots are divided by without a check.
    std::vector<long double> m (a.begin(), a.end()), x (b.begin(), b.end());

    for (int col = 0; col < n; ++col)
    {
        int pivot = col;

        for (int r = col + 1; r < n; ++r)
            if (std::fabs (m[(size_t) (r * n + col)]) > std::fabs (m[(size_t) (pivot * n + col)]))
                pivot = r;

        for (int j = 0; j < n; ++j)
            std::swap (m[(size_t) (col * n + j)], m[(size_t) (pivot * n + j)]);

        // The right-hand sides must follow each row exchange, or the equations would be paired
        // with the wrong values.
        for (int c = 0; c < k; ++c)
            std::swap (x[(size_t) (col * k + c)], x[(size_t) (pivot * k + c)]);

        for (int r = col + 1; r < n; ++r)
        {
            const long double f = m[(size_t) (r * n + col)] / m[(size_t) (col * n + col)];

            for (int j = col; j < n; ++j)
                m[(size_t) (r * n + j)] -= f * m[(size_t) (col * n + j)];

            for (int c = 0; c < k; ++c)
                x[(size_t) (r * k + c)] -= f * x[(size_t) (col * k + c)];
        }
    }

    // Rows are solved from the bottom up because row r needs the finished unknowns of the rows
    // below it. They are stored over the right-hand sides in x.
    for (int r = n - 1; r >= 0; --r)
        for (int c = 0; c < k; ++c)
        {
            long double s = x[(size_t) (r * k + c)];

            for (int j = r + 1; j < n; ++j)
                s -= m[(size_t) (r * n + j)] * x[(size_t) (j * k + c)];

            x[(size_t) (r * k + c)] = s / m[(size_t) (r * n + r)];
        }

    return x;
}

// The determinant is the product of the pivots, negated once for each real row exchange. For { 1,
// 2, 3, 4 } the rows swap, the pivots are 3 and 2 - 4 / 3 = 2 / 3, and the result is -(3 * 2 / 3)
// = -2.
long double determinantLongDouble (std::vector<float> a, int n)
{
    std::vector<long double> m (a.begin(), a.end());
    long double det = 1;

    for (int col = 0; col < n; ++col)
    {
        int pivot = col;

        for (int r = col + 1; r < n; ++r)
            if (std::fabs (m[(size_t) (r * n + col)]) > std::fabs (m[(size_t) (pivot * n + col)]))
                pivot = r;

        if (pivot != col)
        {
            det = -det;

            for (int j = 0; j < n; ++j)
                std::swap (m[(size_t) (col * n + j)], m[(size_t) (pivot * n + j)]);
        }

        det *= m[(size_t) (col * n + col)];

        for (int r = col + 1; r < n; ++r)
        {
            const long double f = m[(size_t) (r * n + col)] / m[(size_t) (col * n + col)];

            for (int j = col; j < n; ++j)
                m[(size_t) (r * n + j)] -= f * m[(size_t) (col * n + j)];
        }
    }

    return det;
}
} // namespace

TEST (MatrixRoutines, ElementWiseAndTranspose)
{
    std::vector<float> m (9);
    matrixIdentity (m.data(), 3);
    EXPECT_EQ (m, (std::vector<float> { 1, 0, 0, 0, 1, 0, 0, 0, 1 }));
    EXPECT_EQ (matrixTrace (m.data(), 3), 3.0f);
    EXPECT_EQ (matrixTrace (m.data(), 0), 0.0f);

    std::vector<float> a { 1, 2, 3, 4, 5, 6 };
    const std::vector<float> b { 6, 5, 4, 3, 2, 1 };
    matrixAdd (a.data(), b.data(), 2, 3);
    EXPECT_EQ (a, std::vector<float> (6, 7.0f));
    matrixSubtract (a.data(), b.data(), 2, 3);
    matrixScale (a.data(), 2.0f, 2, 3);
    EXPECT_EQ (a, (std::vector<float> { 2, 4, 6, 8, 10, 12 }));

    std::vector<float> wide { 1, 2, 3, 4, 5, 6 };
    // The transpose happens within the same buffer, which is then to be read as 3 by 2. A second
    // call with the dimensions exchanged restores the original.
    matrixTranspose (wide.data(), 2, 3);
    EXPECT_EQ (wide, (std::vector<float> { 1, 4, 2, 5, 3, 6 }));
    matrixTranspose (wide.data(), 3, 2);
    EXPECT_EQ (wide, (std::vector<float> { 1, 2, 3, 4, 5, 6 }));

    std::vector<float> square { 1, 2, 3, 4, 5, 6, 7, 8, 9 };
    matrixTranspose (square.data(), 3, 3);
    EXPECT_EQ (square, (std::vector<float> { 1, 4, 7, 2, 5, 8, 3, 6, 9 }));
}

TEST (MatrixRoutines, ProductsMatchDirectSums)
{
    // The last shape has an inner dimension of 0, so its product is a 2 by 3 matrix of empty sums,
    // all zero.
    for (auto [m, n, p] : { std::tuple { 1, 1, 1 }, { 3, 5, 2 }, { 7, 4, 9 }, { 6, 6, 6 }, { 2, 0, 3 } })
    {
        SCOPED_TRACE (::testing::Message() << m << " x " << n << " x " << p);
        const auto a = randomFloats (m * n, 3u), b = randomFloats (n * p, 4u), x = randomFloats (n, 5u), xl = randomFloats (m, 6u);
        // A NaN start exposes both an output that is never written and one that is added to
        // without being cleared first.
        std::vector<float> c ((size_t) (m * p), NAN), y ((size_t) m, NAN), yl ((size_t) n, NAN);
        matrixMultiply (c.data(), a.data(), b.data(), m, n, p);
        matrixMultiplyVector (y.data(), a.data(), x.data(), m, n);
        matrixMultiplyVectorLeft (yl.data(), a.data(), xl.data(), m, n);

        for (int i = 0; i < m; ++i)
        {
            long double row = 0;

            for (int t = 0; t < n; ++t)
                row += (long double) a[(size_t) (i * n + t)] * x[(size_t) t];

            EXPECT_NEAR (y[(size_t) i], row, 1e-5);

            for (int j = 0; j < p; ++j)
            {
                long double s = 0;

                for (int t = 0; t < n; ++t)
                    s += (long double) a[(size_t) (i * n + t)] * b[(size_t) (t * p + j)];

                EXPECT_NEAR (c[(size_t) (i * p + j)], s, 1e-5);
            }
        }

        for (int j = 0; j < n; ++j)
        {
            long double s = 0;

            for (int i = 0; i < m; ++i)
                s += (long double) xl[(size_t) i] * a[(size_t) (i * n + j)];

            EXPECT_NEAR (yl[(size_t) j], s, 1e-5);
        }
    }

    std::vector<float> y (3, NAN);
    // With no columns there is nothing to read, so null inputs are accepted, yet the three outputs
    // must still be set to 0.
    matrixMultiplyVector (y.data(), nullptr, nullptr, 3, 0);
    EXPECT_EQ (y, std::vector<float> (3, 0.0f));
    matrixMultiplyVectorLeft (y.data(), nullptr, nullptr, 0, 3);
    EXPECT_EQ (y, std::vector<float> (3, 0.0f));
}

TEST (MatrixRoutines, DecompositionReproducesThePermutedMatrix)
{
    for (int n : { 1, 2, 3, 5, 8, 13 })
    {
        SCOPED_TRACE (n);
        const auto a = randomFloats (n * n, 20u + (unsigned) n);
        auto lu = a;
        std::vector<std::int32_t> pivots ((size_t) n, -1);
        const float det = matrixLuDecompose (lu.data(), n, pivots.data());
        EXPECT_NEAR (det, determinantLongDouble (a, n), 1e-4 * std::fabs (determinantLongDouble (a, n)) + 1e-6);
        // Both entry points must agree to the last bit, not just within a tolerance.
        EXPECT_EQ (det, matrixDeterminant (a.data(), n));

        // Apply the recorded exchanges to a and compare with L U.
        auto permuted = a;

        // pivots[i] names the row exchanged with row i at step i, so the swaps have to be replayed
        // in ascending order. It is not a permutation: { 1, 1 } means swap rows 0 and 1, then swap
        // row 1 with itself.
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j)
                std::swap (permuted[(size_t) (i * n + j)], permuted[(size_t) (pivots[(size_t) i] * n + j)]);

        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j)
            {
                long double s = 0;

                // L and U share one array. L has an implied diagonal of ones, supplied when t ==
                // i, and the sum stops at min(i, j) because the remaining entries of L or U are
                // zero.
                for (int t = 0; t <= std::min (i, j); ++t)
                    s += (t == i ? 1.0L : (long double) lu[(size_t) (i * n + t)]) * lu[(size_t) (t * n + j)];

                EXPECT_NEAR (s, permuted[(size_t) (i * n + j)], 1e-5) << i << ", " << j;
            }
    }
}

TEST (MatrixRoutines, DecompositionExamples)
{
    std::vector<float> m { 1, 2, 3, 4 };
    std::int32_t pivots[2] = {};
    // Scaled by the largest entry of its row, the first column offers 1 / 2 and 3 / 4, so row 1
    // becomes the pivot row.
    EXPECT_FLOAT_EQ (matrixLuDecompose (m.data(), 2, pivots), -2.0f);
    EXPECT_EQ (pivots[0], 1);

    // Equal scaled pivots: the later row wins.
    std::vector<float> tie { 1, 1, 1, -1 };
    // Both rows scale to 1 / 1. The determinant is -2 with or without the exchange, so only the
    // recorded pivot shows which row was picked.
    EXPECT_FLOAT_EQ (matrixLuDecompose (tie.data(), 2, pivots), -2.0f);
    EXPECT_EQ (pivots[0], 1);

    const std::vector<float> zeroRow { 1, 2, 3, 0, 0, 0, 4, 5, 7 };
    EXPECT_EQ (matrixDeterminant (zeroRow.data(), 3), 0.0f);

    // Pivots multiplying below the smallest normal float count as singular.
    const std::vector<float> tiny { 1e-20f, 0, 0, 1e-20f };
    // The product would be 1e-40, under the smallest normal float of about 1.18e-38.
    EXPECT_EQ (matrixDeterminant (tiny.data(), 2), 0.0f);

    // An empty matrix has the empty product, 1, as its determinant, and the null pointers are
    // accepted.
    EXPECT_EQ (matrixLuDecompose (nullptr, 0, nullptr), 1.0f);
    EXPECT_EQ (matrixDeterminant (nullptr, 0), 1.0f);
}

TEST (MatrixRoutines, SolveMatchesLongDoubleElimination)
{
    for (int n : { 1, 2, 4, 7, 16 })
        for (int k : { 1, 3 })
        {
            SCOPED_TRACE (::testing::Message() << n << " x " << k);
            const auto a = wellConditioned (n, 40u + (unsigned) n);
            const auto b = randomFloats (n * k, 41u + (unsigned) k, -5.0f, 5.0f);
            const auto expected = solveLongDouble (a, b, n, k);
            const auto before = a;
            auto x = b;
            const float det = matrixSolve (x.data(), a.data(), n, k);
            EXPECT_EQ (det, matrixDeterminant (a.data(), n));
            EXPECT_EQ (a, before);

            for (size_t i = 0; i < x.size(); ++i)
                EXPECT_NEAR (x[i], expected[i], 1e-5 * (1 + std::fabs (expected[i])));
        }
}

TEST (MatrixRoutines, SolveExamplesAndSingularSystems)
{
    const std::vector<float> diagonal { 2, 0, 0, 4 };
    std::vector<float> x { 2, 2 };
    EXPECT_EQ (matrixSolve (x.data(), diagonal.data(), 2, 1), 8.0f);
    EXPECT_EQ (x, (std::vector<float> { 1.0f, 0.5f }));

    const std::vector<float> singular { 1, 2, 3, 0, 0, 0, 4, 5, 7 };
    const std::vector<float> rightHandSides { 1, 2, 3, 4, 5, 6 };
    auto untouched = rightHandSides;
    // A singular system returns 0 and leaves the right-hand sides as they were, so only the return
    // value tells the caller that x holds no solution.
    EXPECT_EQ (matrixSolve (untouched.data(), singular.data(), 3, 2), 0.0f);
    EXPECT_EQ (untouched, rightHandSides);

    // With no right-hand sides the determinant is still returned and nothing is written.
    EXPECT_EQ (matrixSolve (untouched.data(), diagonal.data(), 2, 0), 8.0f);
    EXPECT_EQ (untouched, rightHandSides);
}

#pragma once

#include <cstdint>

// Small dense linear algebra on row-major float matrices: element (i, j) of an r x c matrix is at
// i * c + j. Outputs come first; a dimension of zero does nothing unless noted. The transpose of
// a non-square matrix, the product, the decomposition's scale factors and the determinant's and
// solver's copies take heap storage per call: not real-time safe.

void matrixIdentity (float* m, int n);
/** Sum of the diagonal in float; 0 for n = 0. */
float matrixTrace (const float* m, int n);
void matrixScale (float* m, float factor, int rows, int cols);
void matrixAdd (float* a, const float* b, int rows, int cols);
void matrixSubtract (float* a, const float* b, int rows, int cols);
/** In place; afterwards m is cols x rows. */
void matrixTranspose (float* m, int rows, int cols);

/** y = m x (y has rows entries); cols = 0 sets y to zero. */
void matrixMultiplyVector (float* y, const float* m, const float* x, int rows, int cols);
/** y[j] = sum over i of x[i] m(i, j) (y has cols entries); rows = 0 sets y to zero. */
void matrixMultiplyVectorLeft (float* y, const float* m, const float* x, int rows, int cols);
/** c (m x p) = a (m x n) b (n x p); c must not overlap a or b. */
void matrixMultiply (float* c, const float* a, const float* b, int m, int n, int p);

/** Crout LU decomposition in place with scaled partial pivoting: afterwards the strict lower
    triangle holds L (unit diagonal implied) and the rest U, of the row-permuted input; pivots
    (n entries, may be null) records the row brought into place at each step. Returns the
    determinant, or 0 once the product of the pivots falls below the smallest normal float (the
    matrix is then left partly decomposed). Order 0 gives 1. */
float matrixLuDecompose (float* m, int n, std::int32_t* pivots);
/** Determinant by decomposing a copy; m is unchanged. */
float matrixDeterminant (const float* m, int n);
/** Solves a X = B for the k right-hand-side columns of x (n x k, overwritten with the
    solutions); a is unchanged. Returns the determinant of a; when it is 0 (singular) x is left
    untouched. */
float matrixSolve (float* x, const float* a, int n, int k);

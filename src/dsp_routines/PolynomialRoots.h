#pragma once

// Roots of real polynomials by Laguerre's method with deflation and random restarts. Coefficients
// ascend (element i multiplies x^i); roots are written as (real, imaginary) pairs in the order
// found, a complex root followed by its conjugate. Not real-time safe (the Find variants copy the
// coefficients to the heap; restarts draw from the C library's rand).

/** Finds the roots of a polynomial of the given degree, deflating coeffs in place. Zero leading
    coefficients lower the degree (those roots are not reported); zero low coefficients give
    roots (0, 0) first. Returns the number of roots, or -1 when the iteration budget runs out
    (the roots written so far stay). */
int rootsLaguerreFloat (float* coeffs, float* roots, int degree);
int rootsLaguerre (double* coeffs, double* roots, int degree);

/** rootsLaguerreFloat on a copy of the coefficients. */
int rootsFindFloat (const float* coeffs, float* roots, int degree);
/** Solves in double on a copy and writes 2 x degree floats: 2 x degree on success, -1 when the
    solver fails; pairs it did not find (and the roots of stripped zero leading coefficients) are
    quiet not-a-numbers. 0 for degree < 1. */
int rootsFindDoubleToFloat (const double* coeffs, float* roots, int degree);

/** re and im receive the count + 1 complex coefficients, ascending, of the product of (x - root)
    over the count roots (pairs); the leading coefficient is 1. */
void rootsExpand (double* re, double* im, const float* roots, int count);

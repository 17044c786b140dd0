/*
 * Checks the Laguerre root finders in float and double, and the expansion of roots back into
 * coefficients. Coefficients run from the constant term upwards, and roots are stored as real and
 * imaginary part in turn, so degree n needs n + 1 coefficients and room for 2n numbers. Found
 * roots are compared with reference roots in any order, then checked for adjacent conjugate pairs
 * and, for the fixture cases, multiplied out again. Further tests cover zero coefficients at
 * either end, random restarts and a solve that cannot converge.
 */
#include "dsp_routines/PolynomialRoots.h"

#include "fixtures/PolynomialRootsFixtures.h"

#include <cmath>
#include <complex>
#include <cstdlib>
#include <gtest/gtest.h>
#include <vector>

namespace
{
using namespace polynomial_roots_fixtures;
using ComplexDouble = std::complex<double>;

// Largest distance from each found root to a distinct reference root (nearest still unmatched).
template <typename T>
double worstMatch (const T* found, const double* reference, int count)
{
    // Marks references already taken. Without it, a root found twice could match the same
    // reference twice and hide the one that was missed.
    std::vector<bool> used ((size_t) count, false);
    double worst = 0.0;

    for (int i = 0; i < count; ++i)
    {
        int best = -1;
        double bestDistance = INFINITY;

        for (int j = 0; j < count; ++j)
        {
            const double d = std::abs (ComplexDouble (found[2 * i], found[2 * i + 1]) - ComplexDouble (reference[2 * j], reference[2 * j + 1]));

            if (! used[(size_t) j] && d < bestDistance)
            {
                best = j;
                bestDistance = d;
            }
        }

        // Reached when a found root is not-a-number, since no comparison with its distance is
        // true. Returning infinity makes the caller's tolerance check fail.
        if (best < 0)
            return INFINITY;

        used[(size_t) best] = true;
        worst = std::max (worst, bestDistance);
    }

    return worst;
}

// Conjugate pairs come out as (re, im), (re, -im) together; real roots with a zero imaginary part.
template <typename T>
void expectConjugatePairsAdjacent (const T* roots, int count)
{
    for (int i = 0; i < count; ++i)
    {
        if (roots[2 * i + 1] == 0)
            continue;

        // A complex root in last place has no partner, and this stops the helper before it reads
        // past the end.
        ASSERT_LT (i + 1, count);
        EXPECT_EQ (roots[2 * i + 2], roots[2 * i]);
        // The comparison is exact: the partner has to be a mirrored copy, not a second root found
        // separately. The extra step of i then skips it.
        EXPECT_EQ (roots[2 * i + 3], -roots[2 * i + 1]);
        ++i;
    }
}

// Coefficients of the monic polynomial whose roots these are, by rootsExpand.
void expectExpansionReproduces (const float* roots, int degree, const double* coeffs, double tolerance)
{
    std::vector<double> re ((size_t) degree + 1), im ((size_t) degree + 1);
    rootsExpand (re.data(), im.data(), roots, degree);

    for (int k = 0; k <= degree; ++k)
    {
        // Expansion gives a leading coefficient of 1, so the original is scaled to match, which
        // requires its last coefficient to be nonzero.
        const double expected = coeffs[k] / coeffs[degree];
        // The tolerance is absolute for small coefficients and relative for large ones. The
        // imaginary parts below must cancel to the same degree.
        EXPECT_NEAR (re[(size_t) k], expected, tolerance * (1 + std::fabs (expected))) << k;
        EXPECT_NEAR (im[(size_t) k], 0.0, tolerance * (1 + std::fabs (expected))) << k;
    }
}
} // namespace

TEST (PolynomialRoots, DoublePrecisionMatchesMpmath)
{
    for (const auto& c : doubleCases)
    {
        SCOPED_TRACE (c.degree);
        // The output starts as not-a-number, so a root that is never written fails the matching
        // instead of passing as 0.
        std::vector<double> coeffs (c.coeffs, c.coeffs + c.degree + 1), roots (2 * (size_t) c.degree, NAN);
        ASSERT_EQ (rootsLaguerre (coeffs.data(), roots.data(), c.degree), c.degree);
        EXPECT_LT (worstMatch (roots.data(), c.roots, c.degree), 1e-9);
        expectConjugatePairsAdjacent (roots.data(), c.degree);

        std::vector<float> converted (roots.size());
        // The two solvers count differently: this one returns the floats written, two per root,
        // while rootsLaguerre returns the number of roots.
        ASSERT_EQ (rootsFindDoubleToFloat (c.coeffs, converted.data(), c.degree), 2 * c.degree);

        // The converted roots must equal the double roots rounded once, which a separate solve in
        // float would not give.
        for (size_t i = 0; i < roots.size(); ++i)
            EXPECT_EQ (converted[i], (float) roots[i]);

        expectExpansionReproduces (converted.data(), c.degree, c.coeffs, 1e-5);
    }
}

TEST (PolynomialRoots, SinglePrecisionMatchesMpmath)
{
    for (const auto& c : floatCases)
    {
        SCOPED_TRACE (c.degree);
        std::vector<float> roots (2 * (size_t) c.degree, NAN);
        const std::vector<float> before (c.coeffs, c.coeffs + c.degree + 1);
        ASSERT_EQ (rootsFindFloat (c.coeffs, roots.data(), c.degree), c.degree);
        EXPECT_LT (worstMatch (roots.data(), c.roots, c.degree), 2e-3);
        expectConjugatePairsAdjacent (roots.data(), c.degree);

        // Widening float to double is exact, so the expansion is compared with the very polynomial
        // that was solved.
        std::vector<double> coeffs (before.begin(), before.end());
        expectExpansionReproduces (roots.data(), c.degree, coeffs.data(), 2e-3);
    }
}

TEST (PolynomialRoots, Examples)
{
    // (x - 1)(x - 2)(x - 3) = x^3 - 6x^2 + 11x - 6, constant first.
    double cubic[] = { -6, 11, -6, 1 };
    double roots[8] = {};
    ASSERT_EQ (rootsLaguerre (cubic, roots, 3), 3);
    const double expected[] = { 1, 0, 2, 0, 3, 0 };
    EXPECT_LT (worstMatch (roots, expected, 3), 1e-12);

    for (int i = 0; i < 3; ++i)
        EXPECT_EQ (roots[2 * i + 1], 0.0);

    // The roots of x^4 + 1 are two conjugate pairs on the unit circle, so their distance from 0 is
    // enough to check them.
    float quartic[] = { 1, 0, 0, 0, 1 };
    float quarticRoots[8] = {};
    ASSERT_EQ (rootsLaguerreFloat (quartic, quarticRoots, 4), 4);
    expectConjugatePairsAdjacent (quarticRoots, 4);

    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR (std::hypot (quarticRoots[2 * i], quarticRoots[2 * i + 1]), 1.0f, 1e-5f);

    // A leading zero lowers the count; a zero constant gives (0, 0) first.
    const double padded[] = { 0, -6, 11, -6, 1, 0 };
    // Nominally degree 5, but the polynomial is x (x - 1)(x - 2)(x - 3). Four roots are reported,
    // and the comparison below starts after the zero root.
    std::vector<double> copy (padded, padded + 6), found (10, NAN);
    ASSERT_EQ (rootsLaguerre (copy.data(), found.data(), 5), 4);
    EXPECT_EQ (found[0], 0.0);
    EXPECT_EQ (found[1], 0.0);
    const double expectedPadded[] = { 1, 0, 2, 0, 3, 0 };
    EXPECT_LT (worstMatch (found.data() + 2, expectedPadded, 3), 1e-12);

    // 3 - 2x has the root 1.5, and x^2 - 2x + 5 has 1 + 2i and 1 - 2i. Which of the pair comes
    // first is left open, hence the absolute value.
    const float linear[] = { 3, -2 }, quadratic[] = { 5, -2, 1 };
    float small[4] = {};
    ASSERT_EQ (rootsFindFloat (linear, small, 1), 1);
    EXPECT_EQ (small[0], 1.5f);
    ASSERT_EQ (rootsFindFloat (quadratic, small, 2), 2);
    EXPECT_EQ (small[0], 1.0f);
    EXPECT_EQ (std::fabs (small[1]), 2.0f);
    EXPECT_EQ (small[3], -small[1]);
}

TEST (PolynomialRoots, RestartsStayInsideTheRootBound)
{
    // x^n + 1 has p' = p'' = 0 at the start point 0, so every root search begins with a restart;
    // a start drawn far outside [-1, 1] overflows the high powers and spends the whole budget.
    for (int degree : { 3, 4, 8, 12, 16 })
    {
        SCOPED_TRACE (degree);
        std::srand (7);
        const int firstDraw = std::rand();
        // Seeding again replays the sequence. If the float solver draws nothing, the next draw
        // equals firstDraw and the check after it fails.
        std::srand (7);

        std::vector<float> coeffs ((size_t) degree + 1, 0.0f), roots (2 * (size_t) degree, NAN);
        coeffs.front() = coeffs.back() = 1.0f;
        ASSERT_EQ (rootsLaguerreFloat (coeffs.data(), roots.data(), degree), degree);
        EXPECT_NE (std::rand(), firstDraw) << "no restart was drawn";

        // Every root of x^n = -1 has magnitude 1, whatever the degree.
        for (int i = 0; i < degree; ++i)
            EXPECT_NEAR (std::hypot (roots[2 * (size_t) i], roots[2 * (size_t) i + 1]), 1.0f, 1e-3f);

        std::vector<double> wide ((size_t) degree + 1, 0.0), wideRoots (2 * (size_t) degree, NAN);
        wide.front() = wide.back() = 1.0;
        ASSERT_EQ (rootsLaguerre (wide.data(), wideRoots.data(), degree), degree);

        for (int i = 0; i < degree; ++i)
            EXPECT_NEAR (std::hypot (wideRoots[2 * (size_t) i], wideRoots[2 * (size_t) i + 1]), 1.0, 1e-9);
    }
}

TEST (PolynomialRoots, FailedDoubleSolveReportsFailureAndWritesNoGarbage)
{
    // A not-a-number coefficient never converges: the budget runs out after the zero root.
    const double poisoned[] = { 0, NAN, 1, 1, 1 };
    // Filled with a recognisable number, so an entry that the call leaves untouched is neither 0
    // nor not-a-number.
    std::vector<float> roots (8, 123.0f);
    EXPECT_EQ (rootsFindDoubleToFloat (poisoned, roots.data(), 4), -1);
    // The zero constant gives its root before any iteration, so this pair is valid even though the
    // call returns -1.
    EXPECT_EQ (roots[0], 0.0f);
    EXPECT_EQ (roots[1], 0.0f);

    for (size_t i = 2; i < roots.size(); ++i)
        EXPECT_TRUE (std::isnan (roots[i])) << i;

    std::vector<double> direct (poisoned, poisoned + 5), directRoots (8, 0.0);
    EXPECT_EQ (rootsLaguerre (direct.data(), directRoots.data(), 4), -1);

    // Success with a stripped leading zero: the unreported pair is not-a-number, not garbage.
    const double padded[] = { -6, 11, -6, 1, 0 };
    // Only three roots exist here, yet the result is 2 * 4 = 8: on success it follows the
    // requested degree, not the number of roots. A caller has to recognise the unused last pair by
    // its not-a-number values.
    EXPECT_EQ (rootsFindDoubleToFloat (padded, roots.data(), 4), 8);
    EXPECT_TRUE (std::isnan (roots[6]) && std::isnan (roots[7]));

    // Degree 0 has no roots, and the 0 returned is distinct from the -1 of a failure.
    EXPECT_EQ (rootsFindDoubleToFloat (padded, roots.data(), 0), 0);
}

TEST (PolynomialRoots, ExpansionOfGivenRoots)
{
    const float roots[] = { 1, 0, 0, 2, 0, -2 }; // (x - 1)(x^2 + 4)
    double re[4], im[4];
    rootsExpand (re, im, roots, 3);
    // The product is x^3 - x^2 + 4x - 4. Small integers make it exact, and the terms from 2i and
    // -2i cancel completely in the imaginary part.
    const double expected[] = { -4, 4, -1, 1 };

    for (int k = 0; k < 4; ++k)
    {
        EXPECT_EQ (re[k], expected[k]) << k;
        EXPECT_EQ (im[k], 0.0) << k;
    }

    // With no roots the product is empty, so the single coefficient is 1.
    rootsExpand (re, im, roots, 0);
    EXPECT_EQ (re[0], 1.0);
    EXPECT_EQ (im[0], 0.0);
}

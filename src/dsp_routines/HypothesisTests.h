#pragma once

#include "dsp_routines/FloatPair.h"

// Tests that turn summary statistics or small samples into p-values. Degrees of freedom come
// from counts as count - 1, never below 1. Only the Levene test takes heap storage (copies of its
// samples), per call.

/** count2 >= 1: F test of variance1 (count1 values) against variance2 (count2 values);
    one-sided tests whether variance1 is the larger. count2 < 1: chi-square test of variance1
    against the hypothesised variance2. Variances below the smallest normal float count as zero:
    two zeros give 1 (two-sided) or 0.5 (one-sided). */
float testVariance (float variance1, int count1, float variance2, int count2, bool oneSided);

/** Levene test (deviations from the means) or, with useMedian, Brown-Forsythe test (from the
    medians) of the spreads of x and y, through the two-sample t test of the absolute deviations.
    Not-a-number when either sample is empty. */
float testLevene (const float* x, int count1, const float* y, int count2, bool oneSided, bool useMedian);

/** Chi-square goodness of fit with count - ddof degrees of freedom (at least 1). expected is
    rescaled in place to the observed total first. yates subtracts 0.5 from every |O - E|. Returns
    {p-value, statistic}; count < 1 writes nothing and returns {1, 0}. */
FloatPair testChiSquareFit (const float* observed, float* expected, int count, int ddof, bool yates);

/** Exact binomial test of k successes in n trials with success probability p. One-sided: the
    probability of at least k successes. Two-sided: twice the tail on k's side of n p, at most 1.
    k > n gives 0; a negative k gives 1 one-sided and 0 two-sided. */
float testBinomial (float p, int k, int n, bool oneSided);

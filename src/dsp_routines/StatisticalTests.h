#pragma once

#include "dsp_routines/FloatPair.h"

// Histograms, probability-plot pairs, outlier scores and the Grubbs and Student t tests on
// caller-owned float arrays. The outlier scores take heap copies for their medians, per call; the
// others allocate nothing.

/** Adds each value to its bin of nBins equal bins over [low, high): a value equal to high falls in
    the last bin. Bins are only incremented, never cleared. Returns the number of values outside
    (not-a-numbers included); nBins < 1 counts every value as outside. */
int statsHistogram (const float* values, int* bins, int count, int nBins, float low, float high);

/** Sorts sample ascending. reference is sorted ascending too, or with normal it is overwritten
    with the standard normal quantiles of the Blom plotting positions (i + 0.625) / (n + 0.25). */
void statsQuantilePairs (float* reference, float* sample, int n, bool normal);

/** scores[i] = |x[i] - median| / (5.18 k MAD) - 1, so a score above 0 marks an outlier; returns
    their number. A MAD of zero (more than half the values equal) gives every score -1 and 0. */
int statsMadOutlierScores (float* scores, const float* x, int n, float k);

/** Grubbs test for the single value farthest from the mean; index (may be null) receives its
    position. meanVar (may be null) supplies {mean, variance} instead of computing them. Returns the
    p-value multiplied by 2n, which may exceed 1; 0 for n < 3. A value as far out as the sample
    allows (every other value equal) gives 0; a sample with no spread at all gives n. */
float statsGrubbsTest (const float* x, int n, int* index, const float* meanVar);

/** Student t test of mean A against mu (nb < 1) or of meanA - meanB against mu (pooled variance).
    Counts below 2 count as 2 and variances below the smallest normal float as that. tOut (may be
    null) receives t. Returns {p-value, effect size}; one-sided tests the upper tail. */
FloatPair statsStudentTTest (float mu, int na, float meanA, float varA, bool oneSided, int nb, float meanB, float varB, float* tOut);

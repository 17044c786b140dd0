#pragma once

// Summary statistics of float arrays. Sums add single-precision partial sums of short runs into a
// double total and round once; divisions by the count are done in float. Routines that reorder
// (median, quantile, rank correlation) work on a heap copy: the caller's arrays never change, and
// those routines are not real-time safe. Counts are not negative.

/** Not-a-number for n = 0. */
float statMean (const float* x, int n);
/** sum (w x) / sum (w); a total weight below the smallest normal float gives the plain mean. */
float statWeightedMean (const float* weights, const float* x, int n);
/** Unbiased sample variance; 0 for n < 2. */
float statVariance (const float* x, int n);
/** Unbiased variance for reliability weights; falls back to statVariance when the weights
    cannot support it (sum (w)^2 <= sum (w^2)). */
float statWeightedVariance (const float* weights, const float* x, int n);
/** Mean of |x - centre|; not-a-number for n = 0. */
float statMeanAbsDeviation (const float* x, int n, float centre);
/** Mean of the two middle values for even n; needs n >= 1 (not-a-number otherwise). */
float statMedian (const float* x, int n);
/** Median of |x - median (x)|, without a consistency factor. */
float statMedianAbsDeviation (const float* x, int n);
/** Linear interpolation between order statistics, the k-th smallest placed at probability
    (k + 0.5) / n; clamps to the smallest and largest element. */
float statQuantile (const float* x, float q, int n);
/** 0 when any element is zero, negative or makes a product underflow; long runs of large or
    small values are moved into a log accumulator, so they never overflow. */
float statGeometricMean (const float* x, int n);
/** 0 when any element is below the smallest normal float (or not a number). */
float statHarmonicMean (const float* x, int n);
/** Population covariance (divided by n). */
float statCovariance (const float* x, const float* y, int n);
/** 0 when either array is constant or n < 2. */
float statPearson (const float* x, const float* y, int n);
/** 1 - 6 sum (d^2) / ((n^2 - 1) n) on ranks; tied values take consecutive ranks in the order the
    descending sort leaves them (not averaged). 0 for n < 2. */
float statSpearman (const float* x, const float* y, int n);
/** Kendall's tau-a without tie correction: a pair whose product of differences is +0 counts as
    concordant, -0 as discordant. 0 for n < 2. */
float statKendallTau (const float* x, const float* y, int n);

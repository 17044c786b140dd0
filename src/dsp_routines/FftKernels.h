#pragma once

// Table-free split-radix complex FFT, in place, decimation in frequency, for power-of-two lengths.
//
// Arrays hold complex values interleaved (real part first); n counts reals, so n/2 complex points.
// Nothing is allocated and no table or work area exists: twiddles come from a few library cosine
// and sine calls per stage and a leapfrog recurrence, and the bit reversal needs no index table.
// Safe on any number of threads for distinct arrays. Results are unscaled: backward after forward
// gives (n/2) x. Lengths below 4 leave the array unchanged; the entry points and the two kernels
// also leave an array untouched when n is not a power of two. The remaining routines are the
// kernels' steps, for the real transforms and for tests; they expect the lengths their comments give.

// Complex transform of n/2 points stored interleaved in n reals, in place, unscaled:
// sign >= 0 runs the forward kernel (exponent +), sign < 0 the backward one (exponent -).
void fftComplexFloat (int n, int sign, float* a);
void fftComplexDouble (int n, int sign, double* a);

// X[k] = sum_j x_j e^{+2 pi i jk/N}, N = n/2, natural order.
void fftForwardKernelFloat (int n, float* a);
void fftForwardKernelDouble (int n, double* a);

// X[k] = sum_j x_j e^{-2 pi i jk/N}, natural order; conj (forward (conj x)).
void fftBackwardKernelFloat (int n, float* a);
void fftBackwardKernelDouble (int n, double* a);

// First-kind stage on the block a[0..n) (n >= 32).
void fftStageFirstKindFloat (int n, float* a);
void fftStageFirstKindDouble (int n, double* a);

// The first-kind stage of the block with every imaginary part negated first.
void fftStageFirstKindConjugateFloat (int n, float* a);
void fftStageFirstKindConjugateDouble (int n, double* a);

// Second-kind stage on the block a[0..n) (n >= 32).
void fftStageSecondKindFloat (int n, float* a);
void fftStageSecondKindDouble (int n, double* a);

// Finishes a first-kind block of more than 512 reals whose top stage is done.
void fftDepthFirstFloat (int n, float* a);
void fftDepthFirstDouble (int n, double* a);

// Applies the stages pending above the k-th leaf block of m reals, which ends at a[j];
// returns its kind (1 first, 0 second).
int fftTreeStepFloat (int m, int j, int k, float* a);
int fftTreeStepDouble (int m, int j, int k, double* a);

// Finishes a staged block of 256 or 512 reals whose last quarter is of kind kindOfLast.
void fftLeafFloat (int n, int kindOfLast, float* a);
void fftLeafDouble (int n, int kindOfLast, double* a);

// Finishes a staged first-kind block of 64 or 128 reals.
void fftSmallFinishFloat (int n, float* a);
void fftSmallFinishDouble (int n, double* a);

// 16-point first-kind transform of a[0..32), bit-reversed result.
void fftKernel16FirstKindFloat (float* a);
void fftKernel16FirstKindDouble (double* a);

// 16-point second-kind transform, bit-reversed result.
void fftKernel16SecondKindFloat (float* a);
void fftKernel16SecondKindDouble (double* a);

// 8-point first-kind transform of a[0..16), bit-reversed result.
void fftKernel8FirstKindFloat (float* a);
void fftKernel8FirstKindDouble (double* a);

// 8-point second-kind transform, bit-reversed result.
void fftKernel8SecondKindFloat (float* a);
void fftKernel8SecondKindDouble (double* a);

// 4-point transform with e^{+}, natural order.
void fftKernel4ForwardFloat (float* a);
void fftKernel4ForwardDouble (double* a);

// 4-point transform with e^{-}, natural order.
void fftKernel4BackwardFloat (float* a);
void fftKernel4BackwardDouble (double* a);

// (x0, x1) -> (x0 + x1, x0 - x1) on two complex values.
void fftKernel2Float (float* a);
void fftKernel2Double (double* a);

// Complex element k receives element bitrev(k), for the n/2 complex values.
void fftBitReverseFloat (int n, float* a);
void fftBitReverseDouble (int n, double* a);

// The same permutation with every imaginary part negated, moved or not.
void fftBitReverseConjugateFloat (int n, float* a);
void fftBitReverseConjugateDouble (int n, double* a);

// Fixed bit reversal of 16 complex values.
void fftBitReverse16Float (float* a);
void fftBitReverse16Double (double* a);

// Places element bitrev((16 - k) mod 16) at k.
void fftBitReverse16NegatedFloat (float* a);
void fftBitReverse16NegatedDouble (double* a);

// Fixed bit reversal of 8 complex values.
void fftBitReverse8Float (float* a);
void fftBitReverse8Double (double* a);

// Places element bitrev((8 - k) mod 8) at k.
void fftBitReverse8NegatedFloat (float* a);
void fftBitReverse8NegatedDouble (double* a);

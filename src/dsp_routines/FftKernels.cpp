#include "FftKernels.h"

#include "FftBitReversal.h"
#include "FftKernelSteps.h"

using namespace fftsteps;

namespace
{
bool isKernelLength (int n) { return n > 0 && (n & (n - 1)) == 0; }

template <typename T>
void stageOfKind (bool firstKind, int n, T* a)
{
    if (firstKind)
        stageFirstKind<T> (n, a);
    else
        stageSecondKind<T> (n, a);
}

// A staged block of 4 * Piece reals: quarters of kinds first, second, first, kindOfLast, each staged,
// then its four pieces finished by the fixed kernels. Pieces of 16 or 8 complex values.
template <typename T, int Piece>
void leafOf (bool lastIsFirstKind, T* a)
{
    constexpr int quarter = 4 * Piece;
    const auto first = [] (T* x)
    {
        if constexpr (Piece == 32)
            kernel16FirstKind (x);
        else
            kernel8FirstKind (x);
    };
    const auto second = [] (T* x)
    {
        if constexpr (Piece == 32)
            kernel16SecondKind (x);
        else
            kernel8SecondKind (x);
    };
    const auto finishQuarter = [&] (T* x)
    {
        first (x);
        second (x + Piece);
        first (x + 2 * Piece);
    };

    stageFirstKind<T> (quarter, a);
    finishQuarter (a);
    first (a + 3 * Piece);

    T* q1 = a + quarter;
    stageSecondKind<T> (quarter, q1);
    finishQuarter (q1);
    second (q1 + 3 * Piece);

    T* q2 = a + 2 * quarter;
    stageFirstKind<T> (quarter, q2);
    finishQuarter (q2);
    first (q2 + 3 * Piece);

    // The last quarter's stage and last piece first: they are the ones nearest what was just touched.
    T* q3 = a + 3 * quarter;
    stageOfKind (lastIsFirstKind, quarter, q3);
    if (lastIsFirstKind)
        first (q3 + 3 * Piece);
    else
        second (q3 + 3 * Piece);
    finishQuarter (q3);
}

template <typename T>
void leaf (int n, int kindOfLast, T* a)
{
    if (n == 512)
        leafOf<T, 32> (kindOfLast != 0, a);
    else
        leafOf<T, 16> (kindOfLast != 0, a);
}

template <typename T>
void smallFinish (int n, T* a)
{
    if (n == 128)
    {
        kernel16FirstKind (a);
        kernel16SecondKind (a + 32);
        kernel16FirstKind (a + 64);
        kernel16FirstKind (a + 96);
    }
    else
    {
        kernel8FirstKind (a);
        kernel8SecondKind (a + 16);
        kernel8FirstKind (a + 32);
        kernel8FirstKind (a + 48);
    }
}

// The k-th leaf block (counted from the end) ends at a[j]. Unless it is the last quarter of its
// parent, the parent is staged and only the leaf's own stage is pending; otherwise every block that
// ends at a[j] down from the largest unstaged one is staged now.
template <typename T>
int treeStep (int m, int j, int k, T* a)
{
    if ((k & 3) != 0)
    {
        const bool firstKind = (k & 1) != 0;
        stageOfKind (firstKind, m, a + j - m);
        return firstKind ? 1 : 0;
    }

    int size = m * 4;
    int index = k >> 2;
    while ((index & 3) == 0)
    {
        size *= 4;
        index >>= 2;
    }
    const bool firstKind = (index & 1) != 0;
    for (; size > 128; size /= 4)
        stageOfKind (firstKind, size, a + j - size);
    return firstKind ? 1 : 0;
}

// Finishes a staged first-kind block of more than 512 reals leaf by leaf from its end, so each
// leaf (2 KiB in float, 4 KiB in double) is finished while it is in cache.
template <typename T>
void depthFirst (int n, T* a)
{
    int m = n;
    while (m > 512)
    {
        m >>= 2;
        stageFirstKind<T> (m, a + n - m);
    }
    leaf (m, 1, a + n - m);

    int k = 0;
    for (int j = n - m; j > 0; j -= m)
    {
        const int kindOfLast = treeStep (m, j, ++k, a);
        leaf (m, kindOfLast, a + j - m);
    }
}

// The backward kernel runs the forward schedule on the conjugated input and conjugates on the final
// permutation, or for the fixed sizes reads the forward result at negated frequencies.
template <typename T, bool Backward>
void kernel (int n, T* a)
{
    if (! isKernelLength (n))
        return;

    if (n > 32)
    {
        stageFirstKind<T, Backward> (n, a);
        if (n > 512)
            depthFirst (n, a);
        else if (n > 128)
            leaf (n, 1, a);
        else
            smallFinish (n, a);
        bitReversePermute<T, 2, Backward> (n / 2, a);
    }
    else if (n == 32)
    {
        kernel16FirstKind (a);
        bitReverseFixed<T, 16, Backward> (a);
    }
    else if (n == 16)
    {
        kernel8FirstKind (a);
        bitReverseFixed<T, 8, Backward> (a);
    }
    else if (n == 8)
    {
        kernel4<T, Backward> (a);
    }
    else if (n == 4)
    {
        kernel2 (a);
    }
}

template <typename T>
void complexTransform (int n, int sign, T* a)
{
    if (sign >= 0)
        kernel<T, false> (n, a);
    else
        kernel<T, true> (n, a);
}
} // namespace

void fftComplexFloat (int n, int sign, float* a) { complexTransform (n, sign, a); }
void fftComplexDouble (int n, int sign, double* a) { complexTransform (n, sign, a); }
void fftForwardKernelFloat (int n, float* a) { kernel<float, false> (n, a); }
void fftForwardKernelDouble (int n, double* a) { kernel<double, false> (n, a); }
void fftBackwardKernelFloat (int n, float* a) { kernel<float, true> (n, a); }
void fftBackwardKernelDouble (int n, double* a) { kernel<double, true> (n, a); }

void fftStageFirstKindFloat (int n, float* a) { stageFirstKind<float> (n, a); }
void fftStageFirstKindDouble (int n, double* a) { stageFirstKind<double> (n, a); }
void fftStageFirstKindConjugateFloat (int n, float* a) { stageFirstKind<float, true> (n, a); }
void fftStageFirstKindConjugateDouble (int n, double* a) { stageFirstKind<double, true> (n, a); }
void fftStageSecondKindFloat (int n, float* a) { stageSecondKind<float> (n, a); }
void fftStageSecondKindDouble (int n, double* a) { stageSecondKind<double> (n, a); }

void fftDepthFirstFloat (int n, float* a) { depthFirst (n, a); }
void fftDepthFirstDouble (int n, double* a) { depthFirst (n, a); }
int fftTreeStepFloat (int m, int j, int k, float* a) { return treeStep (m, j, k, a); }
int fftTreeStepDouble (int m, int j, int k, double* a) { return treeStep (m, j, k, a); }
void fftLeafFloat (int n, int kindOfLast, float* a) { leaf (n, kindOfLast, a); }
void fftLeafDouble (int n, int kindOfLast, double* a) { leaf (n, kindOfLast, a); }
void fftSmallFinishFloat (int n, float* a) { smallFinish (n, a); }
void fftSmallFinishDouble (int n, double* a) { smallFinish (n, a); }

void fftKernel16FirstKindFloat (float* a) { kernel16FirstKind (a); }
void fftKernel16FirstKindDouble (double* a) { kernel16FirstKind (a); }
void fftKernel16SecondKindFloat (float* a) { kernel16SecondKind (a); }
void fftKernel16SecondKindDouble (double* a) { kernel16SecondKind (a); }
void fftKernel8FirstKindFloat (float* a) { kernel8FirstKind (a); }
void fftKernel8FirstKindDouble (double* a) { kernel8FirstKind (a); }
void fftKernel8SecondKindFloat (float* a) { kernel8SecondKind (a); }
void fftKernel8SecondKindDouble (double* a) { kernel8SecondKind (a); }
void fftKernel4ForwardFloat (float* a) { kernel4<float, false> (a); }
void fftKernel4ForwardDouble (double* a) { kernel4<double, false> (a); }
void fftKernel4BackwardFloat (float* a) { kernel4<float, true> (a); }
void fftKernel4BackwardDouble (double* a) { kernel4<double, true> (a); }
void fftKernel2Float (float* a) { kernel2 (a); }
void fftKernel2Double (double* a) { kernel2 (a); }

void fftBitReverseFloat (int n, float* a) { bitReversePermute<float, 2, false> (n / 2, a); }
void fftBitReverseDouble (int n, double* a) { bitReversePermute<double, 2, false> (n / 2, a); }
void fftBitReverseConjugateFloat (int n, float* a) { bitReversePermute<float, 2, true> (n / 2, a); }
void fftBitReverseConjugateDouble (int n, double* a) { bitReversePermute<double, 2, true> (n / 2, a); }
void fftBitReverse16Float (float* a) { bitReverseFixed<float, 16, false> (a); }
void fftBitReverse16Double (double* a) { bitReverseFixed<double, 16, false> (a); }
void fftBitReverse16NegatedFloat (float* a) { bitReverseFixed<float, 16, true> (a); }
void fftBitReverse16NegatedDouble (double* a) { bitReverseFixed<double, 16, true> (a); }
void fftBitReverse8Float (float* a) { bitReverseFixed<float, 8, false> (a); }
void fftBitReverse8Double (double* a) { bitReverseFixed<double, 8, false> (a); }
void fftBitReverse8NegatedFloat (float* a) { bitReverseFixed<float, 8, true> (a); }
void fftBitReverse8NegatedDouble (double* a) { bitReverseFixed<double, 8, true> (a); }

#pragma once

// Bit-reversal permutations of the transforms, without an index table. Internal to the transform files.

#include <utility>

namespace fftsteps
{
// Advances a reversed counter of the bits below topBit * 2: flip the top bit, and while it
// became 0 flip the next lower one (the carry of an increment, run from the top).
inline int nextReversed (int r, int topBit)
{
    int bit = topBit;
    while ((r & bit) != 0)
    {
        r ^= bit;
        bit >>= 1;
    }
    return r | bit;
}

inline int reverseBits (int k, int bits)
{
    int r = 0;
    for (int b = 0; b < bits; ++b)
        r |= ((k >> b) & 1) << (bits - 1 - b);
    return r;
}

// Exchanges elements k and p (Width reals each); with Conjugate both imaginary parts are negated.
template <typename T, int Width, bool Conjugate>
inline void swapElements (T* a, int k, int p)
{
    T* x = a + Width * k;
    T* y = a + Width * p;
    for (int i = 0; i < Width; ++i)
        std::swap (x[i], y[i]);
    if constexpr (Conjugate)
    {
        x[1] = -x[1];
        y[1] = -y[1];
    }
}

template <typename T, int Width, bool Conjugate>
inline void fixElement (T* a, int k)
{
    if constexpr (Conjugate)
        a[Width * k + 1] = -a[Width * k + 1];
}

// Element k receives element bitrev(k) of count = 2^bits elements. An index is split into a high half
// h, a low half l (each of halfBits bits) and, when bits is odd, a middle bit; with b = rev(l) the
// element (h, b) trades places with (b, h), so walking h < b visits every pair once, without tests.
// h and b are walked two values at a time (rev(2c + 1) = rev(2c) + half/2), so one reversed-carry
// increment serves four pairs, or eight when the middle bit doubles them.
template <typename T, int Width, bool Conjugate>
void bitReversePermute (int count, T* a)
{
    if (count < 4)
    {
        for (int k = 0; k < count; ++k)
            fixElement<T, Width, Conjugate> (a, k);
        return;
    }

    int bits = 0;
    while ((1 << bits) < count)
        ++bits;

    const int half = 1 << (bits / 2);
    const int rowStride = (bits & 1) != 0 ? 2 * half : half;
    const int middleCount = (bits & 1) != 0 ? 2 : 1;
    const int quarter = half / 2;
    const int counterTop = quarter / 2;

    int reversedD = 0;
    for (int d = 0; d < quarter; ++d)
    {
        const int b0 = 2 * d * rowStride, b1 = b0 + rowStride;
        const int rb0 = reversedD, rb1 = reversedD + quarter;
        int reversedC = 0;
        for (int c = 0; c < d; ++c)
        {
            const int a0 = 2 * c * rowStride, a1 = a0 + rowStride;
            const int ra0 = reversedC, ra1 = reversedC + quarter;
            for (int middle = 0; middle < middleCount * half; middle += half)
            {
                swapElements<T, Width, Conjugate> (a, a0 + middle + rb0, b0 + middle + ra0);
                swapElements<T, Width, Conjugate> (a, a0 + middle + rb1, b1 + middle + ra0);
                swapElements<T, Width, Conjugate> (a, a1 + middle + rb0, b0 + middle + ra1);
                swapElements<T, Width, Conjugate> (a, a1 + middle + rb1, b1 + middle + ra1);
            }
            reversedC = nextReversed (reversedC, counterTop);
        }
        for (int middle = 0; middle < middleCount * half; middle += half)
        {
            swapElements<T, Width, Conjugate> (a, b0 + middle + rb1, b1 + middle + rb0);
            fixElement<T, Width, Conjugate> (a, b0 + middle + rb0);
            fixElement<T, Width, Conjugate> (a, b1 + middle + rb1);
        }
        reversedD = nextReversed (reversedD, counterTop);
    }
}

// Fixed permutations of 16 or 8 complex values. Negated places frequency (count - k) mod count at k,
// which turns a forward result in bit-reversed order into the backward one in natural order:
// the bit-reversal swaps, then the exchange of k with count - k.
template <typename T, int Count, bool Negated>
inline void bitReverseFixed (T* a)
{
    constexpr int bits = Count == 16 ? 4 : 3;
    for (int k = 1; k < Count; ++k)
        if (k < reverseBits (k, bits))
            swapElements<T, 2, false> (a, k, reverseBits (k, bits));

    if constexpr (Negated)
        for (int k = 1; k < Count / 2; ++k)
            swapElements<T, 2, false> (a, k, Count - k);
}
} // namespace fftsteps

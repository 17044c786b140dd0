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

// Exchanges elements k and p (Width reals each) once, at the smaller index; with Conjugate every
// element visited, moved or fixed, has its imaginary part negated.
template <typename T, int Width, bool Conjugate>
inline void visitPair (T* a, int k, int p)
{
    if (k < p)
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
    else if (k == p)
    {
        if constexpr (Conjugate)
            a[Width * k + 1] = -a[Width * k + 1];
    }
}

// Element k receives element bitrev(k) of count = 2^bits elements. The index is split into a high and
// a low half (and a middle bit when the bit count is odd), each half with its own reversed counter,
// so every inner step handles one or two pairs with plain additions.
template <typename T, int Width, bool Conjugate>
void bitReversePermute (int count, T* a)
{
    int bits = 0;
    while ((1 << bits) < count)
        ++bits;

    const int halfBits = bits / 2;
    const int half = 1 << halfBits;
    const bool odd = (bits & 1) != 0;
    const int highStride = odd ? half * 2 : half;
    const int top = half >> 1;

    int reversedHigh = 0;
    for (int high = 0; high < half; ++high)
    {
        const int base = high * highStride;
        int reversedLow = 0;
        for (int low = 0; low < half; ++low)
        {
            const int k = base + low;
            const int p = reversedLow * highStride + reversedHigh;
            visitPair<T, Width, Conjugate> (a, k, p);
            if (odd)
                visitPair<T, Width, Conjugate> (a, k + half, p + half);
            reversedLow = nextReversed (reversedLow, top);
        }
        reversedHigh = nextReversed (reversedHigh, top);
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
        visitPair<T, 2, false> (a, k, reverseBits (k, bits));

    if constexpr (Negated)
        for (int k = 1; k < Count / 2; ++k)
            visitPair<T, 2, false> (a, k, Count - k);
}
} // namespace fftsteps

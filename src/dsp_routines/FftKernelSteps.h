#pragma once

// Building blocks of the split-radix kernels, shared by the complex and the real transforms.
// Internal to the transform files: callers use FftKernels.h and FftRealTransforms.h.
//
// A block of M complex values is of the first kind when its ordinary transform
// X[k] = sum x_j e^{+2 pi i jk/M} is wanted, of the second kind when the half-bin-shifted
// Y[k] = sum x_j e^{+2 pi i j(k+1/2)/M} is. A stage splits a block into four quarters whose own
// transforms give every fourth output; each stage leaves its outputs in bit-reversed order.

#include <cmath>

namespace fftsteps
{
template <typename T>
struct Constants
{
    static constexpr T sqrtHalf = T (0.707106781186547524401L);
    static constexpr T cosPi8 = T (0.923879532511286756128L);
    static constexpr T sinPi8 = T (0.382683432365089771728L);
    static constexpr T cosPi16 = T (0.980785280403230449126L);
    static constexpr T sinPi16 = T (0.195090322016128267848L);
    static constexpr T cos3Pi16 = T (0.831469612302545237079L);
    static constexpr T sin3Pi16 = T (0.555570233019602224743L);
};

// The angle bases are formed in double and rounded to the element type, so both twins step alike.
constexpr double halfPi = 1.57079632679489661923;

// One first-kind butterfly at complex index j of a block whose quarters are q reals apart;
// (wr, wi) = w^j and (w3r, w3i) = w^{3j}. Conjugate negates every imaginary part on loading,
// which is bit-identical to negating the array first.
template <typename T, bool Conjugate = false>
inline void butterflyFirst (T* a, int j, int q, T wr, T wi, T w3r, T w3i)
{
    T* p0 = a + 2 * j;
    T* p1 = p0 + q;
    T* p2 = p1 + q;
    T* p3 = p2 + q;
    const T u0r = p0[0], u0i = Conjugate ? -p0[1] : p0[1];
    const T u1r = p1[0], u1i = Conjugate ? -p1[1] : p1[1];
    const T u2r = p2[0], u2i = Conjugate ? -p2[1] : p2[1];
    const T u3r = p3[0], u3i = Conjugate ? -p3[1] : p3[1];
    const T sr = u0r + u2r, si = u0i + u2i;
    const T dr = u0r - u2r, di = u0i - u2i;
    const T tr = u1r + u3r, ti = u1i + u3i;
    const T er = u1r - u3r, ei = u1i - u3i;
    p0[0] = sr + tr;
    p0[1] = si + ti;
    p1[0] = sr - tr;
    p1[1] = si - ti;
    T xr = dr - ei, xi = di + er;
    p2[0] = wr * xr - wi * xi;
    p2[1] = wr * xi + wi * xr;
    xr = dr + ei;
    xi = di - er;
    p3[0] = w3r * xr - w3i * xi;
    p3[1] = w3r * xi + w3i * xr;
}

// The first-kind butterfly at index 0, where every twiddle is 1.
template <typename T, bool Conjugate = false>
inline void butterflyFirstUnit (T* a, int q)
{
    T* p1 = a + q;
    T* p2 = p1 + q;
    T* p3 = p2 + q;
    const T u0r = a[0], u0i = Conjugate ? -a[1] : a[1];
    const T u1r = p1[0], u1i = Conjugate ? -p1[1] : p1[1];
    const T u2r = p2[0], u2i = Conjugate ? -p2[1] : p2[1];
    const T u3r = p3[0], u3i = Conjugate ? -p3[1] : p3[1];
    const T sr = u0r + u2r, si = u0i + u2i;
    const T dr = u0r - u2r, di = u0i - u2i;
    const T tr = u1r + u3r, ti = u1i + u3i;
    const T er = u1r - u3r, ei = u1i - u3i;
    a[0] = sr + tr;
    a[1] = si + ti;
    p1[0] = sr - tr;
    p1[1] = si - ti;
    p2[0] = dr - ei;
    p2[1] = di + er;
    p3[0] = dr + ei;
    p3[1] = di - er;
}

// One second-kind butterfly: with c = e^{i pi/4}, quarters 0 and 1 are rho^j (u0 + i u2 +- c (u1 + i u3)),
// quarters 2 and 3 are rho^{3j} (u0 - i u2 +- c^3 (u1 - i u3)); (rr, ri) = rho^j, (r3r, r3i) = rho^{3j}.
template <typename T>
inline void butterflySecond (T* a, int j, int q, T rr, T ri, T r3r, T r3i)
{
    constexpr T h = Constants<T>::sqrtHalf;
    T* p0 = a + 2 * j;
    T* p1 = p0 + q;
    T* p2 = p1 + q;
    T* p3 = p2 + q;
    const T ar = p0[0] - p2[1], ai = p0[1] + p2[0];
    const T br = p0[0] + p2[1], bi = p0[1] - p2[0];
    const T er = p1[0] - p3[1], ei = p1[1] + p3[0];
    const T fr = p1[0] + p3[1], fi = p1[1] - p3[0];
    const T cer = h * (er - ei), cei = h * (er + ei);
    const T cfr = -h * (fr + fi), cfi = h * (fr - fi);
    T xr = ar + cer, xi = ai + cei;
    p0[0] = rr * xr - ri * xi;
    p0[1] = rr * xi + ri * xr;
    xr = ar - cer;
    xi = ai - cei;
    p1[0] = rr * xr - ri * xi;
    p1[1] = rr * xi + ri * xr;
    xr = br + cfr;
    xi = bi + cfi;
    p2[0] = r3r * xr - r3i * xi;
    p2[1] = r3r * xi + r3i * xr;
    xr = br - cfr;
    xi = bi - cfi;
    p3[0] = r3r * xr - r3i * xi;
    p3[1] = r3r * xi + r3i * xr;
}

// The second-kind butterfly at index 0: only the rotations by c and c^3 remain.
template <typename T>
inline void butterflySecondUnit (T* a, int q)
{
    constexpr T h = Constants<T>::sqrtHalf;
    T* p1 = a + q;
    T* p2 = p1 + q;
    T* p3 = p2 + q;
    const T ar = a[0] - p2[1], ai = a[1] + p2[0];
    const T br = a[0] + p2[1], bi = a[1] - p2[0];
    const T er = p1[0] - p3[1], ei = p1[1] + p3[0];
    const T fr = p1[0] + p3[1], fi = p1[1] - p3[0];
    const T cer = h * (er - ei), cei = h * (er + ei);
    const T cfr = -h * (fr + fi), cfi = h * (fr - fi);
    a[0] = ar + cer;
    a[1] = ai + cei;
    p1[0] = ar - cer;
    p1[1] = ai - cei;
    p2[0] = br + cfr;
    p2[1] = bi + cfi;
    p3[0] = br - cfr;
    p3[1] = bi - cfi;
}

// A unit vector stepped by the leapfrog recurrence v_{p+1} = v_{p-1} + i 2 sin(step) v_p: two
// interleaved vectors serve alternate indices, each advanced from the other.
template <typename T>
struct Leapfrog
{
    T behindRe, behindIm, aheadRe, aheadIm;

    // Moves the vector that is behind two places forward, so it becomes the one ahead.
    inline void advance (T twoSin)
    {
        const T re = behindRe - twoSin * aheadIm;
        const T im = behindIm + twoSin * aheadRe;
        behindRe = aheadRe;
        behindIm = aheadIm;
        aheadRe = re;
        aheadIm = im;
    }
};

// Seeds a pair: (cs, sn) at index p and its neighbour at p - 1, one rotation through the step back.
template <typename T>
inline Leapfrog<T> seedPair (T cs, T sn, T stepCos, T stepSin)
{
    return { cs * stepCos + sn * stepSin, sn * stepCos - cs * stepSin, cs, sn };
}

template <typename T>
inline T tripleCos (T c, T s)
{
    return c * (T (1) - T (4) * s * s);
}

template <typename T>
inline T tripleSin (T c, T s)
{
    return s * (T (4) * c * c - T (1));
}

// Single- and triple-angle twiddles of a stage, re-seeded from the library every 64 indices.
template <typename T>
struct StageTwiddles
{
    Leapfrog<T> single, triple;
    T stepCos, stepSin, twoSin, twoSin3, beta;

    explicit StageTwiddles (T angleBase)
        : beta (angleBase)
    {
        const T delta = beta + beta;
        stepCos = std::cos (delta);
        stepSin = std::sin (delta);
        twoSin = stepSin + stepSin;
        const T s3 = tripleSin (stepCos, stepSin);
        twoSin3 = s3 + s3;
        seedAt (T (1), T (0));
    }

    // (cs, sn) is the twiddle at the index just before the next pass.
    void seedAt (T cs, T sn)
    {
        single = seedPair (cs, sn, stepCos, stepSin);
        triple = { tripleCos (single.behindRe, single.behindIm), tripleSin (single.behindRe, single.behindIm),
                   tripleCos (cs, sn), tripleSin (cs, sn) };
    }

    // Exact twiddles at complex index p (real position 2p), so recurrence error never spans more than 64 steps.
    void reseed (int p)
    {
        const T angle = T (2 * p) * beta;
        seedAt (std::cos (angle), std::sin (angle));
    }

    // Moves both pairs on by the two indices of one loop pass.
    void advance()
    {
        step();
        step();
    }

    void step()
    {
        single.advance (twoSin);
        triple.advance (twoSin3);
    }
};

// First-kind stage on the block a[0..n): j = 0 first, then pairs of indices with their mirrors
// (whose twiddles follow from the same values by symmetry), then the three indices about the centre.
template <typename T, bool Conjugate = false>
void stageFirstKind (int n, T* a)
{
    constexpr T h = Constants<T>::sqrtHalf;
    const int q = n / 4;
    const int quarterCount = n / 8;
    const int eighth = n / 16;
    StageTwiddles<T> tw (T (halfPi / double (n / 4)));

    butterflyFirstUnit<T, Conjugate> (a, q);

    int pass = 0;
    for (int p = 1; p <= eighth - 3; p += 2, ++pass)
    {
        if (pass > 0 && (pass & 31) == 0)
            tw.reseed (p - 1);

        tw.advance();
        const Leapfrog<T>& w = tw.single;
        const Leapfrog<T>& w3 = tw.triple;
        butterflyFirst<T, Conjugate> (a, p, q, w.behindRe, w.behindIm, w3.behindRe, w3.behindIm);
        butterflyFirst<T, Conjugate> (a, p + 1, q, w.aheadRe, w.aheadIm, w3.aheadRe, w3.aheadIm);
        butterflyFirst<T, Conjugate> (a, quarterCount - p, q, w.behindIm, w.behindRe, -w3.behindIm, -w3.behindRe);
        butterflyFirst<T, Conjugate> (a, quarterCount - p - 1, q, w.aheadIm, w.aheadRe, -w3.aheadIm, -w3.aheadRe);
    }

    tw.step();
    const Leapfrog<T>& w = tw.single;
    const Leapfrog<T>& w3 = tw.triple;
    butterflyFirst<T, Conjugate> (a, eighth - 1, q, w.aheadRe, w.aheadIm, w3.aheadRe, w3.aheadIm);
    butterflyFirst<T, Conjugate> (a, eighth, q, h, h, -h, h);
    butterflyFirst<T, Conjugate> (a, eighth + 1, q, w.aheadIm, w.aheadRe, -w3.aheadIm, -w3.aheadRe);
}

// Second-kind stage: the mirror twiddles are c conj(rho^j) and c^3 conj(rho^{3j}).
template <typename T>
void stageSecondKind (int n, T* a)
{
    constexpr T h = Constants<T>::sqrtHalf;
    const int q = n / 4;
    const int quarterCount = n / 8;
    const int eighth = n / 16;
    StageTwiddles<T> tw (T (halfPi / double (n / 2)));

    const auto mirror = [&a, q, quarterCount] (int j, T cr, T ci, T c3r, T c3i)
    {
        butterflySecond<T> (a, quarterCount - j, q, h * (cr + ci), h * (cr - ci), h * (c3i - c3r), h * (c3r + c3i));
    };

    butterflySecondUnit<T> (a, q);

    int pass = 0;
    for (int p = 1; p <= eighth - 3; p += 2, ++pass)
    {
        if (pass > 0 && (pass & 31) == 0)
            tw.reseed (p - 1);

        tw.advance();
        const Leapfrog<T>& r = tw.single;
        const Leapfrog<T>& r3 = tw.triple;
        butterflySecond<T> (a, p, q, r.behindRe, r.behindIm, r3.behindRe, r3.behindIm);
        butterflySecond<T> (a, p + 1, q, r.aheadRe, r.aheadIm, r3.aheadRe, r3.aheadIm);
        mirror (p, r.behindRe, r.behindIm, r3.behindRe, r3.behindIm);
        mirror (p + 1, r.aheadRe, r.aheadIm, r3.aheadRe, r3.aheadIm);
    }

    tw.step();
    const Leapfrog<T>& r = tw.single;
    const Leapfrog<T>& r3 = tw.triple;
    butterflySecond<T> (a, eighth - 1, q, r.aheadRe, r.aheadIm, r3.aheadRe, r3.aheadIm);
    butterflySecond<T> (a, eighth, q, Constants<T>::cosPi8, Constants<T>::sinPi8, Constants<T>::sinPi8, Constants<T>::cosPi8);
    mirror (eighth - 1, r.aheadRe, r.aheadIm, r3.aheadRe, r3.aheadIm);
}

// Two-point blocks: first kind (u0 + u1, u0 - u1), second kind (u0 + i u1, u0 - i u1).
template <typename T>
inline void kernel2 (T* a)
{
    const T xr = a[0] - a[2], xi = a[1] - a[3];
    a[0] += a[2];
    a[1] += a[3];
    a[2] = xr;
    a[3] = xi;
}

template <typename T>
inline void kernel2SecondKind (T* a)
{
    const T xr = a[0] + a[3], xi = a[1] - a[2];
    a[0] -= a[3];
    a[1] += a[2];
    a[2] = xr;
    a[3] = xi;
}

template <typename T>
inline void kernel16FirstKind (T* a)
{
    using C = Constants<T>;
    butterflyFirstUnit<T> (a, 8);
    butterflyFirst<T> (a, 1, 8, C::cosPi8, C::sinPi8, C::sinPi8, C::cosPi8);
    butterflyFirst<T> (a, 2, 8, C::sqrtHalf, C::sqrtHalf, -C::sqrtHalf, C::sqrtHalf);
    butterflyFirst<T> (a, 3, 8, C::sinPi8, C::cosPi8, -C::cosPi8, -C::sinPi8);
    butterflyFirstUnit<T> (a, 2);
    butterflySecondUnit<T> (a + 8, 2);
    butterflyFirstUnit<T> (a + 16, 2);
    butterflyFirstUnit<T> (a + 24, 2);
}

template <typename T>
inline void kernel16SecondKind (T* a)
{
    using C = Constants<T>;
    butterflySecondUnit<T> (a, 8);
    butterflySecond<T> (a, 1, 8, C::cosPi16, C::sinPi16, C::cos3Pi16, C::sin3Pi16);
    butterflySecond<T> (a, 2, 8, C::cosPi8, C::sinPi8, C::sinPi8, C::cosPi8);
    butterflySecond<T> (a, 3, 8, C::cos3Pi16, C::sin3Pi16, -C::sinPi16, C::cosPi16);
    butterflyFirstUnit<T> (a, 2);
    butterflySecondUnit<T> (a + 8, 2);
    butterflyFirstUnit<T> (a + 16, 2);
    butterflySecondUnit<T> (a + 24, 2);
}

template <typename T>
inline void kernel8FirstKind (T* a)
{
    using C = Constants<T>;
    butterflyFirstUnit<T> (a, 4);
    butterflyFirst<T> (a, 1, 4, C::sqrtHalf, C::sqrtHalf, -C::sqrtHalf, C::sqrtHalf);
    kernel2 (a);
    kernel2SecondKind (a + 4);
    kernel2 (a + 8);
    kernel2 (a + 12);
}

template <typename T>
inline void kernel8SecondKind (T* a)
{
    using C = Constants<T>;
    butterflySecondUnit<T> (a, 4);
    butterflySecond<T> (a, 1, 4, C::cosPi8, C::sinPi8, C::sinPi8, C::cosPi8);
    kernel2 (a);
    kernel2SecondKind (a + 4);
    kernel2 (a + 8);
    kernel2SecondKind (a + 12);
}

// Four-point transforms in natural order: the forward one with e^{+}, the backward one with e^{-}.
template <typename T, bool Backward>
inline void kernel4 (T* a)
{
    const T x0r = a[0] + a[4], x0i = a[1] + a[5];
    const T x1r = a[0] - a[4], x1i = a[1] - a[5];
    const T x2r = a[2] + a[6], x2i = a[3] + a[7];
    const T x3r = Backward ? a[3] - a[7] : a[7] - a[3];
    const T x3i = Backward ? a[6] - a[2] : a[2] - a[6];
    a[0] = x0r + x2r;
    a[1] = x0i + x2i;
    a[2] = x1r + x3r;
    a[3] = x1i + x3i;
    a[4] = x0r - x2r;
    a[5] = x0i - x2i;
    a[6] = x1r - x3r;
    a[7] = x1i - x3i;
}
} // namespace fftsteps

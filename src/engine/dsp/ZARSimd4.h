#pragma once

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#include <xmmintrin.h>
#endif

/** Four lanes of float, int and double for the voice kernel: SSE2 where the
    compiler has it, plain arrays elsewhere. Every operation rounds exactly as
    the scalar expression it stands for. */
struct ZARSimd4
{
    /* Lanes per vector. The eight- and sixteen-lane types use the same name, so code written
       against the type can take its step from here. */
    static constexpr int width = 4;

#if defined(__SSE2__)
    struct F
    {
        __m128 v;
    };
    struct I
    {
        __m128i v;
    };
    /* A register holds only two doubles, so four lanes take two: lanes 0 and 1 in lo, lanes 2 and
       3 in hi. Every D operation must treat both halves. */
    struct D
    {
        __m128d lo, hi;
    };

    /* The pointer must be aligned to 16 bytes, as for the other plain loads and stores here; a
       misaligned address can fault. Use loadUnaligned where that cannot be promised. */
    static F load (const float* p) noexcept { return { _mm_load_ps (p) }; }
    static void store (float* p, F a) noexcept { _mm_store_ps (p, a.v); }
    static F loadUnaligned (const float* p) noexcept { return { _mm_loadu_ps (p) }; }
    static void storeUnaligned (float* p, F a) noexcept { _mm_storeu_ps (p, a.v); }
    static F splat (float x) noexcept { return { _mm_set1_ps (x) }; }

    /** pairs (p[0], p[1]) from a row aligned to eight bytes: one load. */
    static F pairsAt (const float* p) noexcept { return { _mm_castpd_ps (_mm_load1_pd ((const double*) p)) }; }

    /** One value per voice, given for two voices, on both of its lanes. */
    static F eachVoice (const float* perVoice) noexcept
    {
        /* Reads exactly two floats as one 64-bit value, so nothing past perVoice[1] is touched.
           The double type only moves bits; no arithmetic is done on it. */
        const auto two = _mm_castpd_ps (_mm_load_sd ((const double*) perVoice));
        /* Interleaving the register with itself doubles each entry: voices (x, y) become lanes (x,
           x, y, y). */
        return { _mm_unpacklo_ps (two, two) };
    }

    static I load (const int32_t* p) noexcept { return { _mm_load_si128 ((const __m128i*) p) }; }
    static void store (int32_t* p, I a) noexcept { _mm_store_si128 ((__m128i*) p, a.v); }
    static I splat (int32_t x) noexcept { return { _mm_set1_epi32 (x) }; }

    static D load (const double* p) noexcept { return { _mm_load_pd (p), _mm_load_pd (p + 2) }; }
    static D splatDouble (double x) noexcept { return { _mm_set1_pd (x), _mm_set1_pd (x) }; }
    static void store (double* p, D a) noexcept
    {
        _mm_store_pd (p, a.lo);
        _mm_store_pd (p + 2, a.hi);
    }

    friend F operator+ (F a, F b) noexcept { return { _mm_add_ps (a.v, b.v) }; }
    friend F operator- (F a, F b) noexcept { return { _mm_sub_ps (a.v, b.v) }; }
    friend F operator* (F a, F b) noexcept { return { _mm_mul_ps (a.v, b.v) }; }
    /* A true division, correctly rounded; the faster reciprocal estimate would break the promise
       of matching the scalar expression. */
    friend F operator/ (F a, F b) noexcept { return { _mm_div_ps (a.v, b.v) }; }

    /* Wraps on overflow. As a true mask lane is -1, adding a mask counts down by one where it
       holds, and subtracting it counts up. */
    friend I operator+ (I a, I b) noexcept { return { _mm_add_epi32 (a.v, b.v) }; }
    friend I operator- (I a, I b) noexcept { return { _mm_sub_epi32 (a.v, b.v) }; }
    friend I operator& (I a, I b) noexcept { return { _mm_and_si128 (a.v, b.v) }; }

    friend D operator+ (D a, D b) noexcept { return { _mm_add_pd (a.lo, b.lo), _mm_add_pd (a.hi, b.hi) }; }
    friend D operator- (D a, D b) noexcept { return { _mm_sub_pd (a.lo, b.lo), _mm_sub_pd (a.hi, b.hi) }; }
    friend D operator* (D a, D b) noexcept { return { _mm_mul_pd (a.lo, b.lo), _mm_mul_pd (a.hi, b.hi) }; }

    /** One bit per lane, set where a and b are equal. */
    static int equalBits (D a, D b) noexcept
    {
        /* The upper pair's two bits move above the lower pair's: equality in lanes 1 and 3 gives 2
           | (2 << 2) = 10. A NaN equals nothing, so its bit stays clear, while 0.0 and -0.0
           compare equal. */
        return _mm_movemask_pd (_mm_cmpeq_pd (a.lo, b.lo)) | (_mm_movemask_pd (_mm_cmpeq_pd (a.hi, b.hi)) << 2);
    }

    static D negate (D a) noexcept
    {
        /* Only the sign bit is set in -0.0, so the xor flips the sign and nothing else.
           Subtracting from zero would turn 0.0 into 0.0 rather than -0.0. */
        const auto sign = _mm_set1_pd (-0.0);
        return { _mm_xor_pd (a.lo, sign), _mm_xor_pd (a.hi, sign) };
    }

    /** a < b ? a : b, which is std::min (b, a): a NaN in a gives b. */
    static F minOf (F a, F b) noexcept { return { _mm_min_ps (a.v, b.v) }; }
    /** a > b ? a : b, which is std::max (b, a): a NaN in a gives b. */
    static F maxOf (F a, F b) noexcept { return { _mm_max_ps (a.v, b.v) }; }

    /** Masks with all bits set where the comparison holds. */
    static I less (F a, F b) noexcept { return { _mm_castps_si128 (_mm_cmplt_ps (a.v, b.v)) }; }
    /* Like less, false in a lane where either side is NaN, so a select on the mask takes its
       second value there. */
    static I greater (F a, F b) noexcept { return { _mm_castps_si128 (_mm_cmpgt_ps (a.v, b.v)) }; }
    static I greater (I a, I b) noexcept { return { _mm_cmpgt_epi32 (a.v, b.v) }; }
    static I both (I a, I b) noexcept { return { _mm_and_si128 (a.v, b.v) }; }

    /** m ? a : b, lane by lane, for masks of all or no bits. */
    static F select (I m, F a, F b) noexcept
    {
        /* The cast reinterprets bits without converting. SSE2 has no blend instruction, so the
           choice is (mask & a) | (~mask & b); a mask lane with only some bits set would mix bits
           of both values. */
        const auto mask = _mm_castsi128_ps (m.v);
        return { _mm_or_ps (_mm_and_ps (mask, a.v), _mm_andnot_ps (mask, b.v)) };
    }

    /** m ? a : 0, lane by lane. */
    static I keepWhere (I m, I a) noexcept { return { _mm_and_si128 (m.v, a.v) }; }

    /** One bit per lane of a mask, lane 0 lowest. */
    static int bits (I m) noexcept { return _mm_movemask_ps (_mm_castsi128_ps (m.v)); }

    /* Rounds toward zero whatever the current rounding mode: 1.7 gives 1 and -1.7 gives -1. A NaN
       or a value beyond the int32 range gives INT32_MIN. */
    static I truncate (F a) noexcept { return { _mm_cvttps_epi32 (a.v) }; }
    static F toFloat (I a) noexcept { return { _mm_cvtepi32_ps (a.v) }; }
    /* The conversion reads only the two lowest floats, so movehl first brings lanes 2 and 3 down
       for the hi half. Widening to double is exact. */
    static D toDouble (F a) noexcept { return { _mm_cvtps_pd (a.v), _mm_cvtps_pd (_mm_movehl_ps (a.v, a.v)) }; }
    /* Each narrowing leaves its two floats in the low half of a register; movelh puts the hi pair
       above the lo pair, restoring lane order. */
    static F toFloat (D a) noexcept { return { _mm_movelh_ps (_mm_cvtpd_ps (a.lo), _mm_cvtpd_ps (a.hi)) }; }

    /** Four taps per lane, read as four floats from each lane's pointer, to one vector per tap. */
    /** The first count (at most four) of four samples of four lines, given sample by sample, written line by
        line from offset on. */
    static void storeColumns (float* const* lines, int offset, const float (*rows)[4], int count) noexcept
    {
        /* A short block is copied one sample at a time, because a full vector store would
           overwrite the samples after count in each line. A count of zero writes nothing. */
        if (count < 4)
        {
            for (int l = 0; l < 4; ++l)
                for (int n = 0; n < count; ++n)
                    lines[l][offset + n] = rows[n][l];

            return;
        }

        /* The rows are read with aligned loads, so rows[0] must sit on a 16-byte boundary; the
           others follow 16 bytes apart and are then aligned too. */
        auto r0 = _mm_load_ps (rows[0]), r1 = _mm_load_ps (rows[1]), r2 = _mm_load_ps (rows[2]), r3 = _mm_load_ps (rows[3]);
        _MM_TRANSPOSE4_PS (r0, r1, r2, r3);
        /* Unaligned stores, since offset may start anywhere in a line. */
        _mm_storeu_ps (lines[0] + offset, r0);
        _mm_storeu_ps (lines[1] + offset, r1);
        _mm_storeu_ps (lines[2] + offset, r2);
        _mm_storeu_ps (lines[3] + offset, r3);
    }

    static void loadRows (const float* const* rows, F& a, F& b, F& c, F& e) noexcept
    {
        /* Each of the four pointers must have four readable floats, with no alignment needed.
           Transposing gathers tap 0 of every lane in a, tap 1 in b, and so on. */
        auto r0 = _mm_loadu_ps (rows[0]), r1 = _mm_loadu_ps (rows[1]), r2 = _mm_loadu_ps (rows[2]), r3 = _mm_loadu_ps (rows[3]);
        _MM_TRANSPOSE4_PS (r0, r1, r2, r3);
        a = { r0 };
        b = { r1 };
        c = { r2 };
        e = { r3 };
    }
#else
    struct F
    {
        float v[4];
    };
    struct I
    {
        int32_t v[4];
    };
    struct D
    {
        double v[4];
    };

    /* Applies op to matching lanes and builds the result in the same vector type, so op must
       return something that fits that type's element; the integer comparison relies on this to
       return its mask as -1 or 0. */
    template <typename Vec, typename Op>
    static Vec map (Vec a, Vec b, Op op) noexcept
    {
        Vec r;

        for (int j = 0; j < 4; ++j)
            r.v[j] = op (a.v[j], b.v[j]);

        return r;
    }

    template <typename To, typename From>
    static To convert (From a) noexcept
    {
        To r;

        for (int j = 0; j < 4; ++j)
            r.v[j] = (decltype (r.v[0])) a.v[j];

        return r;
    }

    static F load (const float* p) noexcept { return { { p[0], p[1], p[2], p[3] } }; }
    static void store (float* p, F a) noexcept
    {
        for (int j = 0; j < 4; ++j)
            p[j] = a.v[j];
    }
    /* Element-wise access has no alignment demand beyond that of the element type, so the plain
       load serves. A misaligned pointer passed to load therefore goes unnoticed here but can fault
       in the SSE2 body. */
    static F loadUnaligned (const float* p) noexcept { return load (p); }
    static void storeUnaligned (float* p, F a) noexcept { store (p, a); }
    static F splat (float x) noexcept { return { { x, x, x, x } }; }
    static F pairsAt (const float* p) noexcept { return { { p[0], p[1], p[0], p[1] } }; }
    static F eachVoice (const float* perVoice) noexcept { return { { perVoice[0], perVoice[0], perVoice[1], perVoice[1] } }; }

    static I load (const int32_t* p) noexcept { return { { p[0], p[1], p[2], p[3] } }; }
    static void store (int32_t* p, I a) noexcept
    {
        for (int j = 0; j < 4; ++j)
            p[j] = a.v[j];
    }
    static I splat (int32_t x) noexcept { return { { x, x, x, x } }; }

    static D load (const double* p) noexcept { return { { p[0], p[1], p[2], p[3] } }; }
    static D splatDouble (double x) noexcept { return { { x, x, x, x } }; }
    static void store (double* p, D a) noexcept
    {
        for (int j = 0; j < 4; ++j)
            p[j] = a.v[j];
    }

    friend F operator+ (F a, F b) noexcept
    {
        return map (a, b, [] (float x, float y)
                    { return x + y; });
    }
    friend F operator- (F a, F b) noexcept
    {
        return map (a, b, [] (float x, float y)
                    { return x - y; });
    }
    friend F operator* (F a, F b) noexcept
    {
        return map (a, b, [] (float x, float y)
                    { return x * y; });
    }
    friend F operator/ (F a, F b) noexcept
    {
        return map (a, b, [] (float x, float y)
                    { return x / y; });
    }

    friend I operator+ (I a, I b) noexcept
    {
        /* Adding as unsigned makes overflow wrap, as the SSE2 instruction does; signed overflow
           would be undefined. INT32_MAX + 1 becomes INT32_MIN. */
        return map (a, b, [] (int32_t x, int32_t y)
                    { return (int32_t) ((uint32_t) x + (uint32_t) y); });
    }
    friend I operator- (I a, I b) noexcept
    {
        return map (a, b, [] (int32_t x, int32_t y)
                    { return (int32_t) ((uint32_t) x - (uint32_t) y); });
    }
    friend I operator& (I a, I b) noexcept
    {
        return map (a, b, [] (int32_t x, int32_t y)
                    { return x & y; });
    }

    friend D operator+ (D a, D b) noexcept
    {
        return map (a, b, [] (double x, double y)
                    { return x + y; });
    }
    friend D operator- (D a, D b) noexcept
    {
        return map (a, b, [] (double x, double y)
                    { return x - y; });
    }
    friend D operator* (D a, D b) noexcept
    {
        return map (a, b, [] (double x, double y)
                    { return x * y; });
    }

    static D negate (D a) noexcept
    {
        /* Unary minus also flips the sign of zero, matching the sign-bit xor of the SSE2 body; a
           is a copy, so the caller's value is untouched. */
        for (auto& x : a.v)
            x = -x;

        return a;
    }

    static int equalBits (D a, D b) noexcept
    {
        int bits = 0;

        for (int j = 0; j < 4; ++j)
            bits |= (a.v[j] == b.v[j] ? 1 : 0) << j;

        return bits;
    }

    static F minOf (F a, F b) noexcept
    {
        /* Keep this operand order: when the comparison fails, through a NaN on either side or
           equal values, the second operand is returned, as the SSE2 minimum does. */
        return map (a, b, [] (float x, float y)
                    { return x < y ? x : y; });
    }
    static F maxOf (F a, F b) noexcept
    {
        return map (a, b, [] (float x, float y)
                    { return x > y ? x : y; });
    }

    static I less (F a, F b) noexcept
    {
        I r;

        /* -1 has all 32 bits set, which is what lets keepWhere and both work as a plain bitwise
           and. */
        for (int j = 0; j < 4; ++j)
            r.v[j] = a.v[j] < b.v[j] ? -1 : 0;

        return r;
    }

    /* Swapping the operands is exact even for NaN, where both a > b and b < a are false. */
    static I greater (F a, F b) noexcept { return less (b, a); }
    static I greater (I a, I b) noexcept
    {
        return map (a, b, [] (int32_t x, int32_t y)
                    { return x > y ? -1 : 0; });
    }
    static I both (I a, I b) noexcept { return a & b; }

    static F select (I m, F a, F b) noexcept
    {
        F r;

        /* Any nonzero lane counts as true here, whereas the SSE2 body selects bit by bit; the two
           agree only for masks of all or no bits. */
        for (int j = 0; j < 4; ++j)
            r.v[j] = m.v[j] != 0 ? a.v[j] : b.v[j];

        return r;
    }

    static I keepWhere (I m, I a) noexcept { return m & a; }

    static int bits (I m) noexcept
    {
        int r = 0;

        /* Lane j sets bit j, so a mask true in lanes 0 and 2 gives 1 | 4 = 5. */
        for (int j = 0; j < 4; ++j)
            r |= (m.v[j] != 0 ? 1 : 0) << j;

        return r;
    }

    static I truncate (F a) noexcept { return convert<I> (a); }
    static F toFloat (I a) noexcept { return convert<F> (a); }
    static D toDouble (F a) noexcept { return convert<D> (a); }
    static F toFloat (D a) noexcept { return convert<F> (a); }

    static void storeColumns (float* const* lines, int offset, const float (*rows)[4], int count) noexcept
    {
        /* Swaps the indices from rows[sample][line] to lines[line][sample]. The loop bound alone
           protects what lies past count, so no separate short-block path is needed. */
        for (int l = 0; l < 4; ++l)
            for (int n = 0; n < count; ++n)
                lines[l][offset + n] = rows[n][l];
    }

    static void loadRows (const float* const* rows, F& a, F& b, F& c, F& e) noexcept
    {
        /* Listing the outputs by address lets the tap number index them: rows[2][1], tap 1 of lane
           2, lands in lane 2 of b. */
        F* columns[4] = { &a, &b, &c, &e };

        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j)
                columns[i]->v[j] = rows[j][i];
    }
#endif
};

#pragma once

#include <cstdint>
#include <immintrin.h>

/** Eight lanes of float, int and double for the voice kernel, on AVX2. Only
    the unit built for AVX2 includes this. Every operation rounds exactly as
    the scalar expression it stands for (no fused multiply-add). */
struct ZARSimd8
{
    static constexpr int width = 8;

    struct F
    {
        __m256 v;
    };
    struct I
    {
        __m256i v;
    };
    struct D
    {
        __m256d lo, hi;
    };

    static F load (const float* p) noexcept { return { _mm256_load_ps (p) }; }
    static void store (float* p, F a) noexcept { _mm256_store_ps (p, a.v); }
    static F loadUnaligned (const float* p) noexcept { return { _mm256_loadu_ps (p) }; }
    static void storeUnaligned (float* p, F a) noexcept { _mm256_storeu_ps (p, a.v); }
    static F splat (float x) noexcept { return { _mm256_set1_ps (x) }; }

    /** pairs (p[0], p[1]) from a row aligned to eight bytes: one load. */
    static F pairsAt (const float* p) noexcept { return { _mm256_castpd_ps (_mm256_broadcast_sd ((const double*) p)) }; }

    /** One value per voice, given for four voices, on both of its lanes. */
    static F eachVoice (const float* perVoice) noexcept
    {
        const auto four = _mm256_castps128_ps256 (_mm_load_ps (perVoice));
        return { _mm256_permutevar8x32_ps (four, _mm256_setr_epi32 (0, 0, 1, 1, 2, 2, 3, 3)) };
    }

    static I load (const int32_t* p) noexcept { return { _mm256_load_si256 ((const __m256i*) p) }; }
    static void store (int32_t* p, I a) noexcept { _mm256_store_si256 ((__m256i*) p, a.v); }
    static I splat (int32_t x) noexcept { return { _mm256_set1_epi32 (x) }; }

    static D load (const double* p) noexcept { return { _mm256_load_pd (p), _mm256_load_pd (p + 4) }; }
    static D splatDouble (double x) noexcept { return { _mm256_set1_pd (x), _mm256_set1_pd (x) }; }
    static void store (double* p, D a) noexcept
    {
        _mm256_store_pd (p, a.lo);
        _mm256_store_pd (p + 4, a.hi);
    }

    friend F operator+ (F a, F b) noexcept { return { _mm256_add_ps (a.v, b.v) }; }
    friend F operator- (F a, F b) noexcept { return { _mm256_sub_ps (a.v, b.v) }; }
    friend F operator* (F a, F b) noexcept { return { _mm256_mul_ps (a.v, b.v) }; }
    friend F operator/ (F a, F b) noexcept { return { _mm256_div_ps (a.v, b.v) }; }

    friend I operator+ (I a, I b) noexcept { return { _mm256_add_epi32 (a.v, b.v) }; }
    friend I operator- (I a, I b) noexcept { return { _mm256_sub_epi32 (a.v, b.v) }; }
    friend I operator& (I a, I b) noexcept { return { _mm256_and_si256 (a.v, b.v) }; }

    friend D operator+ (D a, D b) noexcept { return { _mm256_add_pd (a.lo, b.lo), _mm256_add_pd (a.hi, b.hi) }; }
    friend D operator- (D a, D b) noexcept { return { _mm256_sub_pd (a.lo, b.lo), _mm256_sub_pd (a.hi, b.hi) }; }
    friend D operator* (D a, D b) noexcept { return { _mm256_mul_pd (a.lo, b.lo), _mm256_mul_pd (a.hi, b.hi) }; }

    /** One bit per lane, set where a and b are equal. */
    static int equalBits (D a, D b) noexcept
    {
        return _mm256_movemask_pd (_mm256_cmp_pd (a.lo, b.lo, _CMP_EQ_OQ)) | (_mm256_movemask_pd (_mm256_cmp_pd (a.hi, b.hi, _CMP_EQ_OQ)) << 4);
    }

    static D negate (D a) noexcept
    {
        const auto sign = _mm256_set1_pd (-0.0);
        return { _mm256_xor_pd (a.lo, sign), _mm256_xor_pd (a.hi, sign) };
    }

    /** a < b ? a : b, which is std::min (b, a): a NaN in a gives b. */
    static F minOf (F a, F b) noexcept { return { _mm256_min_ps (a.v, b.v) }; }
    /** a > b ? a : b, which is std::max (b, a): a NaN in a gives b. */
    static F maxOf (F a, F b) noexcept { return { _mm256_max_ps (a.v, b.v) }; }

    static I less (F a, F b) noexcept { return { _mm256_castps_si256 (_mm256_cmp_ps (a.v, b.v, _CMP_LT_OQ)) }; }
    static I greater (F a, F b) noexcept { return { _mm256_castps_si256 (_mm256_cmp_ps (a.v, b.v, _CMP_GT_OQ)) }; }
    static I greater (I a, I b) noexcept { return { _mm256_cmpgt_epi32 (a.v, b.v) }; }
    static I both (I a, I b) noexcept { return { _mm256_and_si256 (a.v, b.v) }; }

    static F select (I m, F a, F b) noexcept { return { _mm256_blendv_ps (b.v, a.v, _mm256_castsi256_ps (m.v)) }; }
    static I keepWhere (I m, I a) noexcept { return { _mm256_and_si256 (m.v, a.v) }; }
    static int bits (I m) noexcept { return _mm256_movemask_ps (_mm256_castsi256_ps (m.v)); }

    static I truncate (F a) noexcept { return { _mm256_cvttps_epi32 (a.v) }; }
    static F toFloat (I a) noexcept { return { _mm256_cvtepi32_ps (a.v) }; }

    static D toDouble (F a) noexcept
    {
        return { _mm256_cvtps_pd (_mm256_castps256_ps128 (a.v)), _mm256_cvtps_pd (_mm256_extractf128_ps (a.v, 1)) };
    }

    static F toFloat (D a) noexcept
    {
        return { _mm256_insertf128_ps (_mm256_castps128_ps256 (_mm256_cvtpd_ps (a.lo)), _mm256_cvtpd_ps (a.hi), 1) };
    }

    /** The first count (at most eight) of eight samples of eight lines, given sample by sample, written line
        by line from offset on; all eight rows are read. */
    static void storeColumns (float* const* lines, int offset, const float (*rows)[8], int count) noexcept
    {
        __m256 columns[8];
        transpose (rows[0], 8, columns);

        if (count == 8)
        {
            for (int l = 0; l < 8; ++l)
                _mm256_storeu_ps (lines[l] + offset, columns[l]);
        }
        else
        {
            const auto keep = _mm256_cmpgt_epi32 (_mm256_set1_epi32 (count), _mm256_setr_epi32 (0, 1, 2, 3, 4, 5, 6, 7));

            for (int l = 0; l < 8; ++l)
                _mm256_maskstore_ps (lines[l] + offset, keep, columns[l]);
        }
    }

    /** The eight columns of eight rows of eight floats, row s at first + s * stride (aligned to 32 bytes). */
    static void transpose (const float* first, int stride, __m256 (&columns)[8]) noexcept
    {
        __m256 r[8];

        for (int s = 0; s < 8; ++s)
            r[s] = _mm256_load_ps (first + s * stride);

        const auto t0 = _mm256_unpacklo_ps (r[0], r[1]), t1 = _mm256_unpackhi_ps (r[0], r[1]), t2 = _mm256_unpacklo_ps (r[2], r[3]), t3 = _mm256_unpackhi_ps (r[2], r[3]);
        const auto t4 = _mm256_unpacklo_ps (r[4], r[5]), t5 = _mm256_unpackhi_ps (r[4], r[5]), t6 = _mm256_unpacklo_ps (r[6], r[7]), t7 = _mm256_unpackhi_ps (r[6], r[7]);
        const auto u0 = _mm256_shuffle_ps (t0, t2, 0x44), u1 = _mm256_shuffle_ps (t0, t2, 0xee), u2 = _mm256_shuffle_ps (t1, t3, 0x44), u3 = _mm256_shuffle_ps (t1, t3, 0xee);
        const auto u4 = _mm256_shuffle_ps (t4, t6, 0x44), u5 = _mm256_shuffle_ps (t4, t6, 0xee), u6 = _mm256_shuffle_ps (t5, t7, 0x44), u7 = _mm256_shuffle_ps (t5, t7, 0xee);
        columns[0] = _mm256_permute2f128_ps (u0, u4, 0x20);
        columns[1] = _mm256_permute2f128_ps (u1, u5, 0x20);
        columns[2] = _mm256_permute2f128_ps (u2, u6, 0x20);
        columns[3] = _mm256_permute2f128_ps (u3, u7, 0x20);
        columns[4] = _mm256_permute2f128_ps (u0, u4, 0x31);
        columns[5] = _mm256_permute2f128_ps (u1, u5, 0x31);
        columns[6] = _mm256_permute2f128_ps (u2, u6, 0x31);
        columns[7] = _mm256_permute2f128_ps (u3, u7, 0x31);
    }

    /** Four taps per lane, read as four floats from each lane's pointer, to one vector per tap: lanes l and
        l + 4 share a register, so both halves transpose in the same four-by-four steps. */
    static void loadRows (const float* const* rows, F& a, F& b, F& c, F& e) noexcept
    {
        const auto row = [rows] (int l)
        { return _mm256_insertf128_ps (_mm256_castps128_ps256 (_mm_loadu_ps (rows[l])), _mm_loadu_ps (rows[l + 4]), 1); };

        const auto r0 = row (0), r1 = row (1), r2 = row (2), r3 = row (3);
        const auto low01 = _mm256_unpacklo_ps (r0, r1), low23 = _mm256_unpacklo_ps (r2, r3);
        const auto high01 = _mm256_unpackhi_ps (r0, r1), high23 = _mm256_unpackhi_ps (r2, r3);
        a = { _mm256_shuffle_ps (low01, low23, 0x44) };
        b = { _mm256_shuffle_ps (low01, low23, 0xee) };
        c = { _mm256_shuffle_ps (high01, high23, 0x44) };
        e = { _mm256_shuffle_ps (high01, high23, 0xee) };
    }
};

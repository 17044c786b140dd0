#pragma once

#include "engine/dsp/ZARSimd8.h"

#include <cstdint>
#include <immintrin.h>

/** Sixteen lanes of float, int and double for the voice kernel, on AVX-512
    (F and DQ): all eight voices' lines in one register, and registers enough
    for both loop filters. Only the unit built for AVX-512 includes this.
    Every operation rounds exactly as the scalar expression it stands for, and
    that unit is built without contraction into fused multiply-adds.

    A lane mask is a vector of all or no bits, as the narrower widths have it,
    so the kernel's integer use of masks holds. */
struct ZARSimd16
{
    static constexpr int width = 16;

    struct F
    {
        __m512 v;
    };
    struct I
    {
        __m512i v;
    };
    struct D
    {
        __m512d lo, hi;
    };

    static F load (const float* p) noexcept { return { _mm512_load_ps (p) }; }
    static void store (float* p, F a) noexcept { _mm512_store_ps (p, a.v); }
    static F loadUnaligned (const float* p) noexcept { return { _mm512_loadu_ps (p) }; }
    static void storeUnaligned (float* p, F a) noexcept { _mm512_storeu_ps (p, a.v); }
    static F splat (float x) noexcept { return { _mm512_set1_ps (x) }; }

    /** pairs (p[0], p[1]) from a row aligned to eight bytes: one load. */
    static F pairsAt (const float* p) noexcept { return { _mm512_castpd_ps (_mm512_broadcastsd_pd (_mm_load_sd ((const double*) p))) }; }

    /** One value per voice, given for eight voices, on both of its lanes. */
    static F eachVoice (const float* perVoice) noexcept
    {
        const auto eight = _mm512_castps256_ps512 (_mm256_load_ps (perVoice));
        return { _mm512_permutexvar_ps (_mm512_setr_epi32 (0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7), eight) };
    }

    static I load (const int32_t* p) noexcept { return { _mm512_load_si512 (p) }; }
    static void store (int32_t* p, I a) noexcept { _mm512_store_si512 (p, a.v); }
    static I splat (int32_t x) noexcept { return { _mm512_set1_epi32 (x) }; }

    static D load (const double* p) noexcept { return { _mm512_load_pd (p), _mm512_load_pd (p + 8) }; }
    static D splatDouble (double x) noexcept { return { _mm512_set1_pd (x), _mm512_set1_pd (x) }; }
    static void store (double* p, D a) noexcept
    {
        _mm512_store_pd (p, a.lo);
        _mm512_store_pd (p + 8, a.hi);
    }

    friend F operator+ (F a, F b) noexcept { return { _mm512_add_ps (a.v, b.v) }; }
    friend F operator- (F a, F b) noexcept { return { _mm512_sub_ps (a.v, b.v) }; }
    friend F operator* (F a, F b) noexcept { return { _mm512_mul_ps (a.v, b.v) }; }
    friend F operator/ (F a, F b) noexcept { return { _mm512_div_ps (a.v, b.v) }; }

    friend I operator+ (I a, I b) noexcept { return { _mm512_add_epi32 (a.v, b.v) }; }
    friend I operator- (I a, I b) noexcept { return { _mm512_sub_epi32 (a.v, b.v) }; }
    friend I operator& (I a, I b) noexcept { return { _mm512_and_si512 (a.v, b.v) }; }

    friend D operator+ (D a, D b) noexcept { return { _mm512_add_pd (a.lo, b.lo), _mm512_add_pd (a.hi, b.hi) }; }
    friend D operator- (D a, D b) noexcept { return { _mm512_sub_pd (a.lo, b.lo), _mm512_sub_pd (a.hi, b.hi) }; }
    friend D operator* (D a, D b) noexcept { return { _mm512_mul_pd (a.lo, b.lo), _mm512_mul_pd (a.hi, b.hi) }; }

    /** One bit per lane, set where a and b are equal. */
    static int equalBits (D a, D b) noexcept
    {
        return (int) _mm512_cmp_pd_mask (a.lo, b.lo, _CMP_EQ_OQ) | ((int) _mm512_cmp_pd_mask (a.hi, b.hi, _CMP_EQ_OQ) << 8);
    }

    static D negate (D a) noexcept
    {
        const auto sign = _mm512_set1_pd (-0.0);
        return { _mm512_xor_pd (a.lo, sign), _mm512_xor_pd (a.hi, sign) };
    }

    /** a < b ? a : b, which is std::min (b, a): a NaN in a gives b. */
    static F minOf (F a, F b) noexcept { return { _mm512_min_ps (a.v, b.v) }; }
    /** a > b ? a : b, which is std::max (b, a): a NaN in a gives b. */
    static F maxOf (F a, F b) noexcept { return { _mm512_max_ps (a.v, b.v) }; }

    static I less (F a, F b) noexcept { return { _mm512_movm_epi32 (_mm512_cmp_ps_mask (a.v, b.v, _CMP_LT_OQ)) }; }
    static I greater (F a, F b) noexcept { return { _mm512_movm_epi32 (_mm512_cmp_ps_mask (a.v, b.v, _CMP_GT_OQ)) }; }
    static I greater (I a, I b) noexcept { return { _mm512_movm_epi32 (_mm512_cmpgt_epi32_mask (a.v, b.v)) }; }
    static I both (I a, I b) noexcept { return { _mm512_and_si512 (a.v, b.v) }; }

    /** m ? a : b, lane by lane, for masks of all or no bits: one bitwise select. */
    static F select (I m, F a, F b) noexcept
    {
        return { _mm512_castsi512_ps (_mm512_ternarylogic_epi32 (m.v, _mm512_castps_si512 (a.v), _mm512_castps_si512 (b.v), 0xca)) };
    }

    static I keepWhere (I m, I a) noexcept { return { _mm512_and_si512 (m.v, a.v) }; }
    static int bits (I m) noexcept { return (int) _mm512_movepi32_mask (m.v); }

    static I truncate (F a) noexcept { return { _mm512_cvttps_epi32 (a.v) }; }
    static F toFloat (I a) noexcept { return { _mm512_cvtepi32_ps (a.v) }; }

    static D toDouble (F a) noexcept
    {
        return { _mm512_cvtps_pd (_mm512_castps512_ps256 (a.v)), _mm512_cvtps_pd (_mm512_extractf32x8_ps (a.v, 1)) };
    }

    static F toFloat (D a) noexcept
    {
        return { _mm512_insertf32x8 (_mm512_castps256_ps512 (_mm512_cvtpd_ps (a.lo)), _mm512_cvtpd_ps (a.hi), 1) };
    }

    /** The first count (at most sixteen) of sixteen samples of sixteen lines, given sample by sample,
        written line by line from offset on; rows are read eight at a time, so up to seven past count.
        Eight samples of eight lines at a time, through the eight-lane transpose. */
    static void storeColumns (float* const* lines, int offset, const float (*rows)[16], int count) noexcept
    {
        for (int first = 0; first < count; first += 8)
        {
            const auto here = count - first < 8 ? count - first : 8;
            const auto keep = (__mmask8) ((1u << here) - 1u);

            for (int lane = 0; lane < 16; lane += 8)
            {
                __m256 columns[8];
                ZARSimd8::transpose (rows[first] + lane, 16, columns);

                for (int l = 0; l < 8; ++l)
                    _mm256_mask_storeu_ps (lines[lane + l] + offset + first, keep, columns[l]);
            }
        }
    }

    /** Four taps per lane, read as four floats from each lane's pointer, to one vector per tap: lanes l,
        l + 4, l + 8 and l + 12 share a register, so all four quarters transpose in the same steps. */
    static void loadRows (const float* const* rows, F& a, F& b, F& c, F& e) noexcept
    {
        const auto row = [rows] (int l)
        {
            const auto low = _mm256_insertf128_ps (_mm256_castps128_ps256 (_mm_loadu_ps (rows[l])), _mm_loadu_ps (rows[l + 4]), 1);
            const auto high = _mm256_insertf128_ps (_mm256_castps128_ps256 (_mm_loadu_ps (rows[l + 8])), _mm_loadu_ps (rows[l + 12]), 1);
            return _mm512_insertf32x8 (_mm512_castps256_ps512 (low), high, 1);
        };

        const auto r0 = row (0), r1 = row (1), r2 = row (2), r3 = row (3);
        const auto low01 = _mm512_unpacklo_ps (r0, r1), low23 = _mm512_unpacklo_ps (r2, r3);
        const auto high01 = _mm512_unpackhi_ps (r0, r1), high23 = _mm512_unpackhi_ps (r2, r3);
        a = { _mm512_shuffle_ps (low01, low23, 0x44) };
        b = { _mm512_shuffle_ps (low01, low23, 0xee) };
        c = { _mm512_shuffle_ps (high01, high23, 0x44) };
        e = { _mm512_shuffle_ps (high01, high23, 0xee) };
    }
};

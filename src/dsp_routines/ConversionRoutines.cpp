/*
 * Converts, rescales, crossfades and unwraps float arrays, and reads a wavetable with linear
 * interpolation. Most routines make one ascending pass, updating their first array in place or
 * filling a separate destination. The crossfades and the unwrapper carry running values from
 * element to element, so their loops depend on order. The wavetable reader keeps its position in a
 * 32-bit integer whose overflow is the wrap around the table, and returns that position so that a
 * following call can continue from it.
 */
#include "dsp_routines/ConversionRoutines.h"

#include "dsp_routines/RoutineConstants.h"

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace
{
// Twenty pi: beyond this a jump is reduced by a whole number of turns at once, not turn by turn.
constexpr float largeJump = 62.831856f;
// The second-largest float below 1: keeps rounding from counting one turn too many.
constexpr float belowOne = 0.99999988f;

// Truncates toward zero and keeps the result modulo 2^32. Every float of magnitude 2^55 or more
// is a multiple of 2^32, so those (and not-a-number) give 0 without an out-of-range cast.
std::uint32_t toPhase (float x)
{
    if (! (std::fabs (x) < 0x1p55f))
        return 0;

    // Going through a signed 64-bit integer lets negative values wrap: -1 becomes 2^32 - 1, so a
    // negative wavetable increment steps backwards.
    return (std::uint32_t) (std::int64_t) x;
}
} // namespace

void convertInt32ToFloat (float* dst, const std::int32_t* src, int count)
{
    // No scaling is applied, and magnitudes above 2^24 round to the nearest float.
    for (int i = 0; i < count; ++i)
        dst[i] = (float) src[i];
}

void copyStrided (float* dst, const float* src, int count, int stride, int start)
{
    for (int k = 0; k < count; ++k)
        dst[(std::ptrdiff_t) start + (std::ptrdiff_t) k * stride] = src[k];
}

void scaleMapRange (float* values, int count, float outA, float outB, float inA, float inB)
{
    const float inWidth = inA - inB;
    float scale = inWidth;
    float offset = (outA + outB) * 0.5f;

    // Equal input ends would divide by zero; they keep scale 0 instead, which sends finite values
    // to the middle of the output range. Otherwise inA maps to outA and inB to outB: input 0 to 10
    // and output -1 to 1 give scale 0.2 and offset -1.
    if (! (std::fabs (inWidth) < smallestNormal))
    {
        scale = (outA - outB) / inWidth;
        offset = (outA + outB) * 0.5f - 0.5f * scale * (inA + inB);
    }

    for (int i = 0; i < count; ++i)
        values[i] = values[i] * scale + offset;
}

void crossfadeLinear (float* a, const float* b, int count)
{
    // One element has no span to fade across and would divide by zero below, so it takes the
    // midpoint. A count of 5 uses weights 0, 0.25, 0.5, 0.75 and 1.
    if (count == 1)
    {
        a[0] = (a[0] + b[0]) * 0.5f;
        return;
    }

    const double step = 1.0 / (double) (count - 1);
    double t = 0.0;

    for (int i = 0; i < count; ++i)
    {
        a[i] += (b[i] - a[i]) * (float) t;
        t += step;
    }
}

void crossfadeByWeights (float* a, const float* b, const float* w, int count)
{
    for (int i = 0; i < count; ++i)
        a[i] += (b[i] - a[i]) * w[i];
}

void crossfadeEqualPower (float* a, const float* b, int count)
{
    if (count == 1)
    {
        a[0] = (a[0] + b[0]) * 0.70710677f;
        return;
    }

    // A rotation recurrence instead of a cosine and sine per element.
    const double h = 1.5707963267948966 / (double) (count - 1);
    // Three elements give h = pi / 4 and weight pairs (1, 0), (0.707, 0.707), (0, 1); the squares
    // of each pair sum to 1.
    const double cosH = std::cos (h);
    const double sinH = std::sin (h);
    double c = 1.0;
    double s = 0.0;

    for (int i = 0; i < count; ++i)
    {
        a[i] = (float) c * a[i] + (float) s * b[i];

        // Held in a temporary because the update of s still needs the old c.
        const double nextC = c * cosH - s * sinH;
        s = s * cosH + c * sinH;
        c = nextC;
    }
}

// offset gathers the turns added so far and previous is the last unwrapped value. For 3, -3 the
// difference -6 gains one turn and becomes 0.283, so the output is 3, 3.283. The first element
// stays as it is, as do steps of exactly pi.
void phaseUnwrap (float* phase, int count)
{
    if (count < 2)
        return;

    float offset = 0.0f;
    float previous = phase[0];

    for (int i = 1; i < count; ++i)
    {
        float d = phase[i] + offset - previous;

        if (std::fabs (d) < largeJump)
        {
            if (d > piFloat)
            {
                do
                {
                    d -= twoPiFloat;
                    offset -= twoPiFloat;
                } while (d > piFloat);
            }
            else
            {
                while (d < -piFloat)
                {
                    d += twoPiFloat;
                    offset += twoPiFloat;
                }
            }
        }
        else
        {
            // The nearest whole number of turns: for d = 100, 103.14 / 6.283 = 16.4 gives 16
            // turns, or 100.53, leaving -0.53.
            const float turns = std::floor ((std::fabs (d) + piFloat) / twoPiFloat * belowOne) * twoPiFloat;

            if (d > piFloat)
            {
                d -= turns;
                offset -= turns;

                // Rounding the count down can leave one turn too many in d, removed here.
                if (d > piFloat)
                {
                    d -= twoPiFloat;
                    offset -= twoPiFloat;
                }
            }

            if (d < -piFloat)
            {
                d += turns;
                offset += turns;

                if (d < -piFloat)
                {
                    d += twoPiFloat;
                    offset += twoPiFloat;
                }
            }
        }

        previous = previous + d;
        phase[i] = previous;
    }
}

// The top `bits` bits of the phase are the index and the rest the fraction, so the table needs
// 2^bits + 1 entries, the last one read as the neighbour of index 2^bits - 1. With bits = 2 and
// start = 1.5 the phase is 0x60000000: index 1, fraction 0.5. `bits` must be at least 1, as a
// shift by 32 is undefined.
float wavetableReadLinear (float* dst, int count, const float* table, int bits, float start, float increment)
{
    const int fractionBits = 32 - bits;
    const float scale = std::ldexp (1.0f, fractionBits);
    std::uint32_t phase = toPhase (start * scale + 0.5f);
    const std::uint32_t step = toPhase (increment * scale + 0.5f);

    for (int i = 0; i < count; ++i)
    {
        const std::uint32_t index = phase >> fractionBits;

        // The 23 phase bits below the index become a float mantissa in [1, 2).
        const std::uint32_t mantissa = bits >= 9
                                           ? (phase << (bits - 9)) & 0x7FFFFFu
                                           : (phase & ((1u << fractionBits) - 1u)) >> (9 - bits);
        const float fraction = std::bit_cast<float> (mantissa | 0x3F800000u) - 1.0f;

        const float t = table[index];
        dst[i] = t + (table[index + 1] - t) * fraction;
        phase += step;
    }

    // Undoes the scaling: with bits = 2, one step of 1 from 3.5 returns 0.5.
    return (float) phase * std::ldexp (1.0f, bits - 32);
}

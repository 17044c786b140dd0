#include "dsp_routines/BlockFilters.h"

#include "dsp_routines/RoutineConstants.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <memory>

namespace
{
// Tiny offsets that keep recursive state out of the subnormal range, where arithmetic is slow.
// One generator per filter kind, shared by every caller in the process: an atomic update keeps
// concurrent calls race-free, and all that matters is that the offsets stay tiny and keep varying.
std::atomic<uint32_t> firstOrderGenerator { 1 };
std::atomic<uint32_t> rampedGenerator { 1 };
std::atomic<uint32_t> biquadGenerator { 1 };

struct AntiDenormalOffsets
{
    float r; // in [2, 4)
    float a; // about +1e-15 .. +1.5e-15
    float b; // about -3e-16 .. -6e-16
};

AntiDenormalOffsets drawOffsets (std::atomic<uint32_t>& generator) noexcept
{
    auto seed = generator.load (std::memory_order_relaxed);
    uint32_t next = 0;

    do
        next = seed * 663608941u;
    while (! generator.compare_exchange_weak (seed, next, std::memory_order_relaxed));

    // Exponent of 2 and 23 random mantissa bits: a float in [2, 4).
    const uint32_t bits = (next >> 9) | 0x40000000u;
    float r;
    std::memcpy (&r, &bits, sizeof (r));
    return { r, (2.0f + r) * 2.5e-16f, r * -1.5e-16f };
}

template <typename Accumulator, typename Tap>
void firBlock (float* x, int count, const Tap* h, int order, float* state)
{
    if (count <= 0)
        return;

    if (order <= 0)
    {
        for (int t = 0; t < count; ++t)
            x[t] = (float) ((Accumulator) h[0] * (Accumulator) x[t]);

        return;
    }

    // The new state is taken before any input is overwritten.
    std::unique_ptr<float[]> nextState (new float[(size_t) order]);
    const int fromBlock = std::min (order, count);

    for (int m = 0; m < fromBlock; ++m)
        nextState[(size_t) m] = x[count - 1 - m];

    for (int m = fromBlock; m < order; ++m)
        nextState[(size_t) m] = state[m - fromBlock];

    // From the block's end backwards, so every input read below t is still unfiltered.
    for (int t = count - 1; t >= fromBlock; --t)
    {
        Accumulator sum = (Accumulator) h[0] * (Accumulator) x[t];

        for (int k = 1; k <= order; ++k)
            sum += (Accumulator) h[k] * (Accumulator) x[t - k];

        x[t] = (float) sum;
    }

    for (int t = fromBlock - 1; t >= 0; --t)
    {
        Accumulator sum = (Accumulator) h[0] * (Accumulator) x[t];

        for (int k = 1; k <= order; ++k)
        {
            const int i = t - k;
            const float input = i >= 0 ? x[i] : state[-1 - i];
            sum += (Accumulator) h[k] * (Accumulator) input;
        }

        x[t] = (float) sum;
    }

    std::copy (nextState.get(), nextState.get() + order, state);
}

float median3 (float p, float q, float v) noexcept
{
    if ((p - q) * (v - p) >= 0.0f)
        return p;

    if ((v - p) * (q - v) < 0.0f)
        return q;

    return v;
}

// Median of five by a fixed min/max network: no branches, no sorting.
float median5 (float a, float b, float c, float d, float e) noexcept
{
    const float lower = std::max (std::min (a, b), std::min (c, d));
    const float upper = std::min (std::max (a, b), std::max (c, d));
    return std::max (std::min (lower, upper), std::min (std::max (lower, upper), e));
}
} // namespace

void delayBlockProcess (float* out, const float* in, int count, float* ring, int32_t* position, int length)
{
    if (count <= 0)
        return;

    if (length <= 0)
    {
        std::copy (in, in + count, out);
        return;
    }

    const int c = std::clamp ((int) *position, 0, length - 1);

    if (count > length)
    {
        std::copy (ring + c, ring + length, out);
        std::copy (ring, ring + c, out + (length - c));
        std::copy (in, in + (count - length), out + length);
        // The ring keeps the last `length` inputs, oldest at c, so the stored position stays valid.
        std::copy (in + (count - length), in + (count - c), ring + c);
        std::copy (in + (count - c), in + count, ring);
        return;
    }

    const int e = c + count;

    if (e > length)
    {
        const int head = length - c;
        std::copy (ring + c, ring + length, out);
        std::copy (in, in + head, ring + c);
        std::copy (ring, ring + (e - length), out + head);
        std::copy (in + head, in + count, ring);
        *position = e - length;
    }
    else
    {
        std::copy (ring + c, ring + e, out);
        std::copy (in, in + count, ring + c);
        *position = e == length ? 0 : e;
    }
}

void filterFirFloat (float* x, int count, const float* taps, int order, float* state)
{
    firBlock<float> (x, count, taps, order, state);
}

void filterFirDouble (float* x, int count, const double* taps, int order, float* state)
{
    firBlock<double> (x, count, taps, order, state);
}

void filterAllPole (float* x, int count, const double* a, int order, double* state)
{
    if (count <= 0 || order <= 0)
        return;

    // Below flushLevel the tail is inaudible and would otherwise decay on into slow subnormal arithmetic.
    for (int t = 0; t < count; ++t)
    {
        double y = (double) x[t];
        int k = order;

        if ((order & 1) == 0)
        {
            y -= a[k] * state[k - 1];
            --k;
        }

        for (; k >= 3; k -= 2)
            y -= a[k] * state[k - 1] + a[k - 1] * state[k - 2];

        y -= a[1] * state[0];

        if (std::abs (y) < flushLevel)
            y = 0.0;

        for (int m = order - 1; m > 0; --m)
            state[m] = state[m - 1];

        state[0] = y;
        x[t] = (float) y;
    }
}

void filterFirstOrder (float* x, int count, const float* den, const float* num, float* state)
{
    const auto offsets = drawOffsets (firstOrderGenerator);

    if (count <= 0)
        return;

    const float a1 = den[1];
    const float b0 = num[0];
    const float h = num[1] - a1 * b0;
    float w = *state;

    // Even samples push the recursion up by A, odd ones down by the smaller B: the pair never
    // cancels, so w settles near 1e-15 in silence instead of decaying towards subnormals.
    for (int t = 0; t < count; ++t)
    {
        const bool odd = (t & 1) != 0;
        const float input = x[t];
        x[t] = b0 * input + h * w + (odd ? 8e-17f : 0.0f);
        w = input + (odd ? offsets.b : offsets.a) - a1 * w;
    }

    *state = w;
}

void filterFirstOrderRamped (float* x, int count, const float* oldDen, const float* newDen,
                             const float* oldNum, const float* newNum, float* state)
{
    const auto offsets = drawOffsets (rampedGenerator);

    if (count <= 0)
        return;

    const float d = (offsets.r - 2.761f) * 8e-17f;
    const float step = 1.0f / (float) std::max (1, count - 1);
    const float a1Step = (newDen[1] - oldDen[1]) * step;
    const float b0Step = (newNum[0] - oldNum[0]) * step;
    const float b1Step = (newNum[1] - oldNum[1]) * step;

    float a1 = oldDen[1];
    float b0 = oldNum[0];
    float b1 = oldNum[1];
    float w = *state;

    for (int t = 0; t < count; ++t)
    {
        // Accumulated increments drift by rounding; the last sample lands on the new set exactly.
        if (t == count - 1 && t > 0)
        {
            a1 = newDen[1];
            b0 = newNum[0];
            b1 = newNum[1];
        }

        const float wNew = x[t] + ((t & 1) == 0 ? offsets.a : offsets.b) - a1 * w;
        x[t] = b0 * wNew + b1 * w + d;
        w = wNew;

        a1 += a1Step;
        b0 += b0Step;
        b1 += b1Step;
    }

    *state = w;
}

void filterBiquadDouble (float* x, int count, const double* den, const double* num, double* state)
{
    const auto offsets = drawOffsets (biquadGenerator);

    if (count <= 0)
        return;

    const double a1 = den[1];
    const double a2 = den[2];
    const double b0 = num[0];

    // Scaled by the denominator's smaller gain at DC and Nyquist, so that the offsets stay tiny at
    // the output however close the poles sit to the unit circle.
    const double g = std::min (std::abs (1.0 + a1 + a2), std::abs (1.0 - a1 + a2));
    const double n0 = g * (double) offsets.a;
    const double n1 = g * (double) offsets.b;

    // The states are updated from x and s1 directly, not from y, to keep the dependency chain short.
    const double c1 = num[1] - a1 * b0;
    const double c2 = num[2] - a2 * b0;
    double s1 = state[0];
    double s2 = state[1];

    for (int t = 0; t < count; ++t)
    {
        const double input = (double) x[t];
        const double y = b0 * input + s1;
        const double s1New = c1 * input - a1 * s1 + s2;
        s2 = c2 * input - a2 * s1 + ((t & 1) == 0 ? n0 : n1);
        s1 = s1New;
        x[t] = (float) y;
    }

    state[0] = s1;
    state[1] = s2;
}

void filterMedian3 (float* x, int count, float* state)
{
    if (count <= 0)
        return;

    const float older = state[0];
    const float old = state[1];
    const float first = x[0];

    if (count == 1)
    {
        x[0] = median3 (older, old, first);
        state[0] = old;
        state[1] = first;
        return;
    }

    state[0] = x[count - 2];
    state[1] = x[count - 1];

    for (int t = count - 1; t >= 2; --t)
        x[t] = median3 (x[t - 2], x[t - 1], x[t]);

    x[1] = median3 (old, first, x[1]);
    x[0] = median3 (older, old, first);
}

void filterMedian5 (float* x, int count, float* state)
{
    for (int t = 0; t < count; ++t)
    {
        const float input = x[t];
        x[t] = median5 (state[0], state[1], state[2], state[3], input);
        state[0] = state[1];
        state[1] = state[2];
        state[2] = state[3];
        state[3] = input;
    }
}

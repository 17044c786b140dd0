#include "HilbertPair.h"

namespace
{
// Pole pairs placed so that the two chains' phases differ by 90 degrees (after chain A's extra
// sample of delay) from about 20 Hz to 20 kHz at 48 kHz.
constexpr float chainA[8] = { 0.9995336f, 0.9970231f, 0.99118406f, 0.9755971f, 0.93388945f, 0.82755935f, 0.59095794f, 0.21985206f };
constexpr float chainB[8] = { 0.9984784f, 0.9947861f, 0.9852872f, 0.9597163f, 0.8924666f, 0.72967243f, 0.41320083f, 0.06199008f };

// (z^-2 - a) / (1 - a z^-2) for each section in turn.
inline float runChain (float (*sections)[2], const float* coefficients, float u)
{
    for (int s = 0; s < 8; ++s)
    {
        const float a = coefficients[s];
        float* state = sections[s];
        const float y = state[1] - a * u;
        state[1] = state[0];
        state[0] = a * y + u;
        u = y;
    }
    return u;
}
} // namespace

void hilbertInit (HilbertPair& pair)
{
    for (auto& section : pair.sections)
        section[0] = section[1] = 0.0f;

    pair.delayedA = 0.0f;
    denormalPairTableInit (pair.pairs);
}

void hilbertProcess (HilbertPair& pair, const float* in, float* outA, float* outB, int count)
{
    if (count <= 0)
        return;

    const FloatPair offsets = denormalPairTableNext (pair.pairs);

    for (int i = 0; i < count; ++i)
    {
        const float x = in[i] + ((i & 1) == 0 ? offsets.first : offsets.second);
        outA[i] = pair.delayedA;
        pair.delayedA = runChain (pair.sections, chainA, x);
        outB[i] = runChain (pair.sections + 8, chainB, x);
    }
}

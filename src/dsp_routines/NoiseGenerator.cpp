/*
 * Fills blocks with uniform noise from the process-wide generator and, in pink mode, filters them
 * in place, so records share one random sequence but keep separate filter states.
 */
#include "NoiseGenerator.h"

#include "NoiseGenerators.h"

void noiseInit (NoiseGenerator& noise) { noise = NoiseGenerator {}; }

void noiseSetPink (NoiseGenerator& noise, int on) { noise.pinkMode = on > 0 ? 1 : 0; }

void noiseRender (NoiseGenerator& noise, float* out, int count)
{
    noiseUniform (out, count);

    if (count > 0 && noise.pinkMode == 1)
        noisePinkFilter (noise, out, count);
}

void noisePinkFilter (NoiseGenerator& noise, float* x, int count)
{
    float w1 = noise.w1, w2 = noise.w2, w3 = noise.w3;

    for (int i = 0; i < count; ++i)
    {
        const float w = x[i] + 2.479309f * w1 - 1.9850127f * w2 + 0.5056004f * w3;
        x[i] = 0.57735f * w - 1.093526f * w1 + 0.553428f * w2 - 0.035872f * w3;
        // Shift oldest first, so each value moves on before its slot is overwritten.
        w3 = w2;
        w2 = w1;
        w1 = w;
    }

    noise.w1 = w1;
    noise.w2 = w2;
    noise.w3 = w3;
}

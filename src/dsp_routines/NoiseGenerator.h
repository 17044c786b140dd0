#pragma once

#include <cstdint>

// White or pink noise from the shared uniform generator (noiseUniform). Pink noise comes from
// a three-pole filter on the white values; its state lives in the record. Nothing allocates.
struct NoiseGenerator
{
    std::int32_t pinkMode = 0; // 1: pink, otherwise white
    float w1 = 0.0f;           // pink filter state, newest first
    float w2 = 0.0f;
    float w3 = 0.0f;
};

/** White, with a cleared filter. */
void noiseInit (NoiseGenerator& noise);
/** Pink for on > 0, else white. */
void noiseSetPink (NoiseGenerator& noise, int on);
/** count uniform values in [-1, 1), filtered when pink; white mode leaves the filter alone. */
void noiseRender (NoiseGenerator& noise, float* out, int count);

/** The pink filter in place, carrying its state in the record (about -3 dB per octave). */
void noisePinkFilter (NoiseGenerator& noise, float* x, int count);

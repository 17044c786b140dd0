#include "LadderFilter.h"

#include "ProcessorConventions.h"
#include "SharedTables.h"

#include <cmath>

namespace
{
inline float clampSigned (float x) { return x > -1.0f ? (x < 1.0f ? x : 1.0f) : -1.0f; }

// One half-step of the four stages with drive u. Each stage mixes in 0.3 of its own previous
// value before smoothing, which gives the stage a gain of 1.3 at DC.
inline float halfStep (LadderFilter& s, float u, float f)
{
    const float keep = 1.0f - f;
    s.envelope = clampSigned (0.062f * u * u + 0.993f * s.envelope);
    const float e = s.envelope;

    const float old1 = s.stage1, old2 = s.stage2, old3 = s.stage3, old4 = s.stage4;
    s.stage1 = u * (0.5f * e * e + 1.0f - e) * f + keep * old1;
    s.stage2 = (0.3f * old1 + s.stage1) * f + keep * old2;
    const float t = clampSigned (0.3f * old2 + s.stage2);
    s.stage3 = (t - t * t * t / 3.0f) * f + keep * old3;
    s.stage4 = (0.3f * old3 + s.stage3) * f + keep * old4;
    return 0.3f * old4 + s.stage4;
}
} // namespace

void ladderInit (LadderFilter& filter, float sampleRate, float lowestFrequency)
{
    std::int32_t instance = 0;
    const float* table = sharedTableAcquireNoise (SharedTableId::ladderNoise, instance);

    filter = LadderFilter {};
    filter.noiseTable = table;
    filter.noiseIndex = sharedTableNoiseOffset (instance);

    const float c = 2.5f * lowestFrequency / sampleRate;
    filter.gMin = std::sqrt (c > 1e-4f ? (c < 1.0f ? c : 1.0f) : 1e-4f);
    filter.logSpan = -std::log (filter.gMin);
    filter.g = 1.0f;
}

void ladderFree (LadderFilter& filter)
{
    if (filter.noiseTable != nullptr)
        sharedTableRelease (SharedTableId::ladderNoise);

    filter.noiseTable = nullptr;
}

void ladderProcess (LadderFilter& filter, float* io, int count, float ramp, float cutoff, float resonance)
{
    if (count <= 0)
        return;

    ramp = blockRamp (ramp, count);
    // A little past 1, so that full resonance oscillates rather than only rings.
    const float resonanceTarget = std::fmin (std::fmax (resonance, 1e-05f), 1.0f) * 1.05f;
    filter.resonanceStep = (resonanceTarget - filter.resonance) * ramp;
    const float gTarget = filter.gMin * expApprox32 (filter.logSpan * clampUnit (cutoff));
    filter.gStep = (gTarget - filter.g) * ramp;

    for (int i = 0; i < count; ++i)
    {
        const float g2 = filter.g * filter.g;
        const float r = filter.resonance;
        // The stage coefficient and the feedback amount, fitted so that the resonance keeps its
        // pitch and strength across the cutoff range.
        const float a = (1.0f - r) * g2;
        const float f0 = 0.5f * a * a + g2;
        const float f = ((0.3f * f0 - 0.74375f) * f0 + 1.25f) * f0;
        const float k = (((-0.069f * f - 0.164f) * f + 0.108f) * f + 1.4f) * r;
        const float inGain = 0.25f * k + 0.18f;
        filter.g += filter.gStep;
        filter.resonance += filter.resonanceStep;

        const float vA = halfStep (filter, inGain * filter.prevInput - k * filter.ladderOut, f);
        filter.ladderOut = vA;

        const float xn = io[i] + filter.noiseTable[filter.noiseIndex];
        filter.noiseIndex = (filter.noiseIndex + 1) & 4095;
        filter.prevInput = xn;
        const float vB = halfStep (filter, inGain * xn - k * vA, f);

        // Back to one sample per input; unity gain at DC.
        const float y = -0.52f * filter.output + 0.19f * (filter.prevOutB + vB) + 0.57f * (vA + filter.prevOutA);
        filter.output = y;
        io[i] = y;
        filter.prevOutB = vA;
        filter.ladderOut = vB;
        filter.prevOutA = vB;
    }
}

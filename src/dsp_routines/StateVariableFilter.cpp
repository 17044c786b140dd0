#include "StateVariableFilter.h"

#include "ProcessorConventions.h"
#include "SharedTables.h"

#include <cmath>

namespace
{
struct Targets
{
    float g;
    float damping;
};

Targets targetsFor (const StateVariableFilter& filter, float cutoff, float q)
{
    const float gt = filter.gMin * expApprox32 (filter.logSpan * clampUnit (cutoff));
    // Higher resonance lowers the coefficient a little, keeping the peak on the cutoff.
    const float g = gt * (1.104536f - 0.1045361f * std::fmin (q, 1.0f));
    return { g, std::fmin (q, 2.0f - gt * gt) };
}

struct HalfSteps
{
    float low1, hp1, band1, low2, hp2, band2;
};

// Two half-steps on one input; low1 is passed in so the low-pass mode can run a half-step ahead.
inline HalfSteps halfSteps (float x, float low1, float band, float f, float d)
{
    HalfSteps s;
    s.low1 = low1;
    s.hp1 = x - s.low1 - d * band;
    s.band1 = band + f * s.hp1;
    s.low2 = s.low1 + f * s.band1;
    s.hp2 = x - s.low2 - d * s.band1;
    s.band2 = s.band1 + f * s.hp2;
    return s;
}

// The shared loop of both variants. Saturating selects the envelope-driven damping, the halved
// input and the output scaling of the self-limiting variant.
template <bool saturating>
void processStateVariable (StateVariableFilter& filter, float* io, int count, float ramp, float cutoff, float q)
{
    const int mode = filter.mode;
    if (mode < 0 || mode > 4 || count <= 0)
        return;

    ramp = blockRamp (ramp, count);
    const Targets targets = targetsFor (filter, cutoff, q);
    const float gStep = (targets.g - filter.g) * ramp;
    const float dStep = (targets.damping - filter.damping) * ramp;
    const float* noise = filter.noiseTable;

    float band = filter.band;
    float low = filter.low;
    float envelope = filter.envelope;
    float g = filter.g;
    float damping = filter.damping;
    std::int32_t noiseIndex = filter.noiseIndex;

    // The low-pass output is taken a half-step ahead; the other modes keep the plain state.
    const std::int32_t ahead = mode == svfLowpass ? 1 : 0;
    if (ahead != filter.lowAhead)
        low += (ahead != 0 ? g * g : -g * g) * band;

    for (int i = 0; i < count; ++i)
    {
        float x = io[i] + noise[noiseIndex];
        noiseIndex = (noiseIndex + 1) & 4095;
        const float f = g * g;
        float d = damping;

        if constexpr (saturating)
        {
            x *= 0.5f;
            envelope = std::fmin (1.0f, band * band * 0.06f + envelope * 0.98f);
            d = (1.0f - envelope) * d + envelope;
        }

        const auto s = halfSteps (x, mode == svfLowpass ? low : low + f * band, band, f, d);
        band = s.band2;
        low = s.low2;

        switch (mode)
        {
            case svfLowpass:
                low = s.low2 + f * s.band2; // the next sample's first half-step, taken now
                io[i] = low;
                break;
            case svfBandpass:
                io[i] = (s.band1 + s.band2) * (saturating ? 0.7f : 1.0f);
                break;
            case svfHighpass:
                io[i] = (s.hp1 + s.hp2) * 0.5f;
                break;
            case svfPeak:
                io[i] = (s.low2 - s.hp1) * (saturating ? 0.7f : 1.0f);
                break;
            default:
                io[i] = s.hp2 + s.low2;
                break;
        }

        g += gStep;
        damping += dStep;
    }

    filter.band = band;
    filter.low = low;
    filter.envelope = envelope;
    filter.g = g;
    filter.damping = damping;
    filter.noiseIndex = noiseIndex;
    filter.lowAhead = ahead;
}
} // namespace

void svfInit (StateVariableFilter& filter, float sampleRate, float lowestFrequency)
{
    std::int32_t instance = 0;
    filter.noiseTable = sharedTableAcquireNoise (SharedTableId::svfNoise, instance);
    filter.noiseIndex = sharedTableNoiseOffset (instance);

    // The two half-steps run the integrators at twice the rate; 1.22 trims the mapping onto hertz.
    const float c = (float) (3.14159265358979 * lowestFrequency / (sampleRate * 1.22));
    filter.gMin = std::sqrt (c > 1e-4f ? (c < 1.0f ? c : 1.0f) : 1e-4f);
    filter.logSpan = -std::log (filter.gMin);
    filter.band = 0.0f;
    filter.low = 0.0f;
    filter.envelope = 0.0f;
    filter.damping = 1.0f;
    filter.g = 1.0f;
    filter.mode = svfLowpass;
    filter.lowAhead = 0;
}

void svfFree (StateVariableFilter& filter)
{
    if (filter.noiseTable != nullptr)
        sharedTableRelease (SharedTableId::svfNoise);

    filter.noiseTable = nullptr;
}

void svfSetMode (StateVariableFilter& filter, int mode) { filter.mode = mode; }

void svfProcess (StateVariableFilter& filter, float* io, int count, float ramp, float cutoff, float resonance)
{
    const float q = (1.25f - clampUnit (resonance)) * 1.1313708f;
    processStateVariable<false> (filter, io, count, ramp, cutoff, q * q);
}

void svfProcessSaturating (StateVariableFilter& filter, float* io, int count, float ramp, float cutoff, float resonance)
{
    // Slightly negative at full resonance: the envelope's damping alone then holds the level.
    const float q = (1.0f - clampUnit (resonance)) * 1.4f;
    processStateVariable<true> (filter, io, count, ramp, cutoff, q * q - 0.016f);
}

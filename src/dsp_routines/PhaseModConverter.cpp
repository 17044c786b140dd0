#include "PhaseModConverter.h"

#include "ProcessorConventions.h"

#include <cmath>

namespace
{
// Half away from zero, then wrapped into 32 bits like any phase; values beyond 2^62 (and
// not-a-number) carry no usable phase and give 0.
inline std::uint32_t roundToPhase (float v)
{
    const double d = (double) v;
    if (! (std::fabs (d) < 4.6e18))
        return 0;

    return (std::uint32_t) (std::int64_t) (d + (d < 0.0 ? -0.5 : 0.5));
}
} // namespace

void phaseModConverterInit (PhaseModConverter& converter, float sampleRate, float cutoff)
{
    const float limitedCutoff = std::fmax (cutoff, 5.0f);
    float w = 1.5676548f; // 0.499 pi

    if (sampleRate > 0.0f && limitedCutoff / sampleRate < 0.499f)
        w = 3.14159265f * limitedCutoff / sampleRate;

    const float k = 2.0f * std::sin (w) / (std::cos (w) + std::sin (w));
    converter.gainScale = k * 5.368709e+08f;
    converter.pole = 1.0f - k;
    converter.gain = 0.0f;
    converter.state = 0.0f;
}

void phaseModConverterProcess (PhaseModConverter& converter, const float* in, std::int32_t* out, int count, float ramp, float depth)
{
    if (count <= 0)
        return;

    ramp = blockRamp (ramp, count);
    const float limitedDepth = depth > 1e-08f ? (depth < 1.0f ? depth : 1.0f) : 1e-08f;
    const float step = (limitedDepth * converter.gainScale - converter.gain) * ramp;
    // A fixed tiny pair keeps the recursive state out of denormals.
    static constexpr float offsets[2] = { 1e-15f, -2.8e-16f };

    for (int i = 0; i < count; ++i)
    {
        const float y = converter.gain * in[i] + converter.pole * converter.state + offsets[i & 1];
        out[i] = (std::int32_t) (roundToPhase (converter.state + y) << 4);
        converter.state = y;
        converter.gain += step;
    }
}

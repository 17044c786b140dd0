#include "engine/dsp/ZARVeloxenLaws.h"

#include "engine/dsp/ZARFastMath.h"
#include "engine/dsp/ZARVectorClones.h"

#include <juce_dsp/juce_dsp.h>

#include <algorithm>
#include <cmath>

namespace
{
// Semitones above the base for each voice, by voice count.
constexpr int spreadIntervals[ZARVeloxenLaws::maxVoices][ZARVeloxenLaws::maxVoices] = {
    { 0, 0, 0, 0, 0, 0, 0, 0 },
    { 0, 31, 0, 0, 0, 0, 0, 0 },
    { 0, 12, 31, 0, 0, 0, 0, 0 },
    { 0, 12, 24, 31, 0, 0, 0, 0 },
    { 0, 7, 12, 24, 31, 0, 0, 0 },
    { 0, 7, 12, 19, 24, 31, 0, 0 },
    { 0, 7, 12, 17, 19, 24, 31, 0 },
    { 0, 5, 7, 12, 17, 19, 24, 31 },
};

constexpr float halfPi = 1.5707964f;

// The damping law's log2 and exp2 in single precision, worked out in double and rounded
// correctly (the library's are off by a unit in rare cases). Outside their range the
// library answers.
struct Log2
{
    static bool inRange (float x) noexcept { return ZARFastMath::log2Takes (x); }
    static double series (double x) noexcept { return ZARFastMath::log2InRange (x); }
    static float library (float x) noexcept { return std::log2 (x); }
};

struct Exp2
{
    static bool inRange (float x) noexcept { return ZARFastMath::exp2Takes (x); }
    static double series (double x) noexcept { return ZARFastMath::exp2InRange (x); }
    static float library (float x) noexcept { return std::exp2 (x); }
};

// The function of count arguments: the series for all of them on vectors, then
// the library for any outside its range. y must not be x. Inlined into its
// caller, so the series runs on that caller's vector unit.
template <typename Function>
[[gnu::always_inline]] inline void roundedSideBySide (const float* x, float* y, int count) noexcept
{
    for (int j = 0; j < count; ++j)
        y[j] = (float) Function::series ((double) x[j]);

    for (int j = 0; j < count; ++j)
        if (! Function::inRange (x[j]))
            y[j] = Function::library (x[j]);
}
} // namespace

float ZARVeloxenLaws::noteToFrequency (float note) noexcept
{
    return 440.0f * std::exp2 ((note - 69.0f) / 12.0f);
}

float ZARVeloxenLaws::frequencyToNote (float frequency) noexcept
{
    return 12.0f * std::log2 (frequency / 440.0f) + 69.0f;
}

int ZARVeloxenLaws::roundedNote (float frequency) noexcept
{
    const auto note = frequencyToNote (frequency) + 1.5e-8f;

    if (! (note >= 0.0f))
        return 0;

    return std::min (127, (int) std::nearbyint (std::min (note, 127.0f)));
}

float ZARVeloxenLaws::spreadRatio (int numVoices, int voiceIndex, float spread) noexcept
{
    if (spread == 0.0f)
        return 1.0f;

    const auto row = std::clamp (numVoices, 1, maxVoices) - 1;
    return std::exp2 (spread * (float) spreadIntervals[row][std::clamp (voiceIndex, 0, maxVoices - 1)] / 12.0f);
}

ZARVeloxenLaws::Feedback ZARVeloxenLaws::feedbackLaw (int flangerMode, float feedback) noexcept
{
    struct Law
    {
        float sign, polarity, skew, k;
    };

    static constexpr Law laws[] = {
        { 1.0f, 1.0f, 1.0f, 2.0f },   // classic
        { -1.0f, -1.0f, 1.0f, 2.0f }, // hollow
        { 1.0f, -1.0f, 2.0f, 1.5f },  // vapor: square-root curve, gentler normalisation
    };

    const auto& law = laws[std::clamp (flangerMode, 0, 2)];
    const auto c = juce::NormalisableRange<float> (0.0f, 1.0f, 0.0f, law.skew).convertFrom0to1 (feedback);
    const auto s = juce::dsp::FastMathApproximations::sin (halfPi * c);
    const auto g = std::min (0.9995f, 0.9995f * std::min (1.0f, s));

    float a;

    if (g <= 0.0f)
        a = 0.0f;
    else if (g >= 1.0f)
        a = 1.0f;
    else
        a = (std::pow (10000.0f, g) - 1.0f) / 9999.0f;

    Feedback result;
    result.gain = law.sign * g;
    result.wetPolarity = law.polarity;
    result.delayFactor = result.gain < 0.0f ? 0.5f : 1.0f;
    result.normalisation = 1.0f / (a * law.k + 1.0f);
    return result;
}

ZARVeloxenLaws::StereoGains ZARVeloxenLaws::stereoWidth (float width) noexcept
{
    const auto s = std::min (1.0f, juce::dsp::FastMathApproximations::sin ((1.0f - std::abs (width)) * halfPi));
    StereoGains gains;
    gains.near = 2.0f / std::max (0.01f, 1.0f + s);
    gains.far = s * gains.near;
    return gains;
}

ZARVeloxenLaws::Side ZARVeloxenLaws::voiceSide (int numVoices, int voiceIndex) noexcept
{
    if (numVoices % 2 == 0)
        return voiceIndex % 2 == 0 ? Side::left : Side::right;

    if (voiceIndex == 0)
        return Side::centre;

    return voiceIndex % 2 == 1 ? Side::left : Side::right;
}

float ZARVeloxenLaws::dampingCutoff (float delayTarget, float delayFactor, float damping) noexcept
{
    float cutoff;
    dampingCutoffs (&delayTarget, &cutoff, 1, delayFactor, damping);
    return cutoff;
}

VELOXEN_VECTOR_CLONES
void ZARVeloxenLaws::dampingCutoffs (const float* delayTargets, float* cutoffs, int count, float delayFactor, float damping) noexcept
{
    // Two octaves above the line's pitch at full damping; note 136 (21.1 kHz) at none.
    // Each step runs over a batch of lines.
    constexpr int batch = 2 * maxVoices;
    const auto cap = dampingCap (damping);
    const auto fullCutoff = 440.0f * std::exp2 (5.5833335f);
    float ratios[batch], notes[batch], exponents[batch], powers[batch];

    for (int start = 0; start < count; start += batch)
    {
        const auto n = std::min (batch, count - start);
        const auto* targets = delayTargets + start;
        auto* out = cutoffs + start;

        for (int j = 0; j < n; ++j)
            ratios[j] = 1.0f / std::max (minimumFrequency, targets[j] / delayFactor) / 440.0f;

        roundedSideBySide<Log2> (ratios, notes, n);

        for (int j = 0; j < n; ++j)
        {
            notes[j] = 12.0f * notes[j] + 69.0f + 24.0f;
            exponents[j] = ((notes[j] - 136.0f) * damping + 136.0f - 69.0f) / 12.0f;
        }

        roundedSideBySide<Exp2> (exponents, powers, n);

        for (int j = 0; j < n; ++j)
            out[j] = std::min (notes[j] >= 136.0f ? fullCutoff : 440.0f * powers[j], cap);
    }
}

float ZARVeloxenLaws::highPassCutoff (float delayTarget) noexcept
{
    return std::max (5.0f, 0.03125f / std::max (minimumFrequency, delayTarget));
}

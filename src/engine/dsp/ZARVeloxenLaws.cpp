#include "engine/dsp/ZARVeloxenLaws.h"

#include "engine/dsp/ZARFastMath.h"

#include <juce_dsp/juce_dsp.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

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
// correctly (the library's are off by a unit in rare cases), so that lines side by side
// and one on its own give the same cutoffs. Outside their range the library answers.
bool log2InRange (float x) noexcept
{
    return (x >= std::numeric_limits<float>::min()) & (x <= std::numeric_limits<float>::max());
}

bool exp2InRange (float x) noexcept
{
    return (x >= -1000.0f) & (x <= 1000.0f);
}

float log2Rounded (float x) noexcept
{
    return log2InRange (x) ? (float) ZARFastMath::log2InRange ((double) x) : std::log2 (x);
}

float exp2Rounded (float x) noexcept
{
    return exp2InRange (x) ? (float) ZARFastMath::exp2InRange ((double) x) : std::exp2 (x);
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
    return dampingCutoff (delayTarget, delayFactor, damping, dampingCap (damping));
}

float ZARVeloxenLaws::dampingCutoff (float delayTarget, float delayFactor, float damping, float cap) noexcept
{
    const auto f = 1.0f / std::max (minimumFrequency, delayTarget / delayFactor);
    const auto x = 12.0f * log2Rounded (f / 440.0f) + 69.0f + 24.0f;

    // Two octaves above the line's pitch at full damping; note 136 (21.1 kHz) at none.
    const auto cutoff = x >= 136.0f ? 440.0f * std::exp2 (5.5833335f)
                                    : 440.0f * exp2Rounded (((x - 136.0f) * damping + 136.0f - 69.0f) / 12.0f);
    return std::min (cutoff, cap);
}

void ZARVeloxenLaws::dampingCutoffs (const float* delayTargets, float* cutoffs, int count, float delayFactor, float damping) noexcept
{
    // The steps of dampingCutoff, each over a batch of lines.
    constexpr int batch = 2 * maxVoices;
    const auto cap = dampingCap (damping);
    const auto fullCutoff = 440.0f * std::exp2 (5.5833335f);
    float ratios[batch], notes[batch], exponents[batch], powers[batch];
    int32_t inRange[batch];

    for (int start = 0; start < count; start += batch)
    {
        const auto n = std::min (batch, count - start);
        const auto* targets = delayTargets + start;
        auto* out = cutoffs + start;

        for (int j = 0; j < n; ++j)
            ratios[j] = 1.0f / std::max (minimumFrequency, targets[j] / delayFactor) / 440.0f;

        // The logarithms and powers of two side by side, rounded as log2Rounded and
        // exp2Rounded round them; arguments outside their range go to those afterwards.
        for (int j = 0; j < n; ++j)
        {
            inRange[j] = log2InRange (ratios[j]) ? 1 : 0;
            notes[j] = (float) ZARFastMath::log2InRange ((double) ratios[j]);
        }

        for (int j = 0; j < n; ++j)
            if (inRange[j] == 0)
                notes[j] = log2Rounded (ratios[j]);

        for (int j = 0; j < n; ++j)
        {
            notes[j] = 12.0f * notes[j] + 69.0f + 24.0f;
            exponents[j] = ((notes[j] - 136.0f) * damping + 136.0f - 69.0f) / 12.0f;
        }

        for (int j = 0; j < n; ++j)
        {
            inRange[j] = exp2InRange (exponents[j]) ? 1 : 0;
            powers[j] = (float) ZARFastMath::exp2InRange ((double) exponents[j]);
        }

        for (int j = 0; j < n; ++j)
            if (inRange[j] == 0)
                powers[j] = exp2Rounded (exponents[j]);

        for (int j = 0; j < n; ++j)
            out[j] = std::min (notes[j] >= 136.0f ? fullCutoff : 440.0f * powers[j], cap);
    }
}

float ZARVeloxenLaws::highPassCutoff (float delayTarget) noexcept
{
    return std::max (5.0f, 0.03125f / std::max (minimumFrequency, delayTarget));
}

#pragma once

#include <cstdint>

/** The flanger's fixed control laws: pitch conversions, voice spread, the
    feedback law of each flanger mode, stereo width and the loop filters'
    cutoffs. Pure functions, evaluated once per block, but for the soft clip
    of the input and output stages, which runs per sample and so is inline. */
struct ZARVeloxenLaws
{
    static constexpr int maxVoices = 8;
    static constexpr float minimumFrequency = 0.0001f;

    static float noteToFrequency (float note) noexcept;
    static float frequencyToNote (float frequency) noexcept;

    /** Nearest MIDI note (ties to even), clamped to 0..127. */
    static int roundedNote (float frequency) noexcept;

    /** Frequency ratio of a voice: 2^(spread x interval / 12), the interval
        from the spread table for the voice count. */
    static float spreadRatio (int numVoices, int voiceIndex, float spread) noexcept;

    struct Feedback
    {
        float gain = 0.0f; // signed loop gain, at most 0.9995 in magnitude
        float wetPolarity = 1.0f;
        float delayFactor = 1.0f;   // 0.5 for negative feedback: half-period lines
        float normalisation = 1.0f; // wet gain that falls as the resonance grows
    };

    static Feedback feedbackLaw (int flangerMode, float feedback) noexcept;

    struct StereoGains
    {
        float near = 1.0f;
        float far = 1.0f;
    };

    static StereoGains stereoWidth (float width) noexcept;

    /** Voice sides: odd voice counts keep voice 0 centred. */
    enum class Side
    {
        centre,
        left,
        right
    };

    static Side voiceSide (int numVoices, int voiceIndex) noexcept;

    /** Damping low-pass for a line of the given delay target (seconds). */
    static float dampingCutoff (float delayTarget, float delayFactor, float damping) noexcept;

    /** dampingCutoff for count lines side by side, cutoffs[j] for delayTargets[j]: the same values, with
        every step, the logarithm and the exponential included, run for all lines on vectors. */
    static void dampingCutoffs (const float* delayTargets, float* cutoffs, int count, float delayFactor, float damping) noexcept;

    /** The highest damping cutoff a damping setting allows, whatever the line. */
    static float dampingCap (float damping) noexcept { return noteToFrequency (136.0f - 24.0f * damping); }

    /** Feedback high-pass five octaves below the line's pitch, at least 5 Hz. */
    static float highPassCutoff (float delayTarget) noexcept;

    /** Rational tanh-like curve: odd, 0 at 0, +-1 from +-3 on. */
    static float softClip (float x) noexcept
    {
        if (x > 3.0f)
            return 1.0f;

        if (x < -3.0f)
            return -1.0f;

        const auto x2 = x * x;
        return (x2 + 27.0f) * x / (9.0f * x2 + 27.0f);
    }
};

#pragma once

#include "engine/dsp/ZARMultiFilter.h"
#include "engine/dsp/ZARSteppedRamp.h"
#include "engine/dsp/ZARVoiceDelayLine.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstdint>

/** One voice of the flanger: a delay line per channel tuned to a pitch, the
    damping and feedback filters in its loop, and the ramps that move it. The
    engine drives it sample by sample. */
class ZARVeloxenVoice
{
public:
    using LinearValue = ZARSteppedRamp<juce::ValueSmoothingTypes::Linear>;

    /** Samples between coefficient designs of the loop filters while their cutoffs ramp. */
    static constexpr int designInterval = 32;

    /** Floats by which each of the bank's sixteen lines starts further into its memory than the one before.
        Lines of a power-of-two size from the system start on the same boundary, so the samples written
        together at the common write index would share one cache set and evict each other; 4160 bytes
        apart they fall into different sets of every cache level. */
    static constexpr int lineStagger = 1040;

    /** Allocates the lines, staggered by the voice's place in the bank; not real-time safe. */
    void prepare (float sampleRate, float blockSize, int lineSize, int voiceIndex = 0);

    void releaseLines();

    /** Clears filters, lines, notes and fades. */
    void reset() noexcept;

    /** Switching on restarts the voice from silence with a 50 ms fade-in;
        switching off fades it out over 50 ms with its lines still ringing. */
    void setActive (bool active) noexcept;

    void setStereoGains (float left, float right, bool force) noexcept;

    bool isSounding() const noexcept { return isActive || activeGain.getCurrentValue() > 0.000001f; }

    ZARVoiceDelayLine lineL, lineR;
    float inputL = 0.0f;
    float inputR = 0.0f;
    float outputL = 0.0f;
    float outputR = 0.0f;
    LinearValue delayL, delayR; // seconds
    float level = 0.0f;
    LinearValue feedbackGain;
    LinearValue gainL, gainR;
    LinearValue activeGain;
    float baseFrequency = 650.0f;
    ZARMultiFilter dampingL, dampingR;
    ZARMultiFilter highPassL, highPassR;

    /** A line's loop filter: bank 0 the damping, 1 the high-pass; channel 0 left, 1 right. */
    ZARMultiFilter& loopFilter (int bank, int channel) noexcept
    {
        return bank == 0 ? (channel == 0 ? dampingL : dampingR) : (channel == 0 ? highPassL : highPassR);
    }

    float frequencyL = 650.0f;
    float frequencyR = 650.0f;
    bool triggered = false;
    int32_t noteL = -1;
    int32_t noteR = -1;
    float fadeInL = 1.0f;
    float fadeInR = 1.0f;
    float fadeInStep = 1.0f / (0.005f * 44100.0f);
    float defaultFadeInStep = 1.0f / (0.005f * 44100.0f);
    bool isActive = false;
};

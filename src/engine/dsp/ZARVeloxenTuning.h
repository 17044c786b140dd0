#pragma once

#include "engine/dsp/ZARScaleNotes.h"
#include "engine/dsp/ZARVeloxenLaws.h"
#include "engine/dsp/ZARVeloxenSettings.h"
#include "engine/dsp/ZARVeloxenSweep.h"
#include "engine/dsp/ZARVeloxenVoice.h"
#include "engine/dsp/ZARVoicingTable.h"

#include <cmath>
#include <cstdint>
#include <optional>
#include <utility>

/** Where the voices' pitches come from and how a pitch becomes a delay: the
    spread between voices, the stereo detune, the feedback law's line
    factor, the key with its voicing table, and the sweep depth. Worked out
    once per block; a voice is retuned per block, or per sequencer step in
    scale mode. */
class ZARVeloxenTuning
{
public:
    static constexpr int maxVoices = ZARVeloxenLaws::maxVoices;

    void prepare (float sampleRate) noexcept { halfSampleRate = sampleRate * 0.5f; }

    /** Spread ratios and detune; scale mode keeps both lines of a voice on one pitch. */
    void applySpreadAndDetune (const ZARVeloxenSettings& settings) noexcept;

    /** The mode's feedback law: loop gain, wet polarity and line factor; returns the wet normalisation. */
    float applyFeedbackLaw (int flangerMode, float feedback) noexcept;

    /** Rebuilds the voicing table when the key changed. */
    void applyKey (int scaleType, int rootNote) noexcept;

    void applyModDepth (const ZARVeloxenSettings& settings) noexcept { effectiveModDepth = settings.modBypass ? 0.0f : std::abs (settings.modDepth); }

    /** Sets the targets of the voice's delays from its pitch: outside scale
        mode the sweep's position moves it, in scale mode its last
        quantisation holds it. force: the delays jump there. */
    void updateVoiceDelay (ZARVeloxenVoice& voice, int index, float modAmount, bool force,
                           const ZARVeloxenSettings& settings, const ZARVeloxenSweep& sweep) const noexcept;

    /** updateVoiceDelay for count voices (indexes: their places in the bank) at once. */
    void updateVoiceDelays (ZARVeloxenVoice* const* voices, const int* indexes, int count, float modAmount, bool force,
                            const ZARVeloxenSettings& settings, const ZARVeloxenSweep& sweep) const noexcept;

    /** The notes (left, right) voice index plays for the LFO outputs, moved
        to what the key and chord span allow, then by the pitch offset. */
    std::pair<int, int> quantizePitch (int index, float baseFrequency, float lfoLeftValue, float lfoRightValue,
                                       const ZARVeloxenSettings& settings) const noexcept;

    /** A line whose note changes takes the note's frequency. */
    static void setVoiceNotes (ZARVeloxenVoice& voice, int nL, int nR) noexcept;

    float getSpreadRatio (int voice) const noexcept { return spreadRatios[voice]; }
    float getEffectiveModDepth() const noexcept { return effectiveModDepth; }
    float getFeedbackGain() const noexcept { return feedbackGain; }
    float getWetPolarity() const noexcept { return wetPolarity; }
    float getDelayFactor() const noexcept { return delayFactor; }
    float getDetuneLeft() const noexcept { return detuneLeft; }
    float getDetuneRight() const noexcept { return detuneRight; }

private:
    /** Outside scale mode: the lines' frequencies (2k, 2k + 1: voice k's left and right) where the sweep
        takes them, each at most half the sample rate; the voices keep them too. */
    void sweptFrequencies (ZARVeloxenVoice* const* voices, const int* indexes, int count, float modAmount,
                           const ZARVeloxenSettings& settings, const ZARVeloxenSweep& sweep, float* lineFrequencies) const noexcept;

    int quantizeNote (int index, float baseFrequency, float lfoValue, const ZARVeloxenSettings& settings) const noexcept;

    float halfSampleRate = 22050.0f;
    float spreadRatios[maxVoices] = { 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f };
    float detuneLeft = 1.0f;
    float detuneRight = 1.0f;
    float feedbackGain = 0.0f; // signed
    float wetPolarity = 1.0f;  // sign of the wet signal in the mix
    float delayFactor = 1.0f;  // 0.5 with negative feedback: half-length lines
    float effectiveModDepth = 0.0f;

    // What the spread, the detune and the feedback law were last worked out from.
    struct SpreadInputs
    {
        uint64_t numVoices = 0;
        float spread = 0.0f, width = 0.0f;
        bool scaleMode = false;

        bool operator== (const SpreadInputs&) const = default;
    };

    std::optional<SpreadInputs> spreadInputs; // none before the first
    int32_t lawMode = -1;
    float lawFeedback = 0.0f;
    float lawNormalisation = 1.0f;
    // Every voice shares the base frequency: its note is worked out once, not per voice and block.
    mutable float baseNoteFrequency = -1.0f;
    mutable float baseNote = 0.0f;
    ZARScaleNotes scaleNotes;
    int32_t lastScaleType = -2; // no key built yet
    int32_t lastRoot = -1;
    ZARVoicingTable voicingTable;
};

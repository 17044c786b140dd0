#pragma once

#include "engine/dsp/ZARMorphingLFO.h"
#include "engine/dsp/ZARVeloxenSettings.h"
#include "engine/dsp/ZARVeloxenSweep.h"
#include "engine/dsp/ZARVeloxenTuning.h"
#include "engine/dsp/ZARVeloxenVoice.h"
#include "engine/dsp/ZARVoiceBank.h"

#include <cstdint>

/** What the flanger engine shows outside, read-only: the applied settings,
    the sweep depth and LFOs the displays follow, and each voice as it
    stands. Valid while the engine lives; read it on the audio thread, or
    where the engine is not running. */
class ZARVeloxenReadout
{
public:
    ZARVeloxenReadout (const ZARVeloxenSettings& settingsToRead, const ZARVoiceBank& voicesToRead, const ZARVeloxenSweep& sweepToRead,
                       const ZARVeloxenTuning& tuningToRead, float sampleRateToRead) noexcept
        : settings (settingsToRead)
        , voices (voicesToRead)
        , sweep (sweepToRead)
        , tuning (tuningToRead)
        , sampleRate (sampleRateToRead)
    {
    }

    /** The last applied record, clamped. */
    const ZARVeloxenSettings& getSettings() const noexcept { return settings; }
    float getSampleRate() const noexcept { return sampleRate; }

    /** 0 with modulation off, else the magnitude of the depth. */
    float getEffectiveModDepth() const noexcept { return tuning.getEffectiveModDepth(); }
    float getDetuneLeft() const noexcept { return tuning.getDetuneLeft(); }
    float getDetuneRight() const noexcept { return tuning.getDetuneRight(); }

    const ZARMorphingLFO& getLfoLeft() const noexcept { return sweep.getLfoLeft(); }
    const ZARMorphingLFO& getLfoRight() const noexcept { return sweep.getLfoRight(); }
    const ZARMorphingLFO& getDisplayLfoLeft() const noexcept { return sweep.getDisplayLfoLeft(); }
    const ZARMorphingLFO& getDisplayLfoRight() const noexcept { return sweep.getDisplayLfoRight(); }

    /** Voice 0..7: notes, frequencies, level, gains and fades. */
    const ZARVeloxenVoice& getVoice (int index) const noexcept { return voices[index]; }

    /** Voices processed on the last sample, fading ones included. */
    uint64_t getSoundingVoices() const noexcept { return voices.getSoundingVoices(); }

private:
    const ZARVeloxenSettings& settings;
    const ZARVoiceBank& voices;
    const ZARVeloxenSweep& sweep;
    const ZARVeloxenTuning& tuning;
    float sampleRate;
};

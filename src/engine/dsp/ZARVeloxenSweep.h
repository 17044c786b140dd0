#pragma once

#include "engine/dsp/ZARMorphingLFO.h"
#include "engine/dsp/ZARVeloxenSettings.h"

#include <utility>

/** The LFO pair that sweeps the left and right lines' pitch, and a copy of
    it that moves only to feed the editor's LFO display. */
class ZARVeloxenSweep
{
public:
    void prepare (float sampleRate, float blockSize);

    /** Stereo randomisation switched on: two advances put the right LFOs'
        random points out of step with the left ones'. */
    void separateRandomPoints() noexcept;

    /** Shape, rate, phase offsets and randomness of all four; without stereo
        randomisation the right LFOs share the left ones' random points. */
    void apply (const ZARVeloxenSettings& settings) noexcept;

    /** Moves the sweeping pair (not the display pair) on by numSamples. */
    void tick (double numSamples) noexcept;

    /** The sweeping pair's outputs, 0..1. */
    std::pair<float, float> getValues() const noexcept;

    /** Puts both pairs at the phase of position t (samples) at their rates. */
    void syncPhase (double t, float sampleRate) noexcept;

    /** Works out every LFO's output at its phase without moving it. */
    void refreshAll() noexcept;

    /** Moves the display pair on by numSamples; returns its outputs. */
    std::pair<float, float> tickDisplay (double numSamples) noexcept;

    const ZARMorphingLFO& getLfoLeft() const noexcept { return lfoLeft; }
    const ZARMorphingLFO& getLfoRight() const noexcept { return lfoRight; }
    const ZARMorphingLFO& getDisplayLfoLeft() const noexcept { return displayLfoLeft; }
    const ZARMorphingLFO& getDisplayLfoRight() const noexcept { return displayLfoRight; }

private:
    ZARMorphingLFO lfoLeft, lfoRight;
    ZARMorphingLFO displayLfoLeft, displayLfoRight;
};

#pragma once

#include "ProcessorConventions.h"

#include <cstdint>

// A band-limited wavetable oscillator: frames (waveforms) morphed continuously, each stored at
// several levels with fewer harmonics per level so that high notes do not alias. The table is
// laid out [level][frame][m + 1]: m samples of one cycle plus a guard copy of the first, so the
// interpolation never wraps. Phase and frame position are fixed point. Render calls neither lock
// nor allocate.
struct WavetableOscillator
{
    float* table = nullptr; // owned: calloc'd by init, freed by wavetableOscFree
    std::int32_t totalSamples = 0;
    std::int32_t levelStride = 0; // frames x (m + 1)
    std::int32_t frameStride = 0; // m + 1
    std::int32_t frames = 0;      // 2 .. 65536
    std::int32_t levels = 0;
    float levelRatio = 0.0f;    // harmonic count shrinks by this from level to level
    float levelScale = 0.0f;    // 1 / (1 - levelBase)
    float baseHarmonics = 0.0f; // harmonics (with the DC pair) kept at level 0
    float levelBase = 0.0f;     // pitch control where level 0 stops sufficing
    std::uint32_t phase = 0;
    std::int32_t phaseShift = 0;
    std::uint32_t phaseMask = 0;
    float phaseFractionScale = 0.0f;
    float logRange = 0.0f;
    float incLow = 0.0f;
    std::int32_t increment = 0;
    float levelPositionScale = 0.0f; // levels x 65535
    std::int32_t framePosition = 0;
    std::int32_t frameShift = 0;
    std::uint32_t frameMask = 0;
    float frameFractionScale = 0.0f;
    double framePositionRange = 0.0; // the position of morph 1
    PhaseResetRequest reset;
};

/** tableLength is rounded up to a power of two m (at least 4); frames is limited to 2 .. 65536;
    the pitch range lies within [2.3e-5, 0.4999] x sampleRate. An empty range (fA = fB) plays one
    pitch from a single level. When the table cannot be allocated the oscillator is a silent
    4-sample, 2-frame, 1-level one. Allocates (not real-time safe). */
WavetableOscillator& wavetableOscInit (WavetableOscillator& osc, int tableLength, int frames, float fA, float fB, float sampleRate);
void wavetableOscFree (WavetableOscillator& osc);

/** Fills every level of one frame from m - 2 values: the (real, imaginary) pairs of harmonics 1
    to m/2 - 1. Level 0 is normalised to an RMS of 0.5, the other levels share its gain. A frame
    outside [0, frames) is ignored. Allocates its work buffers (not real-time safe). */
void wavetableOscSetFrame (WavetableOscillator& osc, const float* harmonics, int frame);
void wavetableOscResetPhase (WavetableOscillator& osc, float x);

/** pitch picks the level; pitch + pitchMod sets the increment; morph in [0, 1] sweeps from the
    first to the last frame. phaseMod holds one phase offset per sample (null: none). */
void wavetableOscRender (WavetableOscillator& osc, float* out, int count, float ramp, float pitch, float pitchMod, float morph,
                         const std::int32_t* phaseMod);

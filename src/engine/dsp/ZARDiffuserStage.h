#pragma once

#include "engine/dsp/ZARZeroedFloats.h"

#include <array>
#include <cstdint>

/** One diffusion stage: eight lanes, each delayed by its own fraction of the
    stage's size, mixed by an orthonormal +-1 matrix, so energy is kept. */
class ZARDiffuserStage
{
public:
    static constexpr int numLanes = 8;

    ZARDiffuserStage() = default;
    // lineStart points into storage: a copy would write into the original's lines.
    ZARDiffuserStage (const ZARDiffuserStage&) = delete;
    ZARDiffuserStage& operator= (const ZARDiffuserStage&) = delete;
    ZARDiffuserStage (ZARDiffuserStage&&) noexcept = default;
    ZARDiffuserStage& operator= (ZARDiffuserStage&&) noexcept = default;

    /** Allocates power-of-two lines of at least the given lengths, zeroed and resident from the
        system; not real-time safe. Lines of the sizes already held are kept as they are: the
        owner clears them. */
    void allocateLines (const float lengths[numLanes]);

    /** Zeroes what was written since the last clear: nothing, after a fresh allocation. */
    void clear() noexcept;

    void process (float lanes[numLanes], float scale) noexcept;

    float mixGain = 0.35355338f;
    float delays[numLanes] = {};
    // Mutually prime ratios keep the lanes' echoes from piling up on each other.
    float ratios[numLanes] = { 2.0f / 19.0f, 3.0f / 19.0f, 5.0f / 19.0f, 7.0f / 19.0f,
                               11.0f / 19.0f, 13.0f / 19.0f, 17.0f / 19.0f, 19.0f / 19.0f };
    ZARZeroedFloats storage;
    float* lineStart[numLanes] = {};
    int32_t lineLength[numLanes] = {};
    int32_t lineMask[numLanes] = {};
    int32_t writeIndex[numLanes] = {};
    // Every lane writes from its start on, one sample per process, so this many leading samples of each
    // (at most its length) are all that a clear has to zero.
    int32_t written = 0;
};

#pragma once

#include "engine/dsp/ZARDSPBase.h"
#include "engine/dsp/ZARDiffuserStage.h"

#include <array>

/** Smears stereo into a dense short echo cloud: three diffusion stages of
    growing size over eight lanes (four interleaved copies of left and right),
    averaged back to stereo. Its one smoothed control is the size in samples. */
class ZARFixedDiffuser : public ZARDSPBase<1>
{
public:
    static constexpr int numStages = 3;
    static constexpr int numLanes = ZARDiffuserStage::numLanes;

    /** Allocates the delay lines for the sample rate; not real-time safe. */
    void prepare (float newSampleRate, float newBlockSize) override;

    void reset() noexcept;

    void processStereo (float& left, float& right) noexcept;

    ZARSmoothedValue& size() noexcept { return parameters[0]; }

    float maxSizeSeconds = 2.0f;
    float scaleDivisor = 7.0f;
    std::array<ZARDiffuserStage, numStages> stages;
    float lanes[numLanes] = {};
    float stageScales[numStages] = {};
};

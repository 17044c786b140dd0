/*
 * Copies each stereo sample across eight lanes, runs them through three delay-and-mix stages in
 * turn and averages them back, with no dry signal added. Call reset after prepare, because lines
 * of unchanged size keep their old audio.
 */
#include "engine/dsp/ZARFixedDiffuser.h"

#include <algorithm>

void ZARFixedDiffuser::prepare (float newSampleRate, float newBlockSize)
{
    ZARDSPBase<1>::prepare (newSampleRate, newBlockSize);

    // Must follow the base call, which sets the control to 1.0.
    size().setCurrentAndTargetValue (0.2f * newSampleRate);

    for (int s = 0; s < numStages; ++s)
    {
        // 1/7, 2/7 and 4/7 sum to 1, so the longest path equals the size: 8820 samples split into
        // 1260, 2520 and 5040.
        stageScales[s] = (float) (1 << s) / scaleDivisor;

        // Long enough that no stage delay up to maxSizeSeconds wraps.
        const float stageLength = newSampleRate * maxSizeSeconds * stageScales[s] * 3.0f;
        float lengths[numLanes];

        for (int i = 0; i < numLanes; ++i)
            lengths[i] = stages[(size_t) s].ratios[i] * stageLength;

        stages[(size_t) s].allocateLines (lengths);
    }
}

void ZARFixedDiffuser::reset() noexcept
{
    for (auto& stage : stages)
        stage.clear();

    std::fill (std::begin (lanes), std::end (lanes), 0.0f);
}

void ZARFixedDiffuser::processStereo (float& left, float& right) noexcept
{
    // Before prepare the line pointers are null, so the input passes unchanged.
    if (! isPrepared)
        return;

    for (int i = 0; i < numLanes; i += 2)
    {
        lanes[i] = left;
        lanes[i + 1] = right;
    }

    // Taken once per sample, so all stages share one ramp step.
    const auto sizeSamples = size().getNextValue();

    for (int s = 0; s < numStages; ++s)
        stages[(size_t) s].process (lanes, stageScales[s] * sizeSamples);

    left = (lanes[0] + lanes[2] + lanes[4] + lanes[6]) * 0.25f;
    right = (lanes[1] + lanes[3] + lanes[5] + lanes[7]) * 0.25f;
}

#pragma once

#include "engine/dsp/ZARDSPBase.h"

/** Stereo gain in dB with a linear ramp; fades to true silence between
    `fadeStartDb` and `silenceDb`, the bottom of the gain controls. */
class ZARGain : public ZARDSPBase<1>
{
public:
    void processSample (float& left, float& right) noexcept;

    /** processSample over a block; when the gain rests at a value already
        applied, one multiply per sample. Decided here from the parameter
        itself, so a gain set at once is never skipped. */
    void processBlock (float* left, float* right, int numSamples) noexcept;

    /** When the gain rests at a value already applied, the factor processBlock
        would multiply every sample of the block by: a caller that multiplies
        by it itself has the block processed. False while the gain moves. */
    bool takeSteadyGain (float& gain) noexcept
    {
        if (gainDb().isSmoothing() || gainDb().getTargetValue() != lastDb)
            return false;

        isRamping = false;
        gain = linearGain;
        return true;
    }

    ZARSmoothedValue& gainDb() noexcept { return parameters[0]; }

    float lastDb = 0.0f;
    float linearGain = 1.0f;
    float silenceDb = -60.0f;
    float fadeStartDb = -48.0f;
    bool isRamping = false;
};

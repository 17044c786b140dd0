#pragma once

#include "engine/dsp/ZARFixedDiffuser.h"
#include "engine/dsp/ZARGain.h"

/** What the input passes before the voices: the input gain, then by flanger
    mode a soft clip (Hollow) or the diffuser (Vapor). */
class ZARVeloxenInputStage
{
public:
    /** Allocates the diffuser's lines; not real-time safe. */
    void prepare (float sampleRate, float blockSize);

    /** Clears the diffuser, whose echoes belong to the mode that made them. */
    void reset() noexcept { diffuser.reset(); }

    void setGainDb (float gainDb, bool full) noexcept;

    /** The diffuser's size follows its sample rate. */
    void updateDiffuserSize (bool full) noexcept;

    void applyGain (float* left, float* right, int numSamples) noexcept { inputGainBlock.processBlock (left, right, numSamples); }

    /** ZARGain::takeSteadyGain of the input gain. */
    bool takeSteadyGain (float& gain) noexcept { return inputGainBlock.takeSteadyGain (gain); }

    void applyModeShaping (int flangerMode, float* left, float* right, int numSamples) noexcept;

private:
    ZARGain inputGainBlock;
    ZARFixedDiffuser diffuser;
};

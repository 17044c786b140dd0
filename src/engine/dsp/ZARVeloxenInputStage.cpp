/*
 * Conditions a stereo block in place, and passes gain and size targets on to the blocks that do
 * the work.
 */
#include "engine/dsp/ZARVeloxenInputStage.h"

#include "engine/dsp/ZARRampTarget.h"
#include "engine/dsp/ZARVeloxenLaws.h"
#include "engine/dsp/ZARVeloxenSettings.h"

void ZARVeloxenInputStage::prepare (float sampleRate, float blockSize)
{
    inputGainBlock.prepare (sampleRate, blockSize);
    diffuser.prepare (sampleRate, blockSize);
}

void ZARVeloxenInputStage::setGainDb (float gainDb, bool full) noexcept
{
    setGainTarget (inputGainBlock, gainDb, full);
}

void ZARVeloxenInputStage::updateDiffuserSize (bool full) noexcept
{
    // The target is a fifth of the diffuser's own sample rate, for example 9600 at 48000, so it
    // has to be set again when that rate changes.
    setRampTarget (diffuser.size(), 0.2f * diffuser.sampleRate, full);
}

void ZARVeloxenInputStage::applyModeShaping (int flangerMode, float* left, float* right, int numSamples) noexcept
{
    // Any other mode, classic included, leaves both buffers untouched.
    if (flangerMode == ZARVeloxenSettings::hollow)
    {
        for (int i = 0; i < numSamples; ++i)
        {
            left[i] = ZARVeloxenLaws::softClip (left[i]);
            right[i] = ZARVeloxenLaws::softClip (right[i]);
        }
    }
    else if (flangerMode == ZARVeloxenSettings::vapor)
    {
        for (int i = 0; i < numSamples; ++i)
            diffuser.processStereo (left[i], right[i]);
    }
}

/*
 * Multiplies a stereo buffer in place by a linear ramp down to zero, holds it there, and later
 * ramps it back up. The start methods only set the flags and rewind position; processStereo then
 * moves on to silence or idle by itself, sample by sample. Calling startFadeIn ends the silence.
 */
#include "engine/dsp/ZARFunctionalFadeOut.h"

#include <algorithm>

void ZARFunctionalFadeOut::startFadeOut() noexcept
{
    if (isSilent())
        return;

    silenced = false;
    stateChangeActive = true;
    position = 0;
}

void ZARFunctionalFadeOut::startFadeIn() noexcept
{
    if (isIdle())
        return;

    silenced = true;
    stateChangeActive = false;
    position = 0;
}

int ZARFunctionalFadeOut::getFadeLengthSamples() const noexcept
{
    const float product = fadeSeconds * sampleRate;

    // At least one sample, so a degenerate rate cannot divide by zero.
    return std::max (1, (int) product);
}

void ZARFunctionalFadeOut::processStereo (float* left, float* right, int numSamples) noexcept
{
    if (isIdle())
        return;

    const auto length = getFadeLengthSamples();
    const auto lengthF = (float) length;

    for (int i = 0; i < numSamples; ++i)
    {
        // A fade-in can end inside the block, and the samples after it must stay untouched.
        if (isIdle())
            return;

        if (isSilent())
        {
            left[i] = 0.0f;
            right[i] = 0.0f;
            continue;
        }

        const bool fadingOut = stateChangeActive;
        const float gain = fadingOut ? 1.0f - (float) position / lengthF
                                     : (float) (position - fadeInDelaySamples) / lengthF;
        // The ramp is negative during the fade-in delay, for example at position 10 with a delay
        // of 64, and is held at 0.
        const float clamped = std::clamp (gain, 0.0f, 1.0f);

        left[i] *= clamped;
        right[i] *= clamped;
        ++position;

        if (fadingOut)
        {
            if (position >= length)
            {
                silenced = true;
                fadeOutFinished = true;
            }
        }
        else if (position >= length + fadeInDelaySamples)
        {
            silenced = false;
            fadeOutFinished = false;
        }
    }
}

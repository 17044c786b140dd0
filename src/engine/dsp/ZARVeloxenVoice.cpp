#include "engine/dsp/ZARVeloxenVoice.h"

#include <algorithm>
#include <cmath>

namespace
{
void setRamp (ZARVeloxenVoice::LinearValue& value, int steps, float start)
{
    value.reset (steps);
    value.setCurrentAndTargetValue (start);
}
} // namespace

void ZARVeloxenVoice::prepare (float sampleRate, float blockSize, int lineSize, int voiceIndex)
{
    lineL.allocate (lineSize, 2 * voiceIndex * lineStagger);
    lineR.allocate (lineSize, (2 * voiceIndex + 1) * lineStagger);

    // A delay glides over at least 25 ms, so a sweep stays smooth with short blocks.
    const float blockSeconds = blockSize / sampleRate;
    const auto delaySteps = (int) std::floor ((double) std::max (blockSeconds, 0.025f) * (double) sampleRate);
    const auto blockSteps = (int) std::floor ((double) blockSeconds * (double) sampleRate);

    setRamp (delayL, delaySteps, 1.0f / 650.0f);
    setRamp (delayR, delaySteps, 1.0f / 650.0f);
    setRamp (feedbackGain, blockSteps, 0.0f);
    setRamp (gainL, blockSteps, 1.0f);
    setRamp (gainR, blockSteps, 1.0f);
    // A voice that is off starts silent: at full gain it would count as
    // fading out and be processed forever.
    setRamp (activeGain, (int) std::floor (sampleRate * 0.05f), isActive ? 1.0f : 0.0f);

    fadeInStep = defaultFadeInStep = 1.0f / (0.005f * sampleRate);

    // The loop filters ramp on every sweep block; a design per sample would
    // cost more than the rest of the voice.
    for (auto* filter : { &dampingL, &dampingR, &highPassL, &highPassR })
    {
        filter->prepare (sampleRate, blockSize);
        filter->setDesignInterval (designInterval);
    }

    reset();
}

void ZARVeloxenVoice::releaseLines()
{
    lineL.release();
    lineR.release();
}

void ZARVeloxenVoice::reset() noexcept
{
    for (auto* filter : { &dampingL, &dampingR, &highPassL, &highPassR })
        filter->reset();

    lineL.clear();
    lineR.clear();
    noteL = noteR = -1;
    fadeInL = fadeInR = 1.0f;
    level = 0.0f;
    inputL = inputR = outputL = outputR = 0.0f;
}

void ZARVeloxenVoice::setActive (bool active) noexcept
{
    if (active == isActive)
        return;

    isActive = active;

    if (! active)
    {
        activeGain.setTargetValue (0.0f);
        return;
    }

    reset();
    activeGain.setCurrentAndTargetValue (0.0f);
    activeGain.setTargetValue (1.0f);
    feedbackGain.setCurrentAndTargetValue (0.0f);
}

void ZARVeloxenVoice::setStereoGains (float left, float right, bool force) noexcept
{
    if (force)
    {
        gainL.setCurrentAndTargetValue (left);
        gainR.setCurrentAndTargetValue (right);
    }
    else
    {
        gainL.setTargetValue (left);
        gainR.setTargetValue (right);
    }
}

/*
 * Turns each sample's envelope level into decibels, bends it through a soft-knee curve and scales
 * the sample by the difference. Left and right run separately, so their gains can differ. The
 * follower times derive from the sample rate, so setMode has to run after prepare.
 */
#include "engine/dsp/ZARSoftClipLimiter.h"

#include <algorithm>
#include <cmath>

void ZARSoftClipLimiter::prepare (float newSampleRate, float newBlockSize)
{
    ZARDSPBase<0>::prepare (newSampleRate, newBlockSize);

    for (auto* follower : { &leftFollower, &rightFollower })
    {
        follower->sampleRate = newSampleRate;
        follower->envelope = follower->resetValue;
    }
}

void ZARSoftClipLimiter::setMode (int newMode) noexcept
{
    mode = newMode;

    float attackSeconds = 0.0f;

    if (mode == 1)
    {
        attackSeconds = 0.1f;
        thresholdDb = 0.0f;
        ratio = 10000000.0f;
        kneeHalfWidthDb = 6.0f;
        curve = -0.99999988f;
    }
    else if (mode == 2)
    {
        attackSeconds = 0.2f;
        thresholdDb = 12.0f;
        ratio = 4.0f;
        kneeHalfWidthDb = 12.0f;
        curve = 1.0f / ratio - 1.0f;
    }
    else
    {
        // The previous curve and times stay in force; processSample does not check the mode.
        return;
    }

    kneeStartDb = thresholdDb - kneeHalfWidthDb;
    kneeEndDb = thresholdDb + kneeHalfWidthDb;

    for (auto* follower : { &leftFollower, &rightFollower })
    {
        follower->setAttackSamples (attackSeconds * follower->sampleRate);
        follower->setReleaseSamples (0.025f * follower->sampleRate);
    }
}

float ZARSoftClipLimiter::computeGainDb (float x) const noexcept
{
    const auto W = kneeHalfWidthDb;

    // The width is 0 until a mode is set, which would divide by zero below.
    if (W > 0.0f && kneeStartDb <= x && x <= kneeEndDb)
    {
        const auto into = x - thresholdDb + W;
        // Meets the straight line at the knee's end: in mode 2, 24 dB gives 24 - 0.75 * 576 / 48 =
        // 15, as does 12 / 4 + 12.
        return x + curve * into * into / (4.0f * W);
    }

    if (x > kneeEndDb)
        return (x - thresholdDb) / ratio + thresholdDb;

    return x;
}

float ZARSoftClipLimiter::processChannel (ZAREnvelopeFollower& follower, float& sample, float& levelDb) noexcept
{
    const auto env = follower.process (sample);
    // Silence has no logarithm, so it takes the -100 dB floor.
    levelDb = env > 0.0f ? std::max (-100.0f, 20.0f * std::log10 (env)) : -100.0f;

    const auto gain = std::pow (10.0f, (computeGainDb (levelDb) - levelDb) * 0.05f);
    sample *= gain;
    return gain;
}

void ZARSoftClipLimiter::processSample (float& left, float& right) noexcept
{
    leftGain = processChannel (leftFollower, left, leftLevelDb);
    rightGain = processChannel (rightFollower, right, rightLevelDb);
}

#include "engine/dsp/ZAREnvelopeFollower.h"

#include <cmath>

float ZAREnvelopeFollower::coefficientFor (float samples) const noexcept
{
    return samples <= 0.0f ? 0.0f : std::exp (timeConstant / samples);
}

void ZAREnvelopeFollower::setAttackSamples (float samples) noexcept
{
    if (samples != attackSamples)
    {
        attackSamples = samples;
        attackCoefficient = coefficientFor (samples);
    }
}

void ZAREnvelopeFollower::setReleaseSamples (float samples) noexcept
{
    if (samples != releaseSamples)
    {
        releaseSamples = samples;
        releaseCoefficient = coefficientFor (samples);
    }
}

float ZAREnvelopeFollower::process (float x) noexcept
{
    constexpr float smallestNormal = 1.1754944e-38f;
    constexpr float bendThreshold = 1.6e-5f;

    const auto a = std::abs (x);
    const auto c = a > envelope ? attackCoefficient : releaseCoefficient;
    auto env = (envelope - a) * c + a;

    // Bends tiny envelopes to exactly 0 instead of letting them decay as
    // denormals; written so a NaN from a non-finite input also restarts at 0.
    if (! (env >= smallestNormal))
        env = 0.0f;
    else if (env <= bendThreshold)
        env *= (env - smallestNormal) * 0.99999988f / bendThreshold;

    envelope = env;
    return env;
}

#pragma once

/** Peak follower on |x| with separate attack and release; a time of T samples
    covers 1 - e^-2 of a step. */
class ZAREnvelopeFollower
{
public:
    void setAttackSamples (float samples) noexcept;
    void setReleaseSamples (float samples) noexcept;

    float process (float x) noexcept;

    float timeConstant = -2.0f;
    float envelope = 0.0f;
    float resetValue = 0.0f;
    float attackCoefficient = 0.0f;
    float releaseCoefficient = 0.0f;
    float attackSamples = -1.0f;
    float releaseSamples = -1.0f;
    float sampleRate = 0.0f;

private:
    float coefficientFor (float samples) const noexcept;
};

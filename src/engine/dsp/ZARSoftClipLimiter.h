#pragma once

#include "engine/dsp/ZARDSPBase.h"
#include "engine/dsp/ZAREnvelopeFollower.h"

#include <cstdint>

/** Output limiter: a follower per channel (no stereo link) feeding a
    soft-knee gain computer. Mode 0 is off, 1 a hard ceiling at 0 dB, 2 a
    gentle 4:1 above +12 dB. */
class ZARSoftClipLimiter : public ZARDSPBase<0>
{
public:
    void prepare (float newSampleRate, float newBlockSize) override;

    void setMode (int newMode) noexcept;

    void processSample (float& left, float& right) noexcept;

    /** Static curve: output level in dB for a follower level in dB. */
    float computeGainDb (float levelDb) const noexcept;

    int32_t mode = 2;
    ZAREnvelopeFollower leftFollower;
    ZAREnvelopeFollower rightFollower;
    float thresholdDb = 0.0f;
    float ratio = 1.0f;
    float kneeHalfWidthDb = 0.0f;
    float kneeStartDb = 0.0f;
    float kneeEndDb = 0.0f;
    float curve = 0.0f;
    float leftLevelDb = 0.0f;
    float rightLevelDb = 0.0f;
    float leftGain = 1.0f;
    float rightGain = 1.0f;

private:
    float processChannel (ZAREnvelopeFollower& follower, float& sample, float& levelDb) noexcept;
};

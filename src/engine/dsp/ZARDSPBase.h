#pragma once

#include "engine/dsp/ZARSmoothedValue.h"

#include <array>
#include <cmath>

/** Base of every DSP block: the prepared sample rate and block size, and the
    block's N smoothed controls. */
template <int N>
class ZARDSPBase
{
public:
    /** 256 samples at 44.1 kHz, rounded to single precision; being a hair short
        of 256/44100 it gives 255 samples there. */
    static constexpr double rampSeconds = 0.00580498855561018;

    static int getRampLength (float sampleRateToUse) noexcept
    {
        return (int) std::floor ((double) sampleRateToUse * rampSeconds);
    }

    virtual ~ZARDSPBase() = default;

    virtual void prepare (float newSampleRate, float newBlockSize)
    {
        sampleRate = newSampleRate;
        halfSampleRate = newSampleRate * 0.5f;
        blockSize = newBlockSize;

        const auto rampLength = getRampLength (newSampleRate);

        // Any running ramp ends here; a control the derived block does not set
        // reads 1.0 until its owner's first forced update.
        for (auto& parameter : parameters)
        {
            parameter.reset (rampLength);
            parameter.setCurrentAndTargetValue (1.0f);
        }

        isPrepared = true;
    }

    std::array<ZARSmoothedValue, (size_t) N> parameters;
    bool isPrepared = false;
    float blockSize = 0.0f;
    float sampleRate = 44100.0f;
    float halfSampleRate = 22050.0f;
};

#pragma once

#include "engine/dsp/ZARGain.h"
#include "engine/dsp/ZARSoftClipLimiter.h"

#include <initializer_list>

/** What the mix passes last: the output gain, then in limiter modes 1 and 2
    the limiter and a soft clip. */
class ZARVeloxenOutputStage
{
public:
    void prepare (float sampleRate, float blockSize);

    void setGainDb (float gainDb, bool full) noexcept;

    /** 0 off, 1 and 2 the two limiter characters. */
    void setLimiterMode (int mode) noexcept { limiter.setMode (mode); }

    void process (float* left, float* right, int numSamples) noexcept;

    /** Forgets the limiter's level. */
    void reset() noexcept
    {
        for (auto* follower : { &limiter.leftFollower, &limiter.rightFollower })
            follower->envelope = follower->resetValue;
    }

private:
    ZARGain outputGainBlock;
    ZARSoftClipLimiter limiter;
};

/*
 * Scales a stereo block in place, then in two of the limiter modes runs each sample pair through
 * the limiter and a memoryless curve.
 */
#include "engine/dsp/ZARVeloxenOutputStage.h"

#include "engine/dsp/ZARRampTarget.h"
#include "engine/dsp/ZARVeloxenLaws.h"

void ZARVeloxenOutputStage::prepare (float sampleRate, float blockSize)
{
    outputGainBlock.prepare (sampleRate, blockSize);
    limiter.prepare (sampleRate, blockSize);
}

void ZARVeloxenOutputStage::setGainDb (float gainDb, bool full) noexcept
{
    setGainTarget (outputGainBlock, gainDb, full);
}

void ZARVeloxenOutputStage::process (float* left, float* right, int numSamples) noexcept
{
    outputGainBlock.processBlock (left, right, numSamples);

    const auto mode = limiter.mode;

    if (mode != 1 && mode != 2)
        return;

    // Half a decibel of headroom around the clip, so the limiter does most of the work.
    constexpr float preGain = 1.0592537f;
    // Reciprocal of preGain, so the two cancel; as softClip stays within 1, the output peaks at
    // about 0.944.
    constexpr float postGain = 0.9440609f;

    auto shape = [mode] (float x)
    {
        // Adds cubic and quintic terms, so mode 2 saturates sooner: 1.0 becomes about 1.521, which
        // softClip turns into 0.932 instead of 0.778.
        if (mode == 2)
            x *= x * x * (x * x * 0.2033f + 0.31755f) + 1.0f;

        return ZARVeloxenLaws::softClip (x) * postGain;
    };

    for (int i = 0; i < numSamples; ++i)
    {
        auto l = left[i] * preGain;
        auto r = right[i] * preGain;
        limiter.processSample (l, r);
        left[i] = shape (l);
        right[i] = shape (r);
    }
}

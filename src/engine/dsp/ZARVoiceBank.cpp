#include "engine/dsp/ZARVoiceBank.h"

#include "engine/dsp/ZARRampTarget.h"
#include "engine/dsp/ZARSimd4.h"
#include "engine/dsp/ZARVeloxenLaws.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>

namespace
{
using Laws = ZARVeloxenLaws;

int lineLengthFor (float sampleRate) noexcept
{
    // 64 periods of MIDI note 0, rounded up to a power of two so indexes wrap by mask.
    const auto n = (int) (sampleRate / (8.1757984f * 0.0625f * 0.25f));
    auto m = n | (n >> 1) | (n >> 2) | (n >> 3);
    m |= m >> 4;
    m |= m >> 8;
    m |= m >> 16;
    return m + 1;
}
} // namespace

void ZARVoiceBank::prepare (float newSampleRate, float blockSize)
{
    sampleRate = newSampleRate;
    const auto length = lineLengthFor (newSampleRate);

    try
    {
        for (int v = 0; v < maxVoices; ++v)
            voices[(size_t) v].prepare (newSampleRate, blockSize, length, v);

        lineSize = length;
        lineMask = length - 1;
    }
    catch (const std::bad_alloc&)
    {
        for (auto& voice : voices)
            voice.releaseLines();

        lineSize = 0;
        lineMask = 0;
    }

    writeIndex = 0;
    // The voices' gains start again at 1, their feedback at 0.
    stereoInputs.reset();
    feedbackInputs.reset();
}

void ZARVoiceBank::resetVoices() noexcept
{
    for (auto& voice : voices)
        voice.reset();
}

bool ZARVoiceBank::anyActive() const noexcept
{
    return std::any_of (voices.begin(), voices.end(), [] (const auto& v)
                        { return v.isActive; });
}

void ZARVoiceBank::activate (uint64_t numVoices) noexcept
{
    voices[0].setActive (true);

    for (int k = 1; k < maxVoices; ++k)
        voices[(size_t) k].setActive (numVoices >= (uint64_t) k + 1);
}

uint32_t ZARVoiceBank::getActiveSet() const noexcept
{
    uint32_t set = 0;

    for (int v = 0; v < maxVoices; ++v)
        set |= voices[(size_t) v].isActive ? 1u << v : 0u;

    return set;
}

void ZARVoiceBank::applyFeedback (float gain, bool full) noexcept
{
    // As with the stereo gains: a voice switched on since starts from no feedback, and changes the active set.
    const FeedbackInputs inputs { std::bit_cast<uint32_t> (gain), getActiveSet() };

    if (! full && inputs == feedbackInputs)
        return;

    feedbackInputs = inputs;

    for (auto& voice : voices)
        if (voice.isActive)
            setRampTarget (voice.feedbackGain, std::clamp (gain, -1.0f, 1.0f), full);
}

void ZARVoiceBank::applyLoopFilters (float delayFactor, float damping, bool full) noexcept
{
    // Lines 2k and 2k + 1: the k-th active voice's left and right.
    int active[maxVoices];
    float targets[2 * maxVoices], cutoffs[2 * maxVoices];
    int numActive = 0;

    for (int v = 0; v < maxVoices; ++v)
    {
        const auto& voice = voices[(size_t) v];

        if (voice.isActive)
        {
            targets[2 * numActive] = voice.delayL.getTargetValue();
            targets[2 * numActive + 1] = voice.delayR.getTargetValue();
            active[numActive++] = v;
        }
    }

    Laws::dampingCutoffs (targets, cutoffs, 2 * numActive, delayFactor, damping);

    ZARVoiceLaneDriver::Retarget retargets[4 * maxVoices];
    int count = 0;

    for (int k = 0; k < numActive; ++k)
    {
        const auto v = active[k];
        auto& voice = voices[(size_t) v];
        const auto l = 2 * k, r = 2 * k + 1;

        retargets[count++] = { &voice.dampingL, 0, 2 * v, ZARIIRFilter::onePoleLowPass, cutoffs[l] };
        retargets[count++] = { &voice.dampingR, 0, 2 * v + 1, ZARIIRFilter::onePoleLowPass, cutoffs[r] };
        retargets[count++] = { &voice.highPassL, 1, 2 * v, ZARIIRFilter::onePoleHighPass, Laws::highPassCutoff (targets[l]) };
        retargets[count++] = { &voice.highPassR, 1, 2 * v + 1, ZARIIRFilter::onePoleHighPass, Laws::highPassCutoff (targets[r]) };
    }

    // Through the driver, which may hold the filters' glides between blocks.
    driver.setTypesAndCutoffs (retargets, count, full);
}

void ZARVoiceBank::applyStereoWidth (float width, int numVoices, bool full) noexcept
{
    // Set again every block, the same gains would only be ignored by the ramps again: nothing else
    // moves their targets, and a voice switched on since changes the active set.
    const StereoInputs inputs { std::bit_cast<uint32_t> (width), numVoices, getActiveSet() };

    if (! full && inputs == stereoInputs)
        return;

    stereoInputs = inputs;
    const auto gains = Laws::stereoWidth (width);

    for (int v = 0; v < maxVoices; ++v)
    {
        auto& voice = voices[(size_t) v];

        if (! voice.isActive)
            continue;

        const auto side = Laws::voiceSide (numVoices, v);

        if (side == Laws::Side::centre)
        {
            voice.setStereoGains (1.0f, 1.0f, full);
            continue;
        }

        const bool nearIsLeft = (side == Laws::Side::left) == (width >= 0.0f);
        voice.setStereoGains (nearIsLeft ? gains.near : gains.far, nearIsLeft ? gains.far : gains.near, full);
    }
}

void ZARVoiceBank::mixChunk (ZARVoiceLanes::Chunk& chunk, int length, bool steady, float wetPolarity) noexcept
{
    int runs[maxVoices] = {};

    if (steady && allSettled())
    {
        // Every sample's levels, gains and shares are the first one's.
        sumSettledLevels (chunk, length, runs);
        computeShares (chunk, 1);
        chunk.voiceRowStep = 0;
    }
    else
    {
        // A steady chunk came with its first row of levels only.
        if (steady)
            copyFirstRow (chunk.level, length);

        sumLevels (chunk, length, steady, runs);
        computeShares (chunk, length);
        chunk.voiceRowStep = 1;
    }

    uint64_t sounding = 0;

    for (int v = 0; v < maxVoices; ++v)
        if (runs[v] == length)
            ++sounding;

    // The voices sounding through the whole of a stretch run together; a
    // voice whose fade ends leaves at the end of its run.
    for (int from = 0; from < length;)
    {
        int list[maxVoices];
        int listed = 0;
        int to = length;

        for (int v = 0; v < maxVoices; ++v)
        {
            if (runs[v] > from)
            {
                list[listed++] = v;
                to = std::min (to, runs[v]);
            }
        }

        if (listed == 0)
            break;

        driver.process (voices.data(), chunk, list, listed, from, to, { writeIndex, lineSize, lineMask }, sampleRate, wetPolarity);
        from = to;
    }

    soundingVoices = sounding;
    writeIndex = (writeIndex + length) & lineMask;
}

bool ZARVoiceBank::allSettled() const noexcept
{
    return std::all_of (voices.begin(), voices.end(), [] (const auto& v)
                        { return (v.isActive && ! v.activeGain.isSmoothing()) || ! v.isSounding(); });
}

void ZARVoiceBank::copyFirstRow (float (*rows)[maxVoices], int length) noexcept
{
    // A fixed size, so the copy is a pair of vector moves rather than a call.
    for (int n = 1; n < length; ++n)
        std::memcpy (rows[n], rows[0], sizeof (rows[0]));
}

// sumLevels for a steady chunk in which every voice is on at a steady gain or
// silent: the same sums, once, into the first row.
void ZARVoiceBank::sumSettledLevels (ZARVoiceLanes::Chunk& chunk, int length, int* runs) noexcept
{
    auto total = chunk.normalisation[0];

    for (int v = 0; v < maxVoices; ++v)
    {
        const auto& voice = voices[(size_t) v];

        if (! voice.isActive)
            continue;

        total += voice.activeGain.getCurrentValue() * voice.level;
        chunk.activeGain[0][v] = voice.activeGain.getTargetValue();
        runs[v] = length;
    }

    chunk.normalisation[0] = 1.0f / std::max (0.25f, total);
}

// A voice fading out stops for good once its gain is gone, so it sounds for
// a leading run of the chunk (runs[v] samples). Fading voices count in the
// mix too, so a voice leaving does not jump it.
void ZARVoiceBank::sumLevels (ZARVoiceLanes::Chunk& chunk, int length, bool steady, int* runs) noexcept
{
    for (int v = 0; v < maxVoices; ++v)
    {
        auto& voice = voices[(size_t) v];
        auto& run = runs[v];

        // A voice on at a steady gain sounds through the chunk at that gain.
        if (voice.isActive && ! voice.activeGain.isSmoothing())
        {
            const auto current = voice.activeGain.getCurrentValue();
            const auto next = voice.activeGain.getTargetValue();

            if (steady)
            {
                // Its level is the same all through the chunk too.
                const auto part = current * voice.level;

                for (int n = 0; n < length; ++n)
                    chunk.normalisation[n] += part;
            }
            else
            {
                for (int n = 0; n < length; ++n)
                    chunk.normalisation[n] += current * chunk.level[n][v];
            }

            for (; run < length; ++run)
                chunk.activeGain[run][v] = next;
        }

        for (; run < length && voice.isSounding(); ++run)
        {
            chunk.normalisation[run] += voice.activeGain.getCurrentValue() * chunk.level[run][v];
            chunk.activeGain[run][v] = voice.activeGain.getNextValue();
        }
    }

    for (int n = 0; n < length; ++n)
        chunk.normalisation[n] = 1.0f / std::max (0.25f, chunk.normalisation[n]);
}

// Each voice's share of the mix, sample by sample; a voice not sounding gets
// one too, from values it no longer uses.
void ZARVoiceBank::computeShares (ZARVoiceLanes::Chunk& chunk, int length) noexcept
{
    using S = ZARSimd4;

    for (int n = 0; n < length; ++n)
    {
        const auto normalisation = S::splat (chunk.normalisation[n]);
        const auto mix = S::splat (chunk.wetNormalisation[n] * chunk.wetMix[n] + chunk.dryMix[n]);

        for (int v = 0; v < maxVoices; v += S::width)
            S::store (chunk.share[n] + v, S::load (chunk.activeGain[n] + v) * normalisation * S::load (chunk.level[n] + v) * mix);
    }
}

#pragma once

#include "engine/dsp/ZARVeloxenVoice.h"
#include "engine/dsp/ZARVoiceLaneDriver.h"
#include "engine/dsp/ZARVoiceLanes.h"

#include <array>
#include <cstdint>
#include <optional>

/** The flanger's eight voices and their common delay-line geometry: which
    voices sound, their per-block loop settings, and the mixing of a chunk
    through the voice kernel. */
class ZARVoiceBank
{
public:
    static constexpr int maxVoices = ZARVoiceLanes::maxVoices;

    /** Allocates every voice's lines for the rate; not real-time safe. When
        they cannot be allocated, none are kept and linesAllocated() is false. */
    void prepare (float sampleRate, float blockSize);

    bool linesAllocated() const noexcept { return lineSize > 0; }

    /** Every voice restarts from silence; the write position stays. */
    void resetVoices() noexcept;

    /** Voice 0 sounds always, voice k when numVoices is at least k + 1; voices
        switched on or off fade over 50 ms. */
    void activate (uint64_t numVoices) noexcept;
    bool anyActive() const noexcept;

    void applyFeedback (float gain, bool full) noexcept;

    /** Damping and feedback high-pass of every active voice from its delay targets. */
    void applyLoopFilters (float delayFactor, float damping, bool full) noexcept;

    /** Stereo gains by voice side: odd voice counts keep voice 0 centred. */
    void applyStereoWidth (float width, int numVoices, bool full) noexcept;

    /** Runs the sounding voices over the first length samples of the chunk,
        whose input, dry signal and engine values are ready, into its output;
        then the lines move on by length. steady: every per-sample engine
        value and voice level is the same through the chunk. */
    void mixChunk (ZARVoiceLanes::Chunk& chunk, int length, bool steady, float wetPolarity) noexcept;

    ZARVeloxenVoice& operator[] (int index) noexcept { return voices[(size_t) index]; }
    const ZARVeloxenVoice& operator[] (int index) const noexcept { return voices[(size_t) index]; }

    /** Voices processed through the last chunk, fading ones included. */
    uint64_t getSoundingVoices() const noexcept { return soundingVoices; }

    void setKernelWidth (int width) noexcept { driver.setKernelWidth (width); }

private:
    uint32_t getActiveSet() const noexcept; // bit v: voice v is on
    bool allSettled() const noexcept;
    void sumSettledLevels (ZARVoiceLanes::Chunk& chunk, int length, int* runs) noexcept;
    static void copyFirstRow (float (*rows)[maxVoices], int length) noexcept;
    void sumLevels (ZARVoiceLanes::Chunk& chunk, int length, bool steady, int* runs) noexcept;
    static void computeShares (ZARVoiceLanes::Chunk& chunk, int length) noexcept;

    std::array<ZARVeloxenVoice, maxVoices> voices;
    ZARVoiceLaneDriver driver;
    float sampleRate = 44100.0f;
    int32_t lineSize = 0;
    int32_t lineMask = 0;
    int32_t writeIndex = 0;
    uint64_t soundingVoices = 0;

    // What the stereo gains were last set from: the width's bits, the voice count and the active voices.
    struct StereoInputs
    {
        uint32_t width = 0;
        int32_t numVoices = 0;
        uint32_t activeSet = 0;

        bool operator== (const StereoInputs&) const = default;
    };

    std::optional<StereoInputs> stereoInputs; // none before the first

    // What the feedback gains were last set from: the gain's bits and the active voices.
    struct FeedbackInputs
    {
        uint32_t gain = 0;
        uint32_t activeSet = 0;

        bool operator== (const FeedbackInputs&) const = default;
    };

    std::optional<FeedbackInputs> feedbackInputs;
};

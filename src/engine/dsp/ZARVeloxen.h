#pragma once

#include "engine/dsp/ZARDSPBase.h"
#include "engine/dsp/ZARVeloxenInputStage.h"
#include "engine/dsp/ZARVeloxenOutputStage.h"
#include "engine/dsp/ZARVeloxenReadout.h"
#include "engine/dsp/ZARVeloxenSequencer.h"
#include "engine/dsp/ZARVeloxenSettings.h"
#include "engine/dsp/ZARVeloxenSweep.h"
#include "engine/dsp/ZARVeloxenTuning.h"
#include "engine/dsp/ZARVeloxenVoice.h"
#include "engine/dsp/ZARVoiceBank.h"
#include "engine/dsp/ZARVoiceLanes.h"
#include "engine/dsp/ZARZeroedFloatsHandOver.h"

#include <array>
#include <utility>
#include <vector>

/** The tuned flanger: up to eight voices, each a pair of delay lines whose
    comb resonates at a musical pitch, swept by an LFO pair or stepped through
    a key by the note sequencer. Settings arrive once per block; the audio runs
    through processBlock and applyOutputStage.

    The engine applies the settings and runs the block chunk by chunk: it works
    out the engine-wide values of a chunk (mix, step clock, input stage), and
    the voice bank runs the voices over it. */
class ZARVeloxen : private ZARDSPBase<4>
{
public:
    static constexpr int maxVoices = ZARVoiceLanes::maxVoices; // the lanes and chunk arrays are sized by it
    static constexpr int stepWindowSize = ZARVeloxenSequencer::windowSize;
    static constexpr int chunkSize = ZARVoiceLanes::chunkSize;

    ZARVeloxen();

    /** Allocates the delay lines (39 MiB at 44.1 and 48 kHz, 78 MiB at 96 kHz,
        the diffuser's included), zeroed and resident before it returns, so
        the audio thread takes no page fault on them; not real-time safe. If
        they cannot be allocated the engine passes audio through untouched. */
    void prepare (float newSampleRate, float newBlockSize) override;

    /** Builds the lines of a prepare at this rate on the calling thread, resident, and leaves them for the
        next prepare, which then only takes them in and keeps the lines they replace for
        freeReplacedLines: for a change of rate asked of the audio thread. Not real-time safe. */
    void stagePrepare (float newSampleRate);

    /** On a thread that may wait: frees the lines that prepares replaced. True while staged lines still
        wait for a prepare or replaced ones for freeing. */
    bool freeReplacedLines();

    void setSettings (const ZARVeloxenSettings& newSettings, bool force) noexcept;

    /** Aligns the sequencer and the LFO phases to a host position. */
    void syncLfoPhase (double positionInSamples) noexcept;

    /** Runs the voices over a stereo block in place: input gain, input stage,
        voices and the dry/wet mix. */
    void processBlock (float* left, float* right, int numSamples) noexcept;

    /** Output gain and the optional limiter, over a block processBlock has run on. A block that comes out
        with a NaN or infinity is silenced, and the engine starts again from silence with the next
        settings applied at once. */
    void applyOutputStage (float* left, float* right, int numSamples) noexcept;

    /** Moves the display LFO pair on by a block; returns its outputs for the editor's LFO display. */
    std::pair<float, float> tickDisplayLfos (double numSamples) noexcept { return sweep.tickDisplay (numSamples); }

    /** Scale degrees a chord span type (1..12) allows; other types allow all. */
    static std::vector<int> getSpanDegrees (int type);

    static const std::array<float, stepWindowSize>& getStepWindowTable();

    void updateVoiceDelay (ZARVeloxenVoice& voice, int index, float modAmount, bool force) noexcept;
    std::pair<int, int> quantizePitch (int index, float lfoLeftValue, float lfoRightValue) const noexcept;
    void advanceSequencer() noexcept;

    bool linesAllocated() const noexcept { return voices.linesAllocated(); }

    /** What the node, the displays and the tests may read. */
    ZARVeloxenReadout getReadout() const noexcept { return { settings, voices, sweep, tuning, sampleRate }; }

    /** Lines the voice kernel runs side by side on this processor: 16 with AVX-512, 8 with AVX2, else 4. */
    static int getKernelWidth() noexcept { return ZARVoiceLaneDriver::getKernelWidth(); }

    /** Picks the kernel; 4 always works, so a test can compare the two. */
    void setKernelWidth (int width) noexcept { voices.setKernelWidth (width); }

private:
    ZARSmoothedValue& stepLength() noexcept { return parameters[0]; }
    ZARSmoothedValue& wetAmount() noexcept { return parameters[1]; }
    ZARSmoothedValue& wetNormalisation() noexcept { return parameters[2]; }
    ZARSmoothedValue& sequencerBypass() noexcept { return parameters[3]; }

    void applyTransitions (const ZARVeloxenSettings& s) noexcept;
    void applyVoiceSettings (bool full) noexcept;
    bool sequencerTriggersNext() const noexcept;
    bool isSteady() const noexcept;
    void advanceEngineValues() noexcept;
    void advanceSteadySequencer (int numSamples) noexcept;
    int prepareChunk (const float* left, const float* right, int numSamples) noexcept;
    void recover() noexcept;
    void readChunkInput (const float* left, const float* right, int numSamples) noexcept;

    ZARVeloxenSettings settings;
    ZARVoiceBank voices;
    ZARVeloxenSweep sweep;
    ZARVeloxenTuning tuning;
    ZARVeloxenSequencer sequencer;
    ZARVeloxenInputStage inputStage;
    ZARVeloxenOutputStage outputStage;

    // Per-sample values of the smoothed parameters.
    float wetMix = 0.0f;
    float dryMix = 1.0f;
    float wetNormalisationValue = 1.0f;
    float sequencerBypassValue = 1.0f;
    double stepLengthValue = 1.0;

    float outputL = 0.0f; // the last sample of the mix
    float outputR = 0.0f;

    ZARVoiceLanes::Chunk chunk {};
    bool chunkIsSteady = false; // every per-sample value of the chunk the same
    bool recovering = false;    // a block came out non-finite: the next settings are applied at once

    ZARZeroedFloatsHandOver stagedLines;
};

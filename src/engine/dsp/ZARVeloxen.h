#pragma once

#include "engine/dsp/ZARDSPBase.h"
#include "engine/dsp/ZARFixedDiffuser.h"
#include "engine/dsp/ZARGain.h"
#include "engine/dsp/ZARMorphingLFO.h"
#include "engine/dsp/ZARScaleNotes.h"
#include "engine/dsp/ZARSoftClipLimiter.h"
#include "engine/dsp/ZARVeloxenSettings.h"
#include "engine/dsp/ZARVeloxenVoice.h"
#include "engine/dsp/ZARVoiceLanes.h"
#include "engine/dsp/ZARVoicingTable.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

/** The tuned flanger: up to eight voices, each a pair of delay lines whose
    comb resonates at a musical pitch, swept by an LFO pair or stepped through
    a key by the note sequencer. Settings arrive once per block; the audio runs
    through processBlock and applyOutputStage. */
class ZARVeloxen : public ZARDSPBase<4>
{
public:
    static constexpr int maxVoices = ZARVoiceLanes::maxVoices; // the lanes and chunk arrays are sized by it
    static constexpr int stepWindowSize = 2048;

    ZARVeloxen();

    /** Allocates the delay lines (32 MiB at 48 kHz); not real-time safe. If
        they cannot be allocated the engine passes audio through untouched. */
    void prepare (float newSampleRate, float newBlockSize) override;

    void setSettings (const ZARVeloxenSettings& newSettings, bool force) noexcept;

    /** Aligns the sequencer and the LFO phases to a host position. */
    void syncLfoPhase (double positionInSamples) noexcept;

    /** Runs the voices over a stereo block in place: input gain, input stage,
        voices and the dry/wet mix. */
    void processBlock (float* left, float* right, int numSamples) noexcept;

    /** Output gain and the optional limiter, over a block processBlock has run on. */
    void applyOutputStage (float* left, float* right, int numSamples) noexcept;

    /** Scale degrees a chord span type (1..12) allows; other types allow all. */
    static std::vector<int> getSpanDegrees (int type);

    static const std::array<float, stepWindowSize>& getStepWindowTable();

    void updateVoiceDelay (ZARVeloxenVoice& voice, int index, float modAmount, bool force) noexcept;
    std::pair<int, int> quantizePitch (int index, float lfoLeftValue, float lfoRightValue) const noexcept;
    void advanceSequencer() noexcept;

    /** Runs the voices in voiceList over samples [start, end) of the current
        chunk, their lines side by side in groups of the kernel's width, and
        adds their share of the mix to the chunk's output in voice order. */
    void processVoiceLanes (const int* voiceList, int numListed, int start, int end) noexcept;

    bool linesAllocated() const noexcept { return lineSize > 0; }

    ZARSmoothedValue& stepLength() noexcept { return parameters[0]; }
    ZARSmoothedValue& wetAmount() noexcept { return parameters[1]; }
    ZARSmoothedValue& wetNormalisation() noexcept { return parameters[2]; }
    ZARSmoothedValue& sequencerBypass() noexcept { return parameters[3]; }

    std::array<ZARVeloxenVoice, maxVoices> voices;
    ZARMorphingLFO lfoLeft, lfoRight;
    ZARMorphingLFO displayLfoLeft, displayLfoRight;
    ZARScaleNotes scaleNotes;
    int32_t lastScaleType = -2; // no key built yet
    int32_t lastRoot = -1;
    ZARVoicingTable voicingTable;
    double stepPhase = 0.0;
    uint64_t stepCounter = 0;
    float stepFraction = 0.0f;
    float wetMix = 0.0f;
    float dryMix = 1.0f;
    float wetNormalisationValue = 1.0f;
    float sequencerBypassValue = 1.0f;
    double stepLengthValue = 1.0;
    float feedbackGain = 0.0f;
    float wetPolarity = 1.0f;
    ZARGain inputGainBlock, outputGainBlock;
    ZARSoftClipLimiter limiter;
    ZARFixedDiffuser diffuser;
    int32_t lineSize = 0;
    int32_t lineMask = 0;
    int32_t writeIndex = 0;
    float outputL = 0.0f;
    float outputR = 0.0f;
    uint64_t soundingVoices = 0;
    float effectiveModDepth = 0.0f;
    float delayFactor = 1.0f;
    float spreadRatios[maxVoices] = { 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f };
    float detuneLeft = 1.0f;
    float detuneRight = 1.0f;
    ZARVeloxenSettings settings;

    bool stepTriggered[maxVoices] = {};
    float stepEnvelope[maxVoices] = {};

    static constexpr int chunkSize = ZARVoiceLanes::chunkSize;

    using ChunkValues = ZARVoiceLanes::Chunk;
    using Lanes = ZARVoiceLanes;

    /** The lanes' loop-filter glides the engine starts and lands itself. */
    struct FilterGlides
    {
        bool own[Lanes::size] = {};
        ZARMultiFilter::OnePoleGlide glide[Lanes::size];
    };

    /** Lines the voice kernel runs side by side on this processor: 8 with AVX2, else 4. */
    static int getKernelWidth() noexcept;

    /** The kernel in use; 4 always works, so a test can compare the two. */
    int kernelWidth = getKernelWidth();

private:
    void applyFeedbackLaw (bool full) noexcept;
    void applyVoiceFilters (ZARVeloxenVoice& voice, bool full) noexcept;
    void applyStereoWidth (bool full) noexcept;
    void applyLfoSettings() noexcept;
    int quantizeNote (int index, float lfoValue) const noexcept;
    bool anyVoiceActive() const noexcept;
    bool sequencerTriggersNext() const noexcept;
    int prepareChunk (const float* left, const float* right, int numSamples) noexcept;
    void advanceEngineValues() noexcept;
    bool isSteady() const noexcept;
    void advanceSteadySequencer (int numSamples) noexcept;
    void applyInputStage (int numSamples) noexcept;
    static void setVoiceNotes (ZARVeloxenVoice& voice, int nL, int nR) noexcept;

    void runKernel (int width, const ZARVoiceLanes::Pass& pass, bool damperSecondOrder, bool highPassSecondOrder) noexcept;

    const std::array<float, stepWindowSize>* stepWindow = nullptr;
    ChunkValues chunk {};
    bool chunkIsSteady = false; // every per-sample value of the chunk the same
    Lanes lanes {};
    FilterGlides glides[2];
};

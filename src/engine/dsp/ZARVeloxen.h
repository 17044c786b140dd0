#pragma once

#include "engine/dsp/ZARDSPBase.h"
#include "engine/dsp/ZARFixedDiffuser.h"
#include "engine/dsp/ZARGain.h"
#include "engine/dsp/ZARMorphingLFO.h"
#include "engine/dsp/ZARScaleNotes.h"
#include "engine/dsp/ZARSoftClipLimiter.h"
#include "engine/dsp/ZARVeloxenSettings.h"
#include "engine/dsp/ZARVeloxenVoice.h"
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
    static constexpr int maxVoices = 8;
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
        chunk, their sixteen lines side by side, and adds their share of the
        mix to the chunk's output. */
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

    /** Samples the voices run at a time; engine-wide values are worked out
        for a chunk first, so each voice's loop stays tight. */
    static constexpr int chunkSize = 64;

    /** Per-sample values of one chunk, shared by the voices. */
    struct ChunkValues
    {
        float wetMix[chunkSize];
        float dryMix[chunkSize];
        float wetNormalisation[chunkSize];
        float sequencerBypass[chunkSize];
        float normalisation[chunkSize];
        float dryL[chunkSize], dryR[chunkSize];
        float inL[chunkSize], inR[chunkSize];
        float outL[chunkSize], outR[chunkSize];
        float level[maxVoices][chunkSize];
        float activeGain[maxVoices][chunkSize];
    };

    /** Per-line state of the voices being run, one entry per line (voice k's
        left line at 2k, its right at 2k + 1), so each step of a sample runs
        over all lines as a vector. */
    struct Lanes
    {
        static constexpr int size = 2 * maxVoices;

        alignas (16) float delay[size], delayTarget[size], delayStep[size];
        alignas (16) int delayCount[size];
        alignas (16) float feedback[size], feedbackTarget[size], feedbackStep[size];
        alignas (16) int feedbackCount[size];
        alignas (16) float gain[size], gainTarget[size], gainStep[size];
        alignas (16) int gainCount[size];
        alignas (16) float fadeIn[size], fadeInStep[size];
        alignas (16) float input[size], activeGain[size], share[size], dry[size];
        alignas (16) float position[size], t[size];
        alignas (16) int whole[size], tapIndex[size], written[size];
        alignas (16) float taps[size][4];
        alignas (16) float a[size], b[size], c[size], e[size];
        alignas (16) float out[size], feedbackOut[size], term[size];

        /** The two loop filters of each line: damping, then the feedback high-pass. */
        struct Filters
        {
            alignas (16) double b0[size], b1[size], b2[size], a1[size], a2[size];
            alignas (16) double db0[size], db1[size], db2[size], da1[size], da2[size];
            alignas (16) double s1[size], s2[size];
            int eventAt[size], syncedAt[size];
            ZARMultiFilter* filter[size];
        };

        Filters filters[2];
        float* data[size];
        ZARVoiceDelayLine* line[size];
    };

private:
    void applyFeedbackLaw (bool full) noexcept;
    void applyVoiceFilters (ZARVeloxenVoice& voice, bool full) noexcept;
    void applyStereoWidth (bool full) noexcept;
    void applyLfoSettings() noexcept;
    int quantizeNote (int index, float lfoValue) const noexcept;
    bool anyVoiceActive() const noexcept;
    bool sequencerTriggersNext() const noexcept;
    int prepareChunk (const float* left, const float* right, int numSamples) noexcept;
    static void setVoiceNotes (ZARVeloxenVoice& voice, int nL, int nR) noexcept;

    template <int numLanes>
    void runLanes (const int* voiceList, int numListed, int start, int end) noexcept;

    const std::array<float, stepWindowSize>* stepWindow = nullptr;
    ChunkValues chunk {};
    Lanes lanes {};
};

#pragma once

#include <cstdint>

class ZARMultiFilter;

/** What the flanger engine's voice kernel works on: the per-sample values of
    one chunk, shared by the voices, and the per-line state of the voices being
    run, one entry per line (voice k's left line at 2k, its right at 2k + 1),
    so each step of a sample runs over several lines as one vector.

    Plain data on purpose: the kernel is also built for wider vector units in
    a unit of its own, which must not pull in any other code. */
struct ZARVoiceLanes
{
    static constexpr int maxVoices = 8;
    static constexpr int size = 2 * maxVoices;

    /** Samples the voices run at a time; engine-wide values are worked out
        for a chunk first, so each voice's loop stays tight. Each chunk costs
        a hand-over of every loop filter, so the plug-in's largest internal
        block (278 samples at 48 kHz) fits in one. */
    static constexpr int chunkSize = 512;

    struct Chunk
    {
        float wetMix[chunkSize];
        float dryMix[chunkSize];
        float wetNormalisation[chunkSize];
        float sequencerBypass[chunkSize];
        float normalisation[chunkSize];
        float dryL[chunkSize], dryR[chunkSize];
        float inL[chunkSize], inR[chunkSize];
        float outL[chunkSize], outR[chunkSize];
        // The voices' input and the dry signal times the dry mix, left and
        // right side by side, so a sample's pair is one load.
        alignas (32) float inPairs[chunkSize][2];
        alignas (32) float dryPairs[chunkSize][2];
        // Per sample and voice: sequencer level, active gain and share of the mix.
        alignas (32) float level[chunkSize][maxVoices];
        alignas (32) float activeGain[chunkSize][maxVoices];
        alignas (32) float share[chunkSize][maxVoices];

        // The same for a run whose voices are not 0, 1, 2 ... in order.
        alignas (32) float listedGain[chunkSize][maxVoices];
        alignas (32) float listedShare[chunkSize][maxVoices];

        // Sample n's gains and shares are in row n * voiceRowStep: 0 when every
        // sample's are the first one's, so a steady chunk fills and reads one row.
        // Such a chunk's wet, dry and bypass values are the same on every sample too.
        int32_t voiceRowStep = 1;
    };

    /** The two loop filters of each line: damping, then the feedback high-pass. */
    struct Filters
    {
        alignas (64) double b0[size], b1[size], b2[size], a1[size], a2[size];
        alignas (64) double db0[size], db1[size], db2[size], da1[size], da2[size];
        alignas (64) double s1[size], s2[size];
        int32_t eventAt[size], syncedAt[size];
        ZARMultiFilter* filter[size];
    };

    /** One pass of the kernel over samples [from, to) of a run that began at start. */
    struct Pass
    {
        ZARVoiceLanes* lanes;
        Chunk* chunk;
        const float (*voiceGain)[maxVoices]; // per sample, for the run's voices in order
        const float (*voiceShare)[maxVoices];
        int numListed;
        int start, from, to;
        bool coefficientsStepped; // the first sample's filter coefficients have moved on already
        int32_t writeIndex, lineSize, lineMask;
        float sampleRate, wetPolarity;
    };

    alignas (64) float delay[size], delayTarget[size], delayStep[size];
    alignas (64) int32_t delayCount[size];
    alignas (64) float feedback[size], feedbackTarget[size], feedbackStep[size];
    alignas (64) int32_t feedbackCount[size];
    alignas (64) float gain[size], gainTarget[size], gainStep[size];
    alignas (64) int32_t gainCount[size];
    alignas (64) float fadeIn[size], fadeInStep[size];
    alignas (64) float out[size];
    alignas (64) int32_t wholeLimit[size]; // a direct read needs whole < this
    int32_t written[size];                 // entries a line held when the run began
    Filters filters[2];
    float* data[size];

    // A group's share of the mix per sample, line by line, until it is summed.
    alignas (64) float terms[chunkSize * size];

    // What a group's lines take per sample, when a pass writes them after its reads.
    alignas (64) float lineBlock[chunkSize * size];
};

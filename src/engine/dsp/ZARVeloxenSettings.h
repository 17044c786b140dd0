#pragma once

#include <cstdint>

/** Everything the flanger engine needs for one block; the node fills it from
    its parameter slots and switch properties, the engine clamps it. */
struct ZARVeloxenSettings
{
    enum FlangerMode
    {
        classic = 0, // positive feedback, comb peaks at every multiple of the pitch
        hollow = 1,  // negative feedback on a half-length line: odd multiples only
        vapor = 2    // softer feedback curve on a diffused input
    };

    uint64_t numVoices = 1;
    float frequency = 650.0f; // Hz
    int32_t pitchOffset = 0;  // semitones, or scale degrees in scale mode
    float lfoRate = 0.25f;    // Hz
    float modShape = 0.0f;    // morph position, or shape index with lfoShapesMode
    float modRandomize = 0.0f;
    float modDepth = 0.5f;       // negative inverts the LFOs
    float modPhaseOffset = 0.0f; // cycles between left and right
    bool lfoShapesMode = false;
    float feedback = 0.0f;
    int32_t flangerMode = classic;
    float width = 0.0f;
    float damping = 0.0f;
    int32_t voicingMode = 1; // chord span type 1..12
    int32_t numSamples = 0;
    bool modBypass = false;
    bool stereoRandomize = false;
    double noteRatePeriod = 0.0; // samples per sequencer step; 0 = no note rate
    bool scaleMode = false;
    float spread = 0.0f;
    int32_t rootNote = 0;
    int32_t scaleType = -1; // -1 chromatic
    float dryWet = 0.0f;
    float inputGainDb = 0.0f;
    float outputGainDb = 0.0f;
    bool inputSendMode = false;
    int32_t outputLimiterMode = 0;
};

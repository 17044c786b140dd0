#pragma once

#include <array>

// One picture of the flanger's voices for the voice display: only the first count entries are filled.
struct ZARVoiceDisplayState
{
    static constexpr int maxVoices = 8;

    unsigned count = 0;                            // voices that sounded at the end of the last block
    std::array<float, maxVoices> leftFrequency {}; // Hz after the LFO sweep, at most half the sample rate
    std::array<float, maxVoices> rightFrequency {};
    std::array<float, maxVoices> level {}; // 0..1
    std::array<int, maxVoices> side {};    // -1 left, 0 centre, +1 right
    float depth = 0.0f;                    // the modulation depth the engine uses
};

#pragma once

#include "engine/ZARVoiceDisplayState.h"

#include <array>
#include <atomic>

// The voice picture handed from the audio thread to the editor without a lock: every field is a word
// of its own, stored and loaded relaxed. A reader may see fields of neighbouring blocks side by side,
// which a picture redrawn every frame can afford.
class ZARAtomicVoiceDisplayState
{
public:
    // Audio thread; allocates nothing. Entries past the count are left as they were.
    void store (const ZARVoiceDisplayState& state) noexcept;

    // Any thread.
    ZARVoiceDisplayState load() const noexcept;

private:
    using Floats = std::array<std::atomic<float>, ZARVoiceDisplayState::maxVoices>;

    std::atomic<unsigned> count { 0 };
    Floats leftFrequency {};
    Floats rightFrequency {};
    Floats level {};
    std::array<std::atomic<int>, ZARVoiceDisplayState::maxVoices> side {};
    std::atomic<float> depth { 0.0f };
};

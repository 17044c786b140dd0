#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <vector>

class ZARProcessorNodeBase;

// Per-voice modulation state of a node. No node sets a voice count, so it stays inert.
class ZARNodeHandler_VoicedMods
{
public:
    explicit ZARNodeHandler_VoicedMods (ZARProcessorNodeBase* owner)
        : node (owner) {}
    virtual ~ZARNodeHandler_VoicedMods() = default;

    int getNumVoices() const noexcept { return numVoices; }

    static constexpr float noValue = -10000.0f;

private:
    std::function<void (int)> voiceStarted, voiceStopped, voiceStolen, voicesCleared, noteOn, noteOff, voiceCountChanged;
    int numVoices = 0;
    std::vector<float> voiceValues, voiceTargets, voiceOffsets, voiceVelocities, voiceAges;
    juce::uint32 counter = 0;
    ZARProcessorNodeBase* node = nullptr;

    JUCE_DECLARE_NON_COPYABLE (ZARNodeHandler_VoicedMods)
};

#pragma once

#include "core/ZARThreadSafeTimer.h"
#include "engine/ZARAtomicVoiceDisplayState.h"
#include "engine/ZARProcessorNodeBase.h"
#include "engine/ZARReadOnlyCachedValue.h"
#include "engine/dsp/ZARVeloxen.h"
#include "parameters/ZARParameterInfo.h"
#include "parameters/ZARVeloxenParameterTable.h"

#include <array>
#include <atomic>
#include <limits>
#include <utility>
#include <vector>

// The product's processing node: ties the tuned flanger engine to the host parameters, the node's
// switch properties, and the meters and LFO display the editor reads.
class ZARVeloxenNode : public ZARProcessorNodeBase,
                       private juce::ValueTree::Listener,
                       private ZARThreadSafeTimer
{
public:
    explicit ZARVeloxenNode (ZARProcessorInterface* processorInterface);
    ~ZARVeloxenNode() override;

    static constexpr int graphNodeId = 3;
    static constexpr int numParameters = ZARVeloxenNumParameters;
    static ZARParameterInfo getParameterInfo (int index);

    using Slot = ZARVeloxenParameterSlot;
    using enum ZARVeloxenParameterSlot;

    //==============================================================================
    void prepareToPlay (double sampleRate, int maximumBlockSize) override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using ZARProcessorNodeBase::processBlock;

    void aboutToSaveState() override {}
    void refreshParameterMappings (bool force) override;
    void resyncToHostPosition() override;
    void handleStopReset() override {}
    void handleReset (bool positionJumped) override;
    void readParameters() override;
    void readParametersForBlock (juce::AudioBuffer<float>& buffer) override;
    void peekParameters() override;
    void peekParametersAlt() override;
    void attachPropertyListeners() override;
    void perBlockUpdate() override {}
    // The engine's lines for the rate; the lines they replace are freed on the message thread soon after.
    void stagePrepare (double sampleRate) override;

    // Audio thread: turns the value slots and switch properties into the engine's settings.
    void updateEngineSettings (int numSamples, bool force);

    // The "SessionInfo" flag named by the node's key; false when absent.
    bool readSharedFlag();

    //==============================================================================
    ZARVeloxen& getEngine() noexcept { return engine; }
    float getValueSlot (int slot) const noexcept { return juce::isPositiveAndBelow (slot, numParameters) ? valueSlots[(size_t) slot] : 0.0f; }
    const std::vector<std::pair<juce::int32, juce::Identifier>>& getLockableProperties() const noexcept { return lockableProperties; }
    const juce::StringArray& getLockableParameters() const noexcept { return lockableParameters; }

    // The voice display's picture of the last processed block; any thread, no lock.
    ZARVoiceDisplayState getVoiceDisplayState() const noexcept { return voiceDisplayState.load(); }
    // Audio thread, once per block; a test may hand in a picture of its own.
    void publishVoiceDisplayState (const ZARVoiceDisplayState& state) noexcept { voiceDisplayState.store (state); }

private:
    void readSlot (int slot, int numSamples, bool store);
    int getSelectedMapping (int slot);

    // Message thread: a scale switches the pitch offset to scale degrees, no scale back to semitones.
    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;
    void switchPitchOffsetMapping (int mappingIndex);
    // Audio thread: the engine's voices as the display draws them.
    void publishVoices() noexcept;
    // Message thread: frees the lines a prepare replaced, until none wait.
    void timerCallback() override;

    ZARVeloxen engine;
    std::vector<std::pair<juce::int32, juce::Identifier>> lockableProperties;
    juce::StringArray lockableParameters;
    juce::int64 keptNumVoices = 0;
    bool keptScaleMode = false;
    juce::Identifier sessionFlagKey;
    std::array<float, numParameters> valueSlots {};

    // Looked up once: the block processing writes them without searching the meter map.
    std::array<std::atomic<float>*, 4> meters {};
    // The input meter's gain, worked out again only when the input gain moves.
    float meterGainDb = std::numeric_limits<float>::quiet_NaN();
    float meterGain = 0.0f;
    ZARAtomicVoiceDisplayState voiceDisplayState;
    // The scale type the pitch offset's mapping last followed; message thread only.
    int mappedScaleType = -1;

    ZARCachedInt cachedFlangerMode;
    ZARCachedBool cachedScaleModeBypassed;
    ZARCachedInt cachedScaleType;
    ZARCachedInt cachedVoicingMode;
    ZARCachedBool cachedModBypass;
    ZARCachedBool cachedStereoRandomizeActive;
    ZARCachedBool cachedInputSendMode;
    ZARCachedInt cachedOutputLimiterMode;

    JUCE_DECLARE_NON_COPYABLE (ZARVeloxenNode)
};

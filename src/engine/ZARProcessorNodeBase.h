#pragma once

#include "core/ZARProcessorAccess.h"
#include "engine/ZARDisplayFifo.h"
#include "engine/ZARProcessorNodeDeepBase.h"

#include <atomic>
#include <map>
#include <memory>
#include <utility>
#include <vector>

class ZARNodeHandler_Parameters;
class ZARNodeHandler_VoicedMods;

// Base of every graph node that carries its own state, parameters and editor data. Requests from the
// message thread or the processor core are pending flags that the node's next block consumes.
class ZARProcessorNodeBase : public ZARProcessorNodeDeepBase,
                             public ZARProcessorAccess
{
public:
    // The far ends of one node channel's connections, kept by the graph manager.
    struct ChannelConnections
    {
        // Read on the audio thread; the list only on the message thread.
        std::atomic<bool> connected { false };
        std::vector<std::pair<juce::int32, juce::int32>> connections;
    };

    ZARProcessorNodeBase (ZARProcessorInterface* processorInterface, int nodeId, int classIndex, int numParameters,
                          const BusesProperties& buses);
    ~ZARProcessorNodeBase() override;

    //==============================================================================
    virtual void aboutToSaveState() = 0;
    virtual void aboutToLoadState() {}
    virtual void refreshParameterMappings (bool force) = 0;
    // 1 playing, 0 stopped; other values are ignored.
    virtual void playStateChanged (int state);
    virtual void resyncToHostPosition() = 0;
    virtual void handleStopReset() = 0;
    virtual void handleReset (bool positionJumped) = 0;
    virtual void readParameters() = 0;
    virtual void readParametersForBlock (juce::AudioBuffer<float>& buffer) = 0;
    virtual void peekParameters() = 0;
    virtual void peekParametersAlt() = 0;
    virtual void attachPropertyListeners() = 0;
    virtual juce::String getNodeTypeName() const;
    virtual void perBlockUpdate() = 0;
    // Loading thread, before a prepare at this rate is asked of the audio thread: builds what that prepare
    // will need, so that it only takes it in. Not real-time safe.
    virtual void stagePrepare (double) {}

    //==============================================================================
    void prepareToPlay (double sampleRate, int maximumBlockSize) override;
    void releaseResources() override;
    void processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using ZARProcessorNodeDeepBase::processBlockBypassed;
    void reset() override;

    // The host's prepare: room in the displays for the highest rate a later prepare may ask for.
    void reserveDisplays (double highestSampleRate);

    // Applies a stored node state; properties locked for this node keep their present values unless
    // ignoreLocks is set.
    void applyLockedProperties (const juce::ValueTree& newState, bool ignoreLocks);

    // Audio thread: the host tempo times "GLOBAL_BPM_SCALAR", and the host position in samples.
    float getScaledHostBpm();
    juce::int64 getHostSamplePosition();

    static juce::String getNodeTypeNameForId (int nodeId);

    int getNodeId() const noexcept { return nodeId; }
    int getClassIndex() const noexcept { return classIndex; }
    juce::ValueTree& getState() noexcept { return nodeState; }
    ZARNodeHandler_Parameters& getParameterHandler() noexcept { return *parameterHandler; }
    ZARNodeHandler_VoicedMods& getVoicedModsHandler() noexcept { return *voicedModsHandler; }

    std::vector<ChannelConnections>& getInputChannels() noexcept { return inputChannels; }
    std::vector<ChannelConnections>& getOutputChannels() noexcept { return outputChannels; }

    // Null for a name the node never created; keys are only added while the node is built.
    std::atomic<float>* getMeterValue (const juce::String& name);
    ZARDisplayFifo* getDisplayFifo (int index) noexcept;
    int getNumDisplayFifos() const noexcept { return (int) displayFifos.size(); }

    //==============================================================================
    std::atomic<bool> prepared { false };
    std::atomic<bool> startResetPending { true };
    std::atomic<bool> stopResetPending { false };
    std::atomic<bool> resetPending { false };
    std::atomic<bool> bypassed { false };
    std::atomic<bool> active { false };
    std::atomic<bool> resyncPending { false };

protected:
    // Construction only: the editor reads these without a lock, so their number never changes later.
    void addMeterValue (const juce::String& name);
    void addDisplayFifo();

    // Block start: this block's tempo and position become the previous block's and are asked anew.
    void rollOverHostTimeCaches() noexcept;

private:
    std::vector<ChannelConnections> inputChannels;
    std::vector<ChannelConnections> outputChannels;
    std::unique_ptr<ZARNodeHandler_Parameters> parameterHandler;
    std::unique_ptr<ZARNodeHandler_VoicedMods> voicedModsHandler;
    std::map<juce::String, std::atomic<float>> meterValues;
    std::vector<std::unique_ptr<ZARDisplayFifo>> displayFifos;
    const int nodeId;
    const int classIndex;
    juce::ValueTree nodeState;

    float previousBlockBpm = 120.0f;
    bool previousBlockBpmValid = false;
    float blockBpm = 120.0f;
    bool blockBpmValid = false;
    juce::int64 previousBlockSamplePosition = 0;
    bool previousBlockSamplePositionValid = false;
    juce::int64 blockSamplePosition = 0;
    bool blockSamplePositionValid = false;

    JUCE_DECLARE_NON_COPYABLE (ZARProcessorNodeBase)
};

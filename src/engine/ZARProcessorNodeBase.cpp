#include "engine/ZARProcessorNodeBase.h"

#include "constants/ZARConstants.h"
#include "core/ZARProcessorInterface.h"
#include "core/ZARSessionInfo.h"
#include "engine/ZARAudioGraphManagerInterface.h"
#include "engine/ZARNodeHandler_Parameters.h"
#include "engine/ZARNodeHandler_VoicedMods.h"

namespace
{
const juce::Identifier subPresetNameId { "SubPresetName" };
constexpr float fallbackBpm = 120.0f;

juce::Optional<juce::AudioPlayHead::PositionInfo> askPlayHead (juce::AudioPlayHead* playHead)
{
    return playHead != nullptr ? playHead->getPosition() : juce::nullopt;
}
} // namespace

ZARProcessorNodeBase::ZARProcessorNodeBase (ZARProcessorInterface* processorInterface, int id, int index, int numParameters,
                                            const BusesProperties& buses)
    : ZARProcessorNodeDeepBase (buses)
    , ZARProcessorAccess (processorInterface)
    , inputChannels ((size_t) getTotalNumInputChannels())
    , outputChannels ((size_t) getTotalNumOutputChannels())
    , nodeId (id)
    , classIndex (index)
    , nodeState (juce::Identifier (getNodeTypeNameForId (id)))
{
    parameterHandler = std::make_unique<ZARNodeHandler_Parameters> (*this, numParameters);
    voicedModsHandler = std::make_unique<ZARNodeHandler_VoicedMods> (this);
    nodeState.setProperty (subPresetNameId, "DEFAULT", nullptr);
    // A restore always writes the bypass state; a fresh node holds it already, so its first save is
    // the same as the save after a restore.
    nodeState.setProperty (ZARNodeStateProperties[0], false, nullptr);
}

ZARProcessorNodeBase::~ZARProcessorNodeBase()
{
    // The handler unregisters from the state tree, so it must go while the tree is still here.
    parameterHandler.reset();
    voicedModsHandler.reset();
}

juce::String ZARProcessorNodeBase::getNodeTypeNameForId (int id)
{
    for (const auto& [name, typeId] : ZARNodeTypeIds)
        if (typeId == id)
            return name;
    return "ERROR";
}

juce::String ZARProcessorNodeBase::getNodeTypeName() const
{
    return getNodeTypeNameForId (nodeId);
}

void ZARProcessorNodeBase::playStateChanged (int state)
{
    if (state == 0)
        stopResetPending = true;
    else if (state == 1)
        startResetPending = true;
}

//==============================================================================
void ZARProcessorNodeBase::prepareToPlay (double sampleRate, int maximumBlockSize)
{
    setRateAndBufferSizeDetails (sampleRate, maximumBlockSize);
    parameterHandler->prepareRamps (sampleRate);

    for (auto& fifo : displayFifos)
        fifo->prepare (sampleRate);

    prepared = true;
}

void ZARProcessorNodeBase::reserveDisplays (double highestSampleRate)
{
    for (auto& fifo : displayFifos)
        fifo->reserve (highestSampleRate);
}

void ZARProcessorNodeBase::releaseResources()
{
    prepared = false;
}

void ZARProcessorNodeBase::processBlockBypassed (juce::AudioBuffer<float>&, juce::MidiBuffer&)
{
    // The buffer stays as it is: the graph passes the node's input through.
    if (! prepared.load() || processor == nullptr)
        return;

    if (auto* graph = processor->getAudioGraphManager())
        graph->releaseNode ((juce::uint32) nodeId);
}

void ZARProcessorNodeBase::reset()
{
    resetPending = true;
}

//==============================================================================
void ZARProcessorNodeBase::applyLockedProperties (const juce::ValueTree& newState, bool ignoreLocks)
{
    // Work on a copy: the caller's stored tree (a preset's) keeps what it holds.
    auto incoming = newState.createCopy();

    auto* sessionInfo = processor != nullptr ? processor->getSessionInfo() : nullptr;
    if (! ignoreLocks && sessionInfo != nullptr)
    {
        const auto locked = sessionInfo->getLockedPropertiesTree (nodeId);
        for (int i = 0; i < locked.getNumProperties(); ++i)
        {
            const auto name = locked.getPropertyName (i);
            if ((bool) locked.getProperty (name) && nodeState.hasProperty (name))
                incoming.setProperty (name, nodeState.getProperty (name), nullptr);
        }
    }

    // The switch is read as a bool and saved as it is held: a value of anyone's is held as the bool it
    // reads as, so what is saved next is what this load made of it.
    if (const auto& bypassedId = ZARNodeStateProperties[0]; incoming.hasProperty (bypassedId))
        incoming.setProperty (bypassedId, (bool) incoming[bypassedId], nullptr);

    nodeState.copyPropertiesAndChildrenFrom (incoming, nullptr);
}

//==============================================================================
float ZARProcessorNodeBase::getScaledHostBpm()
{
    // The session tree belongs to the message thread; its scalar reaches the audio thread as an atomic.
    auto* sessionInfo = processor != nullptr ? processor->getSessionInfo() : nullptr;
    const auto multiplier = sessionInfo != nullptr ? sessionInfo->getBpmScalar() : 1.0f;

    auto tempo = fallbackBpm;
    if (blockBpmValid)
        tempo = blockBpm;
    else if (const auto position = askPlayHead (getPlayHead()))
    {
        tempo = position->getBpm().hasValue() ? (float) *position->getBpm() : fallbackBpm;
        blockBpm = tempo;
        blockBpmValid = true;
    }
    else if (previousBlockBpmValid)
        tempo = previousBlockBpm;

    return multiplier * tempo;
}

juce::int64 ZARProcessorNodeBase::getHostSamplePosition()
{
    if (blockSamplePositionValid)
        return blockSamplePosition;

    if (const auto position = askPlayHead (getPlayHead()))
    {
        blockSamplePosition = position->getTimeInSamples().orFallback (0);
        blockSamplePositionValid = true;
        return blockSamplePosition;
    }

    return previousBlockSamplePositionValid ? previousBlockSamplePosition : 0;
}

void ZARProcessorNodeBase::rollOverHostTimeCaches() noexcept
{
    previousBlockBpm = blockBpm;
    previousBlockBpmValid = blockBpmValid;
    blockBpmValid = false;
    previousBlockSamplePosition = blockSamplePosition;
    previousBlockSamplePositionValid = blockSamplePositionValid;
    blockSamplePositionValid = false;
}

//==============================================================================
void ZARProcessorNodeBase::addMeterValue (const juce::String& name)
{
    meterValues.try_emplace (name, 0.0f);
}

std::atomic<float>* ZARProcessorNodeBase::getMeterValue (const juce::String& name)
{
    const auto found = meterValues.find (name);
    return found != meterValues.end() ? &found->second : nullptr;
}

void ZARProcessorNodeBase::addDisplayFifo()
{
    displayFifos.push_back (std::make_unique<ZARDisplayFifo>());
}

ZARDisplayFifo* ZARProcessorNodeBase::getDisplayFifo (int index) noexcept
{
    return juce::isPositiveAndBelow (index, getNumDisplayFifos()) ? displayFifos[(size_t) index].get() : nullptr;
}

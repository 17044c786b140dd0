#include "engine/ZARVeloxenNode.h"

#include "constants/ZARConstants.h"
#include "core/ZARProcessorInterface.h"
#include "engine/ZARAudioGraphManagerInterface.h"

ZARVeloxenNode::ZARVeloxenNode (ZARProcessorInterface* processorInterface)
    : ZARProcessorNodeBase (processorInterface, graphNodeId, 0, numParameters,
                            BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true))
{
    attachPropertyListeners();
}

void ZARVeloxenNode::attachPropertyListeners()
{
    using namespace ZARVeloxenNodeProperties;
    auto& state = getState();
    state.setProperty (flangerMode, 0, nullptr);
    state.setProperty (scaleModeBypassed, true, nullptr);
    state.setProperty (scaleType, -1, nullptr);
    state.setProperty (voicingMode, 1, nullptr);
    state.setProperty (modBypass, false, nullptr);
    state.setProperty (stereoRandomizeActive, false, nullptr);
    state.setProperty (inputSendMode, false, nullptr);
    state.setProperty (outputLimiterMode, 0, nullptr);
    perBlockUpdate();
}

void ZARVeloxenNode::processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&)
{
    const juce::ScopedLock lock (getCallbackLock());

    // A node released while bypassed comes back here: prepare it before it touches audio.
    if (! prepared.load() && processor != nullptr)
        if (auto* graph = processor->getAudioGraphManager())
            graph->prepareNode ((juce::uint32) getNodeId());

    perBlockUpdate();
    rollOverHostTimeCaches();

    // Audio passes through unchanged until the flanger engine is in place.
}

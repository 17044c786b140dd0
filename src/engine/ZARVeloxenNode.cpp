#include "engine/ZARVeloxenNode.h"

#include "constants/ZARConstants.h"

ZARVeloxenNode::ZARVeloxenNode (ZARProcessorInterface* processorInterface)
    : ZARProcessorNodeBase (processorInterface,
                            BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      parameterHandler (state, numParameters)
{
    attachSwitchProperties();
}

juce::String ZARVeloxenNode::getNodeTypeName() const
{
    return ZARVeloxenNodeTypeName;
}

void ZARVeloxenNode::attachSwitchProperties()
{
    using namespace ZARVeloxenNodeProperties;
    state.setProperty (flangerMode, 0, nullptr);
    state.setProperty (scaleModeBypassed, true, nullptr);
    state.setProperty (scaleType, -1, nullptr);
    state.setProperty (voicingMode, 1, nullptr);
    state.setProperty (modBypass, false, nullptr);
    state.setProperty (stereoRandomizeActive, false, nullptr);
    state.setProperty (inputSendMode, false, nullptr);
    state.setProperty (outputLimiterMode, 0, nullptr);
}

void ZARVeloxenNode::prepareToPlay (double, int)
{
    prepared = true;
}

void ZARVeloxenNode::releaseResources()
{
    prepared = false;
}

void ZARVeloxenNode::processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&)
{
    // Audio passes through unchanged until the flanger engine is in place.
}

#pragma once

#include "engine/ZARProcessorNodeBase.h"
#include "parameters/ZARParameterInfo.h"

// The product's processing node: the tuned flanger.
class ZARVeloxenNode : public ZARProcessorNodeBase
{
public:
    explicit ZARVeloxenNode (ZARProcessorInterface* processorInterface);

    static constexpr int graphNodeId = 3;
    static constexpr int numParameters = 17;
    static ZARParameterInfo getParameterInfo (int index);

    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using ZARProcessorNodeBase::processBlock;

    void aboutToSaveState() override {}
    void refreshParameterMappings (bool) override {}
    void resyncToHostPosition() override {}
    void handleStopReset() override {}
    void handleReset (bool) override {}
    void readParameters() override {}
    void readParametersForBlock (juce::AudioBuffer<float>&) override {}
    void peekParameters() override {}
    void peekParametersAlt() override {}
    void attachPropertyListeners() override;
    void perBlockUpdate() override {}
};

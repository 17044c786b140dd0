#pragma once

#include "engine/ZARNodeHandler_Parameters.h"
#include "engine/ZARProcessorNodeBase.h"
#include "parameters/ZARParameterInfo.h"

// The product's processing node: the tuned flanger.
class ZARVeloxenNode : public ZARProcessorNodeBase
{
public:
    explicit ZARVeloxenNode (ZARProcessorInterface* processorInterface);

    static constexpr int numParameters = 17;
    static ZARParameterInfo getParameterInfo (int index);

    juce::String getNodeTypeName() const override;
    ZARNodeHandler_Parameters& getParameterHandler() { return parameterHandler; }

    void prepareToPlay (double sampleRate, int maximumBlockSize) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlock;

private:
    void attachSwitchProperties();

    ZARNodeHandler_Parameters parameterHandler;
};

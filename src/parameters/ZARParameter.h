#pragma once

#include "core/ZARProcessorAccess.h"
#include "parameters/ZARParameterInfo.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

// One host-automatable parameter of the effect node.
class ZARParameter : public juce::AudioProcessorParameterWithID,
                     public ZARProcessorAccess
{
public:
    ZARParameter (const ZARParameterInfo& parameterInfo, ZARProcessorInterface* processorInterface);
    ~ZARParameter() override;

    float getValue() const override { return normalisedValue.load(); }
    void setValue (float newValue) override;
    float getDefaultValue() const override;
    int getNumSteps() const override;
    bool isDiscrete() const override { return false; }
    bool isBoolean() const override { return false; }
    bool isAutomatable() const override { return true; }
    juce::String getText (float normalised, int maximumStringLength) const override;
    float getValueForText (const juce::String& text) const override;

    int getNodeParameterIndex() const { return info.nodeParameterIndex; }
    const ZARParameterInfo& getInfo() const { return info; }
    const ZARParameterMapping& getCurrentMapping() const { return info.mappings[(size_t) currentMapping.load()]; }
    int getCurrentMappingIndex() const { return currentMapping.load(); }
    int getNumMappings() const { return (int) info.mappings.size(); }
    float getPlainValue() const { return plainValue.load(); }

private:
    const ZARParameterInfo info;
    std::atomic<int> currentMapping { 0 };
    std::atomic<float> plainValue { 0.0f };
    std::atomic<float> normalisedValue { 0.0f };
    std::atomic<bool> changed { true };
};

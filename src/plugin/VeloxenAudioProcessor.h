#pragma once

#include "plugin/ZARProcessorBase.h"

class VeloxenAudioProcessor : public ZARProcessorBase
{
public:
    VeloxenAudioProcessor() = default;
    ~VeloxenAudioProcessor() override = default;

    juce::AudioProcessorEditor* createEditor() override;
};

/*
 * Queues start-up requests once the base processor is built, and stops background work before the
 * base is destroyed.
 */
#pragma once

#include "plugin/ZARProcessorBase.h"

class VeloxenAudioProcessor : public ZARProcessorBase
{
public:
    VeloxenAudioProcessor() { queueStartUpRequests(); }
    ~VeloxenAudioProcessor() override { stopBackgroundWork(); }

    juce::AudioProcessorEditor* createEditor() override;
};

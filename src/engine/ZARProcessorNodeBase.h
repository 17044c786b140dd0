#pragma once

#include "core/ZARProcessorAccess.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

// Base of the graph's processing nodes.
class ZARProcessorNodeBase : public juce::AudioProcessor,
                             public ZARProcessorAccess
{
public:
    ZARProcessorNodeBase (ZARProcessorInterface* processorInterface, const BusesProperties& buses);

    virtual juce::String getNodeTypeName() const = 0;
    juce::ValueTree& getState() { return state; }

    void playStateChanged (int isPlaying);

    const juce::String getName() const override { return getNodeTypeName(); }
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    bool hasEditor() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}

    std::atomic<bool> prepared { false };
    std::atomic<bool> tempoResync { false };
    std::atomic<bool> stopReset { false };
    std::atomic<bool> startReset { false };

protected:
    juce::ValueTree state;
};

/*
 * Gives audio nodes fixed answers to the housekeeping calls of a JUCE processor, leaving a derived
 * class to write only the work on audio. Both block callbacks stay pure, so a concrete node must
 * supply them. The state calls do nothing, so a node's settings have to be kept by other means.
 */
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// The framework's required processor operations, made trivial for every processing node.
class ZARProcessorNodeDeepBase : public juce::AudioProcessor
{
public:
    using juce::AudioProcessor::AudioProcessor;

    const juce::String getName() const override { return {}; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    void reset() override {}
    // Declaring the float versions hides the inherited double-precision overloads; the using lines
    // below bring them back.
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override = 0;
    void processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override = 0;
    using juce::AudioProcessor::processBlock;
    using juce::AudioProcessor::processBlockBypassed;

    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return true; }
    bool hasEditor() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    // Some hosts cope badly with a count of zero.
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}
};

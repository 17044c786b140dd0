#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// The fixed host-facing answers of the processor.
class ZARProcessorOverrides : public juce::AudioProcessor,
                              public juce::VST3ClientExtensions
{
public:
    explicit ZARProcessorOverrides (const BusesProperties& buses)
        : juce::AudioProcessor (buses) {}

    const juce::String getName() const override { return "Veloxen"; }
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    bool hasEditor() const override { return true; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return "None"; }
    void changeProgramName (int, const juce::String&) override {}
    // JUCE 7's VST3 wrapper finds the extensions by casting the processor; this answers the same part.
    juce::VST3ClientExtensions* getVST3ClientExtensions() { return this; }
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;
    juce::String getParameterID (int index) override;

    static juce::String getVersionString();
    static juce::String describeHostApplication();
    // "Unknown - " and the host program's file name without its extension.
    static juce::String describeUnknownHost (const juce::String& hostPath);
    static juce::String getWrapperTypeName (WrapperType type);
};

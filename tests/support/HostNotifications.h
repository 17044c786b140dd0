#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <map>

// Counts, per host index, the value changes a host would hear of.
struct HostNotifications : juce::AudioProcessorListener
{
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override { ++changes[index]; }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

    std::map<int, int> changes;
};

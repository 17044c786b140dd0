#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <juce_audio_processors/juce_audio_processors.h>

class VeloxenAudioProcessorEditor : public juce::AudioProcessorEditor
{
public:
    explicit VeloxenAudioProcessorEditor (juce::AudioProcessor& processor);

    static constexpr int baseWidth = 746;
    static constexpr int baseHeight = 431;
};

#include "ui/editor/VeloxenAudioProcessorEditor.h"

VeloxenAudioProcessorEditor::VeloxenAudioProcessorEditor (juce::AudioProcessor& processor)
    : juce::AudioProcessorEditor (processor)
{
    setSize (baseWidth, baseHeight);
}

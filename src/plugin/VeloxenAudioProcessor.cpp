/*
 * Hands the plugin wrapper a new processor and a new editor, both owned by the caller.
 */
#include "plugin/VeloxenAudioProcessor.h"

#include "ui/editor/VeloxenAudioProcessorEditor.h"

juce::AudioProcessorEditor* VeloxenAudioProcessor::createEditor()
{
    return new VeloxenAudioProcessorEditor (*this, this);
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new VeloxenAudioProcessor();
}

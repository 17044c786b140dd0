#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace TarnwickAudio
{
// The maker's processing graph.
class AudioProcessorGraph : public juce::AudioProcessorGraph
{
public:
    using juce::AudioProcessorGraph::AudioProcessorGraph;
};
} // namespace TarnwickAudio

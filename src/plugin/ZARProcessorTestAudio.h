#pragma once

#include "core/ZARProcessorAccess.h"

#include <juce_data_structures/juce_data_structures.h>

#include <atomic>
#include <memory>

class ZARInMemorySample;

// For developing without a host: under the Standalone wrapper only, replaces the input with a looping
// sample chosen in the developer settings. Under every other wrapper it holds nothing and does nothing.
class ZARProcessorTestAudio : public juce::ValueTree::Listener,
                              public ZARProcessorAccess
{
public:
    explicit ZARProcessorTestAudio (ZARProcessorInterface* processorInterface);
    ~ZARProcessorTestAudio() override;

    // From the host's prepare, on the message thread: takes the new rate, loading the chosen file if
    // nothing is loaded yet.
    void prepare (double hostSampleRate);

    // Audio thread, under the processor's callback lock.
    void process (float* left, float* right, int numSamples) noexcept;

    void valueTreePropertyChanged (juce::ValueTree& changedTree, const juce::Identifier& property) override;

private:
    bool isStandalone() const;

    double sampleRate = 0.0;
    std::atomic<bool> playing { false };
    std::unique_ptr<ZARInMemorySample> sample;

    // Shared by every instance in the process, so two standalone windows play in step.
    static std::atomic<int> playbackPosition;

    JUCE_DECLARE_NON_COPYABLE (ZARProcessorTestAudio)
};

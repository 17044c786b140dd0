#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <atomic>

class ZARProcessorInterface;

// The per-instance "Global_Properties" tree (oversampling and internal block size) with the flags the
// audio thread reads; the audio thread never touches the tree itself.
class ZARGlobalProperties
{
public:
    explicit ZARGlobalProperties (ZARProcessorInterface* processorInterface);
    ~ZARGlobalProperties();

    juce::ValueTree& getTree() { return tree; }

    ZARProcessorInterface* const processor;
    std::atomic<bool> oversamplingChanged { false };
    std::atomic<bool> blockSizeChanged { false };
    std::atomic<double> cachedTempoScalar { -1.0 };

private:
    juce::ValueTree tree;
};

#pragma once

#include "core/ZARProcessorAccess.h"

#include <juce_data_structures/juce_data_structures.h>

#include <atomic>
#include <functional>

// The instance's "Global_Properties" tree (oversampling and internal block size) and its hand-over to
// the audio thread. The tree belongs to the message thread; the audio thread reads only the atomics,
// which follow the tree through its listener.
class ZARGlobalProperties : public ZARProcessorAccess,
                            private juce::ValueTree::Listener
{
public:
    explicit ZARGlobalProperties (ZARProcessorInterface* processorInterface);
    ~ZARGlobalProperties() override;

    juce::ValueTree& getTree() { return tree; }

    // A preset's values: stores each one that differs and raises its re-prepare flag after the new
    // value is visible, so the audio thread never prepares with the old one. A new oversampling is
    // staged first, on the calling thread.
    void applyPresetValues (int oversamplingFactor, int internalBlockSize);

    // Set by the processor: builds, on the loading thread, what a full prepare with this many oversampling
    // stages will need, so that the audio thread's prepare only takes it in.
    std::function<void (int oversamplingStages)> stageFullPrepare;

    // Audio-thread reads, clamped to the tables they index.
    int getOversamplingFactor() const noexcept { return oversamplingMirror.load(); }
    int getInternalBlockSizeIndex() const noexcept { return blockSizeMirror.load(); }

    juce::ValueTree tree;
    std::atomic<bool> needsFullPrepare { false };
    std::atomic<bool> needsGraphPrepare { false };
    std::atomic<float> lastBpmScalar { -1.0f }; // -1 makes the first block count as a tempo change

    static constexpr int maxOversamplingFactor = 2;
    static constexpr int maxInternalBlockSizeIndex = 5;

private:
    void valueTreePropertyChanged (juce::ValueTree& changedTree, const juce::Identifier& key) override;
    void valueTreeRedirected (juce::ValueTree& changedTree) override;
    void updateMirrors();

    std::atomic<int> oversamplingMirror { 0 };
    std::atomic<int> blockSizeMirror { maxInternalBlockSizeIndex };

    JUCE_DECLARE_NON_COPYABLE (ZARGlobalProperties)
};

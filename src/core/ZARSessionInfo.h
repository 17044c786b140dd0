#pragma once

#include "core/ZARProcessorAccess.h"

#include <juce_data_structures/juce_data_structures.h>

#include <atomic>

// The instance's "SessionInfo" tree: session defaults, the internal tempo scalar and the parameter and
// node-property locks. The tree belongs to the message thread (and the host's restore); the audio thread
// reads the tempo scalar only through getBpmScalar().
class ZARSessionInfo : public ZARProcessorAccess,
                       private juce::ValueTree::Listener
{
public:
    explicit ZARSessionInfo (ZARProcessorInterface* processorInterface);
    ~ZARSessionInfo() override;

    juce::ValueTree& getTree() { return tree; }

    void applyDefaults();
    void setParameterLocked (const juce::String& paramId, bool locked);
    bool isParameterLocked (const juce::String& paramId) const;
    // Whether the session holds a lock entry for the parameter, on or off.
    bool hasParameterLock (const juce::String& paramId) const;
    // The node's locked properties, created empty when the session has none yet.
    juce::ValueTree getLockedPropertiesTree (int nodeId);
    void setPropertyLocked (int nodeId, const juce::Identifier& property, bool locked);
    bool isPropertyLocked (int nodeId, const juce::Identifier& property);
    static void clearNewSession (juce::ValueTree& sessionTree);

    // "GLOBAL_BPM_SCALAR" as the audio thread may read it: 1 when absent or not a usable multiplier.
    float getBpmScalar() const noexcept { return bpmScalarMirror.load(); }

private:
    void valueTreePropertyChanged (juce::ValueTree& changedTree, const juce::Identifier& key) override;
    void valueTreeRedirected (juce::ValueTree& changedTree) override;
    void updateBpmScalar();

    juce::ValueTree tree;
    std::atomic<float> bpmScalarMirror { 1.0f };

    JUCE_DECLARE_NON_COPYABLE (ZARSessionInfo)
};

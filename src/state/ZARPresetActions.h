#pragma once

#include "core/ZARProcessorAccess.h"

#include "services/issues/IssueBase.h"

#include <juce_data_structures/juce_data_structures.h>

#include <functional>
#include <memory>

// Writes the preset tree of the whole instance and applies one: the version gate, the state-change
// bracket, node state before parameters, and the load messages.
class ZARPresetActions : public ZARProcessorAccess
{
public:
    using ZARProcessorAccess::ZARProcessorAccess;

    void createPresetState (juce::ValueTree& preset);
    // 0 (and any other kind): "Node_Properties"; 1: "Processor_Group_States"; 2: "Processor_Group_Bank_States".
    static juce::ValueTree createSectionState (ZARProcessorInterface* processorInterface, int kind);

    void loadPresetState (const juce::ValueTree& preset, bool restoring, juce::String path, juce::String name,
                          juce::String uid, juce::String pack);

    // Whether loadPresetState would apply the tree. A refusal is logged here, and one for a newer version
    // is shown to the user; the host state asks first, so that a refused state changes nothing at all.
    bool accepts (const juce::ValueTree& preset);

    static juce::String getRunningVersion();
    // Stamps the product and the running version into a preset or sub-preset tree's "Meta" child.
    static void stampProductAndVersion (juce::ValueTree& tree);

    // Loads a disk preset chosen at random, never the default one nor the one loaded now.
    void loadRandomPreset();
    // A missing or unreadable file is reported to the user once the caller has returned.
    void loadDiskBasedPresetFile (const juce::String& path, const juce::String& pack);

private:
    bool isApplicable (const juce::ValueTree& preset);
    bool canRecord (const juce::String& path, const juce::String& name, const juce::String& pack);
    void applyNodeProperties (const juce::ValueTree& section, bool restoring);
    void applyGlobalProperties (const juce::ValueTree& section);
    bool refuseNewerVersion (const juce::String& presetVersion);

    // Queued issues run later; the weak reference stops them once this instance is gone.
    void raiseLater (std::function<std::shared_ptr<ZARIssues::IssueBase> (ZARProcessorInterface*)> makeIssue);

    JUCE_DECLARE_WEAK_REFERENCEABLE (ZARPresetActions)
};

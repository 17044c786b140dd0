#pragma once

#include "core/ZARProcessorAccess.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// Lists, loads and builds the sub-presets of one processing node: its state and the values of its
// parameters, kept as XML files in category folders of the node's sub-preset folder. Message thread only.
class ZARSubPresetActions : public ZARProcessorAccess
{
public:
    using Loader = std::function<void (juce::ValueTree&)>;

    explicit ZARSubPresetActions (ZARProcessorInterface* processorInterface)
        : ZARProcessorAccess (processorInterface) {}

    // Files of every category folder at any depth, folders and files each in natural name order;
    // files lying directly in the node folder are not sub-presets.
    juce::StringArray getSubPresetFiles (const juce::String& folderName);

    // A missing or unreadable file, or one that holds no node state, changes nothing.
    void loadSubPresetFile (const juce::String& path, Loader loader, juce::String name, bool bracket);

    // The file's tree, or an invalid one (and a log line) when it is unreadable, holds no node state, or
    // holds one that could not be saved and loaded again.
    juce::ValueTree readSubPresetFile (const juce::File& file);

    // Applies a sub-preset tree to the node; its bypass state and locked properties stay as they are.
    Loader getStandardSubPresetLoadFunction (int nodeId);

    // Also names the node's present sound after the new sub-preset.
    void createSubPresetState (juce::ValueTree& tree, int nodeId, const juce::String& name);

    static void makePresetListEntry (juce::PopupMenu::Item& item, int itemId, const juce::String& path,
                                     const juce::String& subPresetName);
};

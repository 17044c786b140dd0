/*
 * Moves sub-presets between XML files and one node of the audio graph. On loading, the file is
 * parsed and checked before a loader function receives its tree; the standard loader then puts the
 * tree into the node while its processing is suspended. Saving runs the other way and copies the
 * node's state and parameter values into a new tree. Both directions use the same section names
 * and leave the node's bypass state out of the exchange.
 */
#include "state/ZARSubPresetActions.h"

#include "constants/ZARConstants.h"
#include "core/ZARCapitalizeWords.h"
#include "core/ZARFolders.h"
#include "core/ZARLogMessage.h"
#include "core/ZARMessageManagerInterface.h"
#include "core/ZARProcessorInterface.h"
#include "core/ZARXmlReader.h"
#include "engine/ZARAudioGraphManagerInterface.h"
#include "engine/ZARProcessorNodeBase.h"
#include "parameters/ZARParameterManagerInterface.h"
#include "services/ZARAnalyticsManagerInterface.h"

namespace
{
const juce::Identifier metaId { "Meta" };
const juce::Identifier nodePropertiesId { ZARStateSectionNames[0] };
const juce::Identifier parametersId { ZARStateSectionNames[3] };
} // namespace

juce::StringArray ZARSubPresetActions::getSubPresetFiles (const juce::String& folderName)
{
    juce::StringArray categories;
    for (const auto& folder : ZARFolders::getFoldersBelow (ZARFolders::getSubPresetFolder (folderName)))
        categories.add (folder.getFullPathName());
    ZARFolders::sortStrings (categories);

    juce::StringArray files;
    for (const auto& category : categories)
    {
        juce::StringArray inCategory;
        // The search stays in this one folder because nested folders are already in the category
        // list, and recursing would list their files twice. The suffix is tested by hand to ignore
        // case, so "Pad.XML" is found on every platform.
        for (const auto& entry : juce::RangedDirectoryIterator (juce::File (category), false, "*", juce::File::findFiles))
            if (entry.getFile().getFileName().endsWithIgnoreCase (".xml"))
                inCategory.add (entry.getFile().getFullPathName());
        ZARFolders::sortStrings (inCategory);
        files.addArray (inCategory);
    }
    return files;
}

void ZARSubPresetActions::makePresetListEntry (juce::PopupMenu::Item& item, int itemId, const juce::String& path,
                                               const juce::String& subPresetName)
{
    // Clears what a reused item may still carry, such as a submenu or an action. The id passed in
    // should not be 0, which JUCE menus return when they are dismissed.
    item = juce::PopupMenu::Item();
    item.text = capitalizeWords (juce::File (path).getFileNameWithoutExtension(), true, true);
    item.itemID = itemId;
    item.isEnabled = true;
    // Compared after capitalising and without regard to case, so "warm pad" ticks the entry shown
    // as "Warm Pad". An empty name ticks nothing.
    item.isTicked = subPresetName.isNotEmpty() && subPresetName.toUpperCase() == item.text.toUpperCase();
}

void ZARSubPresetActions::loadSubPresetFile (const juce::String& path, Loader loader, juce::String name, bool bracket)
{
    // The absolute-path test comes before the existence test because juce::File asserts when given
    // a relative path.
    if (path.isEmpty() || ! juce::File::isAbsolutePath (path) || ! juce::File (path).existsAsFile())
        return;

    // Read before the bracket: a file that cannot be applied should not fade the audio out and in.
    auto tree = readSubPresetFile (juce::File (path));
    if (! tree.isValid())
        return;

    if (bracket)
        processor->beginStateChange();

    if (loader)
        loader (tree);

    if (bracket)
        processor->endStateChange();

    // Reached only when the file was read. A caller waiting for this message gets none after a
    // failed load, but does get it when the loader was empty.
    if (auto* bus = processor->getMessageManager())
        bus->postMessage ("SUB_PRESET_LOAD_FINISHED", name);
    if (auto* analytics = processor->getAnalyticsManager())
        analytics->registerActivity (7);
}

// Three checks in turn: the XML parses, it has a node section, and that section would survive
// being saved and read back. The first failure is logged and ends the read.
juce::ValueTree ZARSubPresetActions::readSubPresetFile (const juce::File& file)
{
    const auto path = file.getFullPathName();
    juce::String error;
    const auto xml = ZARXmlReader::parseFile (file, ZARXmlReader::documentLimits, error);
    if (xml == nullptr)
    {
        processor->log().setLevel (3).appendText ("Sub-preset not loaded: " + path + " (" + error + ")");
        return {};
    }

    auto tree = juce::ValueTree::fromXml (*xml);
    const auto nodeProperties = tree.getChildWithName (nodePropertiesId);
    if (! nodeProperties.isValid())
    {
        // A full preset saved among the sub-presets would otherwise wipe the node's whole state.
        processor->log().setLevel (3).appendText ("Sub-preset has no Node_Properties, not loaded: " + path);
        return {};
    }

    // The node's state is saved with the next state, three levels further down than here: what would
    // make that state unloadable is refused now.
    if (! ZARXmlReader::readsBackWithin (nodeProperties, ZARXmlReader::keptPartLimits, error))
    {
        processor->log().setLevel (3).appendText ("Sub-preset not loaded, its Node_Properties cannot be saved: " + path + " (" + error + ")");
        return {};
    }
    return tree;
}

ZARSubPresetActions::Loader ZARSubPresetActions::getStandardSubPresetLoadFunction (int nodeId)
{
    // The node is looked up when the function runs, not when it is made, so a node removed in
    // between is simply skipped. The function captures this and must not be called after this
    // object is gone.
    return [this, nodeId] (juce::ValueTree& tree)
    {
        auto* node = processor->getAudioGraphManager()->getProcessorNode (nodeId);
        auto nodeProperties = tree.getChildWithName (nodePropertiesId);
        const auto parameters = tree.getChildWithName (parametersId);
        if (node == nullptr || ! nodeProperties.isValid())
            return;

        // The framework's suspend takes the node's callback lock, so no block runs on a half-set state.
        node->suspendProcessing (true);
        node->aboutToLoadState();

        // The node's present bypass value replaces the one in the file. If the file says bypassed
        // and the node has no such property, the property is removed, so the file cannot introduce
        // one. The edit goes into the tree the caller passed, since a ValueTree is a handle to
        // shared data.
        const auto& bypassedId = ZARNodeStateProperties[0];
        if (node->getState().hasProperty (bypassedId))
            nodeProperties.setProperty (bypassedId, node->getState().getProperty (bypassedId), nullptr);
        else
            nodeProperties.removeProperty (bypassedId, nullptr);

        node->applyLockedProperties (nodeProperties, false);
        // Done before the parameter values are set, so that they meet the mappings belonging to
        // the new state.
        node->refreshParameterMappings (false);
        // A file without a parameter section still loads; the parameter values are then not set
        // here.
        if (parameters.isValid())
            processor->getParameterManager()->setNodeState (parameters, nodeId);
        // Reset while still suspended, so the first block after resuming starts from the new
        // state.
        node->reset();
        node->suspendProcessing (false);
    };
}

void ZARSubPresetActions::createSubPresetState (juce::ValueTree& tree, int nodeId, const juce::String& name)
{
    // For an unknown node the caller's tree is left as it was.
    auto* node = processor->getAudioGraphManager()->getProcessorNode (nodeId);
    if (node == nullptr)
        return;

    // Written to the live node before its state is copied below, so the saved tree carries the
    // name too.
    node->getState().setProperty (ZARNodeStateProperties[1], name, nullptr);

    const auto classIndex = node->getClassIndex();
    tree = juce::ValueTree (juce::isPositiveAndBelow (classIndex, ZARNodeClassNames.size()) ? ZARNodeClassNames[classIndex]
                                                                                            : juce::String());
    tree.getOrCreateChildWithName (metaId, nullptr);
    auto nodeProperties = tree.getOrCreateChildWithName (nodePropertiesId, nullptr);
    auto parameters = tree.getOrCreateChildWithName (parametersId, nullptr);

    // Must come before the copy, so that anything the node puts into its state at this call is
    // saved with it.
    node->aboutToSaveState();
    // A deep copy: the removal of the bypass property on the next line touches the sub-preset, not
    // the running node.
    nodeProperties.copyPropertiesAndChildrenFrom (node->getState(), nullptr);
    nodeProperties.removeProperty (ZARNodeStateProperties[0], nullptr);
    parameters.copyPropertiesAndChildrenFrom (processor->getParameterManager()->getNodeState (nodeId), nullptr);
}

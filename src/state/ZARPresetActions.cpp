/*
 * Builds the preset tree of the running instance and applies such trees from disk or from a
 * caller. A disk load goes from file checks through XML parsing and structure checks to
 * loadPresetState, which runs the version and structure checks again through accepts before it
 * changes anything. Then nodes, parameters, global properties and connections are applied in that
 * order, between beginStateChange and endStateChange and with graph topology updates off. The
 * restoring flag runs through all of this and decides whether locks are ignored and listeners are
 * told. File problems are shown to the user from a later message-loop callback.
 */
#include "state/ZARPresetActions.h"

#include "constants/ZARConstants.h"
#include "core/ZARGlobalProperties.h"
#include "core/ZARLogMessage.h"
#include "core/ZARLogger.h"
#include "core/ZARMessageManagerInterface.h"
#include "core/ZARProcessorInterface.h"
#include "core/ZARXmlReader.h"
#include "engine/ZARAudioGraphManagerInterface.h"
#include "engine/ZARConnectionState.h"
#include "engine/ZARProcessorNodeBase.h"
#include "parameters/ZARParameterManagerInterface.h"
#include "parameters/ZARPresetManagerInterface.h"
#include "services/ZARActionableIssueManagerInterface.h"
#include "services/ZARAnalyticsManagerInterface.h"
#include "services/ZARFileReveal.h"
#include "services/ZARVersionCompare.h"
#include "state/ZARPackActions.h"
#include "services/issues/Notification.h"
#include "services/issues/YesNo.h"

#include <juce_events/juce_events.h>

namespace
{
// This is the root tag of a preset, and an XML tag name cannot hold spaces. Saving and disk
// loading use the same constant, so a file with another root tag is refused.
const juce::String productName { juce::String (JucePlugin_Name).removeCharacters (" ") };
const juce::String productSlug { "veloxen" };

namespace MetaIds
{
const juce::Identifier meta { "Meta" };
const juce::Identifier uuid { "UUID" };
const juce::Identifier productId { "PRODUCT_ID" };
const juce::Identifier version { "VERSION" };
} // namespace MetaIds

const juce::Identifier appStateId { "App_State" };

// The values index ZARStateSectionNames, and loadPresetState walks them in ascending order.
// Renumbering therefore changes both which section is read and when it is applied; nodeProperties
// has to stay below parameters.
enum Section
{
    nodeProperties = 0,
    processorGroupStates = 1,
    processorGroupBankStates = 2,
    parameters = 3,
    globalProperties = 4,
    connections = 5
};
} // namespace

juce::String ZARPresetActions::getRunningVersion()
{
    return JucePlugin_VersionString;
}

// An existing Meta child is reused, so its other properties, such as the UUID, survive the stamp;
// only product and version are overwritten.
void ZARPresetActions::stampProductAndVersion (juce::ValueTree& tree)
{
    auto meta = tree.getOrCreateChildWithName (MetaIds::meta, nullptr);
    meta.setProperty (MetaIds::productId, productSlug, nullptr);
    meta.setProperty (MetaIds::version, getRunningVersion(), nullptr);
}

//==============================================================================
void ZARPresetActions::createPresetState (juce::ValueTree& preset)
{
    preset = juce::ValueTree (productName);

    juce::ValueTree meta (MetaIds::meta);
    // The UUID is that of the preset loaded now, so a saved state keeps the identity of the preset
    // it came from. Stamping follows once Meta is attached, because the stamp looks for that child
    // and would otherwise create a second one.
    meta.setProperty (MetaIds::uuid, processor->getPresetManager()->getLoadedPreset().uid, nullptr);
    preset.appendChild (meta, nullptr);
    stampProductAndVersion (preset);

    juce::ValueTree appState (appStateId);
    appState.appendChild (processor->getParameterManager()->getState(), nullptr);
    appState.appendChild (createSectionState (processor, nodeProperties), nullptr);
    appState.appendChild (processor->getAudioGraphManager()->getGraphState (ZARStateSectionNames[connections]), nullptr);
    appState.appendChild (createSectionState (processor, processorGroupStates), nullptr);
    appState.appendChild (createSectionState (processor, processorGroupBankStates), nullptr);
    // A copy: the live tree must stay where it is, or the next save would move it out of this preset.
    appState.appendChild (processor->getGlobalProperties()->getTree().createCopy(), nullptr);
    preset.appendChild (appState, nullptr);
}

juce::ValueTree ZARPresetActions::createSectionState (ZARProcessorInterface* processorInterface, int kind)
{
    // The two group sections are written as empty trees, and loadPresetState applies nothing from
    // them.
    if (kind == processorGroupStates || kind == processorGroupBankStates)
        return juce::ValueTree (ZARStateSectionNames[kind]);

    juce::ValueTree section (ZARStateSectionNames[nodeProperties]);
    for (auto* node : processorInterface->getAudioGraphManager()->getProcessorNodes())
    {
        // The node gets this call before its state is copied, so whatever it writes into its state
        // here is part of the saved section.
        node->aboutToSaveState();
        juce::ValueTree child (node->getNodeTypeName());
        // The contents are copied deeply into a new tree named after the node type. The node's own
        // tree keeps its parent, and later edits to it do not reach the preset. Loading finds the
        // child again by that type name.
        child.copyPropertiesAndChildrenFrom (node->getState(), nullptr);
        section.appendChild (child, nullptr);
    }
    return section;
}

//==============================================================================
bool ZARPresetActions::refuseNewerVersion (const juce::String& presetVersion)
{
    // Running 2.1.0 against a preset from 3.0.0 is refused; a preset without a version is read as
    // 0.0.0 by the callers and passes.
    if (! isVersionLower (getRunningVersion(), presetVersion, true))
        return false;

    // Only the major number is shown to the user, so 3.2.1 reads as "v3", while the log line below
    // keeps the full version.
    const auto description = "This preset requires " + juce::String (JucePlugin_Name) + " v"
                             + presetVersion.upToFirstOccurrenceOf (".", false, false) + " or later to load.";
    processor->log().setLevel (3).appendText ("Preset refused: it needs version " + presetVersion);

    if (auto* issues = processor->getActionableIssueManager())
        issues->addIssue (std::make_shared<ZARIssues::Notification> (processor, "Update required", description, "Please update and try again."),
                          true, true);
    return true;
}

void ZARPresetActions::loadPresetState (const juce::ValueTree& preset, bool restoring, juce::String path,
                                        juce::String name, juce::String uid, juce::String pack)
{
    // This test has to stay ahead of the first message and the first change: a refused tree then
    // leaves the loaded state, its preset info and the graph as they were.
    if (! accepts (preset))
        return;
    const auto presetVersion = preset.getChildWithName (MetaIds::meta).getProperty (MetaIds::version, "0.0.0").toString();

    auto* bus = processor->getMessageManager();
    auto* graph = processor->getAudioGraphManager();

    // From here to endStateChange there is no early return. One added in between would leave the
    // state change open, and before the matching call below it would leave topology updates
    // switched off too.
    bus->postMessage ("PRESET_LOAD_STARTED");
    processor->beginStateChange();
    graph->setTopologyUpdatesEnabled (false);

    // The preset info is filled before the sections are applied, so code that runs during the load
    // already sees the new name and path.
    auto* loaded = processor->getPresetManager()->getLoadedPresetInfo();
    loaded->filePath = path;
    loaded->name = name;
    loaded->uid = uid;
    loaded->pack = pack;
    loaded->version = presetVersion;
    loaded->loaded = true;

    // Sections in table order: node state comes first, so the parameters are read in the mappings the
    // node state selects.
    const auto appState = preset.getChildWithName (appStateId);
    for (int section = 0; section < ZARStateSectionNames.size(); ++section)
    {
        const auto child = appState.getChildWithName (ZARStateSectionNames[section]);
        switch (section)
        {
            case nodeProperties:
                applyNodeProperties (child, restoring);
                break;
            case parameters:
                // Here restoring means ignoreLocks: a restored state overwrites locked parameters
                // and sets values without telling listeners, while a preset picked by the user
                // leaves locked parameters alone and reports changed values.
                processor->getParameterManager()->setState (child, restoring);
                break;
            case globalProperties:
                applyGlobalProperties (child);
                break;
            case connections:
                // A preset without the section keeps the connections; an empty one means none.
                if (child.isValid())
                    graph->setGraphState (child);
                break;
            default:
                break;
        }
    }

    // Topology updates come back on before the reset, so the graph is rebuilt once from the
    // finished nodes and connections and not from a half-applied preset.
    graph->setTopologyUpdatesEnabled (true);
    graph->resetGraph();

    bus->postMessage ("PERFORM_PRESET_LOAD_STATE_VALIDATIONS", restoring);
    // The info holds the preset's own version while the validation message is posted, and takes
    // the running version only afterwards. Swapping these lines would hide from the validations
    // which version the preset was saved with.
    loaded->version = getRunningVersion();
    bus->postMessage ("PRESET_LOAD_FINISHED", restoring);

    // Restoring a state is not counted as activity, only a preset load is.
    if (! restoring)
        if (auto* analytics = processor->getAnalyticsManager())
            analytics->registerActivity (5);

    processor->endStateChange();
}

// The version gate runs first, so a preset from a newer version leads to the update notice and its
// structure is not examined at all. Nothing in the instance's state is changed by either check.
bool ZARPresetActions::accepts (const juce::ValueTree& preset)
{
    const auto presetVersion = preset.getChildWithName (MetaIds::meta).getProperty (MetaIds::version, "0.0.0").toString();
    return ! refuseNewerVersion (presetVersion) && isApplicable (preset);
}

bool ZARPresetActions::isApplicable (const juce::ValueTree& preset)
{
    // Without its sections a tree would clear the node states and every connection, and silence the
    // plug-in: something that is no preset of ours changes nothing.
    const auto appState = preset.getChildWithName (appStateId);
    if (! appState.isValid())
    {
        processor->log().setLevel (3).appendText ("Preset has no App_State, not loaded");
        return false;
    }

    // The graph is one chain: connections that do not carry input through the effect to output would
    // silence the plug-in until another state loads. Without the section the present ones stay.
    const auto connectionState = appState.getChildWithName (ZARStateSectionNames[connections]);
    if (connectionState.isValid() && ! ZARConnectionState::carriesInputThroughEffect (connectionState))
    {
        processor->log().setLevel (3).appendText ("Preset has no connection from input through the effect to output, not loaded");
        return false;
    }

    // A node state is kept and saved with the next state: it must fit in one that loads again.
    const auto nodeStates = appState.getChildWithName (ZARStateSectionNames[nodeProperties]);
    // The walk goes over the nodes of the graph, not over the children of the section, so a child
    // for an unknown node type is ignored. A node without a child passes, and so does a preset
    // with no node section.
    for (auto* node : processor->getAudioGraphManager()->getProcessorNodes())
    {
        juce::String error;
        const auto child = nodeStates.getChildWithName (node->getNodeTypeName());
        if (child.isValid() && ! ZARXmlReader::readsBackWithin (child, ZARXmlReader::keptPartLimits, error))
        {
            processor->log().setLevel (3).appendText ("Preset not loaded, the state of " + node->getNodeTypeName() + " is too large: " + error);
            return false;
        }
    }
    return true;
}

bool ZARPresetActions::canRecord (const juce::String& path, const juce::String& name, const juce::String& pack)
{
    // The file's path, name and pack are saved with the host's state: a name the file system allows but
    // no document of ours can hold would make that state one our load refuses.
    for (const auto* value : { &path, &name, &pack })
    {
        if (! ZARXmlReader::isWritableValue (*value, ZARXmlReader::documentLimits))
        {
            processor->log().setLevel (3).appendText ("Preset not loaded, its file name or pack cannot be saved with the state: " + ZARLogger::cutValue (path));
            return false;
        }
    }
    return true;
}

void ZARPresetActions::applyNodeProperties (const juce::ValueTree& section, bool restoring)
{
    auto* graph = processor->getAudioGraphManager();
    for (auto* node : graph->getProcessorNodes())
    {
        const auto child = section.getChildWithName (node->getNodeTypeName());

        // The framework's suspend takes the node's callback lock, so no block runs on a half-set state.
        node->suspendProcessing (true);
        node->aboutToLoadState();

        // A node missing from the preset keeps the properties it has, but its listeners still have
        // to be attached, which is why this case is not simply skipped.
        if (child.isValid())
            node->applyLockedProperties (child, restoring);
        else
            node->attachPropertyListeners();

        // The mappings must follow the properties just applied. The parameter section comes later
        // and holds plain values, which are read in whatever mapping is current by then.
        node->refreshParameterMappings (restoring);
        node->suspendProcessing (false);

        // The graph follows the switch the node now holds, whether or not connections come with it.
        const auto nodeId = (juce::uint32) node->getNodeId();
        graph->setNodeBypassed (nodeId, graph->isNodeBypassed (nodeId));
    }
}

// A missing section or property does not keep the present setting, unlike missing connections: the
// oversampling factor falls back to 0 and the block size index to its maximum.
void ZARPresetActions::applyGlobalProperties (const juce::ValueTree& section)
{
    // Publishes each value before its re-prepare flag and clamps what the audio thread indexes with.
    processor->getGlobalProperties()->applyPresetValues ((int) section.getProperty (ZAROversamplingFactorId, 0),
                                                         (int) section.getProperty (ZARInternalBlockSizeId, ZARGlobalProperties::maxInternalBlockSizeIndex));
}

//==============================================================================
void ZARPresetActions::loadRandomPreset()
{
    const auto loadedName = processor->getPresetManager()->getLoadedPreset().name;

    // The pack name is kept beside the path because the load records it in the preset info, and it
    // cannot be read from the file itself.
    struct Candidate
    {
        juce::String pack, path;
    };
    std::vector<Candidate> candidates;
    for (const auto& pack : ZARPackActions (processor).getPacks())
    {
        for (const auto& path : pack.presets)
        {
            const auto name = juce::File (path).getFileNameWithoutExtension();
            // Names are compared without case and without the pack, so a preset in another pack
            // that shares the loaded one's name is left out too.
            if (! name.equalsIgnoreCase (loadedName) && ! name.equalsIgnoreCase ("Default"))
                candidates.push_back ({ pack.name, path });
        }
    }

    // nextInt needs a limit above zero, so an empty list has to end here. This also happens when
    // the loaded preset is the only one besides the default.
    if (candidates.empty())
        return;

    juce::Random random;
    random.setSeedRandomly();
    const auto& chosen = candidates[(size_t) random.nextInt ((int) candidates.size())];
    loadDiskBasedPresetFile (chosen.path, chosen.pack);
}

void ZARPresetActions::loadDiskBasedPresetFile (const juce::String& path, const juce::String& pack)
{
    // A relative path becomes an empty File, which does not exist and so takes the not-found
    // branch, because juce::File expects an absolute path.
    const auto file = juce::File::isAbsolutePath (path) ? juce::File (path) : juce::File();
    if (path.isEmpty() || ! file.existsAsFile())
    {
        processor->log().setLevel (3).appendText ("Preset file not found: " + path);
        // The raw path may not be absolute, so the file name for the message is taken without the
        // path check.
        const auto description = "\"" + juce::File::createFileWithoutCheckingPath (path).getFileName() + "\"";
        raiseLater ([description] (ZARProcessorInterface* owner)
                    { return std::make_shared<ZARIssues::Notification> (owner, "Unable to locate preset file", description,
                                                                        "Please check if preset exists and try again.",
                                                                        ZARIssues::getDefaultIssueIcon()); });
        return;
    }

    juce::String error;
    auto xml = ZARXmlReader::parseFile (file, ZARXmlReader::documentLimits, error);
    // Well-formed XML that is no preset gets its own error text and is then dropped, so it shares
    // the failure branch with a parse error below. The text must be built before the reset, as it
    // reads the tag from the XML.
    if (xml != nullptr && (xml->getTagName() != productName || xml->getChildByName (appStateId) == nullptr))
    {
        error = "not a preset (root <" + xml->getTagName() + ">" + (xml->getChildByName (appStateId) == nullptr ? ", no App_State)" : ")");
        xml.reset();
    }
    // The outer lambda may hold the file by reference because it is only called before this method
    // returns. The inner ones run later and therefore carry their own copies of the file and the
    // description.
    const auto offerToReveal = [this, &file]
    {
        const auto description = "\"" + file.getFileName() + "\" may be corrupted or an unsupported format.";
        raiseLater ([description, file] (ZARProcessorInterface* owner)
                    { return std::make_shared<ZARIssues::YesNo> (
                          owner, "Error loading preset", description, "Would you like to reveal the file?",
                          [file]
                          { ZARFileReveal::reveal (file); },
                          nullptr, "Yes", "No"); });
    };

    if (xml == nullptr)
    {
        processor->log().setLevel (3).appendText ("Failed to parse disk preset: " + path + " (" + error + ")");
        offerToReveal();
        return;
    }

    const auto tree = juce::ValueTree::fromXml (*xml);

    // A preset that would not load (a node state too large to keep) is refused here, where the user hears why.
    if (! canRecord (path, file.getFileNameWithoutExtension(), pack) || ! isApplicable (tree))
    {
        offerToReveal();
        return;
    }
    processor->log().setLevel (2).appendText ("Loading disk preset: " + file.getFileNameWithoutExtension() + " pack=" + pack);

    juce::String uid;
    // A preset without Meta still loads, with an empty uid.
    if (const auto* meta = xml->getChildByName (MetaIds::meta))
        uid = meta->getStringAttribute (MetaIds::uuid);

    // Passing false marks a load chosen by the user: locks are respected, listeners hear of
    // changed values, and the load is registered as activity.
    loadPresetState (tree, false, path, file.getFileNameWithoutExtension(), uid, pack);
}

// Takes a factory instead of a finished issue, so the issue is only built on the message thread,
// with the processor pointer of an instance that still exists. Whatever the factory captures must
// be held by value, since the caller has returned by then.
void ZARPresetActions::raiseLater (std::function<std::shared_ptr<ZARIssues::IssueBase> (ZARProcessorInterface*)> makeIssue)
{
    juce::WeakReference<ZARPresetActions> weakThis (this);
    juce::MessageManager::callAsync ([weakThis, makeIssue = std::move (makeIssue)]
                                     {
                                         auto* self = weakThis.get();
                                         if (self == nullptr)
                                             return;
                                         // The issue manager is looked up when the callback runs,
                                         // and without one the issue is dropped and not even
                                         // built.
                                         if (auto* issues = self->processor->getActionableIssueManager())
                                             issues->addIssue (makeIssue (self->processor), true, true); });
}

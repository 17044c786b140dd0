/*
 * Saves a single node as a sub-preset file and loads it back, checking what is carried over and
 * what stays with the live node. The save helper writes the node's tree into the user folder, and
 * the load helper applies a file through the standard load function for that node. Bypass and
 * locked values belong to the live node and survive a load. A completed load posts a finished
 * message, which the log records; a file that cannot be applied changes nothing and posts none.
 */
#include "constants/ZARConstants.h"
#include "core/ZARFolders.h"
#include "core/ZARMessageListener.h"
#include "core/ZARMessageManagerInterface.h"
#include "core/ZARSessionInfo.h"
#include "engine/ZARAudioGraphManagerInterface.h"
#include "engine/ZARProcessorNodeBase.h"
#include "parameters/ZARParameter.h"
#include "parameters/ZARParameterManagerInterface.h"
#include "parameters/ZARPresetManagerInterface.h"
#include "state/ZARSubPresetActions.h"
#include "plugin/VeloxenAudioProcessor.h"
#include "support/LogTail.h"
#include "parameters/ZARVeloxenParameterTable.h"

#include <gtest/gtest.h>

namespace
{
// Records the value 1 of every "SUB_PRESET_LOAD_FINISHED".
struct FinishedLog : ZARMessageListener
{
    // Keeps one entry per message, so tests can check both the names and how many loads finished.
    explicit FinishedLog (ZARProcessorInterface* processor)
        : ZARMessageListener (processor)
    {
        messageCallback = [this] (const ZARMessage* message)
        { names.add (message->arg1.toString()); };
        processor->getMessageManager()->addListener ("SUB_PRESET_LOAD_FINISHED", this);
        addListenedMessage ("SUB_PRESET_LOAD_FINISHED");
    }

    juce::StringArray names;
};

class ZARSubPresetActionsTest : public ::testing::Test
{
protected:
    void TearDown() override { ZARFolders::getSubPresetFolder (folderName).deleteRecursively(); }

    ZARSubPresetActions& actions() { return *processor.getPresetManager()->getSubPresetActions(); }
    juce::ValueTree& nodeState() { return processor.getAudioGraphManager()->getProcessorNode (nodeId)->getState(); }
    ZARParameter& parameterAt (int index) { return *processor.getParameterManager()->getParameter (index); }
    ZARAudioGraphManagerInterface& graph() { return *processor.getAudioGraphManager(); }

    // The two names are separate: name is stored in the node's state and the tree, while fileName
    // only decides where the text is written. The returned path is absolute, as load() needs it.
    juce::String save (const juce::String& name, const juce::String& fileName)
    {
        juce::ValueTree tree;
        actions().createSubPresetState (tree, nodeId, name);
        const auto file = ZARFolders::getUserSubPresetFolder (folderName).getChildFile (fileName);
        EXPECT_TRUE (file.replaceWithText (tree.toXmlString()));
        return file.getFullPathName();
    }

    // The name given here is the one the finished message carries. The bracket flag is passed
    // straight on; the message is posted with either value.
    void load (const juce::String& path, const juce::String& name, bool bracket = true)
    {
        actions().loadSubPresetFile (path, actions().getStandardSubPresetLoadFunction (nodeId), name, bracket);
    }

    VeloxenAudioProcessor processor;
    // Declared after the processor because it registers with it on construction; members are
    // destroyed in reverse order, so the log also goes first.
    FinishedLog finished { &processor };
    const juce::String folderName { "Veloxen" };
    static constexpr int nodeId = 3, dryWet = 2, numVoices = 3;
};
} // namespace

TEST_F (ZARSubPresetActionsTest, TreeHoldsMetaNodePropertiesWithoutBypassAndTheNodesParameters)
{
    // The node is bypassed before saving, so a "Bypassed" property would turn up in the tree if it
    // were not left out on purpose.
    graph().setNodeBypassed (nodeId, true);
    nodeState().setProperty (ZARVeloxenNodeProperties::flangerMode, 2, nullptr);

    juce::ValueTree tree;
    actions().createSubPresetState (tree, nodeId, "Wide Sweep");

    // Creating the tree also renames the live node, so saving has an effect on the state it reads.
    EXPECT_EQ (nodeState()["SubPresetName"].toString(), "Wide Sweep");
    // Names here lack the "_Main" part and the node prefix that a full preset uses: the parameter
    // is "Frequency", where a full preset has names such as "ZARVeloxenNode_Main_DryWet".
    EXPECT_EQ (tree.getType().toString(), "ZARVeloxenNode");
    ASSERT_EQ (tree.getNumChildren(), 3);
    EXPECT_EQ (tree.getChild (0).getType().toString(), "Meta");
    EXPECT_EQ (tree.getChild (0).getNumProperties(), 0);

    const auto properties = tree.getChild (1);
    EXPECT_EQ (properties.getType().toString(), "Node_Properties");
    EXPECT_FALSE (properties.hasProperty ("Bypassed"));
    EXPECT_EQ ((int) properties["FlangerMode"], 2);
    EXPECT_EQ (properties["SubPresetName"].toString(), "Wide Sweep");

    const auto parameters = tree.getChild (2);
    EXPECT_EQ (parameters.getType().toString(), "Parameters");
    EXPECT_EQ (parameters.getNumChildren(), 17);
    EXPECT_TRUE (parameters.getChildWithName ("Frequency").hasProperty ("mapped_value"));
    EXPECT_TRUE (graph().isNodeBypassed (nodeId)) << "saving never touches the bypass";
}

TEST_F (ZARSubPresetActionsTest, LoadRestoresTheSoundButKeepsBypassAndLocks)
{
    nodeState().setProperty (ZARVeloxenNodeProperties::flangerMode, 1, nullptr);
    nodeState().setProperty (ZARVeloxenNodeProperties::scaleType, 4, nullptr);
    parameterAt (dryWet).setValue (0.35f);
    parameterAt (numVoices).setPlainValue (6.0f);
    const auto path = save ("Wide Sweep", "wide sweep.xml");

    // Set after saving, so the file cannot be the source of the bypass expected below.
    graph().setNodeBypassed (nodeId, true);
    nodeState().setProperty (ZARVeloxenNodeProperties::flangerMode, 2, nullptr);
    nodeState().setProperty (ZARVeloxenNodeProperties::scaleType, 7, nullptr);
    nodeState().setProperty ("SubPresetName", "Other", nullptr);
    parameterAt (dryWet).setValue (0.8f);
    parameterAt (numVoices).setPlainValue (2.0f);
    // The file holds scale type 4 and 6 voices, the live node 7 and 2. With both locked the load
    // must leave 7 and 2 while it restores the unlocked values around them.
    processor.getSessionInfo()->setPropertyLocked (nodeId, ZARVeloxenNodeProperties::scaleType, true);
    processor.getSessionInfo()->setParameterLocked (ZARVeloxenParameterIDs[numVoices], true);

    load (path, "Wide Sweep");

    EXPECT_EQ ((int) nodeState()[ZARVeloxenNodeProperties::flangerMode], 1);
    EXPECT_EQ (nodeState()["SubPresetName"].toString(), "Wide Sweep");
    EXPECT_NEAR (parameterAt (dryWet).getValue(), 0.35f, 1.0e-6f);
    EXPECT_EQ ((int) nodeState()[ZARVeloxenNodeProperties::scaleType], 7) << "locked property";
    EXPECT_EQ (parameterAt (numVoices).getPlainValue(), 2.0f) << "locked parameter";
    EXPECT_TRUE ((bool) nodeState()["Bypassed"]);
    // The bypass is visible both in the node's state and through the graph, and the load must
    // leave the two in agreement.
    EXPECT_TRUE (graph().isNodeBypassed (nodeId));
    EXPECT_EQ (finished.names, juce::StringArray { "Wide Sweep" });

    // Unbypassed now: a file that somehow holds "Bypassed" still does not bypass the node.
    graph().setNodeBypassed (nodeId, false);
    auto xml = juce::parseXML (juce::File (path));
    // Saving leaves this attribute out, so it is added by hand to show that loading ignores it as
    // well.
    xml->getChildByName ("Node_Properties")->setAttribute ("Bypassed", 1);
    juce::File (path).replaceWithText (xml->toString());
    load (path, "Wide Sweep", false);
    EXPECT_FALSE ((bool) nodeState()["Bypassed"]);
    EXPECT_FALSE (graph().isNodeBypassed (nodeId));
    // The log is not cleared between the loads, so the second entry comes from the load just made.
    EXPECT_EQ (finished.names, (juce::StringArray { "Wide Sweep", "Wide Sweep" })) << "without the bracket too";
}

TEST_F (ZARSubPresetActionsTest, DefaultFileInitialisesTheNode)
{
    // Saved before anything is changed, so the file holds the node's initial values. The
    // upper-case file name still counts as a default.
    const auto path = save ("Default", "DEFAULT.xml");
    EXPECT_EQ (juce::File (path).getParentDirectory(), ZARFolders::getUserSubPresetFolder (folderName));

    // Moves the node away from its initial state; otherwise the checks after the load would pass
    // even if nothing had been applied.
    nodeState().setProperty (ZARVeloxenNodeProperties::flangerMode, 2, nullptr);
    parameterAt (dryWet).setValue (0.9f);
    const auto defaultDryWet = juce::parseXML (juce::File (path))->getChildByName ("Parameters");
    ASSERT_NE (defaultDryWet, nullptr);

    load (path, "Default");
    EXPECT_EQ ((int) nodeState()[ZARVeloxenNodeProperties::flangerMode], 0);
    EXPECT_EQ (nodeState()["SubPresetName"].toString(), "Default");
    EXPECT_NEAR (parameterAt (dryWet).getValue(), parameterAt (dryWet).getDefaultValue(), 1.0e-6f);
}

TEST_F (ZARSubPresetActionsTest, FilesThatCannotBeAppliedChangeNothing)
{
    const auto folder = ZARFolders::getUserSubPresetFolder (folderName);
    const auto garbled = folder.getChildFile ("garbled.xml");
    garbled.replaceWithText ("<ZARVeloxenNode><Node_Properties");

    // A full preset among the sub-presets: no "Node_Properties" at the top.
    const auto fullPreset = folder.getChildFile ("full preset.xml");
    // Well-formed XML of the wrong shape: it parses, but "Node_Properties" sits one level too
    // deep, under "App_State".
    fullPreset.replaceWithText (R"(<Veloxen><Meta VERSION="1.0.4"/><App_State><Node_Properties/></App_State></Veloxen>)");

    graph().setNodeBypassed (nodeId, true);
    nodeState().setProperty (ZARVeloxenNodeProperties::flangerMode, 2, nullptr);
    parameterAt (dryWet).setValue (0.8f);
    // nodeState() refers to the live tree, so without a copy the later comparison would be between
    // the state and itself.
    const auto before = nodeState().createCopy();

    LogTail tail;
    // An empty path, a file that does not exist, a relative path, broken XML and a full preset:
    // each has to end before the node is touched.
    for (const auto& path : { juce::String(), folder.getChildFile ("absent.xml").getFullPathName(), juce::String ("relative.xml"),
                              garbled.getFullPathName(), fullPreset.getFullPathName() })
        load (path, "Broken");

    EXPECT_TRUE (nodeState().isEquivalentTo (before));
    EXPECT_NEAR (parameterAt (dryWet).getValue(), 0.8f, 1.0e-6f);
    // Listeners may take the finished message as proof that the node has changed, so a load that
    // stops early must not post it.
    EXPECT_TRUE (finished.names.isEmpty());
    EXPECT_TRUE (tail.text().contains ("Sub-preset has no Node_Properties, not loaded: " + fullPreset.getFullPathName()));
}

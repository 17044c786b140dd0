/*
 * Constructs complete VeloxenAudioProcessor objects and checks what start-up and shut-down put
 * together: the order of the services, the parameters, the node graph, the default settings, the
 * log and the audio formats. Each test builds its own processor, yet the lifecycle journal, the
 * log file and the global settings file outlive it. Tests that use these therefore empty the
 * journal first, read the log from its earlier end, or delete the settings file afterwards. The
 * last test sends a block of audio through the assembled graph.
 */
#include "constants/ZARConstants.h"
#include "core/ZARGlobalInfoInterface.h"
#include "core/ZARLifecycleJournal.h"
#include "core/ZARLogMessage.h"
#include "core/ZARLogger.h"
#include "engine/ZARAudioGraphManager.h"
#include "engine/ZARNodeHandler_Parameters.h"
#include "engine/ZARVeloxenNode.h"
#include "parameters/ZARParameter.h"
#include "parameters/ZARParameterManagerInterface.h"
#include "plugin/VeloxenAudioProcessor.h"
#include "services/ZARActionableIssueManagerInterface.h"
#include "support/ZARLoopbackHttpServer.h"
#include "support/ZARScopedServerAddresses.h"

#include <gtest/gtest.h>

namespace
{
// Duplicates are kept, so the result has exactly count entries; a count of 0 gives an empty array.
juce::StringArray repeated (const char* entry, int count)
{
    juce::StringArray entries;
    for (int i = 0; i < count; ++i)
        entries.add (entry);
    return entries;
}
} // namespace

TEST (ZARProcessorAssembly, StartsAndShutsDownServicesInTheirOwnOrders)
{
    // With a server configured the start-up also queues its update check.
    ZARLoopbackHttpServer server;
    // The addresses must be in place before the processor is constructed, or no update check is
    // queued and the last start-up entry is absent. Declared after the server, they are also
    // withdrawn before it stops.
    ZARScopedServerAddresses addresses (server.getBaseAddress());

    // Throws away whatever is still recorded, so that the lists below hold this processor's
    // entries alone.
    ZARLifecycleJournal::take();
    ZARLifecycleJournal::setEnabled (true);
    std::unique_ptr<ZARProcessorInterface> processor (new VeloxenAudioProcessor());
    // Taking the entries also empties the journal, which is what separates start-up from
    // shut-down.
    const auto startUp = ZARLifecycleJournal::take();
    processor.reset(); // deleting through the service locator runs the whole shut-down
    const auto shutDown = ZARLifecycleJournal::take();
    ZARLifecycleJournal::setEnabled (false);

    juce::StringArray expectedStartUp { "+ZARGlobalProperties", "+ZARGlobalInfo", "+ZARSessionInfo", "+ZARActionableIssueManager",
                                        "+ZARLogger", "+ZARThreadPoolManager", "+ZARMessageManager", "+ZARRequestManager",
                                        "+ZARAudioGraphManager", "+ZARParameterManager" };
    // The parameters are created right after their manager and before the preset and modulation
    // managers.
    expectedStartUp.addArray (repeated ("+ZARParameter", 17));
    expectedStartUp.addArray (juce::StringArray { "+ZARPresetManager", "+ZARModulationManager", "+AudioFormatManager", "+ZARAnalyticsManager",
                                                  "+ZARCheckForUpdateJob" });
    EXPECT_EQ (startUp, expectedStartUp) << startUp.joinIntoString (", ");

    // This is not the start-up order reversed: the thread pool, for example, starts sixth but ends
    // second. The logger stays until most other services have gone, and ZARGlobalInfo is the last
    // service to go. A service added to the processor needs a place in both lists.
    juce::StringArray expectedShutDown { "-AudioFormatManager", "-ZARThreadPoolManager", "-ZARAnalyticsManager", "-ZARRequestManager",
                                         "-ZARSessionInfo", "-ZARModulationManager", "-ZARParameterManager", "-ZARActionableIssueManager",
                                         "-ZARAudioGraphManager", "-ZARPresetManager", "-ZARLogger", "-ZARGlobalProperties",
                                         "-ZARMessageManager", "-ZARGlobalInfo" };
    // The parameters outlive their manager and every other service, because JUCE's AudioProcessor
    // owns them and deletes them in its base destructor, after the derived class has been torn
    // down. Their destructors must not rely on any service.
    expectedShutDown.addArray (repeated ("-ZARParameter", 17));
    EXPECT_EQ (shutDown, expectedShutDown) << shutDown.joinIntoString (", ");
}

TEST (ZARProcessorAssembly, RegistersTheSeventeenParametersInTableOrder)
{
    VeloxenAudioProcessor processor;
    auto* manager = processor.getParameterManager();
    ASSERT_NE (manager, nullptr);
    ASSERT_EQ (processor.getParameters().size(), 17);

    for (int i = 0; i < 17; ++i)
    {
        auto* parameter = manager->getParameter (i);
        ASSERT_NE (parameter, nullptr);
        // The cast brings both sides to the same base type. What is compared is identity: the
        // manager and the host-facing list must hold the same object, not equal copies.
        EXPECT_EQ ((juce::AudioProcessorParameter*) parameter, processor.getParameters()[i]);
        EXPECT_EQ (parameter->paramID, ZARVeloxenParameterIDs[i]);
        EXPECT_EQ (parameter->getParameterIndex(), i);
        EXPECT_EQ (manager->getParameterById (ZARVeloxenParameterIDs[i]), parameter);
    }
    // Indexes on either side of the table and an unknown ID give null, so callers can test the
    // result instead of checking the range first.
    EXPECT_EQ (manager->getParameter (-1), nullptr);
    EXPECT_EQ (manager->getParameter (17), nullptr);
    EXPECT_EQ (manager->getParameterById ("ZARVeloxenNode_Main_Nothing"), nullptr);
}

TEST (ZARProcessorAssembly, BuildsTheGraphWithFiveNodesAndTwoStereoConnections)
{
    VeloxenAudioProcessor processor;
    auto* graphInterface = processor.getAudioGraphManager();
    ASSERT_NE (graphInterface, nullptr);

    // The processor hands out the interface; the cast reaches the concrete manager, whose node
    // list is needed below.
    auto* graph = dynamic_cast<ZARAudioGraphManager*> (graphInterface);
    ASSERT_NE (graph, nullptr);
    EXPECT_NE ((void*) graphInterface, (void*) graph); // the interface part, not the manager's own address

    juce::Array<juce::uint32> ids;
    for (auto* node : graph->getNodes())
        ids.add (node->nodeId);
    // Sorted because the order in which the graph stores its nodes is not part of what is checked.
    ids.sort();
    EXPECT_EQ (ids, (juce::Array<juce::uint32> { 1, 2, 3, 4, 5 }));

    auto* effectNode = dynamic_cast<ZARVeloxenNode*> (graphInterface->getProcessorNode (3));
    ASSERT_NE (effectNode, nullptr);
    // Node 1 exists, as the ID list shows, but is not a processor node, so the lookup gives null.
    // Node 3 is the single processor node.
    EXPECT_EQ (graphInterface->getProcessorNode (1), nullptr);
    EXPECT_EQ (graphInterface->getProcessorNodes().size(), 1);
    // The effect node must hold the manager's own parameter objects. With copies, a change made by
    // the host would never reach the node.
    for (int i = 0; i < 17; ++i)
        EXPECT_EQ (effectNode->getParameterHandler().getParameter (i), processor.getParameterManager()->getParameter (i));

    // A stereo connection appears as one entry per channel, so two connections give four entries,
    // each written here as source:channel>destination:channel.
    const auto connections = graphInterface->getGraphState ("Connections");
    juce::StringArray described;
    for (const auto& connection : connections)
        described.add (connection[ZARConnectionIds::sourceNode].toString() + ":" + connection[ZARConnectionIds::sourceChannel].toString()
                       + ">" + connection[ZARConnectionIds::destinationNode].toString() + ":" + connection[ZARConnectionIds::destinationChannel].toString());
    // The argument false makes the sort case-sensitive. It fixes the order, so the comparison does
    // not depend on how the graph lists its connections.
    described.sort (false);
    EXPECT_EQ (described, (juce::StringArray { "AudioInputNode:0>ZARVeloxenNode_Main:AudioIn0", "AudioInputNode:1>ZARVeloxenNode_Main:AudioIn1",
                                               "ZARVeloxenNode_Main:AudioOut0>AudioOutputNode:0", "ZARVeloxenNode_Main:AudioOut1>AudioOutputNode:1" }))
        << described.joinIntoString (", ");

    // The state of a fresh node, before any session or preset is loaded; changing these defaults
    // changes how a new instance starts.
    EXPECT_EQ (effectNode->getState()[ZARVeloxenNodeProperties::flangerMode], juce::var (0));
    EXPECT_EQ (effectNode->getState()[ZARVeloxenNodeProperties::scaleModeBypassed], juce::var (true));
    EXPECT_EQ (effectNode->getState()[ZARVeloxenNodeProperties::scaleType], juce::var (-1));
    EXPECT_EQ (effectNode->getState()[ZARVeloxenNodeProperties::voicingMode], juce::var (1));
}

TEST (ZARProcessorAssembly, AddsTheFourDisplayDefaultsOnlyWhereTheSettingsLackThem)
{
    // The settings file lies beside the folder that holds the log, not inside it: the log's parent
    // is that folder, and its sibling is global.settings.
    auto settingsFile = ZARLogger::getLogFile().getParentDirectory().getSiblingFile ("global.settings");
    // Written before the processor exists, since the defaults are filled in during construction.
    // Of the four settings checked, this file has just FRAME_RATE_INDEX.
    settingsFile.replaceWithText (R"(<?xml version="1.0" encoding="UTF-8"?><GLOBAL_INFO FRAME_RATE_INDEX="0"/>)");
    {
        VeloxenAudioProcessor processor;
        auto* settings = processor.getGlobalInfo();
        EXPECT_EQ (settings->getProperty ("TOOLTIP_STATE", {}), juce::var (true));
        // The value from the file has to survive. The cast to int makes the comparison work
        // whether the setting is held as text or as a number.
        EXPECT_EQ ((int) settings->getProperty ("FRAME_RATE_INDEX", {}), 0);
        EXPECT_EQ (settings->getProperty ("CRASH_LOG", {}), juce::var (false));
        EXPECT_EQ (settings->getProperty ("ENABLE_OPEN_GL", {}), juce::var (false));
    }
    // Deleted after the inner block has ended, so anything the processor writes while closing goes
    // too, and later tests do not start from these settings.
    settingsFile.deleteFile();
}

TEST (ZARProcessorAssembly, EarlyLoggerEndsBeforeTheStartUpLoggerBegins)
{
    const auto logFile = ZARLogger::getLogFile();
    // The log is appended to and may already hold BEGIN and END lines from earlier processors;
    // text before this length is skipped below.
    const auto before = logFile.loadFileAsString().length();
    {
        VeloxenAudioProcessor processor;
        processor.log().setLevel (2).appendText ("assembled");
    }
    // Read once the processor is gone, because the closing line is written during its shut-down.
    const auto written = logFile.loadFileAsString().substring (before);
    EXPECT_TRUE (written.contains ("BEGIN LOG"));
    EXPECT_TRUE (written.contains ("END LOG"));
    EXPECT_LT (written.indexOf ("BEGIN LOG"), written.indexOf ("assembled"));
    // indexOf finds the first match, so this also rules out an END LOG anywhere before the
    // "assembled" line.
    EXPECT_LT (written.indexOf ("assembled"), written.indexOf ("END LOG"));
}

TEST (ZARProcessorAssembly, QueuesNoDiskIssueWhileTheMakerFolderExists)
{
    VeloxenAudioProcessor processor;
    EXPECT_TRUE (processor.getActionableIssueManager()->getIssues().empty());
    EXPECT_EQ (processor.getAudioFormatManager()->getNumKnownFormats(), 7);
    EXPECT_EQ (processor.getAudioFormatManager()->getDefaultFormat()->getFormatName(), "WAV file");
    // The plug-in's own two formats come last, at indexes 5 and 6 of 7, and the standard WAV
    // format remains the default.
    const auto count = processor.getAudioFormatManager()->getNumKnownFormats();
    EXPECT_EQ (processor.getAudioFormatManager()->getKnownFormat (count - 2)->getFormatName(), "Tarnwick Audio Wav");
    EXPECT_EQ (processor.getAudioFormatManager()->getKnownFormat (count - 1)->getFormatName(), "Tarnwick Audio Mp3");
}

TEST (ZARProcessorAssembly, PassesAudioThroughTheGraph)
{
    VeloxenAudioProcessor processor;
    processor.getAudioGraphManager()->setNodeBypassed (3, true); // the graph alone, without the flanger
    processor.prepareToPlay (48000.0, 256);
    juce::AudioBuffer<float> buffer (2, 256);
    for (int i = 0; i < 256; ++i)
    {
        // Sine on the left and cosine on the right, so swapped or merged channels would not match
        // the input.
        buffer.setSample (0, i, std::sin ((float) i * 0.1f));
        buffer.setSample (1, i, std::cos ((float) i * 0.1f));
    }
    const juce::AudioBuffer<float> input (buffer);
    juce::MidiBuffer midi;
    // One block is enough: the very first one must already come out unchanged, without a fade-in
    // or a delay.
    processor.processBlock (buffer, midi);

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 256; ++i)
            ASSERT_FLOAT_EQ (buffer.getSample (ch, i), input.getSample (ch, i));
    EXPECT_EQ (processor.getLatencySamples(), 0);
}

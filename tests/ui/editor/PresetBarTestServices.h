#pragma once

#include "core/ZARFolders.h"
#include "core/ZARMessageListener.h"
#include "core/ZARMessageManagerInterface.h"
#include "plugin/VeloxenAudioProcessor.h"
#include "services/ZARActionableIssueManagerInterface.h"
#include "services/ZARAnalyticsManagerInterface.h"
#include "state/ZARPresetManager.h"
#include "ui/controls/ControlTestServices.h"
#include "ui/editor/ZARPresetBarOwnerInterface.h"

#include <vector>

// Counts what the preset bar reports to analytics.
struct AnalyticsSpy : ZARAnalyticsManagerInterface
{
    void sendEvent (std::string_view, nlohmann::json) override {}
    nlohmann::json& getSessionProperties() override { return properties; }
    void endNewSessionFunnel (ZARFunnelExitPoint) override {}
    void registerActivity (int kind) override { activities.push_back (kind); }
    void trackUiEvent (std::string_view, nlohmann::json) override {}
    void addAudioGeneratedTime (float) override {}
    void incrementSessionCounter (int) override {}

    std::vector<int> activities;
    nlohmann::json properties;
};

// The real plug-in's services for the preset bar and its buttons. Sub-preset loads run through this
// locator, so their state-change brackets land in the event log; the bus messages the bar and its
// buttons post land there too, in order.
class PresetBarTestServices : public ControlTestServices
{
public:
    PresetBarTestServices()
    {
        // Loads set parameters; what the host hears of them is the parameter tests' business.
        plugin->removeListener (&hostSpy);
        busLog.messageCallback = [this] (const ZARMessage* message)
        {
            log.add (message->id.toStdString());
            lastArgument[message->id] = message->arg1;
        };
        for (const auto* id : { "SUB_PRESET_LOAD_FINISHED", "SUB_PRESET_SAVED", "CLOSE_MOD_MATRIX", "SHOW_ACTIONABLE_ISSUE_POPUP",
                                "TOOLTIP_STATE_CHANGED" })
        {
            messageManager->addListener (id, &busLog);
            busLog.addListenedMessage (id);
        }
    }

    ZARPresetManagerInterface* getPresetManager() override { return &presets; }
    ZARActionableIssueManagerInterface* getActionableIssueManager() override { return plugin->getActionableIssueManager(); }
    ZARAnalyticsManagerInterface* getAnalyticsManager() override { return &analytics; }
    ZARThreadPoolManagerInterface* getThreadPoolManager() override { return threadPools; }

    ZARActionableIssueManagerInterface& issues() { return *plugin->getActionableIssueManager(); }
    bool hasIssueTitled (const juce::String& title)
    {
        for (const auto& issue : issues().getIssues())
            if (issue->getTitle() == title)
                return true;
        return false;
    }

    juce::String subPresetName() { return effectNodeState()["SubPresetName"].toString(); }

    ZARPresetManager presets { this };
    AnalyticsSpy analytics;
    ZARThreadPoolManagerInterface* threadPools = nullptr;
    ZARMessageListener busLog { this };
    std::map<juce::String, juce::var> lastArgument;
};

// A panel of the effect node whose sub-presets live in their own folder, removed after each test.
struct TestPresetBarOwner : ZARPresetBarOwnerInterface
{
    ~TestPresetBarOwner() override { folder().deleteRecursively(); }

    int getNodeId() const override { return 3; }
    juce::String getSubPresetFolderName() override { return "PresetBarTest"; }

    juce::File folder() { return ZARFolders::getSubPresetFolder (getSubPresetFolderName()); }

    // A sub-preset file at the relative path that, when loaded, names the node after the file.
    juce::File addSubPreset (const juce::String& relativePath)
    {
        const auto file = folder().getChildFile (relativePath);
        file.getParentDirectory().createDirectory();
        juce::ValueTree tree ("ZARVeloxenNode");
        tree.appendChild (juce::ValueTree ("Node_Properties", { { "SubPresetName", file.getFileNameWithoutExtension() } }), nullptr);
        file.replaceWithText (tree.toXmlString());
        return file;
    }
};

inline juce::MouseEvent pressOn (juce::Component& c)
{
    const auto now = juce::Time::getCurrentTime();
    const juce::Point<float> at { 5.0f, 5.0f };
    return { juce::Desktop::getInstance().getMainMouseSource(), at, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier),
             0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &c, &c, now, at, now, 1, false };
}

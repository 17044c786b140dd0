/*
 * Builds an analytics manager whose clock, session mark, editor and presets are under a test's
 * control, and keeps its event requests in a list for reading back. The fixture's constructor
 * fills a locator with raw pointers to its own members, marks the session as new and only then
 * creates the manager on that locator. Activity then starts a funnel, whose events arrive in the
 * request manager's queue as JSON bodies. The locator owns nothing, so the fixture's members must
 * outlive the manager, which is destroyed first.
 */
#pragma once

#include "core/ZARSessionInfo.h"
#include "parameters/ZARPresetManagerInterface.h"
#include "services/ZARAnalyticsManager.h"
#include "services/ZARRequestBase.h"

#include "support/ZARRecordingMessageBus.h"
#include "support/ZARServicesTestProcessor.h"
#include "support/ZARScopedServerAddresses.h"
#include "support/ZARTestRequestManager.h"

#include <gtest/gtest.h>

namespace ZARAnalyticsTesting
{
// Keeps every queued request instead of running it.
class RecordingRequestManager : public ZARTestRequestManager
{
public:
    std::shared_ptr<ZARRequestBase> addRequest (std::shared_ptr<ZARRequestBase> request) override
    {
        // Shared ownership keeps the request and its body readable after the caller has dropped
        // its own pointer.
        queued.push_back (request);
        return request;
    }

    // Names come out in queue order, so a test can compare the whole sequence of events with one
    // expected vector.
    std::vector<std::string> eventNames() const
    {
        std::vector<std::string> names;
        for (const auto& request : queued)
            names.push_back (event (request)["event_name"]);
        return names;
    }

    // The index counts from the first request queued in the test: 0 is normally the start event
    // and 1 the end event. An index past the end throws from at(), which fails the test instead of
    // reading stray memory.
    nlohmann::json properties (size_t index) const { return event (queued.at (index))["event_json"]; }

    // Parses the body anew on each call and returns it by value. A body that is not JSON throws
    // here.
    static nlohmann::json event (const std::shared_ptr<ZARRequestBase>& request)
    {
        return nlohmann::json::parse (request->postBody.toStdString());
    }

    std::vector<std::shared_ptr<ZARRequestBase>> queued;
};

class PlainEditor : public juce::AudioProcessorEditor
{
public:
    // JUCE expects an editor to have a size before createEditor returns it, so the size is set in
    // the constructor.
    explicit PlainEditor (juce::AudioProcessor& owner)
        : juce::AudioProcessorEditor (owner) { setSize (100, 100); }
};

// The least processor that can have an editor open, with one parameter for gestures.
class EditorProcessor : public juce::AudioProcessor
{
public:
    EditorProcessor() { addParameter (new juce::AudioParameterFloat ({ "gain", 1 }, "Gain", 0.0f, 1.0f, 0.5f)); }

    // Index 0 exists from construction on, because the constructor adds the parameter; the
    // processor owns it.
    juce::AudioProcessorParameter& parameter() { return *getParameters()[0]; }

    const juce::String getName() const override { return "Editor"; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return new PlainEditor (*this); }
    // Has to agree with createEditor, which does return an editor.
    bool hasEditor() const override { return true; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}
};

// Only the loaded-preset record matters here.
class RecordOnlyPresets : public ZARPresetManagerInterface
{
public:
    ZARPresetActions* getPresetActions() override { return nullptr; }
    ZARSubPresetActions* getSubPresetActions() override { return nullptr; }
    std::map<juce::String, juce::StringArray>& getStringListMap() override { return lists; }
    juce::StringArray& getFavorites() override { return favorites; }
    ZARLoadedPresetInfo* getLoadedPresetInfo() override { return &info; }
    juce::ValueTree createPresetState() override { return {}; }
    void loadPresetState (const juce::ValueTree&, bool, const juce::String&, const juce::String&, const juce::String&, const juce::String&) override {}
    const ZARLoadedPresetInfo& getLoadedPreset() override { return info; }

    // Both record getters hand out this one object, so a test sets info.version here and the
    // manager sees it at its next read.
    ZARLoadedPresetInfo info;
    std::map<juce::String, juce::StringArray> lists;
    juce::StringArray favorites;
};

class Locator : public ZARServicesTestProcessor
{
public:
    ZARAnalyticsManagerInterface* getAnalyticsManager() override { return analytics; }
    juce::AudioProcessor* getAudioProcessor() override { return audioProcessor; }
    ZARPresetManagerInterface* getPresetManager() override { return presets; }

    // Null until the fixture fills them in.
    ZARAnalyticsManagerInterface* analytics = nullptr;
    juce::AudioProcessor* audioProcessor = nullptr;
    ZARPresetManagerInterface* presets = nullptr;
};

// A manager over a fresh session, a recording request manager and a hand-driven clock.
struct AnalyticsFixture : public ::testing::Test
{
    AnalyticsFixture()
    {
        locator.messageManager = &bus;
        locator.requestManager = &requests;
        locator.sessionInfo = &session;
        locator.audioProcessor = &audioProcessor;
        locator.presets = &presets;
        // Set before the manager exists, so that the first activity finds a new session and can
        // start a funnel.
        session.getTree().setProperty ("IS_NEW_SESSION", true, nullptr);
        analytics = std::make_unique<ZARAnalyticsManager> (&locator);
        locator.analytics = analytics.get();
        // The lambda reads nowMs at every call, so adding to nowMs moves the manager's time at
        // once.
        analytics->setClock ([this]
                             { return nowMs; });
    }

    ~AnalyticsFixture() override
    {
        // The editor goes while its processor and the manager are both still alive.
        closeEditor();
        analytics.reset();
    }

    void openEditor() { audioProcessor.createEditorIfNeeded(); }

    void closeEditor()
    {
        // The editor's destructor tells its processor.
        delete audioProcessor.getActiveEditor();
    }

    // A missing property reads as false, the same as a cleared mark.
    bool isSessionNew() { return (bool) session.getTree().getProperty ("IS_NEW_SESSION", false); }

    std::shared_ptr<ZARNewSessionFunnel> funnel() { return analytics->getNewSessionFunnel(); }

    // Starts the funnel through one activity that counts nothing.
    std::shared_ptr<ZARNewSessionFunnel> startFunnel()
    {
        // Returns the running funnel if there already is one, and null if the session is not new.
        analytics->registerActivity (6);
        return funnel();
    }

    // Events are only sent to a configured server; the recording request manager keeps them from it.
    ZARScopedServerAddresses addresses { "http://events.invalid" };
    int64_t nowMs = 1'700'000'000'000;
    ZARRecordingMessageBus bus;
    Locator locator;
    ZARSessionInfo session { &locator };
    RecordingRequestManager requests;
    EditorProcessor audioProcessor;
    RecordOnlyPresets presets;
    // Declared last, so even without the explicit reset it would be destroyed before the members
    // it points to.
    std::unique_ptr<ZARAnalyticsManager> analytics;
};
} // namespace ZARAnalyticsTesting

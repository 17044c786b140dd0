/*
 * Gives tests a ZARProcessorInterface in which nothing runs: some getters return pointers that a
 * test assigns directly, the others return null, and the state calls do nothing. A derived class
 * overrides the getters that have no member here, as ControlTestServices does for the graph and
 * modulation managers. The pointers are raw and never deleted here, so whatever is plugged in has
 * to outlive its use through this object.
 */
#pragma once

#include "core/ZARLogMessage.h"
#include "core/ZARProcessorInterface.h"

// A service locator with no processor behind it: each service is whatever the test plugs in, else none.
class ZARStubProcessor : public ZARProcessorInterface
{
public:
    juce::AudioProcessor* getAudioProcessor() override { return nullptr; }
    ZARGlobalProperties* getGlobalProperties() override { return globalProperties; }
    ZARActionableIssueManagerInterface* getActionableIssueManager() override { return nullptr; }
    ZARAudioGraphManagerInterface* getAudioGraphManager() override { return nullptr; }
    ZARGlobalInfoInterface* getGlobalInfo() override { return globalInfo; }
    ZARMessageManagerInterface* getMessageManager() override { return messageManager; }
    ZARModulationManager* getModulationManager() override { return nullptr; }
    ZARParameterManagerInterface* getParameterManager() override { return parameterManager; }
    ZARPresetManagerInterface* getPresetManager() override { return nullptr; }
    ZARRequestManagerInterface* getRequestManager() override { return nullptr; }
    ZARAnalyticsManagerInterface* getAnalyticsManager() override { return nullptr; }
    ZARSessionInfo* getSessionInfo() override { return sessionInfo; }
    ZARThreadPoolManagerInterface* getThreadPoolManager() override { return nullptr; }
    juce::AudioFormatManager* getAudioFormatManager() override { return nullptr; }
    ZARLogger* getLogger() override { return nullptr; }
    // Answered separately from getLogger, so a subclass that brings a logger has to override both.
    ZARLogMessage log() override { return ZARLogMessage (nullptr); }
    void endStateChange() override {}
    void beginStateChange() override {}
    float getCpuLoad() override { return 0.0f; }
    void setProfilingEnabled (bool) override {}
    // A fixed tempo, at which a beat lasts 60 / 120 = 0.5 s.
    float getHostBpm() override { return 120.0f; }
    bool hasPlayPositionJumped() override { return false; }
    void checkForUpdates() override {}
    void setOutputClipping (bool) override {}
    void setMidiOutputEnabled (bool) override {}

    // Read afresh on each getter call, so a test may assign or swap these after construction.
    ZARGlobalProperties* globalProperties = nullptr;
    ZARGlobalInfoInterface* globalInfo = nullptr;
    ZARMessageManagerInterface* messageManager = nullptr;
    ZARParameterManagerInterface* parameterManager = nullptr;
    ZARSessionInfo* sessionInfo = nullptr;
};

#pragma once

#include "core/ZARProcessorInterface.h"
#include "plugin/ZARProcessorOverrides.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>

class ZARGlobalInfo;
class ZARMessageManager;
class ZARLogger;
class ZARPresetManager;
class ZARAudioGraphManager;
class ZARActionableIssueManager;
class ZARParameterManager;
class ZARRequestManager;
class ZARAnalyticsManager;
class ZARThreadPoolManager;

// Owns the instance's services and hands them out as the service locator. The members are declared in
// the order that makes destruction safe, which is not the order of creation.
class ZARProcessorManagers : public ZARProcessorOverrides,
                             public ZARProcessorInterface
{
public:
    ZARProcessorManagers();
    ~ZARProcessorManagers() override;

    juce::AudioProcessor* getAudioProcessor() override { return this; }
    ZARGlobalProperties* getGlobalProperties() override { return globalProperties.get(); }
    ZARActionableIssueManagerInterface* getActionableIssueManager() override;
    ZARAudioGraphManagerInterface* getAudioGraphManager() override;
    ZARGlobalInfoInterface* getGlobalInfo() override;
    ZARMessageManagerInterface* getMessageManager() override;
    ZARModulationManager* getModulationManager() override { return modulationManager.get(); }
    ZARParameterManagerInterface* getParameterManager() override;
    ZARPresetManagerInterface* getPresetManager() override;
    ZARRequestManagerInterface* getRequestManager() override;
    ZARAnalyticsManagerInterface* getAnalyticsManager() override;
    ZARSessionInfo* getSessionInfo() override { return sessionInfo.get(); }
    ZARThreadPoolManagerInterface* getThreadPoolManager() override;
    juce::AudioFormatManager* getAudioFormatManager() override { return audioFormatManager.get(); }
    ZARLogger* getLogger() override { return logger.get(); }
    ZARLogMessage log() override;

protected:
    ZARAudioGraphManager* getGraph() { return audioGraphManager.get(); }

    // Pool jobs call back into this object through its virtual operations, so they may only run while it is
    // whole: the most-derived class queues them at the end of its constructor and stops them at the start of
    // its destructor.
    void queueStartUpRequests();
    void stopBackgroundWork();

private:
    std::unique_ptr<ZARGlobalInfo> globalInfo;
    std::unique_ptr<ZARMessageManager> messageManager;
    std::unique_ptr<ZARGlobalProperties> globalProperties;
    std::unique_ptr<ZARLogger> logger;
    std::unique_ptr<ZARPresetManager> presetManager;
    std::unique_ptr<ZARAudioGraphManager> audioGraphManager;
    std::unique_ptr<ZARActionableIssueManager> actionableIssueManager;
    std::unique_ptr<ZARParameterManager> parameterManager;
    std::unique_ptr<ZARModulationManager> modulationManager;
    std::unique_ptr<ZARSessionInfo> sessionInfo;
    std::unique_ptr<ZARRequestManager> requestManager;
    std::unique_ptr<ZARAnalyticsManager> analyticsManager;
    std::unique_ptr<ZARThreadPoolManager> threadPoolManager;
    std::unique_ptr<juce::AudioFormatManager> audioFormatManager;
};

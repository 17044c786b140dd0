/*
 * Pure interface through which the objects of an instance reach each other's services without
 * depending on the classes behind them. Forward declarations are enough for the accessors that
 * return pointers, so a caller includes the header of just the service it uses. Beside the
 * accessors stand calls that act on the instance as a whole, such as the tempo query and the
 * output switches.
 */
#pragma once

namespace juce
{
class AudioProcessor;
class AudioFormatManager;
} // namespace juce

class ZARGlobalProperties;
class ZARActionableIssueManagerInterface;
class ZARAudioGraphManagerInterface;
class ZARGlobalInfoInterface;
class ZARMessageManagerInterface;
class ZARModulationManager;
class ZARParameterManagerInterface;
class ZARPresetManagerInterface;
class ZARRequestManagerInterface;
class ZARAnalyticsManagerInterface;
class ZARSessionInfo;
class ZARThreadPoolManagerInterface;
class ZARLogger;
class ZARLogMessage;

// The instance's service locator: every object of an instance receives this pointer at construction
// and asks it for a service each time. Accessors are constant-time and never allocate, lock or log
// (log excepted).
class ZARProcessorInterface
{
public:
    // Virtual, so that an implementation may be deleted through a pointer to this interface.
    virtual ~ZARProcessorInterface() = default;

    virtual juce::AudioProcessor* getAudioProcessor() = 0;
    virtual ZARGlobalProperties* getGlobalProperties() = 0;
    virtual ZARActionableIssueManagerInterface* getActionableIssueManager() = 0;
    virtual ZARAudioGraphManagerInterface* getAudioGraphManager() = 0;
    virtual ZARGlobalInfoInterface* getGlobalInfo() = 0;
    virtual ZARMessageManagerInterface* getMessageManager() = 0;
    virtual ZARModulationManager* getModulationManager() = 0;
    virtual ZARParameterManagerInterface* getParameterManager() = 0;
    virtual ZARPresetManagerInterface* getPresetManager() = 0;
    virtual ZARRequestManagerInterface* getRequestManager() = 0;
    virtual ZARAnalyticsManagerInterface* getAnalyticsManager() = 0;
    virtual ZARSessionInfo* getSessionInfo() = 0;
    // checkForUpdates tests this result for null before it queues its job.
    virtual ZARThreadPoolManagerInterface* getThreadPoolManager() = 0;
    virtual juce::AudioFormatManager* getAudioFormatManager() = 0;
    virtual ZARLogger* getLogger() = 0;
    // Returned by value: the forward declaration is enough to declare this, but a caller needs the
    // full type of ZARLogMessage.
    virtual ZARLogMessage log() = 0;
    virtual void endStateChange() = 0;
    virtual void beginStateChange() = 0;
    virtual float getCpuLoad() = 0;
    virtual void setProfilingEnabled (bool enabled) = 0;
    virtual float getHostBpm() = 0;
    virtual bool hasPlayPositionJumped() = 0;
    virtual void checkForUpdates() = 0;
    virtual void setOutputClipping (bool enabled) = 0;
    virtual void setMidiOutputEnabled (bool enabled) = 0;
};

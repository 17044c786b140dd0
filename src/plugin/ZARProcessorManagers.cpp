/*
 * Builds one plug-in instance's services and hands them out through getters, which give null for a
 * service not made yet. The constructor creates them in sequence and passes itself to the ZAR
 * services, so one that looks up another while being built finds just those made before it.
 * queueStartUpRequests() starts online work once construction is over, and stopBackgroundWork()
 * ends timers and jobs before the members go.
 */
#include "plugin/ZARProcessorManagers.h"

#include "constants/ZARConstants.h"
#include "core/ZARFolders.h"
#include "core/ZARGlobalInfo.h"
#include "core/ZARGlobalProperties.h"
#include "core/ZARLifecycleJournal.h"
#include "core/ZARLogMessage.h"
#include "core/ZARLogger.h"
#include "core/ZARMessageManager.h"
#include "core/ZARSessionInfo.h"
#include "engine/ZARAudioGraphManager.h"
#include "engine/samples/ZARTarnwickMP3Format.h"
#include "engine/samples/ZARTarnwickWavFormat.h"
#include "engine/ZARVeloxenNode.h"
#include "state/ZARModulationManager.h"
#include "parameters/ZARParameter.h"
#include "state/ZARParameterManager.h"
#include "state/ZARPresetManager.h"
#include "services/ZARActionableIssueManager.h"
#include "services/ZARAnalyticsManager.h"
#include "services/ZARPingTestRequest.h"
#include "services/ZARRequestManager.h"
#include "services/ZARServerAddresses.h"
#include "services/ZARThreadPoolManager.h"
#include "services/issues/NoDiskAccess.h"

ZARProcessorManagers::ZARProcessorManagers()
    : ZARProcessorOverrides (BusesProperties()
                                 .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                 .withOutput ("Output", juce::AudioChannelSet::stereo(), true))
{
    // No logger exists yet, so the report goes through a static function. Construction carries on
    // without disk access.
    const auto productFolder = ZARFolders::getProductFolder();
    if (! ZARFolders::hasDiskAccess (productFolder))
        ZARLogger::logUnfiltered ("App support folder is not accessible: " + productFolder.getFullPathName(), 4);

    globalProperties = std::make_unique<ZARGlobalProperties> (this);

    globalInfo = std::make_unique<ZARGlobalInfo> (this);
    globalInfo->load();
    // Runs after load(), so a stored value wins and these defaults fill in just the missing keys.
    globalInfo->setPropertyIfAbsent ("TOOLTIP_STATE", true);
    globalInfo->setPropertyIfAbsent ("FRAME_RATE_INDEX", 2);
    globalInfo->setPropertyIfAbsent ("CRASH_LOG", false);
    globalInfo->setPropertyIfAbsent ("ENABLE_OPEN_GL", false);

    sessionInfo = std::make_unique<ZARSessionInfo> (this);
    sessionInfo->applyDefaults();

    actionableIssueManager = std::make_unique<ZARActionableIssueManager> (this);
    logger.reset(); // a logger made early by log() writes its END before the new BEGIN
    logger = std::make_unique<ZARLogger> (this);
    threadPoolManager = std::make_unique<ZARThreadPoolManager> (this);
    messageManager = std::make_unique<ZARMessageManager> (this);
    requestManager = std::make_unique<ZARRequestManager> (this);
    audioGraphManager = std::make_unique<ZARAudioGraphManager> (this);
    parameterManager = std::make_unique<ZARParameterManager> (this);

    // One index ties together the node's parameter info, the host's parameter order and the ID, so
    // ZARVeloxenParameterIDs must hold at least numParameters entries in the node's order.
    for (int i = 0; i < ZARVeloxenNode::numParameters; ++i)
    {
        auto* parameter = new ZARParameter (ZARVeloxenNode::getParameterInfo (i), this);
        // The AudioProcessor base takes ownership here, while the parameter manager gets a bare
        // pointer. Base classes are destroyed after members, so the parameters outlive the
        // managers.
        addParameter (parameter);
        parameterManager->setParameter (i, ZARVeloxenParameterIDs[i], parameter);
    }

    presetManager = std::make_unique<ZARPresetManager> (this);
    modulationManager = std::make_unique<ZARModulationManager> (this);

    audioFormatManager = std::make_unique<juce::AudioFormatManager>();
    // JUCE tries formats in the order of registration, so its own readers come before the two
    // added ones. The format manager owns what it is given.
    audioFormatManager->registerBasicFormats();
    audioFormatManager->registerFormat (new ZARTarnwickWavFormat(), false);
    audioFormatManager->registerFormat (new ZARTarnwickMP3Format(), false);
    ZARLifecycleJournal::record ("+AudioFormatManager");

    analyticsManager = std::make_unique<ZARAnalyticsManager> (this);

    const auto makerFolder = ZARFolders::getMakerFolder();
    if (makerFolder.getFullPathName().isEmpty() || ! makerFolder.exists())
        actionableIssueManager->addIssue (std::make_shared<ZARIssues::NoDiskAccess> (this), true, true);
}

// The API server alone decides whether work is queued. With just that one missing, one line is
// logged and nothing is queued; with just the events server missing, the ping and the update check
// still go out.
void ZARProcessorManagers::queueStartUpRequests()
{
    // Without a configured server each request could only fail: the session says so once instead.
    const auto api = ZARServerAddresses::hasApiServer (this);
    const auto events = ZARServerAddresses::hasEventsServer (this);
    if (! api && ! events)
        log().setLevel (2).appendText ("Online services are off: no server address is configured");
    else if (! api)
        log().setLevel (2).appendText ("Connectivity and update checks are off: no API server address is configured");
    else if (! events)
        log().setLevel (2).appendText ("Usage events are off: no event server address is configured");

    if (! api)
        return;

    requestManager->addRequest (std::make_shared<ZARPingTestRequest> (this));
    checkForUpdates();
}

// Runs twice in a normal teardown, first from the most-derived destructor and again from the one
// below, so each step has to tolerate being repeated.
void ZARProcessorManagers::stopBackgroundWork()
{
    // The service ticks run on the message thread while a host may take the instance apart on another:
    // stopped first, none starts new work or reaches a manager that has already gone.
    if (analyticsManager != nullptr)
        analyticsManager->stopTicking();

    // Ends the running session, if any, while the pools can still take its end event.
    if (analyticsManager != nullptr)
        analyticsManager->endNewSessionFunnel (ZARFunnelExitPoint::ProductExit);
    if (threadPoolManager != nullptr)
    {
        threadPoolManager->stopTimerAndWait();
        threadPoolManager->removeAllJobs();
        // Nothing below may go while a job still uses it.
        threadPoolManager->waitForRunningJobs();
    }
    if (requestManager != nullptr)
        requestManager->stopTimerAndWait();
}

ZARProcessorManagers::~ZARProcessorManagers()
{
    stopBackgroundWork();

    // juce::AudioFormatManager writes no journal entries itself, so this class records both. As
    // the last declared member it is the first to be destroyed, right after this body.
    if (audioFormatManager != nullptr)
        ZARLifecycleJournal::record ("-AudioFormatManager");
}

// Defined here because turning a manager pointer into its interface needs the full class, and the
// header only declares the names.
ZARActionableIssueManagerInterface* ZARProcessorManagers::getActionableIssueManager() { return actionableIssueManager.get(); }
ZARGlobalInfoInterface* ZARProcessorManagers::getGlobalInfo() { return globalInfo.get(); }
ZARMessageManagerInterface* ZARProcessorManagers::getMessageManager() { return messageManager.get(); }
ZARParameterManagerInterface* ZARProcessorManagers::getParameterManager() { return parameterManager.get(); }
ZARPresetManagerInterface* ZARProcessorManagers::getPresetManager() { return presetManager.get(); }
ZARRequestManagerInterface* ZARProcessorManagers::getRequestManager() { return requestManager.get(); }
ZARAnalyticsManagerInterface* ZARProcessorManagers::getAnalyticsManager() { return analyticsManager.get(); }
ZARThreadPoolManagerInterface* ZARProcessorManagers::getThreadPoolManager() { return threadPoolManager.get(); }

ZARAudioGraphManagerInterface* ZARProcessorManagers::getAudioGraphManager()
{
    return audioGraphManager != nullptr ? static_cast<ZARAudioGraphManagerInterface*> (audioGraphManager.get()) : nullptr;
}

// Makes a logger on demand for code that logs before the constructor has reached its own. The
// message gets a bare pointer, so an early one must be finished before the constructor resets that
// logger.
ZARLogMessage ZARProcessorManagers::log()
{
    if (logger == nullptr)
        logger = std::make_unique<ZARLogger> (this);
    return ZARLogMessage (logger.get());
}

/*
 * Gathers usage into a funnel created on demand for a new session, and separately queues single
 * events as requests. Audio seconds and gestures wait in the inbox until foldPendingReports moves
 * them into the funnel: on the 250 ms timer, before each funnel tick, before a counted activity
 * and before the funnel ends. Funnels are created only in getFunnel, and only while the session
 * tree is marked new. Tear-down has to stop the timer and the funnel's ticks before the members
 * they use are destroyed.
 */
#include "services/ZARAnalyticsManager.h"

#include "core/ZARLifecycleJournal.h"
#include "core/ZARMessageManagerInterface.h"
#include "core/ZARProcessorInterface.h"
#include "core/ZARProductIdentity.h"
#include "core/ZARSessionInfo.h"
#include "parameters/ZARPresetManagerInterface.h"
#include "services/ZAREventRequest.h"
#include "services/ZARRequestManagerInterface.h"
#include "services/ZARServerAddresses.h"
#include "services/ZARUpdateSettings.h"
#include "services/ZARUserRegion.h"
#include "services/ZARVersionCompare.h"

namespace
{
const juce::String stateValidationsMessage { "PERFORM_PRESET_LOAD_STATE_VALIDATIONS" };
const juce::Identifier analyticsNewSessionKey { "IS_NEW_SESSION" };

// Often enough that a funnel starts soon after the first audible block; the fold itself is a few atomics.
constexpr int foldIntervalMs = 250;
} // namespace

ZARAnalyticsManager::ZARAnalyticsManager (ZARProcessorInterface* processorInterface)
    : ZARProcessorAccess (processorInterface)
    , ZARMessageListener (processorInterface)
    , sessionProperties ({ { "last_panel_opened", "" }, { "last_view_opened", "" } })
    , clock ([]
             { return (int64_t) juce::Time::currentTimeMillis(); })
{
    if (auto* bus = processor->getMessageManager())
    {
        bus->addListener (stateValidationsMessage, this);
        addListenedMessage (stateValidationsMessage);
    }

    if (auto* audioProcessor = processor->getAudioProcessor())
        for (auto* parameter : audioProcessor->getParameters())
            parameter->addListener (this);

    startTimer (foldIntervalMs);
    ZARLifecycleJournal::record ("+ZARAnalyticsManager");
}

ZARAnalyticsManager::~ZARAnalyticsManager()
{
    ZARLifecycleJournal::record ("-ZARAnalyticsManager");
    // A fold uses the inbox and the funnel, which are destroyed before the timer base class, so no
    // tick may be left running past this point.
    stopTimerAndWait();
    // Parameters keep plain listener pointers; one left registered would call into a destroyed
    // object at the next gesture.
    if (auto* audioProcessor = processor->getAudioProcessor())
        for (auto* parameter : audioProcessor->getParameters())
            parameter->removeListener (this);

    // Released without its end event: only the processor's tear-down ends a running session.
    if (newSessionFunnel != nullptr)
        newSessionFunnel->stopTicking();
    // getNewSessionFunnel shares ownership, so the funnel can outlive this reset. Its before-tick
    // callback captures this manager, which is why its ticks are stopped first.
    newSessionFunnel.reset();
}

void ZARAnalyticsManager::stopTicking()
{
    stopTimerAndWait();
    if (newSessionFunnel != nullptr)
        newSessionFunnel->stopTicking();
}

void ZARAnalyticsManager::sendEvent (std::string_view eventName, nlohmann::json properties)
{
    // No event server configured: the event would only fail, and log the whole body as it did.
    if (! ZARServerAddresses::hasEventsServer (processor))
        return;

    // Assigning by string key throws on a JSON array, string or number, so anything but an object
    // is replaced by an empty one and its content is dropped.
    if (! properties.is_object())
        properties = nlohmann::json::object();

    auto* audioProcessor = processor->getAudioProcessor();
    const auto wrapperType = audioProcessor != nullptr ? ZARProductIdentity::wrapperTypeName (audioProcessor->wrapperType) : juce::String();

    // These common fields are written last and overwrite caller properties of the same name.
    properties["product_identifier"] = "veloxen";
    properties["product_version"] = ZARUpdateSettings::productVersion;
    properties["host_app"] = ZARProductIdentity::describeHostApplication().toStdString();
    properties["operating_system"] = juce::SystemStats::getOperatingSystemName().toStdString();
    properties["cpu_model"] = juce::SystemStats::getCpuModel().toStdString();
    properties["region"] = ZARUserRegion::get().toStdString();
    properties["wrapper_type"] = wrapperType.toStdString();

    if (auto* requests = processor->getRequestManager())
        requests->addRequest (std::make_shared<ZAREventRequest> (processor, eventName, properties));
}

void ZARAnalyticsManager::endNewSessionFunnel (ZARFunnelExitPoint exitPoint)
{
    if (newSessionFunnel == nullptr)
        return;

    // Whatever was reported up to now belongs to the session being closed.
    foldPendingReports();

    // The member is emptied before end() runs, so code reached from there sees no running funnel,
    // while the local pointer keeps the object alive. If the session is still marked new
    // afterwards, the next report starts another funnel.
    const auto funnel = std::exchange (newSessionFunnel, nullptr);
    funnel->exitPoint = exitPoint;
    funnel->end();
}

void ZARAnalyticsManager::registerActivity (int kind)
{
    // This numbering is separate from the one in incrementSessionCounter: 2 is a search here and a
    // created modulation there.
    recordActivity (kind, { { 2, &ZARNewSessionFunnel::searchesTriggered },
                            { 4, &ZARNewSessionFunnel::presetsSaved },
                            { 5, &ZARNewSessionFunnel::presetsLoaded } });
}

void ZARAnalyticsManager::incrementSessionCounter (int kind)
{
    recordActivity (kind, { { 0, &ZARNewSessionFunnel::parameterEdits },
                            { 1, &ZARNewSessionFunnel::macroEdits },
                            { 2, &ZARNewSessionFunnel::modulationsCreated },
                            { 3, &ZARNewSessionFunnel::depthModulationsCreated } });
}

void ZARAnalyticsManager::recordActivity (int kind, std::initializer_list<CountedKind> countedKinds)
{
    // Folding first puts earlier reports into the funnel ahead of this activity, and may itself
    // create the funnel that getFunnel then returns.
    foldPendingReports();
    auto* funnel = getFunnel();
    if (funnel == nullptr)
        return;

    markActivity (*funnel);
    // Each table entry holds a pointer to a funnel member. Kind 4 from registerActivity increments
    // presetsSaved; kind 7 matches no entry and only moves the activity time.
    for (const auto& [countedKind, counter] : countedKinds)
        if (countedKind == kind)
            ++((*funnel).*counter);
}

void ZARAnalyticsManager::trackUiEvent (std::string_view name, nlohmann::json properties)
{
    // An event without a "name" yields a JSON null, which then replaces the last view or panel.
    // getSessionProperties hands out a writable reference, so the object type is checked again
    // before keys are assigned.
    const auto reported = properties.is_object() ? properties.value ("name", nlohmann::json()) : nlohmann::json();
    if (! sessionProperties.is_object())
        sessionProperties = nlohmann::json::object();

    if (name == "view_opened")
        sessionProperties["last_view_opened"] = reported;
    else if (name == "panel_opened")
        sessionProperties["last_panel_opened"] = reported;

    // Kind 0 has no counter, so a UI event only marks activity, but it can start the funnel.
    registerActivity (0);
}

void ZARAnalyticsManager::addAudioGeneratedTime (float seconds)
{
    // Audio thread: the message thread picks this up at its next fold.
    inbox.addSeconds (seconds);
}

void ZARAnalyticsManager::parameterGestureChanged (int, bool gestureIsStarting)
{
    // Any host thread: counted here, folded in on the message thread.
    if (gestureIsStarting)
        inbox.countGesture();
}

void ZARAnalyticsManager::foldPendingReports()
{
    const auto taken = inbox.take();
    const auto reported = taken.audio || taken.gestures > 0;

    // The next seconds go to the total the editor and preview state choose now.
    refreshAudioTarget();

    // Only an actual report may create a funnel; an idle tick uses the one already running,
    // otherwise every new session would open one at the first timer tick. When there is no funnel,
    // what was taken is discarded, since the inbox is already empty.
    auto* funnel = reported ? getFunnel() : newSessionFunnel.get();
    if (funnel == nullptr)
        return;

    // Idle folds leave the activity time alone; otherwise the timer itself would make an unused
    // session look active.
    if (reported)
        markActivity (*funnel);

    // Added even when nothing was counted: a thread caught between the two adds in addSeconds may
    // have left seconds whose report count arrives with the next fold.
    funnel->parameterEdits += taken.gestures;
    funnel->audioUiClosedSeconds += (float) taken.seconds[ZARAnalyticsInbox::uiClosed];
    funnel->audioUiOpenSeconds += (float) taken.seconds[ZARAnalyticsInbox::uiOpen];
    funnel->audioPreviewingSeconds += (float) taken.seconds[ZARAnalyticsInbox::previewing];
}

void ZARAnalyticsManager::messageReceived (const ZARMessage* message)
{
    if (message == nullptr || message->id != stateValidationsMessage)
        return;

    const auto fromHostState = (bool) message->arg1;
    auto* presets = processor->getPresetManager();
    auto* sessionInfo = processor->getSessionInfo();
    if (! fromHostState || presets == nullptr || sessionInfo == nullptr)
        return;

    // A project saved by an older version was already counted when it was new.
    if (auto* info = presets->getLoadedPresetInfo(); info != nullptr && isVersionLower (info->version, ZARUpdateSettings::productVersion, false))
        ZARSessionInfo::clearNewSession (sessionInfo->getTree());
}

ZARNewSessionFunnel* ZARAnalyticsManager::getFunnel()
{
    // A running funnel is returned without asking again whether the session is new, so clearing
    // that mark does not end it.
    if (newSessionFunnel != nullptr || ! isSessionNew())
        return newSessionFunnel.get();

    auto funnel = std::make_shared<ZARNewSessionFunnel> (processor);
    funnel->setClock (clock);
    funnel->setBeforeTick ([this]
                           { foldPendingReports(); });
    // Stored before start(), so a fold from the before-tick callback finds this funnel instead of
    // creating a second one. The clock is set earlier still because now() supplies the start time.
    newSessionFunnel = funnel;
    funnel->entryPoint = ZARFunnelEntryPoint::ProductOpened;
    funnel->startTimeMs = funnel->now();
    funnel->start();
    return funnel.get();
}

bool ZARAnalyticsManager::isSessionNew() const
{
    auto* sessionInfo = processor->getSessionInfo();
    return sessionInfo != nullptr && (bool) sessionInfo->getTree().getProperty (analyticsNewSessionKey, false);
}

void ZARAnalyticsManager::refreshAudioTarget()
{
    auto* audioProcessor = processor->getAudioProcessor();
    // The framework guards its editor pointer with a lock of its own; the callback lock would stall audio.
    const auto editorOpen = audioProcessor != nullptr && audioProcessor->getActiveEditor() != nullptr;

    // contains() comes first because indexing a missing key would insert a null. Only a JSON true
    // counts; the number 1 does not.
    const auto previewing = sessionProperties.is_object() && sessionProperties.contains ("audio_previewing")
                            && sessionProperties["audio_previewing"] == true;

    // A closed editor takes precedence over a preview. Seconds reported before this switch stay in
    // the total chosen by the previous fold.
    inbox.setTarget (! editorOpen ? ZARAnalyticsInbox::uiClosed
                                  : (previewing ? ZARAnalyticsInbox::previewing : ZARAnalyticsInbox::uiOpen));
}

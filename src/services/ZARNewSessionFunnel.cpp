/*
 * Measures a session with a repeating timer and sends its totals as analytics events. start sends
 * the opening event and arms the timer, timerCallback adds the passed time to an editor-open or
 * editor-closed total, and end stops the timer and sends the same set of properties again. After
 * too long without activity the tick posts the ending to the message queue. The counters are
 * public fields filled from outside and read at the moment of sending.
 */
#include "services/ZARNewSessionFunnel.h"

#include "core/ZARProcessorInterface.h"
#include "core/ZARSessionInfo.h"
#include "services/ZARAnalyticsManagerInterface.h"
#include "services/ZARJsonWrap.h"
#include "services/ZARSessionScores.h"

#include <juce_audio_processors/juce_audio_processors.h>

ZARNewSessionFunnel::ZARNewSessionFunnel (ZARProcessorInterface* processorInterface)
    : ZARFunnelBase (processorInterface)
    , clock ([]
             { return (int64_t) juce::Time::currentTimeMillis(); })
{
}

ZARNewSessionFunnel::~ZARNewSessionFunnel()
{
    // A tick must not run while members are being destroyed, so the timer is stopped and waited
    // for before beforeTick and clock go away.
    stopTimerAndWait();
}

void ZARNewSessionFunnel::start()
{
    // Idle time counts from here. Left at 0, the first tick would see decades without activity and
    // end the session at once.
    lastActivityMs = now();
    if (auto* analytics = processor->getAnalyticsManager())
        analytics->sendEvent ("v3_session_start", createSessionProperties());

    // Read again after the event is sent, so the first interval does not include the sending.
    lastTickMs = now();
    startTimer (juce::jmax (1, timerIntervalMs));

    if (auto* sessionInfo = processor->getSessionInfo())
        ZARSessionInfo::clearNewSession (sessionInfo->getTree());
}

// exitPoint must be set before this call, because the closing event names it and derives
// plugin_destroyed from it.
void ZARNewSessionFunnel::end()
{
    stopTimer();
    if (auto* analytics = processor->getAnalyticsManager())
        analytics->sendEvent ("v3_session_end", createSessionProperties());
}

void ZARNewSessionFunnel::stopTicking()
{
    // A tick in flight on the message thread may still be calling beforeTick.
    stopTimerAndWait();
    beforeTick = nullptr;
}

void ZARNewSessionFunnel::timerCallback()
{
    if (beforeTick)
        beforeTick();

    const auto tickTime = now();
    // The real gap is measured instead of assuming timerIntervalMs, so a late tick loses nothing:
    // 1500 ms since the last one adds 1.5 seconds.
    const auto elapsedMs = tickTime - lastTickMs;
    lastTickMs = tickTime;

    // Whole milliseconds, then seconds in single precision.
    const auto seconds = (float) (int64_t) ((double) elapsedMs * 0.001 * 1000.0) / 1000.0f;
    // The whole interval goes to the state found now, so an editor opened just before the tick is
    // credited with the full gap.
    if (isEditorOpen())
        uiOpenSeconds += seconds;
    else
        uiClosedSeconds += seconds;

    // By default the limits are 300000 ms (5 minutes) with the editor open and 120000 ms (2
    // minutes) without. Closing it after 3 idle minutes therefore times out on the next tick;
    // exactly the limit still passes.
    const auto limit = isEditorOpen() ? inactivityLimitEditorOpenMs : inactivityLimitEditorClosedMs;
    if (tickTime - lastActivityMs <= (int64_t) limit)
        return;

    // Stopped first, so later ticks do not post the same timeout again.
    stopTimer();
    // Ending here would release this funnel inside its own callback; the manager ends it once the tick is
    // over, and only if this funnel still runs then.
    std::weak_ptr<ZARNewSessionFunnel> weakFunnel = weak_from_this();
    // weak_from_this gives an empty pointer unless a shared_ptr owns the funnel; the posted call
    // would then do nothing.
    auto* processorInterface = processor;
    juce::MessageManager::callAsync ([weakFunnel, processorInterface]
                                     {
                                         if (auto funnel = weakFunnel.lock())
                                             if (auto* analytics = processorInterface->getAnalyticsManager())
                                                 analytics->endNewSessionFunnel (ZARFunnelExitPoint::EngagementTimeout); });
}

bool ZARNewSessionFunnel::isEditorOpen() const
{
    auto* audioProcessor = processor->getAudioProcessor();
    if (audioProcessor == nullptr)
        return false;

    // The framework guards its editor pointer with a lock of its own; the callback lock would stall audio.
    return audioProcessor->getActiveEditor() != nullptr;
}

nlohmann::json ZARNewSessionFunnel::createSessionProperties()
{
    ZARSessionScores::Inputs inputs;
    inputs.parameterEdits = parameterEdits;
    inputs.macroEdits = macroEdits;
    inputs.modulationsCreated = modulationsCreated;
    inputs.depthModulationsCreated = depthModulationsCreated;
    inputs.searchesTriggered = searchesTriggered;
    inputs.presetsSaved = presetsSaved;
    inputs.presetsLoaded = presetsLoaded;
    inputs.uiOpenSeconds = uiOpenSeconds;
    inputs.audioUiOpenSeconds = audioUiOpenSeconds;
    inputs.audioUiClosedSeconds = audioUiClosedSeconds;
    inputs.audioPreviewingSeconds = audioPreviewingSeconds;
    inputs.endedByProductExit = exitPoint == ZARFunnelExitPoint::ProductExit;
    const auto scores = ZARSessionScores::compute (inputs);

    const auto elapsed = (float) ((double) (now() - startTimeMs) * 0.001);
    // The guard covers the start event, where no time may have passed. 30 open seconds out of 120
    // give 0.25.
    const auto ratio = elapsed > 0.0f ? uiOpenSeconds / elapsed : 0.0f;
    const auto elapsedAgain = (float) ((double) (now() - startTimeMs) * 0.001);

    nlohmann::json lastView = "", lastPanel = "";
    if (auto* analytics = processor->getAnalyticsManager())
    {
        // Callers may rewrite the object; anything but an object reads as missing keys.
        const auto& properties = analytics->getSessionProperties();
        if (properties.is_object())
        {
            // A missing key becomes null here; value() throws on anything but an object, hence the
            // check.
            lastView = properties.value ("last_view_opened", nlohmann::json());
            lastPanel = properties.value ("last_panel_opened", nlohmann::json());
        }
    }

    // Scores are single precision; JSON numbers are doubles, so each is widened as it is.
    const auto widened = [] (float value)
    { return (double) value; };

    return ZARJsonWrap {
        { "funnel_id", funnelId.toStdString() },
        { "entry_point", ZARFunnelPoints::nameOf (entryPoint) },
        { "exit_point", ZARFunnelPoints::nameOf (exitPoint) },
        { "last_view_opened", lastView },
        { "last_panel_opened", lastPanel },
        { "plugin_destroyed", inputs.endedByProductExit },
        { "parameter_edit_count", parameterEdits },
        { "macro_edit_count", macroEdits },
        { "modulation_created_count", modulationsCreated },
        { "depth_modulation_created_count", depthModulationsCreated },
        { "searches_triggered", searchesTriggered },
        { "presets_saved", presetsSaved },
        { "presets_loaded", presetsLoaded },
        { "edits_intensity_score", widened (scores.editsIntensity) },
        { "macro_score", widened (scores.macro) },
        { "browsing_score", widened (scores.browsing) },
        { "creation_success_score", widened (scores.creationSuccess) },
        { "successful_session", scores.successful },
        { "session_type", scores.sessionType },
        { "ui_open_ratio", widened (ratio) },
        { "elapsed_time_seconds", widened (elapsedAgain) },
        { "ui_open_duration_sec", widened (uiOpenSeconds) },
        { "ui_closed_duration_sec", widened (uiClosedSeconds) },
        { "audio_generated_previewing", widened (audioPreviewingSeconds) },
        { "audio_generated_ui_open", widened (audioUiOpenSeconds) },
        { "audio_generated_ui_closed", widened (audioUiClosedSeconds) },
    };
}

#include "services/ZARAnalyticsManager.h"

#include "core/ZARLifecycleJournal.h"
#include "core/ZARMessageManagerInterface.h"
#include "core/ZARProcessorInterface.h"

ZARAnalyticsManager::ZARAnalyticsManager (ZARProcessorInterface* processorInterface)
    : ZARProcessorAccess (processorInterface)
    , ZARMessageListener (processorInterface)
{
    if (auto* bus = processor->getMessageManager())
    {
        bus->addListener ("PERFORM_PRESET_LOAD_STATE_VALIDATIONS", this);
        addListenedMessage ("PERFORM_PRESET_LOAD_STATE_VALIDATIONS");
    }

    sessionProperties.set ("last_view_opened", juce::String());
    sessionProperties.set ("last_panel_opened", juce::String());

    if (auto* audioProcessor = processor->getAudioProcessor())
        for (auto* parameter : audioProcessor->getParameters())
            parameter->addListener (this);

    ZARLifecycleJournal::record ("+ZARAnalyticsManager");
}

ZARAnalyticsManager::~ZARAnalyticsManager()
{
    ZARLifecycleJournal::record ("-ZARAnalyticsManager");
    if (auto* audioProcessor = processor->getAudioProcessor())
        for (auto* parameter : audioProcessor->getParameters())
            parameter->removeListener (this);
}

void ZARAnalyticsManager::endNewSessionFunnel (int)
{
}

void ZARAnalyticsManager::incrementSessionCounter (int)
{
    // Counters exist only inside a running session, and this build never starts one.
}

void ZARAnalyticsManager::addAudioGeneratedTime (float seconds)
{
    audioGeneratedSeconds.fetch_add ((double) seconds, std::memory_order_relaxed);
}

void ZARAnalyticsManager::registerActivity (int)
{
    // Activity counts only inside a running session, and none is ever started in this build.
}

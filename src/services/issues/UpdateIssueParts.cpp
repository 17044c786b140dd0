/*
 * Holds the steps that update issues have in common, as free functions that keep no state and take
 * the processor on each call. The version functions decide whether an update is still offered,
 * while postToBus() and queue() do nothing when the processor or the manager they need is null.
 */
#include "services/issues/UpdateIssueParts.h"

#include "constants/ZARBinaryAssets.h"
#include "core/ZARMessageManagerInterface.h"
#include "core/ZARProcessorInterface.h"
#include "services/ZARActionableIssueManagerInterface.h"
#include "services/ZARUpdateSettings.h"
#include "services/ZARVersionCompare.h"
#include "services/issues/ForcedVersionDownloadNotification.h"

ZARIssues::IssueIcon ZARIssues::UpdateIssueParts::getUpdateIcon (bool forced)
{
    const auto asset = forced ? ZARBinaryAssets::updateRequired() : ZARBinaryAssets::updateAvailable();
    return { asset.data, asset.size };
}

// With 1.2.0 ignored and 1.3.0 known the update is offered; once 1.3.0 is ignored the two are
// equal and it is not.
bool ZARIssues::UpdateIssueParts::shouldOfferUpdate (ZARProcessorInterface* processor)
{
    return isVersionLower (getLastIgnoredVersion (processor), getLastKnownVersion (processor), false);
}

ZARIssues::IssueBase::ButtonDescription ZARIssues::UpdateIssueParts::makeIgnoreButton (ZARProcessorInterface* processor)
{
    // The lambda keeps the raw processor pointer, so the processor must outlive every copy of this
    // button.
    return { "Ignore", [processor]
             {
                 ignoreKnownVersion (processor);
                 postToBus (processor, "HIDE_ACTIONABLE_ISSUE_POPUP");
                 return false;
             } };
}

void ZARIssues::UpdateIssueParts::postToBus (ZARProcessorInterface* processor, const juce::String& id)
{
    if (auto* bus = processor != nullptr ? processor->getMessageManager() : nullptr)
        bus->postMessage (id);
}

// The issue is taken by value, so without a manager this reference to it is simply released on
// return.
void ZARIssues::UpdateIssueParts::queue (ZARProcessorInterface* processor, std::shared_ptr<IssueBase> issue, bool show, bool notify)
{
    if (auto* issues = processor != nullptr ? processor->getActionableIssueManager() : nullptr)
        issues->addIssue (std::move (issue), show, notify);
}

void ZARIssues::UpdateIssueParts::removeDownloadNotifications (ZARProcessorInterface* processor)
{
    auto* issues = processor != nullptr ? processor->getActionableIssueManager() : nullptr;
    if (issues == nullptr)
        return;

    for (const auto& queued : issues->getIssues())
        if (dynamic_cast<ForcedVersionDownloadNotification*> (queued.get()) != nullptr)
            issues->removeIssue (queued);
}

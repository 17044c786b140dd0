#pragma once

#include "services/issues/IssueBase.h"

#include <memory>

// What the update issues share: the glyph, when an update is offered, the Ignore button and queuing.
namespace ZARIssues::UpdateIssueParts
{
IssueIcon getUpdateIcon (bool forced);

// Offered while the version the user last ignored is lower than the latest known one; read each time.
bool shouldOfferUpdate (ZARProcessorInterface* processor);

// Remembers the known version as ignored and hides the pop-up; the issue stays queued.
IssueBase::ButtonDescription makeIgnoreButton (ZARProcessorInterface* processor);

void postToBus (ZARProcessorInterface* processor, const juce::String& id);
// Takes every queued "Download in progress" notification out, in queue order.
void removeDownloadNotifications (ZARProcessorInterface* processor);

void queue (ZARProcessorInterface* processor, std::shared_ptr<IssueBase> issue, bool show, bool notify);
} // namespace ZARIssues::UpdateIssueParts

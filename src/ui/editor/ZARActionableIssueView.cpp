#include "ui/editor/ZARActionableIssueView.h"

#include "core/ZARMessageManagerInterface.h"
#include "core/ZARProcessorInterface.h"
#include "services/ZARActionableIssueManagerInterface.h"

ZARActionableIssueView::ZARActionableIssueView (ZARProcessorInterface* processorInterface)
    : ZARFloatingPanelBase (processorInterface)
{
    auto* issues = processor != nullptr ? processor->getActionableIssueManager() : nullptr;
    if (issues != nullptr && issues->hasIssuesToShow())
        setVisible (true);

    if (auto* bus = processor != nullptr ? processor->getMessageManager() : nullptr)
        for (const auto* id : { "ACTIONABLE_ISSUE_QUEUE_CHANGED", "SHOW_ACTIONABLE_ISSUE_POPUP", "HIDE_ACTIONABLE_ISSUE_POPUP" })
        {
            bus->addListener (id, this);
            addListenedMessage (id);
        }
}

void ZARActionableIssueView::paint (juce::Graphics& g)
{
    paintPanelBackground (g);
}

void ZARActionableIssueView::messageReceived (const ZARMessage* message)
{
    if (message == nullptr)
        return;

    if (message->id == "SHOW_ACTIONABLE_ISSUE_POPUP")
        setVisible (true);
    else if (message->id == "HIDE_ACTIONABLE_ISSUE_POPUP")
        setVisible (false);
    else
        ZARFloatingPanelBase::messageReceived (message);
}

/*
 * Holds the floating panels of the editor, stretches each over the full area and restacks them
 * above the other children. The constructor registers the issue view as a panel, and a derived
 * view can call _bringFloatingPanelsToFront again after adding its own content.
 */
#include "ui/editor/ZARMainViewBase.h"

#include "core/ZARMessageManagerInterface.h"
#include "core/ZARProcessorInterface.h"
#include "services/ZARActionableIssueManagerInterface.h"
#include "ui/editor/ZARActionableIssueView.h"

ZARMainViewBase::ZARMainViewBase (ZARProcessorInterface* processorInterface)
    : ZARComponent (processorInterface)
    , issueView (std::make_unique<ZARActionableIssueView> (processorInterface))
{
    // The issue view decides for itself whether it opens; a blocking issue opens it in any case.
    addChildComponent (*issueView);
    auto* issues = processor != nullptr ? processor->getActionableIssueManager() : nullptr;
    if (issues != nullptr && issues->hasBlockingIssue())
        issueView->setVisible (true);

    floatingPanels.push_back (issueView.get());
    _bringFloatingPanelsToFront();
}

ZARMainViewBase::~ZARMainViewBase()
{
    // The list holds raw pointers into views owned elsewhere, so it is emptied before the issue
    // view is destroyed.
    floatingPanels.clear();
    issueView.reset();
}

void ZARMainViewBase::resized()
{
    for (auto* panel : floatingPanels)
        panel->setBounds (getLocalBounds());
}

void ZARMainViewBase::hideAllFloatingPanels (ZARProcessorInterface* processorInterface)
{
    if (auto* bus = processorInterface != nullptr ? processorInterface->getMessageManager() : nullptr)
        bus->postMessage ("HIDE_ALL_FLOATING_PANELS");
}

void ZARMainViewBase::_bringFloatingPanelsToFront()
{
    for (auto* panel : floatingPanels)
    {
        const bool wasVisible = panel->isVisible();
        // Re-adding puts a child on top of its siblings, so the last panel in the list ends up
        // frontmost.
        removeChildComponent (panel);
        addChildComponent (panel);
        panel->setVisible (wasVisible);
    }
}

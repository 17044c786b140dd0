/*
 * Checks how the main view stacks its children, when the issue view is visible and in which order
 * the children are destroyed. Each test makes a small service locator with a working message bus
 * and issue queue, builds the view on it and inspects the children. Issues are queued before the
 * view is made, while later changes of visibility go through the bus or the call that hides
 * floating panels.
 */
#include "core/ZARMessageManager.h"
#include "services/ZARActionableIssueManager.h"
#include "support/ZARStubProcessor.h"
#include "ui/editor/ZARActionableIssueView.h"
#include "ui/editor/ZARMainView.h"
#include "ui/editor/ZARVeloxenView.h"
#include "ui/kit/ZARComponentShadow.h"

#include <gtest/gtest.h>

namespace
{
// An issue whose two flags are set by the test. Either one being true is enough to open the issue
// view; only with both false does it stay hidden.
class MainViewFlaggedIssue : public ZARIssues::IssueBase
{
public:
    MainViewFlaggedIssue (bool blocking, bool show)
        : IssueBase (nullptr)
        , blockingFlag (blocking)
        , showFlag (show) {}

    std::vector<ButtonDescription> getButtonDescriptions() override { return {}; }
    juce::String getTitle() override { return "Flagged"; }
    bool isBlocking() override { return blockingFlag; }
    bool shouldShow() override { return showFlag; }

private:
    bool blockingFlag, showFlag;
};

// A real bus and a real issue queue behind an otherwise empty service locator.
class ViewServices : public ZARStubProcessor
{
public:
    // The body runs after the members are constructed, so bus can be handed out here.
    ViewServices() { messageManager = &bus; }
    ZARActionableIssueManagerInterface* getActionableIssueManager() override { return &issues; }

    // Declared before issues, so the bus is destroyed after the queue.
    ZARMessageManager bus { this };
    ZARActionableIssueManager issues { this };
};

// Records the order in which watched components are deleted.
struct DeletionOrder : public juce::ComponentListener
{
    void watch (juce::Component& c, const juce::String& name)
    {
        names.set (&c, name);
        c.addComponentListener (this);
    }
    // Called while the component is being destroyed, so only its address is used, as the key for
    // the name given to watch().
    void componentBeingDeleted (juce::Component& c) override { order.add (names[&c]); }

    juce::HashMap<juce::Component*, juce::String> names;
    juce::StringArray order;
};

// The view's own children, back to front, without the shadow companions that sit behind each of them.
std::vector<juce::Component*> layers (juce::Component& view)
{
    std::vector<juce::Component*> result;
    for (auto* child : view.getChildren())
        if (dynamic_cast<ZARComponentShadow*> (child) == nullptr)
            result.push_back (child);
    return result;
}

std::unique_ptr<ZARMainView> makeMainView (ViewServices& services)
{
    auto view = std::make_unique<ZARMainView> (&services);
    view->setBounds (0, 0, 746, 431);
    view->setVisible (true);
    return view;
}
} // namespace

TEST (ZARMainView, HoldsTheFlangerPanelBehindTheIssueViewBothCoveringTheView)
{
    ViewServices services;
    auto view = makeMainView (services);

    const std::vector<juce::Component*> backToFront { &view->getFlangerView(), &view->getIssueView() };
    EXPECT_EQ (layers (*view), backToFront);
    EXPECT_EQ (view->getFloatingPanels(), std::vector<juce::Component*> { &view->getIssueView() });
    for (auto* child : layers (*view))
        EXPECT_EQ (child->getBounds(), juce::Rectangle<int> (0, 0, 746, 431));

    EXPECT_EQ (view->getFlangerView().getNodeId(), 3) << "bound to the effect node";
    EXPECT_TRUE (view->getFlangerView().isVisible());
    EXPECT_FALSE (view->getIssueView().isVisible()) << "an empty queue leaves the issue view hidden";
}

TEST (ZARMainView, TheIssueViewOpensForAnIssueThatAsksToBeShownOrABlockingOne)
{
    struct Case
    {
        bool blocking, show;
    };
    for (const auto& c : { Case { false, true }, Case { true, false }, Case { true, true } })
    {
        ViewServices services;
        // Added before the view exists, so the view has to look at the queue when it is made
        // instead of waiting for a message.
        services.issues.addIssue (std::make_shared<MainViewFlaggedIssue> (c.blocking, c.show), false, false);
        auto view = makeMainView (services);
        EXPECT_TRUE (view->getIssueView().isVisible()) << c.blocking << c.show;
        EXPECT_EQ (layers (*view).back(), &view->getIssueView()) << "in front of the flanger panel";
    }

    ViewServices quiet;
    quiet.issues.addIssue (std::make_shared<MainViewFlaggedIssue> (false, false), false, false);
    // The view is a temporary that lives until the end of this statement, long enough for the
    // check.
    EXPECT_FALSE (makeMainView (quiet)->getIssueView().isVisible());
}

TEST (ZARMainView, HidingAllFloatingPanelsHidesTheIssueViewWhichCanOpenAgain)
{
    ViewServices services;
    services.issues.addIssue (std::make_shared<MainViewFlaggedIssue> (false, true), false, false);
    auto view = makeMainView (services);
    ASSERT_TRUE (view->getIssueView().isVisible());

    // Gets only the services and not the view, and must hide the issue view without touching the
    // flanger panel.
    ZARMainViewBase::hideAllFloatingPanels (&services);
    EXPECT_FALSE (view->getIssueView().isVisible());
    EXPECT_TRUE (view->getFlangerView().isVisible());

    services.bus.postMessage ("SHOW_ACTIONABLE_ISSUE_POPUP");
    EXPECT_TRUE (view->getIssueView().isVisible()) << "a hidden panel stays subscribed";
    services.bus.postMessage ("HIDE_ACTIONABLE_ISSUE_POPUP");
    EXPECT_FALSE (view->getIssueView().isVisible());
}

TEST (ZARMainView, DestroysTheFlangerPanelBeforeTheIssueView)
{
    ViewServices services;
    auto view = makeMainView (services);
    DeletionOrder deletions;
    deletions.watch (view->getFlangerView(), "flanger");
    deletions.watch (view->getIssueView(), "issues");

    // Reset by hand while deletions still exists. At the end of the scope deletions would go
    // first, and the view would then call a listener that is gone.
    view.reset();
    EXPECT_EQ (deletions.order, juce::StringArray ({ "flanger", "issues" }));
}

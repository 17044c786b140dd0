#pragma once

#include "core/ZARMessageManager.h"
#include "services/ZARActionableIssueManager.h"
#include "services/ZARDownloadUpdateJob.h"
#include "services/ZARThreadPoolManager.h"
#include "support/MessageLoop.h"
#include "support/ZARStubProcessor.h"
#include "ui/editor/ZARActionableIssueView.h"
#include "ui/editor/ZARActionableIssueViewIssueNavigator.h"
#include "ui/editor/ZARActionableIssueViewPanel.h"
#include "ui/editor/ZARMainView.h"

#include <gtest/gtest.h>

#include <memory>

// The real bus, issue queue and job pools behind an otherwise empty service locator.
class IssueViewServices : public ZARStubProcessor
{
public:
    IssueViewServices() { messageManager = &bus; }
    ZARActionableIssueManagerInterface* getActionableIssueManager() override { return &issues; }
    ZARThreadPoolManagerInterface* getThreadPoolManager() override { return &pools; }

    ZARMessageManager bus { this };
    ZARActionableIssueManager issues { this };
    ZARThreadPoolManager pools { this };
};

// An installer download that holds its pool thread until released, so "in progress" can be held still.
class HeldDownload : public ZARDownloadUpdateJob
{
public:
    using ZARDownloadUpdateJob::ZARDownloadUpdateJob;

    JobStatus runJob() override
    {
        release.wait (10000);
        return jobHasFinished;
    }

    juce::WaitableEvent release;
};

// The issue view as the editor holds it: inside a main view of the base size.
class IssueViewRig : public ::testing::Test
{
protected:
    using Panel = ZARActionableIssueView::Panel;

    IssueViewRig()
    {
        mainView->setBounds (0, 0, 746, 431);
        mainView->setVisible (true);
    }

    ZARActionableIssueView& view() { return mainView->getIssueView(); }

    void queue (std::shared_ptr<ZARIssues::IssueBase> issue, bool show = true) { services.issues.addIssue (std::move (issue), show, true); }

    Panel* cardOf (const std::shared_ptr<ZARIssues::IssueBase>& issue)
    {
        for (auto* panel : view().getPanels())
            if (panel->getIssue() == issue)
                return panel;
        return nullptr;
    }

    // The one card that is showing, or null when none or more than one is.
    Panel* shownCard()
    {
        Panel* shown = view().getDefaultPanel().isVisible() ? &view().getDefaultPanel() : nullptr;
        for (auto* panel : view().getPanels())
            if (panel->isVisible())
            {
                if (shown != nullptr)
                    return nullptr;
                shown = panel;
            }
        return shown;
    }

    // Clicks as a user would: the framework delivers the click through the message queue.
    static void click (juce::Button& button)
    {
        button.triggerClick();
        MessageLoop::runPostedMessages();
    }

    IssueViewServices services;
    std::unique_ptr<ZARMainView> mainView = std::make_unique<ZARMainView> (&services);
};

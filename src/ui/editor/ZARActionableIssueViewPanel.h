#pragma once

#include "services/issues/IssueBase.h"
#include "ui/controls/ZARButton.h"
#include "ui/editor/ZARActionableIssueView.h"
#include "ui/kit/ZARComponent.h"
#include "ui/kit/ZARSVGIcon.h"

#include <memory>

class ZARChangelogViewport;

// One card of the issue pop-up: the issue's icon and texts, a close cross, the pager and one button per
// action of the issue; update issues show their release notes below a rule. Without an issue it is the
// product card with the update state and a Close button. Texts are read from the issue at every paint.
class ZARActionableIssueView::Panel : public ZARComponent
{
public:
    class IssueNavigator;

    Panel (ZARProcessorInterface* processorInterface, std::shared_ptr<ZARIssues::IssueBase> issueToShow);
    ~Panel() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    const std::shared_ptr<ZARIssues::IssueBase>& getIssue() const noexcept { return issue; }
    // True while one of the card's actions runs: the card must outlive it even if its issue is gone.
    bool isActionRunning() const noexcept { return actionRunning; }

    const juce::OwnedArray<ZARButton>& getActionButtons() const noexcept { return actionButtons; }
    ZARButton& getCloseButton() const noexcept { return *closeButton; }
    IssueNavigator& getNavigator() const noexcept { return *navigator; }
    ZARChangelogViewport* getChangelog() const noexcept { return changelog.get(); }
    const juce::Path& getOutline() const noexcept { return outline; }

private:
    void _runAction (const std::function<bool()>& action);
    void _hideView();
    void _showChrome (bool shouldShow);
    void _paintUpdateLayout (juce::Graphics& g);
    void _paintStandardLayout (juce::Graphics& g);

    juce::Path outline;
    ZARSVGIcon icon;
    juce::OwnedArray<ZARButton> actionButtons;
    std::unique_ptr<ZARButton> closeButton;
    std::unique_ptr<IssueNavigator> navigator;
    std::unique_ptr<ZARChangelogViewport> changelog;
    std::shared_ptr<ZARIssues::IssueBase> issue;
    bool actionRunning = false;

    JUCE_DECLARE_NON_COPYABLE (Panel)
};

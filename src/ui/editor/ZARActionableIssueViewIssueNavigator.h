#pragma once

#include "ui/controls/ZARButton.h"
#include "ui/editor/ZARActionableIssueViewPanel.h"
#include "ui/kit/ZARComponent.h"

// The pager of an issue card: the current position and the count ("2/3") between two arrows that move
// the queue's current issue back or forward. Shows nothing while fewer than two issues are queued.
class ZARActionableIssueView::Panel::IssueNavigator : public ZARComponent
{
public:
    explicit IssueNavigator (ZARProcessorInterface* processorInterface);

    void paint (juce::Graphics& g) override;
    void resized() override;

    ZARButton& getPreviousButton() noexcept { return previousButton; }
    ZARButton& getNextButton() noexcept { return nextButton; }

private:
    void _setUpArrow (ZARButton& button, bool previous);

    ZARButton previousButton;
    ZARButton nextButton;

    JUCE_DECLARE_NON_COPYABLE (IssueNavigator)
};

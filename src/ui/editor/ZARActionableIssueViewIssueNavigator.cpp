/*
 * Draws the pager and passes arrow clicks to the issue manager. It stores neither position nor
 * count: both are read from the manager at each paint, so a move shows once the refreshed view
 * repaints. A missing manager counts as an empty queue.
 */
#include "ui/editor/ZARActionableIssueViewIssueNavigator.h"

#include "constants/ZARBinaryAssets.h"
#include "constants/ZARFonts.h"
#include "core/ZARProcessorInterface.h"
#include "services/ZARActionableIssueManagerInterface.h"

namespace
{
constexpr int navigatorSvgStyle = 5;
constexpr juce::uint32 navigatorTextColour = 0xffe4e4eb;
} // namespace

ZARActionableIssueView::Panel::IssueNavigator::IssueNavigator (ZARProcessorInterface* processorInterface)
    : ZARComponent (processorInterface)
    , previousButton (processorInterface)
    , nextButton (processorInterface)
{
    _setUpArrow (previousButton, true);
    _setUpArrow (nextButton, false);
}

void ZARActionableIssueView::Panel::IssueNavigator::_setUpArrow (ZARButton& button, bool previous)
{
    button.setStyle (navigatorSvgStyle);
    button.setClickingTogglesState (false);

    const auto chevron = previous ? ZARBinaryAssets::chevronLeft() : ZARBinaryAssets::chevronRight();
    // The icon is stored in the button's current style, so the style is chosen first.
    button.getStyle().firstIcon = ZARSVGIcon (chevron.data, chevron.size);

    // The move is announced on the bus; the view follows that announcement.
    button.onClick = [this, previous]
    {
        // The manager is looked up at each click, and without one the click does nothing.
        if (auto* issues = processor != nullptr ? processor->getActionableIssueManager() : nullptr)
            issues->showAdjacentIssue (previous);
    };
    addAndMakeVisible (button);
}

void ZARActionableIssueView::Panel::IssueNavigator::resized()
{
    previousButton.setBounds (0, 3, 7, 11);
    nextButton.setBounds (31, 3, 7, 11);
}

void ZARActionableIssueView::Panel::IssueNavigator::paint (juce::Graphics& g)
{
    auto* issues = processor != nullptr ? processor->getActionableIssueManager() : nullptr;
    const auto position = issues != nullptr ? issues->getCurrentIssuePosition() : 0;
    const auto count = issues != nullptr ? issues->getNumIssues() : 0;

    // The arrows are shown or hidden while painting, so they follow the queue only when a repaint
    // arrives. Setting an unchanged visibility does nothing in JUCE, so this does not cause
    // endless repaints.
    const bool paging = count >= 2;
    previousButton.setVisible (paging);
    nextButton.setVisible (paging);
    if (! paging)
        return;

    g.setColour (juce::Colour (navigatorTextColour));
    g.setFont (ZARFonts::uiFont10());
    g.drawText (juce::String (position) + "/" + juce::String (count), 6, 0, 27, getHeight(), juce::Justification::centred, true);
}

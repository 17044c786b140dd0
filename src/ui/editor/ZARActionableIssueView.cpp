/*
 * Keeps the cards in step with the issue manager's queue and picks the one on show. The
 * constructor, the show message and the queue message lead to _refreshPanels, which adds, deletes,
 * selects and lays out cards in that order; the hide message only hides the view. Keyboard focus
 * is tried after each refresh and each visibility change, because a card can take it only while it
 * is showing.
 */
#include "ui/editor/ZARActionableIssueView.h"

#include "constants/ZARFonts.h"
#include "core/ZARMessageManagerInterface.h"
#include "core/ZARProcessorInterface.h"
#include "services/ZARActionableIssueManagerInterface.h"
#include "ui/editor/ZARActionableIssueViewPanel.h"

#include <cmath>

namespace
{
// Halves are whole numbers: a card 332 wide in a view 746 wide starts at 373 - 166 = 207.
juce::Rectangle<int> centredCard (int viewWidth, int viewHeight, int cardWidth, int cardHeight)
{
    return { viewWidth / 2 - cardWidth / 2, viewHeight / 2 - cardHeight / 2, cardWidth, cardHeight };
}
} // namespace

juce::Font fitIssueTextFont (const juce::String& text, int maximumWidth)
{
    // Widths are rounded up before the comparison, so a text 200.3 wide does not fit 200 and steps
    // down.
    for (auto font : { ZARFonts::uiFont12(), ZARFonts::uiFont10() })
        if (std::ceil (font.getStringWidthFloat (text)) <= (float) maximumWidth)
            return font;
    return ZARFonts::uiFont8();
}

ZARActionableIssueView::ZARActionableIssueView (ZARProcessorInterface* processorInterface)
    : ZARFloatingPanelBase (processorInterface)
    , defaultPanel (std::make_unique<Panel> (processorInterface, nullptr))
{
    addChildComponent (*defaultPanel);
    _refreshPanels();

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

ZARActionableIssueView::~ZARActionableIssueView()
{
    // Focus held by the view or one of its cards is given up while the cards still exist.
    if (hasKeyboardFocus (true))
        giveAwayKeyboardFocus();

    defaultPanel.reset();
    panels.clear();
}

void ZARActionableIssueView::messageReceived (const ZARMessage* message)
{
    if (message == nullptr)
        return;

    if (message->id == "SHOW_ACTIONABLE_ISSUE_POPUP")
    {
        // The order matters: a refresh without a current issue hides the view, so showing it
        // afterwards is what lets the product card appear on an empty queue.
        _refreshPanels();
        setVisible (true);
    }
    else if (message->id == "HIDE_ACTIONABLE_ISSUE_POPUP")
    {
        setVisible (false);
    }
    else if (message->id == "ACTIONABLE_ISSUE_QUEUE_CHANGED")
    {
        _refreshPanels();
    }
    else
    {
        ZARFloatingPanelBase::messageReceived (message);
    }
}

void ZARActionableIssueView::_refreshPanels()
{
    auto* issues = processor != nullptr ? processor->getActionableIssueManager() : nullptr;
    // The queue is copied, so a change to the manager's own list cannot disturb the loop below.
    const auto queue = issues != nullptr ? issues->getIssues() : ZARActionableIssueManagerInterface::IssueQueue();

    // Issues are told apart by object, never by their texts.
    auto findPanel = [this] (const std::shared_ptr<ZARIssues::IssueBase>& issue) -> Panel*
    {
        for (auto* panel : panels)
            if (panel->getIssue() == issue)
                return panel;
        return nullptr;
    };

    // findPanel also sees cards added earlier in this loop, so an object queued twice still gets
    // one card.
    for (const auto& issue : queue)
        if (issue != nullptr && findPanel (issue) == nullptr)
            addChildComponent (panels.add (std::make_unique<Panel> (processor, issue)));

    // A card whose action is running stays, hidden, until a refresh after that action has ended.
    juce::Array<Panel*> leaving;
    for (auto* panel : panels)
        if (panel->getIssue() != nullptr && ! panel->isActionRunning() && (issues == nullptr || ! issues->containsIssue (panel->getIssue())))
            leaving.add (panel);

    // Cards are collected first because removal would disturb a loop over panels. The contains
    // test compares pointers only, so a card that a nested refresh has already deleted is skipped
    // without being touched.
    for (auto* panel : leaving)
        if (panels.contains (panel))
        {
            removeChildComponent (panel);
            panels.removeObject (panel);
        }

    const auto current = issues != nullptr ? issues->getCurrentIssue() : nullptr;
    for (auto* panel : panels)
        panel->setVisible (false);

    // A current issue that has no card falls back to the product card.
    auto* shown = current != nullptr ? findPanel (current) : nullptr;
    defaultPanel->setVisible (shown == nullptr);
    if (shown != nullptr)
        shown->setVisible (true);

    // Comes after the card is made visible, since a hidden card cannot take the focus.
    _focusCurrentPanel();

    if (current == nullptr)
        setVisible (false);

    // The size of the view may not have changed, but cards made above have no bounds until this
    // runs.
    resized();
    repaint();
}

void ZARActionableIssueView::_focusCurrentPanel()
{
    auto* issues = processor != nullptr ? processor->getActionableIssueManager() : nullptr;
    const auto current = issues != nullptr ? issues->getCurrentIssue() : nullptr;
    if (current == nullptr)
        return;

    for (auto* panel : panels)
        if (panel->getIssue() == current)
        {
            if (panel->isShowing())
                panel->grabKeyboardFocus();
            return;
        }
}

void ZARActionableIssueView::visibilityChanged()
{
    ZARFloatingPanelBase::visibilityChanged();
    _focusCurrentPanel();
}

void ZARActionableIssueView::paint (juce::Graphics& g)
{
    paintPanelBackground (g);
}

void ZARActionableIssueView::resized()
{
    ZARFloatingPanelBase::resized();

    const auto w = getWidth();
    const auto h = getHeight();
    for (auto* panel : panels)
    {
        const auto& issue = panel->getIssue();
        // The panel tests its own height against 433 as well: a view 431 high gives a card of 376
        // with the short changelog, a view 433 high a card of 440 with the tall one.
        if (issue != nullptr && issue->isUpdateIssue())
            panel->setBounds (centredCard (w, h, 420, h >= 433 ? 440 : 376));
        else
            panel->setBounds (centredCard (w, h, 332, 340));
    }
    defaultPanel->setBounds (centredCard (w, h, 332, 340));
}

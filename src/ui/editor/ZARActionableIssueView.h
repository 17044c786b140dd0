#pragma once

#include "ui/editor/ZARFloatingPanelBase.h"

#include <memory>

// The pop-up of actionable issues: one card per queued issue, made when the issue first shows up in the
// queue and deleted once it has left the queue and no action of its own is running. It shows the queue's
// current card (the product card when none is current) over the dimmed editor. It changes the queue only
// through the issue manager and follows the manager's announcements. Message thread only.
class ZARActionableIssueView : public ZARFloatingPanelBase
{
public:
    class Panel;

    explicit ZARActionableIssueView (ZARProcessorInterface* processorInterface);
    ~ZARActionableIssueView() override;

    void visibilityChanged() override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    void messageReceived (const ZARMessage* message) override;

    // The issue cards in the order they were made, and the product card.
    const juce::OwnedArray<Panel>& getPanels() const noexcept { return panels; }
    Panel& getDefaultPanel() const noexcept { return *defaultPanel; }

private:
    void _refreshPanels();
    void _focusCurrentPanel();

    juce::OwnedArray<Panel> panels;
    std::unique_ptr<Panel> defaultPanel;

    JUCE_DECLARE_NON_COPYABLE (ZARActionableIssueView)
};

// The UI font for an issue text: 12 points, stepping down to 10 and then 8 while the text is wider on one
// line than maximumWidth (8 also when it is still too wide).
juce::Font fitIssueTextFont (const juce::String& text, int maximumWidth);

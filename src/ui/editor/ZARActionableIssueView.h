#pragma once

#include "ui/editor/ZARFloatingPanelBase.h"

// The pop-up of actionable issues, for now only its shell: it covers the editor and dims it while an
// issue waits to be seen, opens on "SHOW_ACTIONABLE_ISSUE_POPUP" and closes on
// "HIDE_ACTIONABLE_ISSUE_POPUP" or "HIDE_ALL_FLOATING_PANELS". Its cards come with the issue cards.
class ZARActionableIssueView : public ZARFloatingPanelBase
{
public:
    explicit ZARActionableIssueView (ZARProcessorInterface* processorInterface);

    void paint (juce::Graphics& g) override;
    void messageReceived (const ZARMessage* message) override;

private:
    JUCE_DECLARE_NON_COPYABLE (ZARActionableIssueView)
};

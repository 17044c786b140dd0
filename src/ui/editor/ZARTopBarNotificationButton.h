#pragma once

#include "core/ZARMessageListener.h"
#include "ui/editor/ZARTopBarAnimatedButton.h"

// The bell: opens the issue pop-up, carries a red dot while any issue is queued, and gives way to the
// spinner while an update installer downloads.
class ZARTopBarNotificationButton : public ZARTopBarAnimatedButton,
                                    public ZARMessageListener
{
public:
    explicit ZARTopBarNotificationButton (ZARProcessorInterface* processorInterface);

    void mouseDown (const juce::MouseEvent& event) override;
    void paintOverChildren (juce::Graphics& g) override;
    bool shouldAnimate() override;
    void messageReceived (const ZARMessage* message) override;
};

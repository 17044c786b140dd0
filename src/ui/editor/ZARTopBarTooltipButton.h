#pragma once

#include "core/ZARMessageListener.h"
#include "ui/controls/ZARButton.h"

// Switches the editor's tooltips: a toggle that mirrors the machine-wide "TOOLTIP_STATE", flips it when
// clicked and follows every "TOOLTIP_STATE_CHANGED" of this instance, its own included.
class ZARTopBarTooltipButton : public ZARButton,
                               public ZARMessageListener
{
public:
    explicit ZARTopBarTooltipButton (ZARProcessorInterface* processorInterface);

    void mouseDown (const juce::MouseEvent& event) override;
    void messageReceived (const ZARMessage* message) override;

private:
    bool _readSetting() const;
};

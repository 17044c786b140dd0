#pragma once

#include "ui/kit/ZARComponent.h"
#include "ui/kit/ZARLayeredShadow.h"

// Base of the pop-overs the main view lays over the whole editor: they hide on "HIDE_ALL_FLOATING_PANELS",
// and their paint dims what lies behind and draws a raised panel where the subclass puts one.
// Message thread only.
class ZARFloatingPanelBase : public ZARComponent
{
public:
    explicit ZARFloatingPanelBase (ZARProcessorInterface* processorInterface);

    virtual float getCornerRadius() { return 8.0f; }
    // The raised panel inside this component; empty means no panel, only the dimming.
    virtual juce::Rectangle<int> getPanelBounds() { return {}; }

    void resized() override;
    void messageReceived (const ZARMessage* message) override;

    // For the subclass's paint: the dimming, then the panel's shadow and body.
    void paintPanelBackground (juce::Graphics& g);

    const juce::Path& getOutline() const noexcept { return outline; }
    const ZARLayeredShadow& getPanelShadow() const noexcept { return panelShadow; }

private:
    juce::Path outline;
    ZARLayeredShadow panelShadow;

    JUCE_DECLARE_NON_COPYABLE (ZARFloatingPanelBase)
};

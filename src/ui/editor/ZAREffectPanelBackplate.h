#pragma once

#include "ui/kit/ZARComponent.h"
#include "ui/kit/ZARScaledImage.h"

// The effect panel's background picture, stretched over the panel and clipped to its rounded corners.
// Decoded once, kept rescaled to the physical pixels it is painted at, so it stays sharp at every UI
// scale; buffered to an image so that ordinary repaints of the panel do not redraw it. Message thread.
class ZAREffectPanelBackplate : public ZARComponent
{
public:
    explicit ZAREffectPanelBackplate (ZARProcessorInterface* processorInterface);

    void paint (juce::Graphics& g) override;
    void resized() override;

    const ZARScaledImage& getBackgroundImage() const noexcept { return backgroundImage; }

private:
    ZARScaledImage backgroundImage;
};

/*
 * Draws a picture from the binary assets as the panel's background. The constructor only records
 * the encoded bytes. The first paint learns the physical pixel scale and has the picture loaded
 * for it; later size changes reload it at the scale already known.
 */
#include "ui/editor/ZAREffectPanelBackplate.h"

#include "constants/ZARBinaryAssets.h"

namespace
{
constexpr float backplateCornerRadius = 8.0f;
} // namespace

ZAREffectPanelBackplate::ZAREffectPanelBackplate (ZARProcessorInterface* processorInterface)
    : ZARComponent (processorInterface)
{
    const auto asset = ZARBinaryAssets::backplate();
    backgroundImage.imageData = asset.data;
    backgroundImage.imageDataSize = (int) asset.size;
    backgroundImage.needsDecode = true;
    setBufferedToImage (true);
}

void ZAREffectPanelBackplate::resized()
{
    const auto target = getLocalBounds().toFloat();
    if (target == backgroundImage.bounds)
        return;

    // Until the first paint there is no scaled image and no known pixel scale, so loading is left
    // to paint.
    backgroundImage.bounds = target;
    if (backgroundImage.scaledImage.isValid())
        backgroundImage.loadImageFromMemory();
}

void ZAREffectPanelBackplate::paint (juce::Graphics& g)
{
    if (! isVisible())
        return;

    // In local coordinates: the panel places the backplate at its origin, and the clip stays right elsewhere.
    juce::Path clip;
    clip.addRoundedRectangle (getLocalBounds().toFloat(), backplateCornerRadius);
    g.saveState();
    g.reduceClipRegion (clip);

    const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    // Also true after the window moves to a display of another density, where the picture kept so
    // far has the wrong number of pixels.
    if (scale != backgroundImage.pixelScale || ! backgroundImage.scaledImage.isValid())
    {
        backgroundImage.pixelScale = scale;
        backgroundImage.loadImageFromMemory();
    }

    const auto& target = backgroundImage.bounds;
    if (target.getWidth() > 0.0f && target.getHeight() > 0.0f && backgroundImage.scaledImage.isValid())
        g.drawImage (backgroundImage.scaledImage, target);

    g.restoreState();
}

/*
 * Builds the rounded outline of the slider strip and brings a shadow up to date with its type and
 * shape before drawing it.
 */
#include "ui/controls/layers/ZARSliderLayer.h"

juce::Path ZARSliderLayer::roundedStrip (float corner) const
{
    juce::Path path;
    path.addRoundedRectangle (sliderBounds, corner);
    return path;
}

void ZARSliderLayer::drawShadow (juce::Graphics& g, ZARLayeredShadow& shadow, int type, const juce::Path& shape)
{
    shadow.setShadowType (type);
    shadow.invalidateIfShapeChanged (shape);
    shadow.draw (g, getLocalBounds(), shape);
}

/*
 * Decodes a bitmap on first use and keeps a copy resampled to the pixel size of its bounds.
 */
#include "ui/kit/ZARScaledImage.h"

void ZARScaledImage::loadImageFromMemory()
{
    if (imageData == nullptr || bounds.getWidth() <= 0.0f || bounds.getHeight() <= 0.0f)
        return;

    if (needsDecode)
    {
        sourceImage = juce::ImageCache::getFromMemory (imageData, imageDataSize);
        needsDecode = false;
    }

    // Bounds small enough to round to zero pixels leave the previous scaledImage in place.
    const int width = juce::roundToInt (bounds.getWidth() * pixelScale);
    const int height = juce::roundToInt (bounds.getHeight() * pixelScale);
    if (sourceImage.isValid() && width > 0 && height > 0)
        scaledImage = sourceImage.rescaled (width, height, juce::Graphics::highResamplingQuality);
}

/*
 * Sets the default font and icons of a dropdown style and draws the parts that the concrete styles
 * have in common. The icon is handed over on each paint, but parsed again only when its document
 * has changed.
 */
#include "ui/kit/dropdown_styles/ZARDropdownStyleBase.h"

#include "constants/ZARFonts.h"

ZARDropdownStyleBase::ZARDropdownStyleBase()
    : font (ZARFonts::uiFont10())
    , leftButtonSvg (ZARBinaryAssets::chevronLeft())
    , rightButtonSvg (ZARBinaryAssets::chevronRight())
    , downArrowSvg (ZARBinaryAssets::chevronDown())
{
}

ZARDropdownStyleBase::~ZARDropdownStyleBase() = default;

void ZARDropdownStyleBase::paintDividersAndArrow (juce::Graphics& g, int w, int h)
{
    if (drawDividers)
    {
        g.setColour (juce::Colour (dividerColour));
        // With the defaults this is 2 * 5 + 15 = 25, so at w 200 the lines stand at x 25 and 175.
        const auto m = (float) (2 * buttonInset + buttonWidth);
        g.drawLine (m, 0.2f * (float) h, m, 0.8f * (float) h, 1.0f);
        g.drawLine ((float) w - m, 0.2f * (float) h, (float) w - m, 0.8f * (float) h, 1.0f);
    }

    if (drawDownArrow)
    {
        setIconAsset (arrowIcon, downArrowSvg);
        arrowIcon.setColour (buttonOffColour);

        // Natural size: a huge square centred on the point leaves the icon unscaled.
        const auto centreX = (float) (w - (2 * buttonWidth + downArrowWidth) - 1 + downArrowWidth / 2);
        // With the defaults and w 200 the arrow's centre x is 200 - 39 - 1 + 4 = 164, left of the
        // divider at 175.
        const auto centreY = (float) (h / 2);
        arrowIcon.draw (g, juce::Rectangle<float> (20000.0f, 20000.0f).withCentre ({ centreX, centreY }));
    }
}

// Compares the data pointer and size, not the bytes, so new content written at the same address
// with the same length goes unnoticed.
void setIconAsset (ZARSVGIcon& icon, const ZARBinaryAsset& asset)
{
    if (icon.svgData == asset.data && icon.svgDataSize == (std::uint64_t) asset.size)
        return;

    icon.svgData = asset.data;
    icon.svgDataSize = (std::uint64_t) asset.size;
    icon.needsRebuild = true;
}

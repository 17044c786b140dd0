/*
 * Paints two pill halves, then an icon and a fixed caption on each, all at constant coordinates.
 * The toggle state decides which half gets the purple pair of colours and which the grey pair. The
 * half icons are recoloured during every paint, whereas the location and cloud icons get their one
 * colour in the constructor.
 */
#include "ui/kit/button_styles/ZARBSBrindle_OnlineOfflineButton.h"

#include "constants/ZARBinaryAssets.h"
#include "constants/ZARFonts.h"
#include "ui/kit/button_styles/ZARButtonStyleDrawing.h"

namespace
{
constexpr juce::uint32 purple = 0xff8d7aff, purpleOutline = 0xff6d29d9;
constexpr juce::uint32 grey = 0xff353d47, greyOutline = 0xff434c5a;
constexpr juce::uint32 iconColour = 0xffe4e4eb, captionColour = 0xffe4e4eb;

constexpr int fillAndStroke = 2, strokeOnly = 1; // icon colour modes

// Both halves are 107 x 22 and overlap by two pixels.
const juce::Rectangle<float> leftSegmentArea { 0.0f, 0.0f, 107.0f, 22.0f };
// Starts at 105 while the left half ends at 107, which gives the pair a total width of 212.
const juce::Rectangle<float> rightSegmentArea { 105.0f, 0.0f, 107.0f, 22.0f };
constexpr juce::Point<float> locationCentre { 31.5f, 10.75f };
constexpr juce::Point<float> cloudCentre { 139.1f, 11.0f };
// Each caption area runs to the right edge of its half but starts further in on the left, so the
// centred word moves away from the icon.
const juce::Rectangle<int> localCaption { 10, 0, 97, 22 };
const juce::Rectangle<int> cloudCaption { 125, 0, 87, 22 };

ZARSVGIcon iconOf (ZARBinaryAsset asset)
{
    return { asset.data, asset.size };
}
} // namespace

ZARBSBrindle_OnlineOfflineButton::ZARBSBrindle_OnlineOfflineButton (juce::Button& owner, ZARProcessorInterface* processorInterface)
    : ZARButtonStyleBase (owner, processorInterface)
    , locationIcon (iconOf (ZARBinaryAssets::locationPin()))
    , cloudIcon (iconOf (ZARBinaryAssets::cloud()))
    , leftSegmentIcon (iconOf (ZARBinaryAssets::pillLeft()))
    , rightSegmentIcon (iconOf (ZARBinaryAssets::pillRight()))
{
    font = ZARFonts::uiFont10();
    attachShadowSwitchedOff();
    locationIcon.setColour (iconColour);
    // Set before the colour so that the recolouring applies to the strokes alone.
    cloudIcon.colourMode = strokeOnly;
    cloudIcon.setColour (iconColour);
}

// One icon object serves both passes, so its mode and colour are changed in between and the order
// matters. The first pass colours strokes as well as fills; the second puts the outline colour
// over those strokes. The icon is left in stroke mode, which is why each call sets the mode again
// at the start.
void ZARBSBrindle_OnlineOfflineButton::drawSegment (juce::Graphics& g, ZARSVGIcon& segment, juce::Rectangle<float> area,
                                                    juce::uint32 fill, juce::uint32 outline)
{
    segment.colourMode = fillAndStroke;
    segment.forceRecolour = true;
    segment.setColour (fill);
    segment.drawFitted (g, area);

    segment.colourMode = strokeOnly;
    segment.forceRecolour = true;
    segment.setColour (outline);
    segment.drawFitted (g, area);
}

void ZARBSBrindle_OnlineOfflineButton::paint (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool)
{
    using ZARButtonStyleDrawing::darkened;

    g.setFont (font);
    const auto on = button->getToggleState();
    // Only the grey pair is darkened; the purple values are passed on unchanged, so the selected
    // half looks the same with or without hover.
    const auto shownGrey = shouldDrawButtonAsHighlighted ? darkened (juce::Colour (grey)).getARGB() : grey;
    const auto shownGreyOutline = shouldDrawButtonAsHighlighted ? darkened (juce::Colour (greyOutline)).getARGB() : greyOutline;

    drawSegment (g, leftSegmentIcon, leftSegmentArea, on ? shownGrey : purple, on ? shownGreyOutline : purpleOutline);
    // Drawn second, so this half lies on top in the two shared pixel columns.
    drawSegment (g, rightSegmentIcon, rightSegmentArea, on ? purple : shownGrey, on ? purpleOutline : shownGreyOutline);

    // Icons and captions wait until both halves are down, since a half drawn later would cover
    // them.
    ZARButtonStyleDrawing::drawIconCentredOn (g, locationIcon, locationCentre.x, locationCentre.y);
    ZARButtonStyleDrawing::drawIconCentredOn (g, cloudIcon, cloudCentre.x, cloudCentre.y);

    g.setColour (juce::Colour (captionColour));
    g.drawText ("Local", localCaption, juce::Justification::centred, true);
    g.drawText ("Cloud", cloudCaption, juce::Justification::centred, true);
}

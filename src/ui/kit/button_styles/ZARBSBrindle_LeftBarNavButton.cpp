/*
 * Paints in layers: decoration or plain background, then the selection indicator, then icon and
 * caption. The graphics state is saved first because the decoration may narrow the clip for the
 * layers above it. Two shadows are involved: the inherited one belongs to the whole button, while
 * indicatorShadow is drawn directly during paint.
 */
#include "ui/kit/button_styles/ZARBSBrindle_LeftBarNavButton.h"

#include "constants/ZARFonts.h"
#include "ui/kit/button_styles/ZARButtonStyleDrawing.h"

namespace
{
constexpr float playCornerSize = 8.0f;
constexpr juce::uint32 selectedFromLeft = 0x804e5765, selectedToRight = 0x80353d47;
constexpr juce::uint32 separatorColour = 0xff434c5a;
constexpr float streamSeparatorThickness = 2.0f;

// The indicator (-5, 1, 10, h - 2): half of it lies outside the button.
constexpr float indicatorX = -5.0f, indicatorY = 1.0f, indicatorWidth = 10.0f, indicatorCornerSize = 5.0f;
constexpr juce::uint32 indicatorColour = 0xff8d7aff;
constexpr int indicatorGlowType = 25;
constexpr int selectedShadowType = 24;

constexpr int iconAboveCentre = 8; // icon centre above the middle
// Both offsets count from h / 2: at height 60 the icon is centred at y 22 and the caption runs
// from 36 to 50.
constexpr int captionBelowCentre = 6, captionHeight = 14;
} // namespace

ZARBSBrindle_LeftBarNavButton::ZARBSBrindle_LeftBarNavButton (juce::Button& owner, ZARProcessorInterface* processorInterface)
    : ZARButtonStyleBase (owner, processorInterface)
{
    owner.setBufferedToImage (false);
    plainMode = true;
    setStateColours (0xffe4e4eb, 0xffa6aec0, 0xffe4e4eb, 0xffa6aec0);
    owner.repaint();
    font = ZARFonts::uiFont10();
}

// Must run inside the caller's saved graphics state, since the clip set here stays in force after
// it returns.
void ZARBSBrindle_LeftBarNavButton::drawDecoration (juce::Graphics& g, bool on)
{
    const auto w = (float) button->getWidth();
    const auto h = (float) button->getHeight();
    const auto text = button->getButtonText();
    // Matches any part of the caption, so "Display" counts as well. A caption holding both words
    // gets both treatments.
    const auto isPlay = text.containsIgnoreCase ("Play");
    const auto isStream = text.containsIgnoreCase ("Stream");

    if (isPlay)
    {
        juce::Path clip;
        clip.addRoundedRectangle (0.0f, 0.0f, w, h, playCornerSize, playCornerSize, false, true, false, false);
        // The shadow gets the same outline as the clip, so both follow the rounded corner.
        shadow->setShadowShape (clip);
        g.reduceClipRegion (clip);
    }

    if (on)
    {
        // Both ends have alpha 0x80, so about half of what lies behind the button shows through.
        g.setGradientFill (juce::ColourGradient (juce::Colour (selectedFromLeft), 0.0f, 0.0f, juce::Colour (selectedToRight), w, 0.0f, false));
        g.fillAll();
    }

    g.setColour (juce::Colour (separatorColour));
    if (! isPlay)
        g.drawLine (0.0f, 0.0f, w, 0.0f, 1.0f);
    // The line is centred on y = h, so only half its thickness falls inside the button: half a
    // pixel normally, one pixel for the thick form.
    g.drawLine (0.0f, h, w, h, isStream ? streamSeparatorThickness : 1.0f);

    shadow->setTargetComponent (button);
    shadow->setShadowEnabled (on, true);
}

void ZARBSBrindle_LeftBarNavButton::paint (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool)
{
    const auto w = button->getWidth();
    const auto h = button->getHeight();
    const auto on = button->getToggleState();

    juce::Graphics::ScopedSaveState saved (g);

    if (plainMode)
    {
        // The shadow is switched off here rather than left alone, because an earlier paint outside
        // plain mode may have enabled it.
        shadow->setTargetComponent (button);
        shadow->setShadowEnabled (false, true);
    }
    else
    {
        drawDecoration (g, on);
    }

    if (on)
    {
        juce::Path indicator;
        // Spans x -5 to 5, which leaves a five-pixel strip with rounded right corners inside the
        // button. At height 60 it runs from y 1 to 59.
        indicator.addRoundedRectangle (indicatorX, indicatorY, indicatorWidth, (float) h - 2.0f, indicatorCornerSize);
        g.setColour (juce::Colour (indicatorColour));
        g.fillPath (indicator);

        if (! plainMode)
        {
            indicatorShadow.invalidateIfShapeChanged (indicator);
            indicatorShadow.setShadowType (indicatorGlowType);
            indicatorShadow.draw (g, g.getClipBounds(), indicator);
            shadow->setShadowType (selectedShadowType);
        }
    }

    const auto colour = ZARButtonStyleDrawing::stateColour (*this, on, shouldDrawButtonAsHighlighted);
    g.setColour (juce::Colour (colour));
    firstIcon.setColour (colour);
    // Whole-number halves keep the centre on a pixel boundary: at height 61 the icon sits at 30 -
    // 8 = 22.
    ZARButtonStyleDrawing::drawIconCentredOn (g, firstIcon, (float) (w / 2), (float) (h / 2 - iconAboveCentre));

    g.setFont (font);
    g.drawText (button->getButtonText(), 0, h / 2 + captionBelowCentre, w, captionHeight, juce::Justification::centred, true);
}

/*
 * Draws an outline whose colour answers to toggle, press and hover, then the text in a fixed
 * colour after a quarter turn. The outline comes before the rotation so that it stays in the
 * button's own coordinates.
 */
#include "ui/kit/button_styles/ZARBS_VerticalPill.h"

#include "constants/ZARFonts.h"
#include "ui/kit/button_styles/ZARButtonStyleDrawing.h"

namespace
{
constexpr float pillOutlineCornerSize = 9.0f;
constexpr juce::uint32 pillTextColour = 0xffe4e4eb;
} // namespace

ZARBS_VerticalPill::ZARBS_VerticalPill (juce::Button& owner, ZARProcessorInterface* processorInterface)
    : ZARButtonStyleBase (owner, processorInterface)
{
    setStateColours (0xff4e5765, 0xff353d47, 0xff8d7aff, 0xffa68bfa);
}

void ZARBS_VerticalPill::paint (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    const auto w = button->getWidth();
    const auto h = button->getHeight();
    const auto on = button->getToggleState();

    auto outline = on ? onColour : offColour;
    // Press outranks hover and takes the active shade of the opposite state: an off button shows
    // onOverColour, an on button offOverColour.
    if (shouldDrawButtonAsDown)
        outline = on ? offOverColour : onOverColour;
    else if (shouldDrawButtonAsHighlighted)
        // A push button has no state worth showing on hover.
        outline = button->getClickingTogglesState() ? (on ? onOverColour : offOverColour) : onColour;

    g.setColour (juce::Colour (outline));
    g.drawRoundedRectangle (ZARButtonStyleDrawing::insetBox (w, h), pillOutlineCornerSize, 1.0f);

    juce::Graphics::ScopedSaveState saved (g);
    // The box is turned too, so that the context's turn brings it back onto the button. For 20 by
    // 80 the pivot is (10, 40) and the box becomes (-30, 30, 80, 20), long enough for the text;
    // drawn through the turn, it covers 20 by 80 again.
    const auto turn = juce::AffineTransform::rotation (-juce::MathConstants<float>::halfPi, (float) (w / 2), (float) (h / 2));
    g.addTransform (turn);
    g.setColour (juce::Colour (pillTextColour));
    g.setFont (ZARFonts::uiFont10());
    g.drawText (button->getButtonText(), juce::Rectangle<int> (0, 0, w, h).transformedBy (turn).toFloat(),
                juce::Justification::centred, true);
}

/*
 * Keeps one pill path, built when the button is resized, and uses it both as the shadow's shape
 * and as the body drawn at every paint. Painting sends toggle state, hover and the first icon to
 * the shared pill painter, then lays the text over the result. A flag chooses between a glyph
 * layout and the plain centred drawing, with the same font and colour.
 */
#include "ui/kit/button_styles/ZARBS_NeumorphicTextAlt1.h"

#include "constants/ZARFonts.h"
#include "ui/kit/ZARGlyphText.h"
#include "ui/kit/button_styles/ZARButtonStyleDrawing.h"
#include "ui/kit/button_styles/ZARNeumorphicInsetPill.h"
#include "ui/kit/button_styles/ZARNeumorphicOutline.h"

ZARBS_NeumorphicTextAlt1::ZARBS_NeumorphicTextAlt1 (juce::Button& owner, ZARProcessorInterface* processorInterface)
    : ZARButtonStyleBase (owner, processorInterface)
{
    showShadow (15);
}

void ZARBS_NeumorphicTextAlt1::buttonResized()
{
    // A new size has to pass through here: paint reads the current width and height but never
    // rebuilds the path.
    outlinePath = ZARNeumorphicOutline::insetPill (button->getWidth(), button->getHeight());
    shadow->setShadowShape (outlinePath);
}

void ZARBS_NeumorphicTextAlt1::paint (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool)
{
    using Run = ZARNeumorphicRamp::Run;
    constexpr juce::uint32 textColour = 0xfff2f2f5;
    const auto w = button->getWidth();
    const auto h = button->getHeight();

    ZARNeumorphicInsetPill::paint (g, outlinePath, w, h, button->getToggleState(), shouldDrawButtonAsHighlighted,
                                   { { 0xff665cea, 0xff8d7aff, Run::corner }, { 0xff8d7aff, 0xff541daa, Run::corner } }, firstIcon);

    const auto textFont = ZARFonts::uiFont10();
    if (useGlyphTextLayout)
    {
        // The layout carries its own font and colour, so nothing is set on g in this branch.
        auto text = layoutGlyphText (button->getButtonText(), textFont, juce::Colour (textColour));
        text.setJustification (juce::Justification::centred);
        text.draw (g, juce::Rectangle<int> (0, 0, w, h).toFloat());
    }
    else
        ZARButtonStyleDrawing::drawCentredText (g, *button, textFont, textColour);
}

/*
 * Paints a cell by clipping to its outline, flooding that with a state colour and centring the
 * caption on top. Hover and press look alike, and the toggle state is never read, so the inherited
 * on colours have no effect here.
 */
#include "ui/kit/button_styles/ZARBS_ActionableIssuePanelButton.h"

#include "constants/ZARFonts.h"

ZARBS_ActionableIssuePanelButton::ZARBS_ActionableIssuePanelButton (juce::Button& owner, ZARProcessorInterface* processorInterface)
    : ZARButtonStyleBase (owner, processorInterface)
{
    offColour = 0xff1c1f24;
    offOverColour = 0xff8d7aff;
    owner.setClickingTogglesState (false);
}

void ZARBS_ActionableIssuePanelButton::paint (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    const auto w = button->getWidth();
    const auto h = button->getHeight();

    // The row sits on the panel's rounded bottom edge, so only the outer cells round a corner.
    juce::Path cell;
    // The last two flags are the bottom-left and bottom-right corners; a row with a single cell
    // sets both.
    cell.addRoundedRectangle (0.0f, 0.0f, (float) w, (float) h, 7.0f, 7.0f, false, false, isFirst, isLast);

    juce::Graphics::ScopedSaveState saved (g);
    // The flood fill below knows no shape of its own, so this clip is what rounds it.
    g.reduceClipRegion (cell);

    const auto active = shouldDrawButtonAsHighlighted || shouldDrawButtonAsDown;
    g.fillAll (juce::Colour (active ? offOverColour : offColour));

    g.setColour (juce::Colour (active ? 0xfff2f2f5 : 0xffe4e4eb));
    g.setFont (ZARFonts::uiFont14());
    g.drawText (button->getButtonText(), 0, 0, w, h, juce::Justification::centred, true);
}

/*
 * Keeps the inherited text painting and changes only the font and the four state colours.
 */
#include "ui/kit/button_styles/ZARBS_TextTwo.h"

#include "constants/ZARFonts.h"

ZARBS_TextTwo::ZARBS_TextTwo (juce::Button& owner, ZARProcessorInterface* processorInterface)
    : ZARBS_TextOne (owner, processorInterface)
{
    font = ZARFonts::uiFont10();
    setStateColours (0xffa6aec0, 0xff4e5765, 0xffe4e4eb, 0xffa6aec0);
}

#include "ui/kit/button_styles/ZARDERadiveDrawing.h"

namespace
{
constexpr int textInsetX = 9;
} // namespace

float ZARDERadiveDrawing::cornerFor (float cornerSize, int w, int h)
{
    return juce::jmin (cornerSize, (float) w / 2.0f, (float) h / 2.0f);
}

void ZARDERadiveDrawing::drawInsetText (juce::Graphics& g, const juce::Button& button)
{
    // Meant as left with no vertical flag, which sets the text at the top; JUCE 7 centres a text without a
    // vertical flag, so the top is asked for outright.
    g.drawText (button.getButtonText().toUpperCase(), textInsetX, 0, button.getWidth() - 2 * textInsetX, button.getHeight(),
                juce::Justification::topLeft, true);
}

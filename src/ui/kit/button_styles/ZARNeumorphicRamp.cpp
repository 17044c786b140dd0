/*
 * Turns the colours and run of a ramp into a fill for the current button size, and paints a path
 * with two such fills. The end points are worked out again on each call, so a resized button needs
 * no update.
 */
#include "ui/kit/button_styles/ZARNeumorphicRamp.h"

#include "ui/kit/button_styles/ZARButtonStyleDrawing.h"

juce::FillType ZARNeumorphicRamp::fillFor (int w, int h) const
{
    using P = juce::Point<float>;
    const auto fw = (float) w;
    const auto fh = (float) h;

    switch (run)
    {
        case Run::solid:
            return juce::FillType (juce::Colour (from));
        case Run::vertical:
            // The integer division puts both stops on one whole x: 12 for w 25.
            return ZARButtonStyleDrawing::opaqueGradient (from, P ((float) (w / 2), 0.0f), to, P ((float) (w / 2), fh));
        case Run::diagonal:
            return ZARButtonStyleDrawing::opaqueGradient (from, P (2.0f, 2.0f), to, P (fw - 4.0f, fh - 4.0f));
        case Run::rim:
            return ZARButtonStyleDrawing::opaqueGradient (from, P (1.0f, 1.0f), to, P (fw - 2.0f, fh - 2.0f));
        case Run::corner:
            break;
    }
    // Run::corner leaves the switch and ends here.
    return ZARButtonStyleDrawing::opaqueGradient (from, P (0.0f, 0.0f), to, P (fw, fh));
}

void ZARNeumorphicLook::paint (juce::Graphics& g, const juce::Path& path, int w, int h) const
{
    ZARButtonStyleDrawing::fillPath (g, path, fill.fillFor (w, h));
    // Stroked after the fill, since the stroke's inner half lies over it.
    ZARButtonStyleDrawing::strokePath (g, path, outline.fillFor (w, h));
}

/*
 * Paints a pill button in one of four states, chosen by on and highlighted. Off is a flat fill
 * with an optional stroke, and on is a face with a disc over it. The caller supplies the outline
 * and the two ramps for the plain on state.
 */
#include "ui/kit/button_styles/ZARNeumorphicInsetPill.h"

#include "ui/kit/button_styles/ZARButtonStyleDrawing.h"

void ZARNeumorphicInsetPill::paint (juce::Graphics& g, const juce::Path& outline, int w, int h, bool on, bool highlighted,
                                    const OnLook& onLook, ZARSVGIcon& icon)
{
    constexpr juce::uint32 light = 0xfff2f2f5;

    if (! on)
    {
        ZARButtonStyleDrawing::fillPath (g, outline, juce::FillType (juce::Colour (0xff434c5a)));
        if (highlighted)
            ZARButtonStyleDrawing::strokePath (g, outline, juce::FillType (juce::Colour (0xff8d7aff)));
        // Returns before the icon is touched, so in the off state it keeps the colour it already
        // had.
        return;
    }

    // Highlighted, both styles show the same light face around the same disc.
    const auto face = highlighted ? ZARNeumorphicRamp::solid (light) : onLook.face;
    const auto disc = highlighted ? ZARNeumorphicRamp { 0xff8d7aff, 0xff541daa, ZARNeumorphicRamp::Run::corner } : onLook.disc;
    ZARButtonStyleDrawing::fillPath (g, outline, face.fillFor (w, h));

    // The disc is built from w and h and not from the outline, so without this test it could
    // appear with no face around it.
    if (! outline.isEmpty())
    {
        juce::Path discPath;
        discPath.addEllipse (2.0f, 2.0f, (float) juce::jmax (w - 4, 0), (float) juce::jmax (h - 4, 0));
        ZARButtonStyleDrawing::fillPath (g, discPath, disc.fillFor (w, h));
    }
    icon.setColour (light);
}

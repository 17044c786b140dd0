#pragma once

#include "ui/kit/ZARSVGIcon.h"
#include "ui/kit/button_styles/ZARNeumorphicRamp.h"

// The shared states of the inset pill styles: grey when off (outlined only while highlighted), and when on
// a face with a disc inside it. Only the two ramps of the on state, not highlighted, differ between the styles.
namespace ZARNeumorphicInsetPill
{
struct OnLook
{
    ZARNeumorphicRamp face;
    ZARNeumorphicRamp disc;
};

// Paints the face, outline and disc of the state; when on, also turns the icon light.
void paint (juce::Graphics& g, const juce::Path& outline, int w, int h, bool on, bool highlighted, const OnLook& onLook, ZARSVGIcon& icon);
} // namespace ZARNeumorphicInsetPill

/*
 * Builds the paths that the neumorphic looks fill and stroke, inset from the button's edge.
 */
#include "ui/kit/button_styles/ZARNeumorphicOutline.h"

namespace
{
// Side of a box starting at 0.5: for w 10 it runs from 0.5 to 9.5, so a 1-pixel stroke covers
// exactly 0 to 10.
float w1 (int w) { return (float) juce::jmax (w - 1, 0); }
} // namespace

juce::Path ZARNeumorphicOutline::pill (int w, int h)
{
    juce::Path path;
    path.addRoundedRectangle (0.5f, 0.5f, w1 (w), w1 (h), w1 (h) / 2.0f);
    return path;
}

juce::Path ZARNeumorphicOutline::insetPill (int w, int h)
{
    juce::Path path;
    path.addRoundedRectangle (1.0f, 1.0f, (float) juce::jmax (w - 2, 0), (float) juce::jmax (h - 2, 0), (float) h / 2.0f);
    return path;
}

juce::Path ZARNeumorphicOutline::ellipse (int w, int h)
{
    juce::Path path;
    path.addEllipse (0.5f, 0.5f, w1 (w), w1 (h));
    return path;
}

juce::Path ZARNeumorphicOutline::roundedBox (int w, int h, float cornerSize)
{
    juce::Path path;
    // For 20 by 11 and a corner of 8 this gives min (8, 9.5, 5) = 5.
    path.addRoundedRectangle (0.5f, 0.5f, w1 (w), w1 (h), juce::jmin (cornerSize, w1 (w) / 2.0f, w1 (h) / 2.0f));
    return path;
}

/*
 * Paints the two resting bars of a meter slider and keeps the level meter stretched over the whole
 * layer. Both therefore share one origin, and the same bar rectangles are valid in either.
 */
#include "ui/controls/layers/ZARSliderMeterTrack.h"

ZARSliderMeterTrack::ZARSliderMeterTrack (ZARParameterKnob& knob, bool isHorizontal)
    : ZARSliderLayer (knob)
    , horizontal (isHorizontal)
    , meter (*this)
{
    addAndMakeVisible (meter);
}

void ZARSliderMeterTrack::resized()
{
    meter.setBounds (getLocalBounds());
}

void ZARSliderMeterTrack::paint (juce::Graphics& g)
{
    if (! horizontal)
    {
        g.setColour (juce::Colour (0xff353d47));
        g.fillRect (leftBarBounds);
        g.fillRect (rightBarBounds);
        return;
    }

    // Whole pixels, so the two bars sit crisp around the tabs.
    const auto& b = sliderBounds;
    // The bars hug the strip's edges: y = 9 and height 12 give tops of 9 and 9 + 12 - 5 = 16.
    g.setColour (barColour);
    g.fillRect ((int) b.getX(), (int) b.getY(), (int) b.getWidth(), 5);
    g.fillRect ((int) b.getX(), (int) (b.getY() + b.getHeight() - 5.0f), (int) b.getWidth(), 5);
}

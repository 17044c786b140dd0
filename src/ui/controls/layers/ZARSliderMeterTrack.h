#pragma once

#include "ui/controls/layers/ZARSliderLayer.h"
#include "ui/controls/layers/ZARSliderMeter.h"

// The track of the meter sliders: two dark bars, with the level meter drawing over them as a child.
class ZARSliderMeterTrack : public ZARSliderLayer
{
public:
    ZARSliderMeterTrack (ZARParameterKnob& knob, bool horizontal);

    void paint (juce::Graphics& g) override;
    void resized() override;

    const bool horizontal;
    juce::Rectangle<float> leftBarBounds, rightBarBounds;
    juce::Colour barColour { 0xff353d47 };
    ZARSliderMeter meter;
};

template <int knobType>
class ZARSliderMeterTrackOf : public ZARSliderMeterTrack
{
public:
    using ZARSliderMeterTrack::ZARSliderMeterTrack;
};

using ZARSliderHorizontalMeterLargeTrack = ZARSliderMeterTrackOf<10>;
using ZARSliderVerticalMeterLargeTrack = ZARSliderMeterTrackOf<11>;

#pragma once

#include "ui/controls/layers/ZARSliderLayer.h"

// The thumbs, drawn at the value position: the dry/wet pill, the grip of the small and large sliders
// (on a drop shadow), the marker inset in the track of the tiny and vertical sliders (clipped to the
// track, so half of it shows at either end) and the two tabs of the meter sliders.
class ZARSliderThumb : public ZARSliderLayer
{
public:
    enum class Look
    {
        pill,
        smallGrip,
        largeGrip,
        horizontalMarker,
        verticalMarker,
        horizontalTabs,
        verticalTabs
    };

    // trackCorner: the corner of the track a marker is clipped to.
    ZARSliderThumb (ZARParameterKnob& knob, Look look, float trackCorner = 0.0f);

    void paint (juce::Graphics& g) override;

    const Look look;
    const float trackCorner;
    ZARLayeredShadow shadow;

private:
    void paintGrip (juce::Graphics& g, bool large);
    void paintMarker (juce::Graphics& g, bool vertical);
    void paintTabs (juce::Graphics& g, bool vertical);
};

template <int knobType>
class ZARSliderThumbOf : public ZARSliderThumb
{
public:
    using ZARSliderThumb::ZARSliderThumb;
};

using ZARSliderHorizontalSmallThumb = ZARSliderThumbOf<6>;
using ZARSliderVerticalSmallThumb = ZARSliderThumbOf<7>;
using ZARSliderVerticalMiniThumb = ZARSliderThumbOf<8>;
using ZARSliderHorizontalLargeThumb = ZARSliderThumbOf<9>;
using ZARSliderHorizontalMeterLargeThumb = ZARSliderThumbOf<10>;
using ZARSliderVerticalMeterLargeThumb = ZARSliderThumbOf<11>;
using ZARSliderHorizontalTinyThumb = ZARSliderThumbOf<12>;
using ZARSliderHorizontalDryWetThumb = ZARSliderThumbOf<13>;

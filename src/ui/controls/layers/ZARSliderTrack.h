#pragma once

#include "ui/controls/layers/ZARSliderLayer.h"

// The plain tracks. Inset (types 7, 8, 12, 13): a grey strip with an inner shadow drawn over it, the
// dry/wet one with "Dry" in the 26 pixels left of it. Raised (types 6 and 9): a light strip on a drop
// shadow. The fill up to the value belongs to the modulation lines, not to the track.
class ZARSliderTrack : public ZARSliderLayer
{
public:
    enum class Look
    {
        inset,
        raised
    };

    ZARSliderTrack (ZARParameterKnob& knob, Look look, float cornerSize, bool drawsDryText = false);

    void paint (juce::Graphics& g) override;

    const Look look;
    const float cornerSize;
    const bool drawsDryText;
    ZARLayeredShadow shadow;
};

// One class per slider type, so that each type's layers are told apart by their class.
template <int knobType>
class ZARSliderTrackOf : public ZARSliderTrack
{
public:
    using ZARSliderTrack::ZARSliderTrack;
};

using ZARSliderHorizontalSmallTrack = ZARSliderTrackOf<6>;
using ZARSliderVerticalSmallTrack = ZARSliderTrackOf<7>;
using ZARSliderVerticalMiniTrack = ZARSliderTrackOf<8>;
using ZARSliderHorizontalLargeTrack = ZARSliderTrackOf<9>;
using ZARSliderHorizontalTinyTrack = ZARSliderTrackOf<12>;
using ZARSliderHorizontalDryWetTrack = ZARSliderTrackOf<13>;

/*
 * Turns a knob type number into a finished slider group. The chosen case passes strips, looks and
 * corner sizes to one of two templates, which create the layers, set their bounds and move them
 * into the group, the sole owner from then on. For the plain sliders the strip stands both in the
 * table of lines and in the case, and the two must agree, or the modulation would be measured
 * along another travel than the thumb.
 */
#include "ui/controls/layers/ZARSliderLayerFactory.h"

#include "ui/controls/layers/ZARSliderLayerGroups.h"
#include "ui/controls/layers/ZARSliderMeterTrack.h"
#include "ui/controls/layers/ZARSliderThumb.h"
#include "ui/controls/layers/ZARSliderTrack.h"

namespace
{
// One row of settings for a lines layer. The bar corner is half the thickness in each row, so a
// long enough bar ends in half circles. The centred flag has no effect in a vertical row, because
// the band calculation tests the vertical flag first.
struct LinesValues
{
    juce::Rectangle<float> bounds;
    float thickness, barCorner, trackCorner;
    bool clipToStrip, isVertical, isCentred;
    juce::Colour fill;
};

// The meter sliders fill with nothing: their lines show only the modulation, on both sides of the meter.
const juce::Colour noFill = juce::Colour (0xff282c33).withAlpha ((juce::uint8) 0);

// clang-format off
//                                      strip                     T      C      K     strip  vertical centred fill
const LinesValues smallLines        { { 9, 4, 97, 9 },          3.75f, 1.875f, 4.0f, false, false, true,  juce::Colour (0xff1c1f24) };
// The strip ends at x = 19 and the bar band starts 2 pixels further right, at 21 to 23. It lies
// outside the strip, so the row asks for the clip that limits only the travel.
const LinesValues verticalSmallLines{ { 15, 0, 4, 70 },         2.0f,  1.0f,   2.0f, true,  true,  true,  juce::Colour (0xffa6aec0) };
const LinesValues verticalMiniLines { { 16, 8, 8, 36 },         2.0f,  1.0f,   2.0f, true,  true,  true,  juce::Colour (0xffa6aec0) };
const LinesValues largeLines        { { 6, 5, 177, 15 },        4.0f,  2.0f,   4.0f, false, false, true,  juce::Colour (0xff1c1f24) };
// Centred on a strip as high as the bar is thick, the band is the strip itself: y 4 to 7, above
// the track at 9 to 21. The second row gives 23 to 26, below it.
const LinesValues meterLines        { { 2, 4, 152, 3 },         3.0f,  1.5f,   1.5f, false, false, true,  noFill };
const LinesValues meterSecondLines  { { 2, 23, 152, 3 },        3.0f,  1.5f,   1.5f, false, false, true,  noFill };
// The band lies 2 pixels right of the strip: x 5 to 7 here and 23 to 25 in the second row, on
// either side of the track at 9 to 21. The second strip therefore starts at 18, under the track,
// although its bar shows beside it.
const LinesValues verticalMeterLines{ { 0, 2, 3, 152 },         2.0f,  1.0f,   1.0f, true,  true,  true,  noFill };
const LinesValues verticalMeterSecondLines { { 18, 2, 3, 152 }, 2.0f,  1.0f,   1.0f, true,  true,  true,  noFill };
// Neither centred nor vertical, so the band sits above the strip: 5 - 3 - 2 = 0 to 3 here, and 2
// to 5 in the next row.
const LinesValues tinyLines         { { 0, 5, 93, 5 },          3.0f,  1.5f,   2.5f, true,  false, false, juce::Colour (0xffa6aec0) };
const LinesValues dryWetLines       { { 26, 7, 187, 5 },        3.0f,  1.5f,   3.0f, true,  false, false, juce::Colour (0xffa6aec0) };
// clang-format on

std::unique_ptr<ZARSliderModulationLines> makeLines (ZARParameterKnob& knob, const LinesValues& v)
{
    // Each call makes a new layer, so the two lines of a meter slider share no state. Rounded
    // value fill is on for all rows and so has no column.
    auto lines = std::make_unique<ZARSliderModulationLines> (knob);
    lines->sliderBounds = v.bounds;
    lines->barThickness = v.thickness;
    lines->barCornerSize = v.barCorner;
    lines->trackCornerSize = v.trackCorner;
    lines->clipToStrip = v.clipToStrip;
    lines->isVertical = v.isVertical;
    lines->isCentred = v.isCentred;
    lines->roundedValueFill = true;
    lines->valueFillColour = v.fill;
    return lines;
}

// Sets the bounds while passing the layer on, so that it can be written inside a constructor call.
// The pointer converts to the base layer type on return, and ownership moves with it.
template <typename Layer>
std::unique_ptr<ZARSliderLayer> withBounds (std::unique_ptr<Layer> layer, juce::Rectangle<float> bounds)
{
    layer->sliderBounds = bounds;
    return layer;
}

// Track and thumb get the same strip and corner, so both place the value at the same point. The
// group receives no second lines, which selects the plain stacking order.
template <typename Group, typename Track, typename Thumb>
std::unique_ptr<ZARKnobLayerGroupBase> plainSlider (ZARParameterKnob& knob, juce::Rectangle<float> strip, ZARSliderTrack::Look trackLook, float trackCorner,
                                                    ZARSliderThumb::Look thumbLook, const LinesValues& lines, bool dryText = false)
{
    return std::make_unique<Group> (withBounds (std::make_unique<Track> (knob, trackLook, trackCorner, dryText), strip),
                                    withBounds (std::make_unique<Thumb> (knob, thumbLook, trackCorner), strip),
                                    makeLines (knob, lines));
}

// The thumb has a strip of its own that is wider across the travel, but its start and length along
// the travel must match the track's. For type 10 both run from x = 2 for 152 pixels, while the
// thumb covers y 2 to 28 and the track 9 to 21.
template <typename Group, typename Track, typename Thumb>
std::unique_ptr<ZARKnobLayerGroupBase> meterSlider (ZARParameterKnob& knob, bool horizontal, juce::Rectangle<float> trackStrip, juce::Rectangle<float> leftBar,
                                                    juce::Rectangle<float> rightBar, juce::Rectangle<float> thumbStrip, const LinesValues& lines, const LinesValues& secondLines)
{
    auto track = std::make_unique<Track> (knob, horizontal);
    track->sliderBounds = trackStrip;
    // Track and meter each keep a copy of the bars, and the copies must match: the vertical track
    // paints its bars from its own, and the meter draws the levels from the other.
    track->leftBarBounds = track->meter.leftBar = leftBar;
    track->rightBarBounds = track->meter.rightBar = rightBar;
    const auto tabs = horizontal ? ZARSliderThumb::Look::horizontalTabs : ZARSliderThumb::Look::verticalTabs;
    // Passing second lines is what makes the group stack and repaint as a meter slider.
    return std::make_unique<Group> (std::move (track), withBounds (std::make_unique<Thumb> (knob, tabs), thumbStrip),
                                    makeLines (knob, lines), makeLines (knob, secondLines));
}
} // namespace

std::unique_ptr<ZARKnobLayerGroupBase> makeSliderLayerGroup (ZARParameterKnob& knob, int knobType)
{
    using TrackLook = ZARSliderTrack::Look;
    using ThumbLook = ZARSliderThumb::Look;
    switch (knobType)
    {
        case 6:
            return plainSlider<ZARSliderHorizontalSmallLayerGroup, ZARSliderHorizontalSmallTrack, ZARSliderHorizontalSmallThumb> (
                knob, { 9, 4, 97, 9 }, TrackLook::raised, 4.0f, ThumbLook::smallGrip, smallLines);
        case 7:
            return plainSlider<ZARSliderVerticalSmallLayerGroup, ZARSliderVerticalSmallTrack, ZARSliderVerticalSmallThumb> (
                knob, { 15, 0, 4, 70 }, TrackLook::inset, 2.0f, ThumbLook::verticalMarker, verticalSmallLines);
        case 8:
            return plainSlider<ZARSliderVerticalMiniLayerGroup, ZARSliderVerticalMiniTrack, ZARSliderVerticalMiniThumb> (
                knob, { 16, 8, 8, 36 }, TrackLook::inset, 2.0f, ThumbLook::verticalMarker, verticalMiniLines);
        case 9:
            return plainSlider<ZARSliderHorizontalLargeLayerGroup, ZARSliderHorizontalLargeTrack, ZARSliderHorizontalLargeThumb> (
                knob, { 6, 5, 177, 15 }, TrackLook::raised, 5.0f, ThumbLook::largeGrip, largeLines);
        // The 12 pixel strip holds two bars of 5 with a gap of 2: y 9 to 14 and 16 to 21. Type 11
        // uses the same numbers with the axes swapped.
        case 10:
            return meterSlider<ZARSliderHorizontalMeterLargeLayerGroup, ZARSliderHorizontalMeterLargeTrack, ZARSliderHorizontalMeterLargeThumb> (
                knob, true, { 2, 9, 152, 12 }, { 2, 9, 152, 5 }, { 2, 16, 152, 5 }, { 2, 2, 152, 26 }, meterLines, meterSecondLines);
        case 11:
            return meterSlider<ZARSliderVerticalMeterLargeLayerGroup, ZARSliderVerticalMeterLargeTrack, ZARSliderVerticalMeterLargeThumb> (
                knob, false, { 9, 2, 12, 152 }, { 9, 2, 5, 152 }, { 16, 2, 5, 152 }, { 2, 2, 26, 152 }, verticalMeterLines, verticalMeterSecondLines);
        case 12:
            return plainSlider<ZARSliderHorizontalTinyLayerGroup, ZARSliderHorizontalTinyTrack, ZARSliderHorizontalTinyThumb> (
                knob, { 0, 5, 93, 5 }, TrackLook::inset, 2.5f, ThumbLook::horizontalMarker, tinyLines);
        case 13:
            return plainSlider<ZARSliderHorizontalDryWetLayerGroup, ZARSliderHorizontalDryWetTrack, ZARSliderHorizontalDryWetThumb> (
                knob, { 26, 7, 187, 5 }, TrackLook::inset, 3.0f, ThumbLook::pill, dryWetLines, true);
        default:
            return {};
    }
}

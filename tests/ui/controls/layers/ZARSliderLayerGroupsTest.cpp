/*
 * Runs through the slider knob types 6 to 13 and compares the layer group that each one gets with
 * a table of expected classes, bounds, label settings and line geometry. Further tests check how
 * the layers are stacked, that mouse clicks pass through them to the knob, and which of them
 * repaint when only the value changes. The last part paints the thumb or track alone and checks
 * pixels at places worked out from the strips in the table. All of them start by setting the type
 * on the container and then asking the knob for its group.
 */
#include "ui/controls/layers/ZARSliderLayerGroups.h"

#include "constants/ZARFonts.h"
#include "ui/controls/layers/KnobLayerTestServices.h"
#include "ui/controls/layers/ZARSliderMeterTrack.h"
#include "ui/controls/layers/ZARSliderThumb.h"
#include "ui/controls/layers/ZARSliderTrack.h"
#include "ui/kit/KitTestImages.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
using Answers = ZARSliderLayerGroup::Answers;

// Each row of the table needs other class names, so the check is a template whose instances share
// one plain signature. The pointer casts give null for a wrong class, and the null test on the
// group comes first so that its track and thumb are read only from a group of the right kind.
template <typename Group, typename Track, typename Thumb>
bool hasClasses (ZARKnobLayerGroupBase& base)
{
    auto* group = dynamic_cast<Group*> (&base);
    return group != nullptr && dynamic_cast<Track*> (&group->getTrack()) != nullptr && dynamic_cast<Thumb*> (&group->getThumb()) != nullptr;
}

// Expected settings of one modulation lines layer. In the rows below the bar corner is always half
// the thickness, which makes fully round ends, as with 3.75 and 1.875. The meter types have a fill
// with zero alpha, so their lines draw no value fill over the meter.
struct LinesRow
{
    juce::Rectangle<float> strip;
    float thickness, barCorner, trackCorner;
    bool clipToStrip, isVertical, isCentred;
    juce::uint32 fill;
};

struct SliderRow
{
    int type;
    // Holds an instance of hasClasses; std::function lets rows with different template arguments
    // sit in one array.
    std::function<bool (ZARKnobLayerGroupBase&)> classes;
    Answers answers;
    // Both strips agree except for the two meters, whose thumb reaches past the bars on both
    // sides: for type 10 the track covers y 9 to 21 and the thumb y 2 to 28.
    juce::Rectangle<float> trackStrip, thumbStrip;
    LinesRow lines;
    bool meter;
    // Read only when meter is true; the other rows leave it empty.
    LinesRow secondLines;
};

// The Part's tables, typed out again so that the test does not read the code's own.
const SliderRow rows[] = {
    { 6, hasClasses<ZARSliderHorizontalSmallLayerGroup, ZARSliderHorizontalSmallTrack, ZARSliderHorizontalSmallThumb>, { 0, { 0, 0, 115, 46 }, { 0, 4, 115, 20 }, { 4, 24, 15, 15 }, { 115 - 19, 24, 15, 15 }, 0.7f, 20, false, 20, 0, true }, { 9, 4, 97, 9 }, { 9, 4, 97, 9 }, { { 9, 4, 97, 9 }, 3.75f, 1.875f, 4.0f, false, false, true, 0xff1c1f24 }, false, {} },
    { 7, hasClasses<ZARSliderVerticalSmallLayerGroup, ZARSliderVerticalSmallTrack, ZARSliderVerticalSmallThumb>, { 1, { 0, 0, 34, 92 }, { 0, 6, 34, 72 }, { 1, 8, 12, 12 }, { 1, 20, 12, 12 }, 0.9f, 0, false, 20, 0, true }, { 15, 0, 4, 70 }, { 15, 0, 4, 70 }, { { 15, 0, 4, 70 }, 2.0f, 1.0f, 2.0f, true, true, true, 0xffa6aec0 }, false, {} },
    { 8, hasClasses<ZARSliderVerticalMiniLayerGroup, ZARSliderVerticalMiniTrack, ZARSliderVerticalMiniThumb>, { 1, { 0, 0, 40, 64 }, { 0, 0, 40, 44 }, { 1, 1, 12, 12 }, { 1, 13, 12, 12 }, 1.0f, 0, false, 20, 0, true }, { 16, 8, 8, 36 }, { 16, 8, 8, 36 }, { { 16, 8, 8, 36 }, 2.0f, 1.0f, 2.0f, true, true, true, 0xffa6aec0 }, false, {} },
    { 9, hasClasses<ZARSliderHorizontalLargeLayerGroup, ZARSliderHorizontalLargeTrack, ZARSliderHorizontalLargeThumb>, { 0, { 0, 0, 189, 48 }, { 0, 4, 189, 26 }, { 6, 31, 15, 15 }, { 24, 31, 15, 15 }, 0.5f, 31, false, 20, 0, true }, { 6, 5, 177, 15 }, { 6, 5, 177, 15 }, { { 6, 5, 177, 15 }, 4.0f, 2.0f, 4.0f, false, false, true, 0xff1c1f24 }, false, {} },
    { 10, hasClasses<ZARSliderHorizontalMeterLargeLayerGroup, ZARSliderHorizontalMeterLargeTrack, ZARSliderHorizontalMeterLargeThumb>, { 0, { 0, 0, 180, 30 }, { 19, 0, 156, 30 }, { 1, 1, 15, 15 }, { 1, 30 - 14, 15, 15 }, 1.0f, 224, false, 20, 0, false }, { 2, 9, 152, 12 }, { 2, 2, 152, 26 }, { { 2, 4, 152, 3 }, 3.0f, 1.5f, 1.5f, false, false, true, 0x00282c33 }, true, { { 2, 23, 152, 3 }, 3.0f, 1.5f, 1.5f, false, false, true, 0x00282c33 } },
    { 11, hasClasses<ZARSliderVerticalMeterLargeLayerGroup, ZARSliderVerticalMeterLargeTrack, ZARSliderVerticalMeterLargeThumb>, { 1, { 0, 0, 40, 176 }, { 5, 0, 30, 156 }, { 0, 176 - 15, 15, 15 }, { 40 - 19, 176 - 16, 17, 17 }, 1.0f, 224, false, 20, 0, false }, { 9, 2, 12, 152 }, { 2, 2, 26, 152 }, { { 0, 2, 3, 152 }, 2.0f, 1.0f, 1.0f, true, true, true, 0x00282c33 }, true, { { 18, 2, 3, 152 }, 2.0f, 1.0f, 1.0f, true, true, true, 0x00282c33 } },
    { 12, hasClasses<ZARSliderHorizontalTinyLayerGroup, ZARSliderHorizontalTinyTrack, ZARSliderHorizontalTinyThumb>, { 0, { 0, 0, 130, 22 }, { 37, 0, 93, 10 }, { 16, 4, 15, 15 }, { 0, 4, 15, 15 }, 0.7f, 10, true, 36, 1, true }, { 0, 5, 93, 5 }, { 0, 5, 93, 5 }, { { 0, 5, 93, 5 }, 3.0f, 1.5f, 2.5f, true, false, false, 0xffa6aec0 }, false, {} },
    { 13, hasClasses<ZARSliderHorizontalDryWetLayerGroup, ZARSliderHorizontalDryWetTrack, ZARSliderHorizontalDryWetThumb>, { 0, { 0, 0, 317, 20 }, { 38, 0, 239, 20 }, { 17, 0 + 20 / 2 - 7, 15, 15 }, { 0, 0 + 20 / 2 - 7, 15, 15 }, 0.8f, 0, false, 33, 0, true }, { 26, 7, 187, 5 }, { 26, 7, 187, 5 }, { { 26, 7, 187, 5 }, 3.0f, 1.5f, 3.0f, true, false, false, 0xffa6aec0 }, false, {} },
};

// Takes the place of the row in the messages, so that a failure in this shared helper still names
// the type and which of the two line layers it concerns.
void expectLines (ZARSliderModulationLines& lines, const LinesRow& row, const std::string& where)
{
    EXPECT_EQ (lines.sliderBounds, row.strip) << where;
    EXPECT_FLOAT_EQ (lines.barThickness, row.thickness) << where;
    EXPECT_FLOAT_EQ (lines.barCornerSize, row.barCorner) << where;
    EXPECT_FLOAT_EQ (lines.trackCornerSize, row.trackCorner) << where;
    EXPECT_EQ (lines.clipToStrip, row.clipToStrip) << where;
    EXPECT_EQ (lines.isVertical, row.isVertical) << where;
    EXPECT_EQ (lines.isCentred, row.isCentred) << where;
    // Not a column of the table, because it holds for every slider type.
    EXPECT_TRUE (lines.roundedValueFill) << where;
    EXPECT_EQ (lines.valueFillColour.getARGB(), row.fill) << where;
}

class SliderGroupsTest : public ::testing::Test
{
protected:
    // Switches the type and returns the group that belongs to it. Each type has a group class of
    // its own, so the group is a different object after a switch; fetch it again rather than keep
    // a reference from an earlier type. The reference cast throws if the type does not give a
    // slider group.
    ZARSliderLayerGroup& setType (int type)
    {
        container.setKnobType (type);
        return dynamic_cast<ZARSliderLayerGroup&> (*knob.getLayerGroup());
    }

    KnobLayerTestServices services;
    ZARKnobContainer container { &services };
    ZARParameterKnob& knob = container.getKnob();
};

TEST_F (SliderGroupsTest, AnswersAndConstructionValuesOfEverySliderType)
{
    for (const auto& row : rows)
    {
        const auto where = "type " + std::to_string (row.type);
        auto& group = setType (row.type);
        // An assertion rather than an expectation: with the wrong classes the comparisons below
        // would only add noise.
        ASSERT_TRUE (row.classes (group)) << where;

        const auto& a = row.answers;
        EXPECT_EQ (group.isVerticalDrag(), a.verticalDrag) << where;
        EXPECT_EQ (group.getTotalBounds(), a.total) << where;
        EXPECT_EQ (group.getControlBounds(), a.control) << where;
        EXPECT_EQ (group.getFirstAccessoryBounds(), a.firstAccessory) << where;
        EXPECT_EQ (group.getSecondAccessoryBounds(), a.secondAccessory) << where;
        EXPECT_FLOAT_EQ (group.getLabelWidthRatio(), a.labelWidthRatio) << where;
        EXPECT_EQ (group.getLabelTop(), a.labelTop) << where;
        // Only the height is compared, which is enough to tell the two font sizes apart.
        EXPECT_FLOAT_EQ (group.getLabelFont().getHeight(), (a.tinyFont ? ZARFonts::uiFont8() : ZARFonts::uiFont10()).getHeight()) << where;
        EXPECT_EQ (group.getLabelJustification(), a.labelJustification) << where;
        EXPECT_EQ (group.getLabelAlignmentMode(), a.labelAlignmentMode) << where;
        // Only the meters, which move every frame, refuse the image cache.
        EXPECT_EQ (group.allowsImageCaching(), ! row.meter) << where;
        // From here to the label check the values are the same for all the types, so they are
        // written out instead of taken from the row.
        EXPECT_EQ (group.getAccentColour(), juce::Colour (0xff434c5a)) << where;
        EXPECT_EQ (group.getSecondaryColour(), juce::Colour (0xffe4e4eb)) << where;
        EXPECT_TRUE (group.usesFixedSize()) << where;
        EXPECT_TRUE (group.showsValueLabel()) << where;

        EXPECT_EQ (group.getTrack().sliderBounds, row.trackStrip) << where;
        EXPECT_EQ (group.getThumb().sliderBounds, row.thumbStrip) << where;
        expectLines (group.getLines(), row.lines, where);
        // Must stop the test on a mismatch, because the next step dereferences the second lines of
        // a meter.
        ASSERT_EQ (group.getSecondLines() != nullptr, row.meter) << where;
        if (row.meter)
            expectLines (*group.getSecondLines(), row.secondLines, where + " second lines");
    }
}

TEST_F (SliderGroupsTest, MeterTracksHandTheirBarsToTheMeter)
{
    // The two bars with their gap fill the track strip of the table: for type 10 they cover y 9 to
    // 14 and y 16 to 21, 5 + 2 + 5 = 12 high. Type 11 has the same split along x.
    for (const auto& [type, left, right] : { std::tuple (10, juce::Rectangle<float> (2, 9, 152, 5), juce::Rectangle<float> (2, 16, 152, 5)),
                                             std::tuple (11, juce::Rectangle<float> (9, 2, 5, 152), juce::Rectangle<float> (16, 2, 5, 152)) })
    {
        // This cast throws if the type has a track without a meter, so only types 10 and 11 may be
        // listed above.
        auto& track = dynamic_cast<ZARSliderMeterTrack&> (setType (type).getTrack());
        EXPECT_EQ (track.leftBarBounds, left) << type;
        EXPECT_EQ (track.rightBarBounds, right) << type;
        // The track keeps the bars and also hands them to its meter; both copies are checked so
        // that they cannot drift apart.
        EXPECT_EQ (track.meter.leftBar, left) << type;
        EXPECT_EQ (track.meter.rightBar, right) << type;
        EXPECT_TRUE (track.meter.isVisible()) << type;
        EXPECT_EQ (track.meter.getParentComponent(), &track) << type;
        // The meter fills the whole track component, so the bar coordinates mean the same in both.
        EXPECT_EQ (track.meter.getBounds(), track.getLocalBounds()) << type;
        EXPECT_EQ (track.meter.isHorizontal, type == 10) << type;
    }
}

TEST_F (SliderGroupsTest, StackingOrderAndClickThroughPerType)
{
    // JUCE finds no component at a point inside an invisible parent, so the lookup of the knob at
    // the end of the loop needs this.
    container.setVisible (true);
    for (const auto& row : rows)
    {
        const auto where = "type " + std::to_string (row.type);
        auto& group = setType (row.type);
        std::vector<juce::Component*> bottomFirst { &group.getTrack(), &group.getLines(), &group.getThumb() };
        // In a meter the lines lie behind the track, while in the other types they lie above it.
        // The thumb is on top in both.
        if (row.meter)
            bottomFirst = { &group.getLines(), group.getSecondLines(), &group.getTrack(), &group.getThumb() };

        // Each layer's shadow companion sits directly behind it, so only the order is compared.
        EXPECT_EQ (group.getIndexOfChildComponent (bottomFirst.back()), group.getNumChildComponents() - 1) << where;
        for (size_t i = 0; i < bottomFirst.size(); ++i)
        {
            // JUCE numbers children from back to front, so a smaller index is further behind. The
            // first layer has nothing below it to compare with.
            if (i > 0)
            {
                EXPECT_LT (group.getIndexOfChildComponent (bottomFirst[i - 1]), group.getIndexOfChildComponent (bottomFirst[i])) << where;
            }
            EXPECT_TRUE (bottomFirst[i]->isVisible()) << where;
            EXPECT_EQ (bottomFirst[i]->getBounds(), knob.getLocalBounds()) << where;
            // Both flags start as true, so the check passes only if the call really sets them to
            // false.
            bool self = true, children = true;
            bottomFirst[i]->getInterceptsMouseClicks (self, children);
            EXPECT_FALSE (self || children) << where;
        }
        // The group itself must let clicks through as well; otherwise it would catch them although
        // its layers do not.
        bool self = true, children = true;
        group.getInterceptsMouseClicks (self, children);
        EXPECT_FALSE (self || children) << where;
        // The outcome that matters to the user: a click in the middle of the knob lands on the
        // knob and not on a layer.
        EXPECT_EQ (container.getComponentAt (knob.getBounds().getCentre()), &knob) << where;
    }
}

TEST_F (SliderGroupsTest, ValueLayersAreTheLinesAndForMetersTheTrack)
{
    for (const auto& row : rows)
    {
        auto& group = setType (row.type);
        // The order of this list is relied on below: index 0 is the track, 1 the thumb, and from 2
        // on come the lines. The second lines are null for types without a meter and are left out,
        // so the list has three or four entries.
        std::vector<std::pair<juce::Component*, RepaintCounter*>> layers;
        for (auto* layer : { static_cast<juce::Component*> (&group.getTrack()), static_cast<juce::Component*> (&group.getThumb()),
                             static_cast<juce::Component*> (&group.getLines()), static_cast<juce::Component*> (group.getSecondLines()) })
            if (layer != nullptr)
            {
                // A raw pointer is kept for counting only. The layer deletes the counter, so it
                // must not be read after the type changes.
                auto* counter = new RepaintCounter(); // owned by the layer
                layer->setCachedComponentImage (counter);
                layers.emplace_back (layer, counter);
            }
        // Done in a loop of its own, after the last counter is in place, so that a repaint caused
        // by installing a later one is wiped too.
        for (auto& entry : layers)
            entry.second->count = 0; // installing the counters repainted the layers

        group.repaintValueLayers();
        EXPECT_EQ (layers[0].second->count, row.meter ? 1 : 0) << row.type; // the track with its meter
        EXPECT_EQ (layers[1].second->count, 0) << row.type;                 // never the thumb
        for (size_t i = 2; i < layers.size(); ++i)
            EXPECT_EQ (layers[i].second->count, 1) << row.type;

        // The thumb was still at zero after the value repaint, so a count of 1 here comes from
        // this call alone.
        group.repaintAllLayers();
        EXPECT_EQ (layers[1].second->count, 1) << row.type;
    }
}

// The thumb alone, painted at the knob's minimum and maximum.
class ThumbPixelsTest : public SliderGroupsTest
{
protected:
    // Calls paint directly, so the image holds the thumb without track, lines or shadow, and the
    // coordinates are the thumb's own. The layer has the size of the knob, which lets the strips
    // in the table be used as they are.
    juce::Image paintThumbAt (int type, double value)
    {
        auto& thumb = setType (type).getThumb();
        // Sent without notification: the paint below reads the value from the knob, so no listener
        // has to run.
        knob.setValue (value, juce::dontSendNotification);
        auto image = makeCanvas (thumb.getWidth(), thumb.getHeight());
        juce::Graphics g (image);
        thumb.paint (g);
        return image;
    }

    // As an argument to paintThumbAt this is evaluated before the type is switched, so it gives
    // the range the knob has at that moment.
    double minimum() const { return knob.getMinimum(); }
    double maximum() const { return knob.getMaximum(); }
};

TEST_F (ThumbPixelsTest, InsetMarkersSitOnTheEndsClippedToTheTrack)
{
    // Tiny slider: strip (0, 5, 93, 5); a 6-wide dark marker with a 2-wide light core, half of it cut off.
    auto atMin = paintThumbAt (12, minimum());
    // The rounded ends of the clip blend the end pixels a little.
    expectColourNear (atMin.getPixelAt (0, 7), juce::Colour (0xffa6aec0), "core at x", 8);
    // At x = 0 the marker covers -3 to 3 and its core -1 to 1. Clipping leaves the core in pixel 0
    // and the rim up to x = 3, so pixel 2 is rim and pixel 4 is empty.
    expectColourNear (atMin.getPixelAt (2, 7), juce::Colour (0xff6f788a), "rim at x");
    EXPECT_EQ (atMin.getPixelAt (4, 7).getAlpha(), 0);
    EXPECT_EQ (atMin.getPixelAt (1, 3).getAlpha(), 0); // above the track: clipped

    auto atMax = paintThumbAt (12, maximum());
    // The end is x = 93, so the core starts at 92 and the rim at 90; what lies beyond 93 is cut
    // off.
    expectColourNear (atMax.getPixelAt (92, 7), juce::Colour (0xffa6aec0), "core at x + w", 8);
    expectColourNear (atMax.getPixelAt (90, 7), juce::Colour (0xff6f788a), "rim at x + w");
    EXPECT_EQ (atMax.getPixelAt (94, 7).getAlpha(), 0);

    // Vertical small slider: strip (15, 0, 4, 70), minimum at the bottom; colours the other way round.
    auto bottom = paintThumbAt (7, minimum());
    // The minimum is at y = 70: core from 69, rim from 67, and nothing at 65 or below the strip at
    // 71.
    expectColourNear (bottom.getPixelAt (17, 69), juce::Colour (0xff6f788a), "core at y + h", 8);
    expectColourNear (bottom.getPixelAt (17, 67), juce::Colour (0xffa6aec0), "rim at y + h");
    EXPECT_EQ (bottom.getPixelAt (17, 71).getAlpha(), 0);
    EXPECT_EQ (bottom.getPixelAt (17, 65).getAlpha(), 0);

    auto top = paintThumbAt (7, maximum());
    // The maximum is at y = 0, the mirror image: core in pixel 0, rim in pixel 2, empty at 4.
    expectColourNear (top.getPixelAt (17, 0), juce::Colour (0xff6f788a), "core at y", 8);
    expectColourNear (top.getPixelAt (17, 2), juce::Colour (0xffa6aec0), "rim at y");
    EXPECT_EQ (top.getPixelAt (17, 4).getAlpha(), 0);
}

TEST_F (ThumbPixelsTest, PillGripAndTabsFollowTheValue)
{
    // Dry/wet pill: 4 x 18 centred on x = 26 + p * 187, from y = 0.5.
    auto pill = paintThumbAt (13, minimum());
    // At the minimum the pill covers x 24 to 28, so 25 is inside and 29 outside.
    expectColourNear (pill.getPixelAt (25, 9), juce::Colour (0xfff2f2f5), "pill at the minimum");
    EXPECT_EQ (pill.getPixelAt (29, 9).getAlpha(), 0);
    pill = paintThumbAt (13, maximum());
    // At the maximum the centre is 26 + 187 = 213 and the pill covers 211 to 215.
    expectColourNear (pill.getPixelAt (212, 9), juce::Colour (0xfff2f2f5), "pill at the maximum");
    EXPECT_EQ (pill.getPixelAt (216, 9).getAlpha(), 0);

    // Large grip at the maximum, x = 183: dark centre strip 179..187, dots at 181.7..183.7.
    auto grip = paintThumbAt (9, maximum());
    // Row 2 lies above the dots and shows the plain strip; the next sample, in row 6, hits a dot
    // and gets a wider tolerance for its blended edge.
    expectColourNear (grip.getPixelAt (180, 2), juce::Colour (0xff353d47), "grip strip");
    expectColourNear (grip.getPixelAt (182, 6), juce::Colour (0xff6f788a), "grip dot", 40);
    // Column 178 is just left of the dark strip, so it shows the body of the grip.
    expectColourNear (grip.getPixelAt (178, 12), juce::Colour (0xff6f788a), "grip body");

    // Horizontal meter tabs at the minimum, x = 2: 4 wide from 0, top one from 2.5, bottom one up to 27.5.
    auto tabs = paintThumbAt (10, minimum());
    EXPECT_EQ (tabs.getPixelAt (2, 5).getAlpha(), 255);
    EXPECT_EQ (tabs.getPixelAt (2, 25).getAlpha(), 255);
    EXPECT_EQ (tabs.getPixelAt (2, 15).getAlpha(), 0); // the track shows between them
    // Well to the right of the tab, which ends at x = 4.
    EXPECT_EQ (tabs.getPixelAt (8, 5).getAlpha(), 0);
    tabs = paintThumbAt (10, maximum());
    // The centre is now 2 + 152 = 154 and the tab covers 152 to 156. This pixel is past the end of
    // the bars, so the tab is not clipped to them.
    EXPECT_EQ (tabs.getPixelAt (154, 5).getAlpha(), 255);
}

TEST_F (ThumbPixelsTest, DryWetTrackWritesDryLeftOfTheTrack)
{
    auto& track = setType (13).getTrack();
    auto image = makeCanvas (track.getWidth(), track.getHeight());
    juce::Graphics g (image);
    track.paint (g);
    // Small text has few fully covered pixels, so the strongest one in the area left of the track
    // is judged, and with a wide tolerance.
    expectColourNear (mostOpaqueIn (image, { 0, 0, 26, 20 }), juce::Colour (0xffe4e4eb), "Dry", 30);
    EXPECT_GT (image.getPixelAt (100, 9).getAlpha(), 0); // the track itself from x = 26
    // The track covers y 7 to 12 only, so row 1 above it must stay empty at this x.
    EXPECT_EQ (image.getPixelAt (100, 1).getAlpha(), 0);
}
} // namespace

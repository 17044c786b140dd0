/*
 * Checks the rotary layer groups: the sizes and label settings they answer with, the stacking and
 * repainting of their two layers, and that clicks pass through to the knob. A table holds the
 * expected answers along with a maker per group class. makeGroup() hands the maker a face and
 * rings bound to the fixture's knob, and the group takes ownership of both.
 */
#include "ui/controls/layers/ZARRotaryDarkSteelMiniKnob.h"
#include "ui/controls/layers/ZARRotaryKnobLayerGroups.h"

#include "constants/ZARFonts.h"
#include "ui/controls/layers/KnobLayerTestServices.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace
{
struct GroupRow
{
    const char* name;
    std::function<std::unique_ptr<ZARRotaryKnobLayerGroup> (std::unique_ptr<juce::Component>, std::unique_ptr<ZARRotaryModulationRings>)> make;
    juce::Rectangle<int> total, control, first, second;
    float labelWidthRatio;
};

// Produces a function for GroupRow::make that moves both layers into a new Group; std::function
// turns the resulting unique_ptr<Group> into one to the base class.
template <typename Group>
auto maker()
{
    return [] (auto face, auto rings)
    { return std::make_unique<Group> (std::move (face), std::move (rings)); };
}

// Later tests pick the dark steel row as groupRows[5], so a new row belongs at the end.
const GroupRow groupRows[] = {
    { "macro small", maker<ZARRotaryMacroSmallKnobLayerGroup>(), { 0, 0, 144, 108 }, { 20, 0, 104, 90 }, { 14, 22, 15, 15 }, { 14, 38, 15, 15 }, 0.8f },
    { "macro large", maker<ZARRotaryMacroLargeKnobLayerGroup>(), { 0, 0, 218, 152 }, { 30, 0, 158, 134 }, { 24, 24, 24, 24 }, { 24, 52, 24, 24 }, 0.8f },
    { "macro mini", maker<ZARRotaryMacroMiniKnobLayerGroup>(), { 0, 0, 80, 85 }, { 17, 26, 46, 46 }, { 9, 15, 15, 15 }, { 56, 15, 15, 15 }, 0.85f },
    { "gear", maker<ZARRotaryGearKnobLayerGroup>(), { 0, 0, 110, 89 }, { 0, 0, 110, 72 }, { 7, 13, 15, 15 }, { 7, 28, 15, 15 }, 0.8f },
    { "light steel mini", maker<ZARRotaryLightSteelMiniKnobLayerGroup>(), { 0, 0, 88, 66 }, { 21, 7, 46, 46 }, { 6, 8, 15, 15 }, { 6, 23, 15, 15 }, 0.85f },
    { "dark steel mini", maker<ZARRotaryDarkSteelMiniKnobLayerGroup>(), { 0, 0, 88, 66 }, { 21, 7, 46, 46 }, { 6, 8, 15, 15 }, { 6, 23, 15, 15 }, 0.85f },
};

const ZARRotaryModulationRings::Geometry steelRings { { 23, 23 }, 2.5f, 0.0f, 1.5f, 32.0f, 20.0f };

class RotaryGroupsTest : public ::testing::Test
{
protected:
    // Builds each row with the same dark steel face and rings, because the answers checked depend
    // on the group class and not on its layers.
    std::unique_ptr<ZARRotaryKnobLayerGroup> makeGroup (const GroupRow& row)
    {
        return row.make (std::make_unique<ZARRotaryDarkSteelMiniKnob> (knob), std::make_unique<ZARRotaryModulationRings> (knob, steelRings));
    }

    KnobLayerTestServices services;
    ZARKnobContainer container { &services };
    ZARParameterKnob& knob = container.getKnob();
};

TEST_F (RotaryGroupsTest, AnswersOfEveryRotaryGroup)
{
    for (const auto& row : groupRows)
    {
        auto group = makeGroup (row);
        EXPECT_EQ (group->getTotalBounds(), row.total) << row.name;
        EXPECT_EQ (group->getControlBounds(), row.control) << row.name;
        EXPECT_EQ (group->getFirstAccessoryBounds(), row.first) << row.name;
        EXPECT_EQ (group->getSecondAccessoryBounds(), row.second) << row.name;
        EXPECT_FLOAT_EQ (group->getLabelWidthRatio(), row.labelWidthRatio) << row.name;

        // The base's defaults, which no rotary group replaces.
        EXPECT_EQ (group->isVerticalDrag(), 1) << row.name;
        EXPECT_EQ (group->getAccentColour(), juce::Colour (0xff434c5a)) << row.name;
        EXPECT_EQ (group->getSecondaryColour(), juce::Colour (0xffe4e4eb)) << row.name;
        EXPECT_TRUE (group->usesFixedSize()) << row.name;
        EXPECT_TRUE (group->allowsImageCaching()) << row.name;
        EXPECT_TRUE (group->showsValueLabel()) << row.name;
        EXPECT_EQ (group->getLabelTop(), 0) << row.name;
        EXPECT_FLOAT_EQ (group->getLabelFont().getHeight(), ZARFonts::uiFont10().getHeight()) << row.name;
        EXPECT_EQ (group->getLabelJustification(), juce::Justification::centredBottom) << row.name;
        // Pins the raw number as well: horizontally centred is 4 and bottom is 16, together 20.
        EXPECT_EQ (group->getLabelJustification(), 20) << row.name;
        EXPECT_EQ (group->getLabelAlignmentMode(), 0) << row.name;
    }
}

TEST_F (RotaryGroupsTest, LayersStackFaceUnderRingsAndCoverTheGroup)
{
    auto group = makeGroup (groupRows[5]);
    // 46 x 46 is the control size of row 5; the layers must take it over from the group.
    group->setBounds (0, 0, 46, 46);
    // Each layer's shadow companion sits beside it; the layers themselves stack face first.
    EXPECT_LT (group->getIndexOfChildComponent (&group->getFace()), group->getIndexOfChildComponent (&group->getRings()));
    // The cast gives both list entries one pointer type, which the braces need to form a list.
    for (auto* layer : { &group->getFace(), static_cast<juce::Component*> (&group->getRings()) })
    {
        EXPECT_TRUE (layer->isVisible());
        EXPECT_EQ (layer->getBounds(), juce::Rectangle<int> (0, 0, 46, 46));
    }
}

TEST_F (RotaryGroupsTest, ValueLayersAreTheRingsOnly)
{
    auto group = makeGroup (groupRows[5]);
    group->setBounds (0, 0, 46, 46);
    auto& face = *new RepaintCounter();
    auto& rings = *new RepaintCounter();
    group->getFace().setCachedComponentImage (&face); // owned by the layer from here on
    group->getRings().setCachedComponentImage (&rings);
    // Installing the counters may have touched the counts, so both start from zero here.
    face.count = rings.count = 0;

    group->repaintValueLayers();
    EXPECT_EQ (face.count, 0);
    EXPECT_EQ (rings.count, 1);

    group->repaintAllLayers();
    EXPECT_EQ (face.count, 1);
    // One from repaintValueLayers() and one from repaintAllLayers(); the counts are not reset in
    // between.
    EXPECT_EQ (rings.count, 2);
}

TEST_F (RotaryGroupsTest, ClicksOnFaceAndRingsReachTheKnob)
{
    container.setBounds (0, 0, 88, 66);
    // getComponentAt finds nothing in an invisible component.
    container.setVisible (true);
    knob.setBounds (21, 7, 46, 46);
    knob.installLayerGroup (makeGroup (groupRows[5]));
    ASSERT_EQ (knob.getBounds(), juce::Rectangle<int> (21, 7, 46, 46));

    // (44, 30) is the knob's centre, 21 + 23 and 7 + 23; the others lie 18 to about 21 pixels
    // away. The layers cover all four points, so getComponentAt returns the knob only if they let
    // the mouse through.
    for (const auto point : { juce::Point<int> (44, 30), juce::Point<int> (44, 12), juce::Point<int> (28, 44), juce::Point<int> (62, 30) })
        EXPECT_EQ (container.getComponentAt (point), &knob) << point.toString();
}
} // namespace

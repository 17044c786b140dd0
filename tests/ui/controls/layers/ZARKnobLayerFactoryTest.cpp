/*
 * Checks what happens when a container is given a knob type number: which layer group is built,
 * how knob and container take their sizes from it, and what survives the change. One container is
 * led through the table of types, so later steps also replace the group of the step before.
 * Further tests count style changes through a look-and-feel and follow the label text and the
 * bound parameter's value across type changes.
 */
#include "ui/controls/layers/ZARKnobLayerFactory.h"

#include "ui/controls/layers/KnobLayerTestServices.h"
#include "ui/controls/layers/ZARRotaryDarkSteelMiniKnob.h"
#include "ui/controls/layers/ZARRotaryGearKnob.h"
#include "ui/controls/layers/ZARRotaryKnobLayerGroups.h"
#include "ui/controls/layers/ZARRotaryLightSteelMiniKnob.h"
#include "ui/controls/layers/ZARRotaryMacroLargeKnob.h"
#include "ui/controls/layers/ZARRotaryMacroSmallKnob.h"
#include "ui/controls/layers/ZARSliderLayerGroups.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
constexpr int factoryDryWet = 2;

// Tests the group class as well as the face class, because types 2 and 5 share the dark steel face
// and differ in the group alone. Child order is paint order, so the rings must be the last child,
// in front of the face. The null check comes first and keeps the later terms from using a failed
// cast.
template <typename Group, typename Face>
bool isRotary (ZARKnobLayerGroupBase& base)
{
    auto* group = dynamic_cast<Group*> (&base);
    return group != nullptr && dynamic_cast<Face*> (&group->getFace()) != nullptr
           && group->getIndexOfChildComponent (&group->getFace()) < group->getIndexOfChildComponent (&group->getRings())
           && group->getIndexOfChildComponent (&group->getRings()) == group->getNumChildComponents() - 1;
}

template <typename Group>
bool isSlider (ZARKnobLayerGroupBase& base)
{
    return dynamic_cast<Group*> (&base) != nullptr;
}

const std::pair<int, std::function<bool (ZARKnobLayerGroupBase&)>> types[] = {
    { 0, isRotary<ZARRotaryMacroSmallKnobLayerGroup, ZARRotaryMacroSmallKnob> },
    { 1, isRotary<ZARRotaryMacroLargeKnobLayerGroup, ZARRotaryMacroLargeKnob> },
    { 2, isRotary<ZARRotaryMacroMiniKnobLayerGroup, ZARRotaryDarkSteelMiniKnob> },
    { 3, isRotary<ZARRotaryGearKnobLayerGroup, ZARRotaryGearKnob> },
    { 4, isRotary<ZARRotaryLightSteelMiniKnobLayerGroup, ZARRotaryLightSteelMiniKnob> },
    { 5, isRotary<ZARRotaryDarkSteelMiniKnobLayerGroup, ZARRotaryDarkSteelMiniKnob> },
    { 6, isSlider<ZARSliderHorizontalSmallLayerGroup> },
    { 7, isSlider<ZARSliderVerticalSmallLayerGroup> },
    { 8, isSlider<ZARSliderVerticalMiniLayerGroup> },
    { 9, isSlider<ZARSliderHorizontalLargeLayerGroup> },
    { 10, isSlider<ZARSliderHorizontalMeterLargeLayerGroup> },
    { 11, isSlider<ZARSliderVerticalMeterLargeLayerGroup> },
    { 12, isSlider<ZARSliderHorizontalTinyLayerGroup> },
    { 13, isSlider<ZARSliderHorizontalDryWetLayerGroup> },
    // No group exists beyond 13: the small macro knob stands in.
    { 14, isRotary<ZARRotaryMacroSmallKnobLayerGroup, ZARRotaryMacroSmallKnob> },
    { 99, isRotary<ZARRotaryMacroSmallKnobLayerGroup, ZARRotaryMacroSmallKnob> },
    { -1, isRotary<ZARRotaryMacroSmallKnobLayerGroup, ZARRotaryMacroSmallKnob> },
};

// Counts the knob's style changes: the framework's style setter asks the look-and-feel for the
// slider's effect each time it restyles the knob (and with it repaints and drops the accessibility handler).
struct StyleChangeCounter : juce::LookAndFeel_V4
{
    juce::ImageEffectFilter* getSliderEffect (juce::Slider&) override
    {
        ++count;
        return nullptr;
    }
    int count = 0;
};

class KnobLayerFactoryTest : public ::testing::Test
{
protected:
    KnobLayerTestServices services;
    ZARKnobContainer container { &services };
    ZARParameterKnob& knob = container.getKnob();
};

TEST_F (KnobLayerFactoryTest, EveryTypeBuildsItsGroupAndSizesTheContainer)
{
    // Off the origin, so a container position mixed into the knob's or group's bounds would show
    // in the comparisons below.
    container.setTopLeftPosition (40, 30);
    for (const auto& [type, hasClasses] : types)
    {
        container.setKnobType (type);
        // Fetched again for each type, since setKnobType replaces the group and an older reference
        // would dangle.
        auto& group = *knob.getLayerGroup();
        EXPECT_TRUE (hasClasses (group)) << type;
        EXPECT_EQ (container.getKnobType(), type);
        EXPECT_EQ (knob.getSliderStyle(), group.isVerticalDrag() == 1 ? juce::Slider::LinearVertical : juce::Slider::LinearHorizontal) << type;
        EXPECT_EQ (group.getParentComponent(), &knob) << type;
        EXPECT_EQ (knob.getIndexOfChildComponent (&group), knob.getNumChildComponents() - 1) << type;
        // The group fills the knob in the knob's own coordinates, while the knob sits in the
        // container at the control bounds. Type 0 has total 144 x 108 and control 20, 0, 104 x 90:
        // the container becomes 144 x 108, the knob starts at x 20 and the group at 0, 0.
        EXPECT_EQ (group.getBounds(), knob.getLocalBounds()) << type;
        EXPECT_EQ (knob.getBounds(), group.getControlBounds()) << type;
        EXPECT_EQ (container.getWidth(), group.getTotalBounds().getWidth()) << type;
        EXPECT_EQ (container.getHeight(), group.getTotalBounds().getHeight()) << type;
        EXPECT_TRUE (container.getParameterLabel().isVisible()) << type;
        EXPECT_FALSE (container.getPropertyLabel().isVisible()) << type;
        EXPECT_EQ (knob.getNumChildComponents(), 1) << type; // the old group is gone
    }
}

TEST_F (KnobLayerFactoryTest, GearOutlineFitsTheSquareAroundTheCentre)
{
    container.setKnobType (3);
    auto& group = dynamic_cast<ZARRotaryGearKnobLayerGroup&> (*knob.getLayerGroup());
    auto& gear = dynamic_cast<ZARRotaryGearKnob&> (group.getFace());
    const auto bounds = gear.gearOutline.getBounds();
    // The outline reaches 16 to each side of the centre (55, 42): 55 - 16 = 39 and 42 - 16 = 26.
    EXPECT_NEAR (bounds.getX(), 39.0f, 0.01f);
    EXPECT_NEAR (bounds.getY(), 26.0f, 0.01f);
    EXPECT_NEAR (bounds.getWidth(), 32.0f, 0.01f);
    EXPECT_NEAR (bounds.getHeight(), 32.0f, 0.01f);
    EXPECT_EQ (gear.centre, juce::Point<float> (55.0f, 42.0f));
}

TEST_F (KnobLayerFactoryTest, StyleChangesOnlyWhenTheDragDirectionChanges)
{
    StyleChangeCounter counter;
    knob.setLookAndFeel (&counter);
    // Installing the look-and-feel may already query the effect, so counting starts here.
    counter.count = 0;

    container.setKnobType (0); // vertical to vertical
    container.setKnobType (5);
    EXPECT_EQ (counter.count, 0);
    container.setKnobType (12); // to horizontal
    EXPECT_EQ (counter.count, 1);
    container.setKnobType (13); // horizontal to horizontal
    EXPECT_EQ (counter.count, 1);
    container.setKnobType (7);
    EXPECT_EQ (counter.count, 2);
    // counter is a local and dies before the fixture's knob, so the knob must let go of it first.
    knob.setLookAndFeel (nullptr);
}

TEST_F (KnobLayerFactoryTest, DryWetTypeShowsWetAndTheNameReturnsAfterwards)
{
    container.attachToParameter (factoryDryWet);
    auto& label = container.getParameterLabel();
    const auto name = services.parameter (factoryDryWet).getInfo().name;
    // Were the parameter itself called Wet, the checks below could not tell the override from the
    // name.
    ASSERT_NE (name, "Wet");

    container.setKnobType (13);
    EXPECT_EQ (label.getText(), "Wet");
    EXPECT_EQ (label.displayedNameOverride, "Wet");
    container.setKnobType (12);
    EXPECT_EQ (label.getText(), name);
    EXPECT_TRUE (label.displayedNameOverride.isEmpty());
}

TEST_F (KnobLayerFactoryTest, TypeChangeKeepsBindingAndValue)
{
    services.parameter (factoryDryWet).setValue (0.3f);
    container.attachToParameter (factoryDryWet);
    // Read from the knob after attaching, so the comparison is in the knob's own units and need
    // not assume 0.3.
    const auto value = knob.getValue();
    for (const auto& entry : types)
    {
        container.setKnobType (entry.first);
        EXPECT_TRUE (knob.isAttached());
        EXPECT_DOUBLE_EQ (knob.getValue(), value) << entry.first;
    }
}
} // namespace

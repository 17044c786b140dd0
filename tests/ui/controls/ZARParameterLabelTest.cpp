/*
 * Checks what a parameter label displays for a given mode, modulation slot and scale, and how
 * typed text reaches the parameter. The fixture binds one parameter at 0.9 normalised, and text()
 * renders a mode and reads the result back. Expected strings come largely from the parameter's own
 * name and formatting, so these checks do not depend on its exact wording. Editor tests call the
 * return key handler directly and follow the outcome through the shared event log.
 */
#include "ui/controls/ZARParameterLabel.h"

#include "constants/ZARGlyphs.h"
#include "parameters/ZARVeloxenParameterTable.h"
#include "ui/controls/layers/KnobLayerTestServices.h"

#include <gtest/gtest.h>

namespace
{
constexpr int labelDryWet = 2;
using Kind = ZARModulationPropertyKind;

// Replaces the real pointer test with a flag, because hovering decides whether the value or the
// name is shown after an edit.
struct HoverableParameterLabel : ZARParameterLabel
{
    using ZARParameterLabel::ZARParameterLabel;
    bool isHovered() const override { return hovered; }
    bool hovered = false;
};

struct FixedRandomisation : ZARParameterLabel::RandomisationSource
{
    float getNormalisedValue() const override { return value; }
    float value = 0.0f;
};

class ParameterLabelTest : public ::testing::Test
{
protected:
    ParameterLabelTest()
    {
        parameter.setValue (0.9f);
        label.attachToParameter (labelDryWet);
    }

    // The tests that lock the parameter leave it locked, so the lock is taken back here.
    ~ParameterLabelTest() override { services.session().setParameterLocked (ZARVeloxenParameterIDs[labelDryWet], false); }

    // The defaults mean no modulation slot and an unscaled amount.
    juce::String text (int mode, int slot = -1, float scale = 1.0f)
    {
        label.updateText (mode, slot, scale);
        return label.getText();
    }

    // Must come first: the parameter is a reference into the services and the label receives their
    // address.
    KnobLayerTestServices services;
    ZARParameter& parameter = services.parameter (labelDryWet);
    HoverableParameterLabel label { &services };
};

TEST_F (ParameterLabelTest, ModesAndLockBrackets)
{
    services.connect (labelDryWet, 0);
    services.setModulationProperty (labelDryWet, 0, Kind::amount, 0.5f);
    const auto name = parameter.getInfo().name;
    const auto value = parameter.getText (0.9f, 1);
    const auto top = parameter.getText (1.0f, 1); // 0.9 + 0.5, clamped
    // The scale multiplies the modulation amount: 0.9 + 0.5 * 0.1 = 0.95.
    const auto scaled = parameter.getText (0.95f, 1);

    struct Row
    {
        int mode, slot;
        float scale;
        juce::String unlocked;
        // True for rows that show the name or the current value. Modulation previews and the
        // randomisation text stay without brackets even when locked.
        bool bracketedWhenLocked;
    };
    const Row rows[] = {
        { 0, -1, 1.0f, name, true },
        { 1, -1, 1.0f, value, true },
        { 2, 0, 1.0f, top, false },
        { 3, 0, 0.1f, scaled, false },
        { 2, -1, 1.0f, name, true }, // no slot: the name
        { 4, -1, 1.0f, {}, false },  // no randomisation source
        { 7, -1, 1.0f, name, true }, // an unknown mode: the name
    };
    for (const bool locked : { false, true })
    {
        services.session().setParameterLocked (ZARVeloxenParameterIDs[labelDryWet], locked);
        for (const auto& row : rows)
        {
            const auto expected = locked && row.bracketedWhenLocked ? "[" + row.unlocked + "]" : row.unlocked;
            EXPECT_EQ (text (row.mode, row.slot, row.scale), expected) << "mode " << row.mode << (locked ? " locked" : "");
            // The requested mode is reported even where the text falls back to the name, as with
            // mode 7.
            EXPECT_EQ (label.getDisplayMode(), row.mode);
        }
    }
}

TEST_F (ParameterLabelTest, NotificationsRenderTheLastModeAgain)
{
    // Sets the mode that the notification below has to render again; no further updateText call is
    // made.
    text (1);
    parameter.setValue (0.3f);
    parameter.sendValueChangedMessageToListeners (0.3f);
    EXPECT_EQ (label.getText(), parameter.getText (0.3f, 1));

    // A lock set elsewhere brackets the shown text at once.
    text (0);
    services.session().setParameterLocked (ZARVeloxenParameterIDs[labelDryWet], true);
    EXPECT_EQ (label.getText(), "[" + parameter.getInfo().name + "]");
}

TEST_F (ParameterLabelTest, DepthModulationPreviewsTheDepthRange)
{
    services.connect (labelDryWet, 1, true);
    // With the amount at zero, only the depth range can move the preview: 0.9 - 0.4 = 0.5.
    services.setModulationProperty (labelDryWet, 1, Kind::amount, 0.0f);
    services.setModulationProperty (labelDryWet, 1, Kind::depthRange, -0.4f);
    EXPECT_EQ (text (2, 1), parameter.getText (0.5f, 1));
}

TEST_F (ParameterLabelTest, RandomModeShowsTheSourcesPercentage)
{
    FixedRandomisation source;
    label.randomisationSource = &source;
    // The middle pair pins down the rounding: 42.4 becomes 42, while 42.5 goes up to 43.
    for (const auto& [value, expected] : { std::pair (0.0f, "0% Random"), std::pair (0.424f, "42% Random"), std::pair (0.425f, "43% Random"), std::pair (1.0f, "100% Random") })
    {
        source.value = value;
        EXPECT_EQ (text (4), expected);
    }
    // The source is a local that dies before the fixture's label, so the label must not keep
    // pointing to it.
    label.randomisationSource = nullptr;
}

TEST_F (ParameterLabelTest, ForcedModeAndOverride)
{
    label.displayedNameOverride = "Wet";
    EXPECT_EQ (text (0), "Wet");
    label.forceMode = true;
    // Forcing turns the requested mode 0 into mode 1, so the value replaces the overriding name.
    EXPECT_EQ (text (0), parameter.getText (0.9f, 1));
    EXPECT_EQ (label.getDisplayMode(), 1);

    ZARParameterLabel unbound { &services };
    // The comma operator renders first and then reads the text; without a parameter the value mode
    // gives an empty string.
    EXPECT_EQ ((unbound.updateText (1), unbound.getText()), "");
}

TEST_F (ParameterLabelTest, TypedValueIsOneHostGestureAndShowsTheNameAgain)
{
    // Writes into the same log as the host events, which makes their relative order comparable.
    ParameterValueSpy valueSpy (parameter, services.log);
    const auto expected = parameter.getValueForText ("25");
    text (1);
    label.showEditor();
    ASSERT_NE (label.getCurrentTextEditor(), nullptr);
    label.getCurrentTextEditor()->setText ("25", false);
    label.textEditorReturnKeyPressed (*label.getCurrentTextEditor());

    EXPECT_FLOAT_EQ (parameter.getValue(), expected);
    const auto& events = services.log.events;
    // Gives the index of the first match, or the log's size if there is none. A missing "end 2"
    // would therefore pass the order checks, and the count below covers that case.
    const auto at = [&] (const std::string& e)
    { return std::find (events.begin(), events.end(), e) - events.begin(); };
    const auto value = juce::String (expected, 3).toStdString();
    EXPECT_LT (at ("begin 2"), at ("set " + value));
    EXPECT_LT (at ("set " + value), at ("host 2 " + value));
    EXPECT_LT (at ("host 2 " + value), at ("end 2"));
    EXPECT_EQ (services.log.count ("end 2"), 1);

    EXPECT_FALSE (label.isBeingEdited());
    // The label was in value mode before the edit, but it is not hovered, so it returns to the
    // name.
    EXPECT_EQ (label.getText(), parameter.getInfo().name);

    // With the pointer on the label the new value shows; escape changes nothing.
    label.hovered = true;
    label.showEditor();
    label.getCurrentTextEditor()->setText ("75", false);
    label.textEditorReturnKeyPressed (*label.getCurrentTextEditor());
    EXPECT_EQ (label.getText(), parameter.getText (parameter.getValue(), 1));
    label.showEditor();
    label.getCurrentTextEditor()->setText ("10", false);
    // Passing true discards the typed "10", so the parameter keeps the value from "75".
    label.hideEditor (true);
    EXPECT_FLOAT_EQ (parameter.getValue(), parameter.getValueForText ("75"));

    // A programmatic text change never writes.
    label.setText ("5", juce::dontSendNotification);
    EXPECT_FLOAT_EQ (parameter.getValue(), parameter.getValueForText ("75"));
}

TEST_F (ParameterLabelTest, EditorOffersPlainAccidentals)
{
    // Parameter texts already carry plain characters; a displayed name may not.
    label.displayedNameOverride = "F" + ZARGlyphs::sharp + " " + ZARGlyphs::flat;
    text (0);
    label.showEditor();
    ASSERT_NE (label.getCurrentTextEditor(), nullptr);
    EXPECT_EQ (label.getCurrentTextEditor()->getText(), "F# b");
    EXPECT_EQ (label.getCurrentTextEditor()->getJustificationType(), juce::Justification::centred);
    label.hideEditor (true);
    // Only the editor's copy was converted; discarding it leaves the label with its original
    // glyphs.
    EXPECT_EQ (label.getText(), "F" + ZARGlyphs::sharp + " " + ZARGlyphs::flat);
}
} // namespace

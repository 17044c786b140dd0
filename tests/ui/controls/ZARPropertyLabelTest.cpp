/*
 * Checks a label bound to a text property of an effect node, in both directions: property changes
 * appear in the label, and text entered through its editor is written back. The case mode applies
 * on both paths. The fixture does the binding, so tests only set the property or type.
 */
#include "ui/controls/ZARPropertyLabel.h"

#include "constants/ZARFonts.h"
#include "ui/controls/ControlTestServices.h"

#include <gtest/gtest.h>

namespace
{
const juce::Identifier nameProperty ("SubPresetName");

class PropertyLabelTest : public ::testing::Test
{
protected:
    PropertyLabelTest() { label.attachToProperty (3, nameProperty); }

    void type (const juce::String& text)
    {
        label.showEditor();
        // A failed ASSERT returns from this helper only, not from the calling test.
        ASSERT_NE (label.getCurrentTextEditor(), nullptr);
        label.getCurrentTextEditor()->setText (text, false);
        label.textEditorReturnKeyPressed (*label.getCurrentTextEditor());
    }

    ControlTestServices services;
    ZARPropertyLabel label { &services };
};

TEST_F (PropertyLabelTest, ShowsThePropertyInItsCaseMode)
{
    services.effectNodeState().setProperty (nameProperty, "warm lfo", nullptr);
    EXPECT_EQ (label.getText(), "warm lfo");

    label.textCaseMode = 2;
    // The text differs from the previous one because a ValueTree does not notify when a property
    // is set to an equal value.
    services.effectNodeState().setProperty (nameProperty, "warm lfo sweep", nullptr);
    EXPECT_EQ (label.getText(), "WARM LFO SWEEP");
}

TEST_F (PropertyLabelTest, TypedTextIsWrittenInItsCaseMode)
{
    label.textCaseMode = 2;
    type ("deep comb");
    EXPECT_FALSE (label.isBeingEdited());
    EXPECT_EQ (label.getText(), "DEEP COMB");
    // The upper case form is stored, not just displayed; in mode 0 below the text is stored as
    // typed.
    EXPECT_EQ (services.effectNodeState()[nameProperty].toString(), "DEEP COMB");

    label.textCaseMode = 0;
    type ("Plain");
    EXPECT_EQ (services.effectNodeState()[nameProperty].toString(), "Plain");
}

TEST_F (PropertyLabelTest, EditorTakesTheLabelsJustificationAndPlainAccidentals)
{
    label.setJustificationType (juce::Justification::centredLeft);
    services.effectNodeState().setProperty (nameProperty, juce::String ("F") + juce::String (juce::CharPointer_UTF8 ("\xe2\x99\xaf")) + " drone", nullptr);
    label.showEditor();
    auto* editor = label.getCurrentTextEditor();
    ASSERT_NE (editor, nullptr);
    EXPECT_EQ (editor->getText(), "F# drone");
    EXPECT_EQ (editor->getJustificationType(), juce::Justification::centredLeft);
    EXPECT_FLOAT_EQ (editor->getFont().getHeight(), ZARFonts::uiFont10().getHeight());
    label.hideEditor (true);
    // The plain "#" existed only in the editor. Discarding the edit leaves the stored name
    // untouched.
    EXPECT_EQ (services.effectNodeState()[nameProperty].toString(), juce::String ("F") + juce::String (juce::CharPointer_UTF8 ("\xe2\x99\xaf")) + " drone");
}
} // namespace

/*
 * Checks a label that derives its shown text from its own text without altering it, adding
 * brackets when a dropdown around it is bound to something the session has locked. Tests change
 * the label's fields and read the outcome of layoutLabelText(), which gives text, runs and colours
 * without drawing, or call paint() on an image and examine the pixels. The fixture links services,
 * session and label, and BoundComboBox stands in as the parent from which the label reads a
 * binding. The last tests cover the inline text editor and the look and feel that paints its
 * background.
 */
#include "ui/kit/KitTestImages.h"
#include "ui/kit/KitTestServices.h"
#include "ui/kit/ZARDropdownBaseInterface.h"
#include "ui/kit/ZARLabel.h"

#include "constants/ZARFonts.h"
#include "constants/ZARGlyphs.h"
#include "core/ZARSessionInfo.h"
#include "parameters/ZARVeloxenParameterTable.h"

#include <gtest/gtest.h>

namespace
{
// A combo box bound the way a dropdown is: the label finds it as its parent.
class BoundComboBox : public juce::ComboBox,
                      public ZARDropdownBaseInterface
{
public:
    bool hasBoundParameter() const override { return parameterBound; }
    int getBoundParameterIndex() const override { return parameterIndex; }
    int getBoundTreeId() const override { return treeId; }
    juce::Identifier getBoundProperty() const override { return property; }

    // By default nothing is bound: no flag, no valid index, node 0 and a null property.
    bool parameterBound = false;
    int parameterIndex = -1;
    int treeId = 0;
    juce::Identifier property;
};

// Lets a test set the hover state directly, with no mouse pointer over a window.
class HoverableLabel : public ZARLabel
{
public:
    using ZARLabel::ZARLabel;
    bool hovered = false;

protected:
    bool isHovered() const override { return hovered; }
};

class ZARLabelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The label is given just the services, so this link is how it can reach the session's
        // locks.
        services.sessionInfo = &session;
        label.setSize (200, 20);
    }

    // The text paint would draw now.
    juce::String shownText() { return label.layoutLabelText().getText(); }
    // Reads the first run, so the text must not be empty, and with a prefix this would be the
    // prefix's colour.
    juce::Colour shownColour() { return label.layoutLabelText().getAttribute (0).colour; }

    juce::Image paintLabel()
    {
        auto image = makeCanvas (label.getWidth(), label.getHeight());
        juce::Graphics g (image);
        // Called directly, so the label's image buffer and its child components play no part.
        label.paint (g);
        return image;
    }

    // Declared first because session and label take its address; members are destroyed in reverse
    // order, so it outlives both.
    KitTestServices services;
    ZARSessionInfo session { &services };
    HoverableLabel label { &services };
};

const juce::Identifier labelFlangerMode ("FlangerMode");
} // namespace

TEST_F (ZARLabelTest, ConstructorStylesTheLabelAndItsLookAndFeel)
{
    EXPECT_EQ (label.getFont(), ZARFonts::uiFont10());
    EXPECT_EQ (label.getJustificationType(), juce::Justification::centred);
    EXPECT_NE (label.getCachedComponentImage(), nullptr) << "buffered to an image";
    EXPECT_EQ (&label.getLookAndFeel(), &label.labelLookAndFeel);
    EXPECT_EQ (label.textColour.getARGB(), 0xff6f788au);
    EXPECT_EQ (label.prefixColour.getARGB(), 0x00000000u);
    EXPECT_FALSE (label.showUpperCase);
    EXPECT_FALSE (label.darkenOnHover);
    EXPECT_EQ (label.getProcessorInterface(), &services);
    EXPECT_EQ (label.labelLookAndFeel.getProcessorInterface(), &services);

    const auto& lf = label.labelLookAndFeel;
    EXPECT_EQ (lf.findColour (juce::TextEditor::textColourId).getARGB(), 0xff6f788au);
    // A clear highlight and an unchanged text colour leave selected text looking like the rest.
    EXPECT_EQ (lf.findColour (juce::TextEditor::highlightColourId).getARGB(), 0x00000000u);
    EXPECT_EQ (lf.findColour (juce::TextEditor::highlightedTextColourId).getARGB(), 0xff6f788au);
    EXPECT_TRUE (lf.drawEditorBackground);
    EXPECT_FALSE (lf.useFixedEditorCorner);
}

TEST_F (ZARLabelTest, PaintPipelineRemovesTrimsBracketsAndUpperCasesInThatOrder)
{
    // Locked for the whole table, but it counts just for the cases that put the label inside the
    // dropdown.
    BoundComboBox dropdown;
    dropdown.treeId = 3;
    dropdown.property = labelFlangerMode;
    session.setPropertyLocked (3, labelFlangerMode, true);

    struct Case
    {
        juce::String text;
        juce::StringArray toRemove;
        bool upperCase;
        bool inLockedDropdown;
        juce::String expected;
    };
    // Take " Classic x" with "x" removed: " Classic " is left, trimming gives "Classic", then come
    // the brackets; the other way round it would read "[ Classic ]". "LL" is not found in
    // "Hollow", whereas upper-casing first would have left "HOOW".
    const Case cases[] = {
        { "Hollow", { "ll" }, false, false, "Hoow" },
        { " Classic  ", { "zz" }, false, false, "Classic" }, // any entry trims, found or not
        { " Classic  ", {}, false, false, " Classic  " },    // no entry, no trimming
        { " Rate ", { "" }, false, false, "Rate" },          // an empty entry only trims
        { "Rate Hz ms", { "Hz", "ms" }, false, false, "Rate" },
        { "Hollow", { "LL" }, true, false, "HOLLOW" }, // removal comes before upper case
        { "c" + ZARGlyphs::sharp + " minor", {}, true, false, "C" + ZARGlyphs::sharp + " MINOR" },
        { " Classic x", { "x" }, false, true, "[Classic]" }, // trimmed before the brackets
        { "Classic", {}, true, true, "[CLASSIC]" },
    };

    for (const auto& c : cases)
    {
        if (c.inLockedDropdown)
            dropdown.addChildComponent (label);
        else if (auto* parent = label.getParentComponent())
            parent->removeChildComponent (&label);

        label.setText (c.text, juce::dontSendNotification);
        label.textsToRemove = c.toRemove;
        label.showUpperCase = c.upperCase;
        EXPECT_EQ (shownText(), c.expected) << c.text;
        EXPECT_EQ (label.getText(), c.text) << "the label's own text stays";
    }
    dropdown.removeChildComponent (&label);
}

TEST_F (ZARLabelTest, BracketsShowOnlyForALockedBindingOfADropdownThatOffersItsMenu)
{
    BoundComboBox dropdown;
    dropdown.addChildComponent (label);
    label.setText ("Classic", juce::dontSendNotification);

    // Nothing bound, nothing locked.
    EXPECT_EQ (shownText(), "Classic");

    // Bound to a property of node 3 that the session locks.
    dropdown.treeId = 3;
    dropdown.property = labelFlangerMode;
    EXPECT_EQ (shownText(), "Classic");
    session.setPropertyLocked (3, labelFlangerMode, true);
    EXPECT_EQ (shownText(), "[Classic]");
    // The flag outranks the lock, and it is on by default, as the brackets above show.
    dropdown.opensMenuOnRightClick = false;
    EXPECT_EQ (shownText(), "Classic") << "flag off";
    dropdown.opensMenuOnRightClick = true;
    dropdown.treeId = 4;
    EXPECT_EQ (shownText(), "Classic") << "the lock belongs to another node";
    // Lifted so that the brackets below can come from the parameter's lock alone.
    session.setPropertyLocked (3, labelFlangerMode, false);

    // Bound to a parameter whose ID the session locks.
    dropdown.property = {};
    dropdown.parameterBound = true;
    dropdown.parameterIndex = 2;
    // The session locks a parameter by its ID while the dropdown holds an index, so the label has
    // to look the ID up in the table.
    session.setParameterLocked (ZARVeloxenParameterIDs[2], true);
    EXPECT_EQ (shownText(), "[Classic]");
    dropdown.parameterBound = false;
    EXPECT_EQ (shownText(), "Classic") << "an index without the bound flag";
    dropdown.parameterBound = true;
    dropdown.opensMenuOnRightClick = false;
    EXPECT_EQ (shownText(), "Classic") << "flag off";
    dropdown.opensMenuOnRightClick = true;

    // An index outside the table names the empty ID, which no lock matches.
    dropdown.parameterIndex = ZARVeloxenParameterIDs.size();
    EXPECT_EQ (shownText(), "Classic");
    dropdown.parameterIndex = -1;
    EXPECT_EQ (shownText(), "Classic");

    // A property without a lock falls through to the parameter's lock.
    dropdown.parameterIndex = 2;
    // The dropdown still names node 4, whose property was never locked, so the parameter's lock
    // decides.
    dropdown.property = labelFlangerMode;
    EXPECT_EQ (shownText(), "[Classic]");

    // Outside a dropdown, a locked binding of the parent means nothing.
    juce::Component plainParent;
    // Adding the label here takes it out of the dropdown; parameter 2 is still locked in the
    // session.
    plainParent.addChildComponent (label);
    EXPECT_EQ (shownText(), "Classic");
    plainParent.removeChildComponent (&label);
}

TEST_F (ZARLabelTest, HoverDarkensOnlyWhileTheLabelAndItsParentsAreEnabled)
{
    juce::Component parent;
    parent.addChildComponent (label);
    label.setText ("Rate", juce::dontSendNotification);

    EXPECT_EQ (shownColour().getARGB(), 0xff6f788au);
    label.hovered = true;
    EXPECT_EQ (shownColour().getARGB(), 0xff6f788au) << "darkening is off";

    label.darkenOnHover = true;
    // 0x6f is 111, and 111 / 1.4 = 79.3 gives 79 or 0x4f; likewise 120 gives 85 (0x55) and 138
    // gives 98 (0x62).
    EXPECT_EQ (shownColour().getARGB(), 0xff4f5562u) << "each channel divided by 1.4, truncated";

    // Component::isEnabled() is false as soon as a parent is disabled, though the label's own flag
    // is still set.
    parent.setEnabled (false);
    EXPECT_EQ (shownColour().getARGB(), 0xff6f788au) << "a disabled parent";
    parent.setEnabled (true);
    label.setEnabled (false);
    EXPECT_EQ (shownColour().getARGB(), 0xff6f788au) << "a disabled label";
    label.setEnabled (true);

    label.textColour = juce::Colour (0x80ffffff);
    // 255 / 1.4 = 182.1, so each colour channel becomes 182 or 0xb6, while alpha stays 0x80.
    EXPECT_EQ (shownColour().getARGB(), 0x80b6b6b6u) << "alpha kept";

    label.hovered = false;
    EXPECT_EQ (shownColour().getARGB(), 0x80ffffffu);
    parent.removeChildComponent (&label);
}

TEST_F (ZARLabelTest, EnteringAndLeavingRepaintTheBufferedLabelOnlyWhenItDarkens)
{
    // Stands in for the label's image buffer and counts how often a repaint throws it away.
    struct CountingCache : public juce::CachedComponentImage
    {
        explicit CountingCache (int& count)
            : invalidations (count) {}
        void paint (juce::Graphics&) override {}
        // Returning true lets the repaint go on to the parent; the increment makes the comparison
        // true on each call.
        bool invalidateAll() override { return ++invalidations > 0; }
        bool invalidate (const juce::Rectangle<int>&) override { return ++invalidations > 0; }
        void releaseResources() override {}
        int& invalidations;
    };

    int invalidations = 0;
    // JUCE ignores a repaint of an invisible component, so nothing would be counted without this.
    label.setVisible (true);
    label.setCachedComponentImage (new CountingCache (invalidations));
    invalidations = 0; // installing the buffer repaints once

    auto source = juce::Desktop::getInstance().getMainMouseSource();
    const juce::MouseEvent event (source, {}, {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &label, &label, juce::Time::getCurrentTime(), {}, juce::Time::getCurrentTime(), 0, false);

    // The hovered flag stays false throughout, so the count depends on darkenOnHover and the two
    // calls alone.
    label.mouseEnter (event);
    label.mouseExit (event);
    EXPECT_EQ (invalidations, 0) << "nothing changes colour";

    label.darkenOnHover = true;
    label.mouseEnter (event);
    EXPECT_EQ (invalidations, 1);
    label.mouseExit (event);
    EXPECT_EQ (invalidations, 2);
    // Deletes the cache, which the label owns, while the counter it refers to still exists.
    label.setCachedComponentImage (nullptr);
}

TEST_F (ZARLabelTest, PaintDrawsTheDarkenedTextWithoutBackground)
{
    label.setText ("Rate", juce::dontSendNotification);
    label.darkenOnHover = true;
    label.hovered = true;

    const auto image = paintLabel();
    expectColourNear (mostOpaqueIn (image, image.getBounds()), juce::Colour (0xff4f5562), "text ink");
    EXPECT_EQ (image.getPixelAt (2, 2).getAlpha(), 0) << "no background";
    EXPECT_EQ (image.getPixelAt (198, 18).getAlpha(), 0);
}

TEST_F (ZARLabelTest, PrefixTwoSpacesAndTextFormOneJustifiedBlock)
{
    label.setText ("Classic", juce::dontSendNotification);
    label.prefixText = "Mode";
    label.prefixColour = juce::Colour (0xffa6aec0);
    label.textColour = juce::Colour (0xfff2f2f5);

    const auto text = label.layoutLabelText();
    EXPECT_EQ (text.getText(), "Mode  Classic");
    ASSERT_EQ (text.getNumAttributes(), 2);
    // "Mode" has 4 characters and the two spaces make 6.
    EXPECT_EQ (text.getAttribute (0).range, juce::Range<int> (0, 6)) << "the spaces take the prefix's style";
    EXPECT_EQ (text.getAttribute (0).colour.getARGB(), 0xffa6aec0u);
    EXPECT_EQ (text.getAttribute (1).colour.getARGB(), 0xfff2f2f5u);
    EXPECT_EQ (text.getJustification(), juce::Justification::centred);
    EXPECT_EQ (text.getWordWrap(), juce::AttributedString::byWord);

    // Centred as one block: the ink of prefix and text together sits in the middle.
    const auto image = paintLabel();
    // Start values that cross over: with no ink at all, left stays 200 and right -1, and the
    // assertion below fails.
    int left = image.getWidth(), right = -1;
    for (int x = 0; x < image.getWidth(); ++x)
        if (countPixelsOtherThan (image, { x, 0, 1, image.getHeight() }, juce::Colour (0x00000000)) > 0)
        {
            left = juce::jmin (left, x);
            right = x;
        }
    ASSERT_LT (left, right);
    // The middle of the 200 pixel wide label is 100; the margin of 3 allows for the blank sides of
    // the outer glyphs.
    EXPECT_NEAR ((left + right) / 2, 100, 3);
    expectColourNear (mostOpaqueIn (image, { left, 0, 6, 20 }), juce::Colour (0xffa6aec0), "prefix ink");
    expectColourNear (mostOpaqueIn (image, { right - 5, 0, 6, 20 }), juce::Colour (0xfff2f2f5), "text ink");

    // Without a prefix the text does not wrap.
    label.prefixText = {};
    EXPECT_EQ (label.layoutLabelText().getWordWrap(), juce::AttributedString::none);
    EXPECT_EQ (label.layoutLabelText().getJustification(), juce::Justification::centred);
}

TEST_F (ZARLabelTest, UpperCaseTurnsThePrefixMemberItselfUpperCase)
{
    label.setText ("Classic", juce::dontSendNotification);
    label.prefixText = "Mode";
    label.showUpperCase = true;
    // Painted for its side effect: the upper-case prefix is written back to the member and its
    // former spelling is lost, while the label's own text keeps its case.
    paintLabel();
    EXPECT_EQ (label.prefixText, "MODE");
    EXPECT_EQ (label.getText(), "Classic");
    EXPECT_EQ (label.layoutLabelText().getText(), "MODE  CLASSIC");
}

TEST_F (ZARLabelTest, WhileEditingTheLabelDrawsNothingAndStylesTheEditor)
{
    label.setText ("Classic", juce::dontSendNotification);
    label.showEditor();
    auto* editor = label.getCurrentTextEditor();
    ASSERT_NE (editor, nullptr);

    EXPECT_EQ (editor->getBounds(), label.getLocalBounds());
    EXPECT_EQ (editor->getLeftIndent(), 0);
    EXPECT_EQ (editor->getTopIndent(), 0);
    EXPECT_FALSE (editor->isPopupMenuEnabled());
    EXPECT_EQ (editor->getFont(), label.getFont());
    // The editor gets a brighter text colour of its own, not the 0xff6f788a that the look and feel
    // holds.
    EXPECT_EQ (editor->findColour (juce::TextEditor::textColourId).getARGB(), 0xfff2f2f5u);
    EXPECT_EQ (editor->findColour (juce::TextEditor::highlightColourId).getARGB(), 0x00000000u);
    EXPECT_EQ (editor->findColour (juce::TextEditor::highlightedTextColourId).getARGB(), 0xfff2f2f5u);

    label.prefixText = "Mode";
    label.showUpperCase = true;
    const auto image = paintLabel();
    // The label's paint() leaves everything to the editor, which is a child component and so
    // absent from this image.
    EXPECT_EQ (countPixelsOtherThan (image, image.getBounds(), juce::Colour (0x00000000)), 0);
    EXPECT_EQ (label.prefixText, "MODE") << "upper-casing comes before the editing check";

    label.setSize (150, 24);
    EXPECT_EQ (editor->getBounds(), juce::Rectangle<int> (0, 0, 150, 24)) << "the editor follows the label";

    label.hideEditor (true);
    EXPECT_EQ (label.getCurrentTextEditor(), nullptr);
}

TEST_F (ZARLabelTest, EditorBackgroundIsADarkPillUnlessSwitchedOff)
{
    auto& lf = label.labelLookAndFeel;
    juce::TextEditor editor;
    // Draws the background first and the outline on top, in a new image each time, so the two
    // passes can be compared.
    const auto paintBackground = [&]
    {
        auto image = makeCanvas (100, 24);
        juce::Graphics g (image);
        lf.fillTextEditorBackground (g, 100, 24, editor);
        lf.drawTextEditorOutline (g, 100, 24, editor);
        return image;
    };

    const auto image = paintBackground();
    expectColourNear (image.getPixelAt (50, 16), juce::Colour (0xff282c33), "fill");
    // Shadow type 16 is an inner shadow 1 pixel down with radius 4, so it darkens the first rows
    // and has faded out by row 16.
    EXPECT_LT (image.getPixelAt (50, 1).getBrightness(), image.getPixelAt (50, 16).getBrightness()) << "inner shadow under the top edge";
    // Half of 24 is a corner radius of 12, which leaves the outermost pixel almost uncovered.
    EXPECT_LT (image.getPixelAt (0, 0).getAlpha(), 60) << "corner size half the height";
    EXPECT_EQ (lf.editorShadow.getShadowType(), 16);

    lf.drawEditorBackground = false;
    const auto none = paintBackground();
    EXPECT_EQ (countPixelsOtherThan (none, none.getBounds(), juce::Colour (0x00000000)), 0) << "no fill, no shadow";

    std::unique_ptr<juce::CaretComponent> caret (lf.createCaretComponent (&editor));
    EXPECT_EQ (caret->findColour (juce::CaretComponent::caretColourId).getARGB(), 0xffc9c9d2u);
}

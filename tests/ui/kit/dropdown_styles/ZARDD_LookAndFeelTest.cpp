/*
 * Installs a ZARDD_LookAndFeel on combo boxes and inspects the text label and popup options that
 * come out of it. The style's fields are copied when the look-and-feel is constructed, so a test
 * sets them before calling install. A plain box and one that also implements the dropdown
 * interface are compared, because the label takes its hover flag and hidden parts from that
 * interface.
 */
#include "ui/kit/dropdown_styles/ZARDD_LookAndFeel.h"

#include "constants/ZARFonts.h"
#include "ui/kit/KitTestServices.h"
#include "ui/kit/ZARDropdownBaseInterface.h"
#include "ui/kit/dropdown_styles/ZARDD_FlatText.h"
#include "ui/kit/dropdown_styles/ComboBoxTextLabel.h"

#include <gtest/gtest.h>

namespace
{
// A combo box that is a dropdown's as far as the kit can tell.
struct DropdownLikeBox : juce::ComboBox,
                         ZARDropdownBaseInterface
{
    // These overrides report that nothing is bound, which keeps parameters out of the label tests.
    bool hasBoundParameter() const override { return false; }
    int getBoundParameterIndex() const override { return -1; }
    int getBoundTreeId() const override { return 0; }
    juce::Identifier getBoundProperty() const override { return {}; }
};

class DDLookAndFeelTest : public ::testing::Test
{
protected:
    DDLookAndFeelTest()
    {
        style.textColour = 0xff112233;
        style.prefixText = "Mode";
        style.prefixColour = 0xff445566;
        style.font = ZARFonts::uiFont14();
        style.justification = juce::Justification::centredRight;
    }

    // Detaches both boxes while the look-and-feel still exists, since JUCE expects no component to
    // be using one when it is destroyed.
    ~DDLookAndFeelTest() override
    {
        plainBox.setLookAndFeel (nullptr);
        dropdownBox.setLookAndFeel (nullptr);
    }

    KitTestServices services;
    ZARDD_FlatText style;
    std::unique_ptr<ZARDD_LookAndFeel> lookAndFeel;
    juce::ComboBox plainBox;
    DropdownLikeBox dropdownBox;

    // Setting the look-and-feel makes the box create its label, so anything the label should pick
    // up must be in place before this call.
    ZARDD_LookAndFeel& install (juce::ComboBox& box)
    {
        lookAndFeel = std::make_unique<ZARDD_LookAndFeel> (style, &services);
        box.setBounds (0, 0, 90, 24);
        box.setLookAndFeel (lookAndFeel.get());
        return *lookAndFeel;
    }
};

TEST_F (DDLookAndFeelTest, ThePlainBoxGetsADarkeningLabelStyledFromTheCopiedFields)
{
    install (plainBox);
    auto* label = textLabelOf (plainBox);
    ASSERT_NE (label, nullptr);

    EXPECT_TRUE (label->darkenOnHover);
    EXPECT_TRUE (label->textsToRemove.isEmpty());
    EXPECT_EQ (label->textColour, juce::Colour (0xff112233));
    EXPECT_EQ (label->prefixText, "Mode");
    EXPECT_EQ (label->prefixColour, juce::Colour (0xff445566));
    EXPECT_FALSE (label->showUpperCase);
    EXPECT_EQ (label->getFont(), ZARFonts::uiFont14());
    EXPECT_EQ (label->getJustificationType(), juce::Justification (juce::Justification::centredRight));
    EXPECT_EQ (label->getBounds(), juce::Rectangle<int> (0, 0, 90, 24));
    EXPECT_EQ (label->getProcessorInterface(), &services);
}

TEST_F (DDLookAndFeelTest, ADropdownsLabelTakesItsHoverFlagAndHiddenParts)
{
    // Set before install, because the label reads both values when it is made.
    dropdownBox.dimsTextOnHover = false;
    dropdownBox.hiddenTextParts = { "Mode ", "!" };
    install (dropdownBox);

    auto* label = textLabelOf (dropdownBox);
    ASSERT_NE (label, nullptr);
    EXPECT_FALSE (label->darkenOnHover);
    EXPECT_EQ (label->textsToRemove, (juce::StringArray { "Mode ", "!" }));
}

TEST_F (DDLookAndFeelTest, ChangingTheStyleAfterwardsLeavesTheCopiedFieldsAlone)
{
    auto& lf = install (plainBox);
    style.textColour = 0xffffffff;
    style.popupDirection = 0;

    // The copy keeps the values from construction, including a popup direction of 1 that the
    // fixture never set.
    EXPECT_EQ (lf.textColour, 0xff112233u);
    EXPECT_EQ (lf.popupDirection, 1);
}

TEST_F (DDLookAndFeelTest, PopupOptionsCarryTheDirectionAndTheOffsetScreenArea)
{
    // Box inside a moved parent: its screen area is the parents' positions added up.
    juce::Component outer, inner;
    // The expected area adds up as x = 100 + 10 + 20 = 130 and y = 50 + 20 + 0 + 4 = 74, the last
    // 4 being the popup offset.
    outer.setBounds (100, 50, 300, 200);
    outer.addChildComponent (inner);
    inner.setBounds (10, 20, 200, 100);
    inner.addChildComponent (plainBox);

    style.popupDirection = 0;
    style.popupOffsetX = 0;
    style.popupOffsetY = 4;
    auto& lf = install (plainBox);
    // Has to follow install, which puts the box back at (0, 0).
    plainBox.setTopLeftPosition (20, 0);

    auto* label = textLabelOf (plainBox);
    ASSERT_NE (label, nullptr);
    const auto options = lf.getOptionsForComboBoxPopupMenu (plainBox, *label);

    EXPECT_EQ (options.getPreferredPopupDirection(), juce::PopupMenu::Options::PopupDirection::upwards);
    EXPECT_EQ (options.getTargetScreenArea(), juce::Rectangle<int> (130, 74, 90, 24));
    EXPECT_EQ (options.getTargetComponent(), &plainBox);
    EXPECT_EQ (options.getMinimumWidth(), 108);
    EXPECT_EQ (options.getStandardItemHeight(), 21);

    // A transform on a parent moves the area too.
    inner.setTransform (juce::AffineTransform::translation (5.0f, 0.0f));
    EXPECT_EQ (lf.getOptionsForComboBoxPopupMenu (plainBox, *label).getTargetScreenArea(), juce::Rectangle<int> (135, 74, 90, 24));

    // The next install destroys the current look-and-feel, so the box must let go of it first.
    plainBox.setLookAndFeel (nullptr);
    style.popupDirection = 1;
    EXPECT_EQ (install (plainBox).getOptionsForComboBoxPopupMenu (plainBox, *textLabelOf (plainBox)).getPreferredPopupDirection(),
               juce::PopupMenu::Options::PopupDirection::downwards);
}
} // namespace

/*
 * Checks how a ZARDropdown turns its style's fields into layout, drawing, shadow, button styles
 * and popup options, and how its two side buttons step through the items. Style changes take
 * effect in two moves: a test edits fields on the installed style and then calls applyStyle, which
 * places the children and builds a new look-and-feel for the combo box. Stepping changes the
 * selection at once, but the bound property and onChange follow when the message loop runs.
 * Drawing is judged from pixels of an offscreen image, using the fixture's fixed size.
 */
#include "ui/controls/ZARDropdown.h"

#include "support/MessageLoop.h"
#include "ui/controls/ControlTestServices.h"
#include "ui/kit/KitTestImages.h"
#include "ui/kit/button_styles/ZARBS_FlatSVGAlt.h"
#include "ui/kit/dropdown_styles/ZARDD_DarkPrimary.h"
#include "ui/kit/dropdown_styles/ZARDD_FlatText.h"
#include "ui/kit/dropdown_styles/ComboBoxTextLabel.h"

#include <gtest/gtest.h>

namespace
{
constexpr int dropdownEffectNode = 3;
const juce::Identifier dropdownVoicingMode { "VoicingMode" };

// The shadow is the component's own; the test reads it.
struct InspectableDropdown : ZARDropdown
{
    using ZARDropdown::ZARDropdown;
    ZARComponentShadow& shadowOf() { return *shadow; }
};

class DropdownTest : public ::testing::Test
{
protected:
    // The expected rectangles and pixels below are worked out for 81 by 23, so another size means
    // recalculating them.
    DropdownTest() { dropdown.setSize (81, 23); }

    // The style with the base defaults, in place of the dropdown's own first style.
    template <typename Style>
    Style& installDefaultStyle()
    {
        // The reference is taken before ownership moves to the dropdown, and is meant for use
        // while this style stays installed. Fields changed through it need another applyStyle to
        // take effect.
        auto style = std::make_unique<Style>();
        auto& ref = *style;
        dropdown.setStyle (std::move (style));
        dropdown.applyStyle();
        return ref;
    }

    // Calls the dropdown's own paint, which does not paint child components, so the side buttons
    // and the combo box text are absent from the image.
    juce::Image paintDropdown()
    {
        auto image = makeCanvas (dropdown.getWidth(), dropdown.getHeight());
        juce::Graphics g (image);
        dropdown.paint (g);
        return image;
    }

    void addItems (std::initializer_list<int> ids)
    {
        for (auto id : ids)
            box().addItem ("Item " + juce::String (id), id);
    }

    ZARDropdownBase& box() { return dropdown.getComboBox(); }

    ControlTestServices services;
    InspectableDropdown dropdown { &services };
};

// Uses the dropdown as constructed, without installDefaultStyle. Its own inset of 15 leaves the
// combo box 81 - 2 * 35 = 11 pixels, where the base default leaves 41.
TEST_F (DropdownTest, StartsDarkWithTheTextInsetAndCentredLeftText)
{
    const auto* style = dynamic_cast<ZARDD_DarkPrimary*> (&dropdown.getStyle());
    ASSERT_NE (style, nullptr);
    EXPECT_EQ (style->textInset, 15);
    EXPECT_EQ (style->justification, juce::Justification::centredLeft);
    // The qualification is needed because both binding bases have a member of this name, and each
    // has its own value.
    EXPECT_TRUE (box().ZARParameterControlBase::offersLockItem);
    EXPECT_TRUE (box().ZARValueTreeControlBase::offersLockItem);

    // 15 + 5 + 15 on each side.
    EXPECT_EQ (box().getBounds(), juce::Rectangle<int> (35, 0, 11, 23));
    EXPECT_EQ (box().getLookAndFeel().getComboBoxFont (box()), style->font);
}

TEST_F (DropdownTest, BaseDefaultsPlaceButtonsAndComboBoxByTheStyleFields)
{
    const auto& style = installDefaultStyle<ZARDD_DarkPrimary>();
    const auto w = 81, h = 23;
    // The space taken on each side, which comes to 20 with the default fields, so the text gets 81
    // - 40 = 41 pixels.
    const auto a = style.textInset + style.buttonInset + style.buttonWidth;

    EXPECT_EQ (dropdown.getPreviousButton().getBounds(), juce::Rectangle<int> (style.buttonInset, 0, style.buttonWidth, h));
    EXPECT_EQ (dropdown.getNextButton().getBounds(), juce::Rectangle<int> (w - style.buttonInset - style.buttonWidth, 0, style.buttonWidth, h));
    EXPECT_EQ (box().getBounds(), juce::Rectangle<int> (a, 0, w - 2 * a, h));
    // States the result in plain numbers as well, so that a changed default is noticed although
    // the formula above would follow it.
    EXPECT_EQ (box().getBounds(), juce::Rectangle<int> (20, 0, 41, 23));
    EXPECT_TRUE (dropdown.getPreviousButton().isVisible());
    // Half a pixel in from each edge, a one-pixel stroke covers whole pixels and stays inside the
    // component: 81 - 1 = 80 and 23 - 1 = 22.
    EXPECT_EQ (dropdown.getOutline().getBounds(), juce::Rectangle<float> (0.5f, 0.5f, 80.0f, 22.0f));
}

TEST_F (DropdownTest, DividersAndDownArrowAreDrawnWhereTheStyleFieldsPutThem)
{
    const auto& style = installDefaultStyle<ZARDD_FlatText>();
    const auto image = paintDropdown();
    const auto w = 81, h = 23;
    const auto m = 2 * style.buttonInset + style.buttonWidth;                                              // 25
    const auto arrowX = w - (2 * style.buttonWidth + style.downArrowWidth) - 1 + style.downArrowWidth / 2; // 45
    const auto arrowY = h / 2;                                                                             // 11

    // A 1-pixel line on a whole coordinate shares its ink between the two columns either side.
    for (auto x : { m, w - m })
    {
        // Covers the columns on both sides of the line, in rows 6 to 15. These lie well inside the
        // drawn span, which runs from 4.6 to 18.4 at this height.
        const auto ink = mostOpaqueIn (image, { x - 1, 6, 2, 10 });
        // An opaque line split over two columns gives each about half coverage, an alpha near 128,
        // so the threshold sits a little below that.
        EXPECT_GT (ink.getAlpha(), 100) << x;
        // Alpha is forced to full, so the comparison is about the colour and not the partial
        // coverage.
        expectColourNear (ink.withAlpha ((juce::uint8) 255), juce::Colour (style.dividerColour), "divider " + std::to_string (x), 8);
        // Only from 0.2 h to 0.8 h.
        EXPECT_EQ (mostOpaqueIn (image, { x - 1, 0, 2, 4 }).getAlpha(), 0) << x;
        EXPECT_EQ (mostOpaqueIn (image, { x - 1, 19, 2, 4 }).getAlpha(), 0) << x;
    }

    // The 11 x 7 arrow sits on its centre, in the button-off colour.
    expectColourNear (mostOpaqueIn (image, { arrowX - 2, arrowY - 2, 5, 5 }), juce::Colour (style.buttonOffColour), "arrow");
    // These strips start beyond the arrow's half width of 5.5 on either side. The right one ends
    // at column 54, just before the ink of the divider at 56.
    EXPECT_EQ (mostOpaqueIn (image, { arrowX - 9, 0, 3, h }).getAlpha(), 0);
    EXPECT_EQ (mostOpaqueIn (image, { arrowX + 7, 0, 3, h }).getAlpha(), 0);
    EXPECT_EQ (mostOpaqueIn (image, { 0, 0, w, 4 }).getAlpha(), 0); // above the dividers, which start at 0.2 h
}

TEST_F (DropdownTest, DarkPrimaryFillsThePillWithItsGradient)
{
    installDefaultStyle<ZARDD_DarkPrimary>();
    const auto image = paintDropdown();

    // A pixel is sampled at its centre, so row 2 lies 2.5 / 23 of the way down the gradient and
    // row 20 lies 20.5 / 23. Column 35 is clear of the rounded ends.
    expectColourNear (image.getPixelAt (35, 2), juce::Colour (0xff434c5a).interpolatedWith (juce::Colour (0xff353d47), 2.5f / 23.0f), "top", 4);
    expectColourNear (image.getPixelAt (35, 20), juce::Colour (0xff434c5a).interpolatedWith (juce::Colour (0xff353d47), 20.5f / 23.0f), "bottom", 4);
    // Outside the rounded corners nothing is drawn.
    EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (80, 22).getAlpha(), 0);
}

TEST_F (DropdownTest, FlatTextWithEverythingOffDrawsNothing)
{
    auto& style = installDefaultStyle<ZARDD_FlatText>();
    style.drawDividers = false;
    style.drawDownArrow = false;
    style.shadowEnabled = false;
    dropdown.applyStyle();

    const auto image = paintDropdown();
    // If the most opaque pixel of the whole image has alpha 0, nothing was painted, so this style
    // adds no background of its own.
    EXPECT_EQ (mostOpaqueIn (image, image.getBounds()).getAlpha(), 0);
}

TEST_F (DropdownTest, HiddenSideButtonsLeaveTheWholeWidthToTheTextButAreStillRestyled)
{
    auto& style = installDefaultStyle<ZARDD_FlatText>();
    style.showSideButtons = false;
    // Style id 6 makes the buttons use ZARBS_FlatSVGAlt, as the cast below confirms.
    style.buttonStyleId = 6;
    style.buttonOffColour = 0xff010203;
    style.buttonOnOverColour = 0xff040506;
    dropdown.applyStyle();

    EXPECT_EQ (box().getBounds(), juce::Rectangle<int> (0, 0, 81, 23));
    for (auto* button : { &dropdown.getPreviousButton(), &dropdown.getNextButton() })
    {
        EXPECT_FALSE (button->isVisible());
        EXPECT_EQ (button->getStyleId(), 6);
        EXPECT_NE (dynamic_cast<ZARBS_FlatSVGAlt*> (&button->getStyle()), nullptr);
        EXPECT_EQ (button->getStyle().offColour, 0xff010203u);
        EXPECT_EQ (button->getStyle().onOverColour, 0xff040506u);
    }

    // Compares addresses, not contents: each button's icon has to refer to the style's own SVG
    // data for its side.
    EXPECT_EQ (dropdown.getPreviousButton().getStyle().firstIcon.svgData, (const void*) style.leftButtonSvg.data);
    EXPECT_EQ (dropdown.getNextButton().getStyle().firstIcon.svgData, (const void*) style.rightButtonSvg.data);

    // With the buttons hidden, the text inset alone counts, so 4 on each side leaves 81 - 8 = 73.
    style.textInset = 4;
    dropdown.applyStyle();
    EXPECT_EQ (box().getBounds(), juce::Rectangle<int> (4, 0, 73, 23));
}

TEST_F (DropdownTest, ShadowFollowsTheStyle)
{
    auto& style = installDefaultStyle<ZARDD_FlatText>();
    EXPECT_TRUE (dropdown.shadowOf().isShadowEnabled());
    EXPECT_EQ (dropdown.shadowOf().getShadowType(), 10);

    style.shadowEnabled = false;
    // Changed together with the switch, to show that the type is passed on even while the shadow
    // is off.
    style.shadowType = 18;
    dropdown.applyStyle();
    EXPECT_FALSE (dropdown.shadowOf().isShadowEnabled());
    EXPECT_EQ (dropdown.shadowOf().getShadowType(), 18);
}

TEST_F (DropdownTest, EveryApplyMakesANewLookAndFeelWithTheSameLook)
{
    auto& style = installDefaultStyle<ZARDD_DarkPrimary>();
    addItems ({ 1, 2 });
    box().setSelectedId (2, juce::dontSendNotification);

    // Kept just to compare addresses. It is not dereferenced after the next apply, which replaces
    // the object.
    auto* first = dropdown.getComboBoxLookAndFeel();
    const auto before = paintDropdown();
    // The colour is copied, not referenced, because the label it comes from is made again by the
    // next apply.
    const auto firstLabelColour = textLabelOf (box())->textColour;

    dropdown.applyStyle();
    auto* second = dropdown.getComboBoxLookAndFeel();

    EXPECT_NE (first, second);
    EXPECT_EQ (&box().getLookAndFeel(), second);
    // The selection belongs to the combo box, so it has to survive the change of look-and-feel and
    // label.
    EXPECT_EQ (box().getText(), "Item 2");
    EXPECT_EQ (textLabelOf (box())->textColour, firstLabelColour);

    const auto after = paintDropdown();
    for (int y = 0; y < before.getHeight(); ++y)
        for (int x = 0; x < before.getWidth(); ++x)
            ASSERT_EQ (before.getPixelAt (x, y), after.getPixelAt (x, y)) << x << "," << y;

    // A changed field reaches the label only through the next apply, which makes the label again.
    style.textColour = 0xff00ff00;
    EXPECT_EQ (textLabelOf (box())->textColour, firstLabelColour);
    dropdown.applyStyle();
    EXPECT_EQ (textLabelOf (box())->textColour, juce::Colour (0xff00ff00));
}

TEST_F (DropdownTest, PopupOptionsOfTheComboBoxCarryTheStylesDirectionAndOffset)
{
    auto& style = installDefaultStyle<ZARDD_FlatText>();
    // Direction 0 means upwards, as the check on the options shows.
    style.popupDirection = 0;
    style.popupOffsetY = 4;
    dropdown.applyStyle();
    dropdown.setTopLeftPosition (30, 40);

    const auto options = box().getLookAndFeel().getOptionsForComboBoxPopupMenu (box(), *textLabelOf (box()));
    EXPECT_EQ (options.getPreferredPopupDirection(), juce::PopupMenu::Options::PopupDirection::upwards);
    // The combo box starts at x = 20 inside the dropdown, which stands at (30, 40). The popup
    // offset moves the target down by 4, so the area starts at (50, 44) and keeps the box's size.
    EXPECT_EQ (options.getTargetScreenArea(), juce::Rectangle<int> (30 + 20, 40 + 4, 41, 23));
}

// Target and origin are separate so that a press on a child can be delivered to the dropdown,
// which tells the two apart by the originating component.
juce::MouseEvent pressOnDropdown (juce::Component& target, juce::Component& origin)
{
    const auto now = juce::Time::getCurrentTime();
    const juce::Point<float> at { 2.0f, 2.0f };
    return { juce::Desktop::getInstance().getMainMouseSource(), at, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &target, &origin, now, at, now, 1, false };
}

TEST_F (DropdownTest, PressesOffTheStepButtonsReachOnMouseDown)
{
    int presses = 0;
    dropdown.onMouseDown = [&presses] (const juce::MouseEvent&)
    { ++presses; };

    // A press that began on either step button is left to stepping and must not reach the
    // callback.
    dropdown.mouseDown (pressOnDropdown (dropdown, dropdown.getPreviousButton()));
    dropdown.mouseDown (pressOnDropdown (dropdown, dropdown.getNextButton()));
    EXPECT_EQ (presses, 0);

    dropdown.mouseDown (pressOnDropdown (dropdown, box()));
    dropdown.mouseDown (pressOnDropdown (dropdown, dropdown));
    EXPECT_EQ (presses, 2);
}

// Stepping: selected id before, direction, selected id after.
struct StepCase
{
    int selectedId;
    bool forward;
    int expectedId;
};

TEST_F (DropdownTest, StepsWrapRoundAndStartFromNoSelection)
{
    addItems ({ 1, 2, 3 });
    // Stepping forward from the last item gives the first, and stepping back from the first gives
    // the last. With nothing selected, forward starts at the first item and backward at the last.
    for (const auto& c : { StepCase { 3, true, 1 }, StepCase { 1, false, 3 }, StepCase { 1, true, 2 }, StepCase { 2, false, 1 },
                           StepCase { 0, true, 1 }, StepCase { 0, false, 3 } })
    {
        box().setSelectedId (c.selectedId, juce::dontSendNotification);
        (c.forward ? dropdown.getNextButton() : dropdown.getPreviousButton()).onClick();
        EXPECT_EQ (box().getSelectedId(), c.expectedId) << c.selectedId << (c.forward ? " next" : " previous");
    }
}

TEST_F (DropdownTest, SkippedIdsArePassedOverButStaySelectableAndEnabled)
{
    addItems ({ 1, 2, 3 });
    // With 2 skipped, the next item after 1 is 3, and the one before 3 is 1.
    box().stepSkippedIds = { 2 };
    box().setSelectedId (1, juce::dontSendNotification);

    dropdown.getNextButton().onClick();
    EXPECT_EQ (box().getSelectedId(), 3);
    dropdown.getPreviousButton().onClick();
    EXPECT_EQ (box().getSelectedId(), 1);

    // Skipping affects the step buttons alone: the item is still enabled and can be selected
    // directly.
    EXPECT_TRUE (box().isItemEnabled (2));
    box().setSelectedId (2, juce::sendNotificationSync);
    EXPECT_EQ (box().getSelectedId(), 2);

    // A disabled item is passed over too and stays disabled.
    box().stepSkippedIds.clear();
    // The selection is on 2 at this point, so a step forward passes the disabled 3 and wraps round
    // to 1.
    box().setItemEnabled (3, false);
    dropdown.getNextButton().onClick();
    EXPECT_EQ (box().getSelectedId(), 1);
    EXPECT_FALSE (box().isItemEnabled (3));
}

TEST_F (DropdownTest, NoEnabledItemMeansNoStep)
{
    addItems ({ 1, 2 });
    box().setSelectedId (1, juce::dontSendNotification);
    box().setItemEnabled (1, false);
    // The selected item is disabled as well, yet it must stay selected when there is nowhere to
    // go.
    box().setItemEnabled (2, false);

    dropdown.getNextButton().onClick();
    EXPECT_EQ (box().getSelectedId(), 1);

    // Skipping the one enabled item leaves none to step to.
    box().setItemEnabled (2, true);
    box().stepSkippedIds = { 2 };
    dropdown.getNextButton().onClick();
    EXPECT_EQ (box().getSelectedId(), 1);
    EXPECT_TRUE (box().isItemEnabled (2));
}

TEST_F (DropdownTest, AStepWritesTheBindingOnlyOnceTheMessageLoopRuns)
{
    addItems ({ 1, 2, 3 });
    // Set before attaching, so that the binding selects index 0, which is item 1, as the starting
    // point for the step.
    services.effectNodeState().setProperty (dropdownVoicingMode, 0, nullptr);
    box().attachToProperty (dropdownEffectNode, dropdownVoicingMode);
    int changes = 0;
    box().onChange = [&changes]
    { ++changes; };

    dropdown.getNextButton().onClick();
    // The selection moves immediately, while the property still holds the old index 0 and onChange
    // has not run.
    EXPECT_EQ (box().getSelectedId(), 2);
    EXPECT_EQ ((int) services.effectNodeState()[dropdownVoicingMode], 0);
    EXPECT_EQ (changes, 0);

    // Delivers the pending notification, which writes index 1 for item 2 and calls onChange once
    // for the single step.
    MessageLoop::runPostedMessages();
    EXPECT_EQ ((int) services.effectNodeState()[dropdownVoicingMode], 1);
    EXPECT_EQ (changes, 1);
}
} // namespace

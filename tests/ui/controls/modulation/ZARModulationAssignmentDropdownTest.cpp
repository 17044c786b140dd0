/*
 * Checks the arrow dropdown in three respects: the outline it builds for different component
 * sizes, the colour it paints, and the menu a click opens. Every test gets fresh services, a
 * dropdown and scripted menus, so a click leaves a pending menu that the test inspects, chooses
 * from or dismisses. What the dropdown asks of the rest of the plug-in is read back from the
 * recording message bus.
 */
#include "ui/controls/modulation/ZARModulationAssignmentDropdown.h"

#include "support/ZARScriptedMenus.h"
#include "ui/controls/modulation/ModulationTestServices.h"

#include <gtest/gtest.h>

namespace
{
struct ArrowCase
{
    const char* name;
    int width, height;
    juce::Rectangle<float> triangle; // the corners' box before rounding: left, top, right, apex
};

class ModulationAssignmentDropdownTest : public ::testing::Test
{
protected:
    void click()
    {
        // The handler is called directly with a made-up left press at (4, 4), so the menu tests
        // need neither a window nor a component size.
        const auto now = juce::Time::getCurrentTime();
        dropdown.mouseDown ({ juce::Desktop::getInstance().getMainMouseSource(), { 4.0f, 4.0f }, juce::ModifierKeys::leftButtonModifier, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &dropdown, &dropdown, now, { 4.0f, 4.0f }, now, 1, false });
    }

    ModulationTestServices services;
    // Declared after the services it points to, so it is destroyed before them.
    ZARModulationAssignmentDropdown dropdown { &services };
    ZARScriptedMenus menus;
};

TEST_F (ModulationAssignmentDropdownTest, ArrowFitsWideSquareAndFlatComponents)
{
    const ArrowCase cases[] {
        { "wide", 60, 30, { 10.0f, 10.0f, 40.0f, 8.0f } },  // b 10, apex at 10 + 10 - 2
        { "square", 30, 30, { 5.0f, 5.0f, 20.0f, 18.0f } }, // b 5, apex at 5 + 20 - 2
        { "flat", 60, 10, { 10.0f, 8.0f, 40.0f, 2.0f } },   // dy 0: apex 2 above the base line
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        dropdown.setSize (c.width, c.height);
        const auto bounds = dropdown.getArrow().getBounds();
        ASSERT_FALSE (dropdown.getArrow().isEmpty());
        EXPECT_TRUE (std::isfinite (bounds.getX()) && std::isfinite (bounds.getBottom()));
        // Rounding only pulls the outline inside the triangle's box.
        EXPECT_TRUE (c.triangle.expanded (0.01f).contains (bounds)) << bounds.toString();
        EXPECT_GT (bounds.getWidth(), 0.0f);
    }
    // The flat arrow's apex lies above its base line.
    EXPECT_LT (dropdown.getArrow().getBounds().getY(), 10.0f);
}

TEST_F (ModulationAssignmentDropdownTest, PaintsGreyAndAtReducedAlphaWhenDisabled)
{
    dropdown.setSize (30, 30);
    const auto centre = [this]
    {
        // Starts fully transparent, so the pixel read back holds only what paint drew. At 30 by 30
        // the triangle spans x 5 to 25 and y 5 to 23, which puts (15, 10) well inside it.
        juce::Image image (juce::Image::ARGB, 30, 30, true);
        juce::Graphics g (image);
        dropdown.paint (g);
        return image.getPixelAt (15, 10);
    };

    EXPECT_EQ (centre(), juce::Colour (0xffa6aec0));
    dropdown.setEnabled (false);
    const auto disabled = centre();
    // Three quarters of full alpha: 0.75 * 255 is 191, or 0xbf.
    EXPECT_EQ (disabled.getAlpha(), 0xbf);
    // The image stores premultiplied values: the colour comes back within rounding.
    EXPECT_NEAR (disabled.getRed(), 0xa6, 3);
    EXPECT_NEAR (disabled.getGreen(), 0xae, 3);
    EXPECT_NEAR (disabled.getBlue(), 0xc0, 3);
}

TEST_F (ModulationAssignmentDropdownTest, MenuIsEmptyWhileTheMatrixIsUnavailable)
{
    auto called = false;
    dropdown.onOpenModMatrix = [&called]
    { called = true; };

    click();
    ASSERT_TRUE (menus.hasPending());
    // The click still opens a menu, just one without items.
    EXPECT_EQ (menus.pending().menu.getNumItems(), 0);
    menus.dismiss();
    EXPECT_FALSE (called);
    EXPECT_TRUE (services.bus.take().empty());
}

TEST_F (ModulationAssignmentDropdownTest, ViewInModMatrixCallsBackThenOpensTheMatrix)
{
    services.manager.setModMatrixAvailable (true);
    // Starts at -1 to tell a callback that never ran from one that ran before any post, which
    // gives 0.
    auto postsBeforeCallback = -1;
    dropdown.onOpenModMatrix = [&]
    { postsBeforeCallback = (int) services.bus.take().size(); };

    click();
    ASSERT_EQ (menus.pendingItems().size(), 1u);
    EXPECT_EQ (menus.pendingItems().front(), std::make_pair (-1, juce::String ("View in Mod Matrix")));
    menus.choose (ZARModulationAssignmentDropdown::viewInModMatrixItem);

    EXPECT_EQ (postsBeforeCallback, 0);
    EXPECT_EQ (services.takePostedIds(), juce::StringArray ("OPEN_MOD_MATRIX"));
}
} // namespace

/*
 * Checks that the tooltip button and the stored setting stay in step in both directions. A click
 * writes the flipped value and posts a message; a change made elsewhere reaches the button through
 * that same message, not through the write.
 */
#include "ui/editor/ZARTopBarTooltipButton.h"

#include "ui/editor/PresetBarTestServices.h"

#include <gtest/gtest.h>

namespace
{
const juce::Identifier tooltipStateId { "TOOLTIP_STATE" };

class ZARTopBarTooltipButtonTest : public ::testing::Test
{
protected:
    // Reads the store and not the button, so the tests can tell the two apart.
    bool stored() { return (bool) services.globalInfo->getProperty (tooltipStateId, false); }

    PresetBarTestServices services;
};
} // namespace

TEST_F (ZARTopBarTooltipButtonTest, EachClickFlipsTheSettingAndTellsTheEditor)
{
    // Set before the button exists, since a later write alone would not move it.
    services.globalInfo->setProperty (tooltipStateId, true);
    ZARTopBarTooltipButton button { &services };
    button.setVisible (true);
    EXPECT_TRUE (button.getToggleState());

    button.mouseDown (pressOn (button));
    EXPECT_FALSE (stored());
    EXPECT_FALSE (button.getToggleState());

    button.mouseDown (pressOn (button));
    EXPECT_TRUE (stored());
    EXPECT_TRUE (button.getToggleState());
    EXPECT_EQ (services.log.events, (std::vector<std::string> { "TOOLTIP_STATE_CHANGED", "TOOLTIP_STATE_CHANGED" }));
}

TEST_F (ZARTopBarTooltipButtonTest, MissingSettingReadsOffAndOtherWritersAreFollowed)
{
    // Removes the property altogether, which is a different case from a stored false.
    services.globalInfo->getTree().removeProperty (tooltipStateId, nullptr);
    ZARTopBarTooltipButton button { &services };
    button.setVisible (true);
    EXPECT_FALSE (button.getToggleState());

    button.mouseDown (pressOn (button));
    EXPECT_TRUE (stored());
    EXPECT_TRUE (button.getToggleState());

    services.globalInfo->setProperty (tooltipStateId, false);
    EXPECT_TRUE (button.getToggleState()) << "only the message moves the button";
    services.messageManager->postMessage ("TOOLTIP_STATE_CHANGED");
    EXPECT_FALSE (button.getToggleState());
}

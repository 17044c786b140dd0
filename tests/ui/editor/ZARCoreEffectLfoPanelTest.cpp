/*
 * Checks the LFO column of an effect: where its controls sit, and how the bypass switch disables
 * and veils them. The fixture ties the switch to the ModBypass property of node 3, and the tests
 * change that property by a click or by writing to the node's state. A click updates the panel at
 * once, whereas a direct write moves the switch but leaves the controls alone until a load message
 * or refreshBypassState makes the panel derive its state again. Veiling is judged from pixels of a
 * snapshot, and the last test shows that the scope keeps running while disabled.
 */
#include "constants/ZARBinaryAssets.h"
#include "constants/ZARHelpText.h"
#include "core/ZARMessageManagerInterface.h"
#include "engine/ZARDisplayFifo.h"
#include "engine/ZARProcessorNodeBase.h"
#include "ui/controls/ControlTestServices.h"
#include "ui/controls/ZARButton.h"
#include "ui/controls/ZARKnobContainer.h"
#include "ui/editor/PaintProbes.h"
#include "ui/editor/ZARCoreEffectLfoPanel.h"
#include "ui/editor/ZAREffectMorphingLFODisplay.h"
#include "ui/kit/ZARDrawingHelpers.h"

#include <gtest/gtest.h>

namespace
{
// Shared by the attachment in SetUp and the direct writes to the node's state, which must name the
// same property for the switch to follow them.
const juce::Identifier lfoPanelModBypass { "ModBypass" };

class ZARCoreEffectLfoPanelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The origin is not zero, which shows that the child positions checked below are relative
        // to the panel and not to its parent.
        panel.setBounds (10, 35, 177, 356);
        panel.getBypassButton().attachToProperty (3, lfoPanelModBypass);
    }

    // The nine controls that bypass must disable. The bypass button is left out on purpose, as it
    // has to stay enabled.
    std::vector<juce::Component*> controls()
    {
        return { &panel.getLfoDisplay(), &panel.getDepthKnob(), &panel.getRateKnob(), &panel.getShapeKnob(), &panel.getRandomizeKnob(),
                 &panel.getOffsetKnob(), &panel.getSyncButton(), &panel.getSnapButton(), &panel.getStereoRandomizeButton() };
    }

    // At a scale of 1, image pixels match panel coordinates, so points can be taken straight from
    // the layout. Where nothing is painted, alpha is 0.
    juce::Image render() { return panel.createComponentSnapshot (panel.getLocalBounds(), true, 1.0f); }

    // Must stay declared before panel, which is given its address: members are destroyed in
    // reverse order, so the services outlive the panel.
    ControlTestServices services;
    ZARCoreEffectLfoPanel panel { &services };
};
} // namespace

TEST_F (ZARCoreEffectLfoPanelTest, ChildrenHaveTheirKindsTooltipsAndPlaces)
{
    struct Row
    {
        ZARKnobContainer& knob;
        int type;
        juce::String tooltip;
        juce::Point<int> at;
    };
    // At the standard width of 177: depth centred, the right-hand knobs 4 points from the edge.
    const auto w = 177;
    // The rows below work out positions from the knobs' own widths, so they check the alignment
    // and not the widths themselves.
    auto& shape = panel.getShapeKnob();
    const Row rows[] = {
        { panel.getDepthKnob(), 3, buildModulationDepthTooltip ("the effect"), { w / 2 - panel.getDepthKnob().getWidth() / 2, 88 } },
        { panel.getRateKnob(), 5, ZARHelpText::lfoRate, { 4, 198 } },
        { shape, 5, ZARHelpText::lfoShape, { w - shape.getWidth() - 4, 198 } },
        { panel.getRandomizeKnob(), 5, ZARHelpText::lfoRandomize, { 4, 279 } },
        { panel.getOffsetKnob(), 5, ZARHelpText::lfoStereoOffset, { w - panel.getOffsetKnob().getWidth() - 4, 279 } },
    };
    for (const auto& row : rows)
    {
        // Labels a failure with the first line of the tooltip, which tells the knobs apart.
        SCOPED_TRACE (row.tooltip.upToFirstOccurrenceOf ("\n", false, false));
        EXPECT_EQ (row.knob.getKnobType(), row.type);
        EXPECT_EQ (row.knob.getKnob().getTooltip(), row.tooltip);
        EXPECT_EQ (row.knob.getPosition(), row.at);
    }
    // Fixed numbers pin down the widths too: with whole-number division, 177 / 2 - 110 / 2 is 88 -
    // 55 = 33, and for the small knobs 177 - 88 - 4 = 85.
    EXPECT_EQ (panel.getDepthKnob().getPosition(), juce::Point<int> (33, 88)) << "the depth knob is 110 wide";
    EXPECT_EQ (shape.getX(), 85) << "the small knobs are 88 wide";

    auto& bypass = panel.getBypassButton();
    EXPECT_EQ (bypass.getBounds(), juce::Rectangle<int> (1, 0, 24, 24));
    EXPECT_EQ (bypass.getStyleId(), 5);
    EXPECT_EQ (bypass.getStyle().firstIcon.svgData, ZARBinaryAssets::scaleMode().data);
    // On means bypassed here, so the quarter turn and the on colours belong to the bypassed state,
    // and the off colours to a running LFO.
    EXPECT_FLOAT_EQ (bypass.iconRotationOn, juce::MathConstants<float>::halfPi);
    EXPECT_EQ (bypass.getStyle().offColour, 0xff8d7affu);
    EXPECT_EQ (bypass.getStyle().offOverColour, 0xffa68bfau);
    EXPECT_EQ (bypass.getStyle().onColour, 0xff6f788au);
    EXPECT_EQ (bypass.getStyle().onOverColour, 0xffa6aec0u);
    EXPECT_EQ (bypass.getTooltip(), ZARHelpText::lfoModulationBypass);

    // Centred, with 9 points left on either side of 159. The two buttons below also mirror each
    // other, 18 points from their edges.
    EXPECT_EQ (panel.getLfoDisplay().getBounds(), juce::Rectangle<int> (9, 32, 159, 57));
    EXPECT_EQ (panel.getSyncButton().getBounds(), juce::Rectangle<int> (18, 181, 60, 18));
    EXPECT_EQ (panel.getSnapButton().getBounds(), juce::Rectangle<int> (99, 181, 60, 18));
    EXPECT_EQ (panel.getSyncButton().getButtonText(), "Sync");
    EXPECT_EQ (panel.getSnapButton().getButtonText(), "Snap");
    EXPECT_EQ (panel.getSyncButton().getTooltip(), ZARHelpText::lfoRateSync);
    EXPECT_EQ (panel.getSnapButton().getTooltip(), ZARHelpText::lfoShapeSnap);
    EXPECT_EQ (panel.getSyncButton().getStyleId(), 0);

    auto& randomize = panel.getStereoRandomizeButton();
    // Centred with the half point dropped: (177 - 24) / 2 gives 76.
    EXPECT_EQ (randomize.getBounds(), juce::Rectangle<int> (76, 263, 24, 24));
    EXPECT_EQ (randomize.getStyleId(), 13);
    EXPECT_EQ (randomize.getStyle().firstIcon.svgData, ZARBinaryAssets::stereoRandomize().data);
    EXPECT_EQ (randomize.getTooltip(), ZARHelpText::lfoStereoRandomize);
}

TEST_F (ZARCoreEffectLfoPanelTest, BypassDisablesAndVeilsEverythingButItsOwnSwitch)
{
    // These points miss the controls: x = 3 is left of the knobs, which begin at 4, and (174, 30)
    // is above the scope and right of the knobs, which end at 173. The panel itself paints nothing
    // there, so colour found at them comes from the veil.
    const juce::Point<int> inVeil[] = { { 3, 100 }, { 174, 30 }, { 3, 350 } };
    const juce::Point<int> topRow { 60, 10 };
    // The very last pixel of a 177 by 356 panel, which a veil with square corners would cover.
    const juce::Point<int> roundedCorner { 176, 355 };

    auto image = render();
    for (auto p : inVeil)
        EXPECT_EQ (image.getPixelAt (p.x, p.y).getAlpha(), 0) << "no veil while active";

    // A click on the bypass switch writes the property and re-derives the state at once.
    auto& bypass = panel.getBypassButton();
    // The synchronous notification runs the listeners before the call returns, so the checks can
    // follow directly.
    bypass.setToggleState (true, juce::sendNotificationSync);
    EXPECT_TRUE ((bool) services.effectNodeState().getProperty (lfoPanelModBypass));
    for (auto* c : controls())
        EXPECT_FALSE (c->isEnabled());
    EXPECT_TRUE (bypass.isEnabled()) << "the switch that brings the column back stays usable";

    image = render();
    for (auto p : inVeil)
        EXPECT_TRUE (coloursClose (image.getPixelAt (p.x, p.y), juce::Colour (ZARCoreEffectLfoPanel::veilColour))) << p.toString();
    EXPECT_EQ (image.getPixelAt (topRow.x, topRow.y).getAlpha(), 0) << "the top row stays unveiled";
    EXPECT_EQ (image.getPixelAt (roundedCorner.x, roundedCorner.y).getAlpha(), 0) << "bottom corners rounded";

    bypass.setToggleState (false, juce::sendNotificationSync);
    for (auto* c : controls())
        EXPECT_TRUE (c->isEnabled());
    // A snapshot does not follow later changes, so a new one is needed after each switch.
    image = render();
    for (auto p : inVeil)
        EXPECT_EQ (image.getPixelAt (p.x, p.y).getAlpha(), 0);
}

TEST_F (ZARCoreEffectLfoPanelTest, LoadsThatSwitchBypassUnderTheButtonAreFollowedWithoutAClick)
{
    for (const auto* id : { "PRESET_LOAD_FINISHED", "SUB_PRESET_LOAD_FINISHED" })
    {
        SCOPED_TRACE (id);
        // Writes the property the way a load would, without a click. The button follows at once,
        // but the controls still show the old state.
        services.effectNodeState().setProperty (lfoPanelModBypass, true, nullptr);
        EXPECT_TRUE (panel.getBypassButton().getToggleState());
        EXPECT_TRUE (panel.getDepthKnob().isEnabled()) << "nothing happens before the load is finished";

        // The checks come straight after this, so they rely on the message being handled before
        // postMessage returns.
        services.getMessageManager()->postMessage (id);
        for (auto* c : controls())
            EXPECT_FALSE (c->isEnabled());

        // Covers the way back, and leaves the panel active so that the second message starts from
        // the same state as the first.
        services.effectNodeState().setProperty (lfoPanelModBypass, false, nullptr);
        services.getMessageManager()->postMessage (id);
        for (auto* c : controls())
            EXPECT_TRUE (c->isEnabled());
    }

    // The property has to differ from what the panel shows. Otherwise the knob would stay enabled
    // even if the panel did react to the message.
    services.effectNodeState().setProperty (lfoPanelModBypass, true, nullptr);
    services.getMessageManager()->postMessage ("SCALE_CHANGED");
    EXPECT_TRUE (panel.getDepthKnob().isEnabled()) << "other messages are ignored";
}

TEST_F (ZARCoreEffectLfoPanelTest, TheScopeKeepsScrollingUnderTheVeil)
{
    services.effectNodeState().setProperty (lfoPanelModBypass, true, nullptr);
    // Applies the property directly, in place of the click or load message used in the other
    // tests.
    panel.refreshBypassState();
    auto& scope = panel.getLfoDisplay();
    ASSERT_FALSE (scope.isEnabled());
    EXPECT_TRUE (scope.isVBlankCallbackEnabled());

    // Values the node publishes still move the trace: high values reach the top at the right edge.
    scope.setNodeId (3);
    ZAROfflineRender::prepare (*services.plugin, 44100.0, 256);
    // A component is told of a resize only when its size really changes. Going to 160 and back
    // makes the scope run its resize handling again, now with the node set and the plugin
    // prepared, and ends at the standard width.
    scope.setSize (160, 57);
    scope.setSize (159, 57);
    auto* node = services.getAudioGraphManager()->getProcessorNode (3);
    // One value per point of the scope's width on both display channels, enough to replace a whole
    // trace at one value per point.
    for (int i = 0; i < 159; ++i)
    {
        node->getDisplayFifo (0)->push (1.0f);
        node->getDisplayFifo (1)->push (1.0f);
    }

    auto* counter = new RepaintCounter(); // owned by the scope
    scope.setCachedComponentImage (counter);
    // Called by hand to stand for one display frame, as the test does not wait for a real one.
    scope.handleVBlank();
    EXPECT_GE (counter->count, 1) << "frames still repaint the disabled scope";
    // Deletes the counter, so its count must be read before this.
    scope.setCachedComponentImage (nullptr);

    const auto image = paintToImage (scope);
    // Stays at -1 if column 150 is empty. The check for at least 0 is needed because -1 would also
    // pass as less than 12.
    int top = -1;
    // Searches downwards and stops at the first painted pixel, which is the highest point of the
    // trace in a column near the right edge.
    for (int y = 0; y < image.getHeight() && top < 0; ++y)
        if (image.getPixelAt (150, y).getAlpha() > 0)
            top = y;
    EXPECT_GE (top, 0);
    EXPECT_LT (top, 12) << "at rest the trace lies at row 28";
}

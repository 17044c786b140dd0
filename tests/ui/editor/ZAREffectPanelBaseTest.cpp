/*
 * Builds a minimal subclass of the effect panel base on stub services and checks what the base
 * sets up for it: preset bar, meters, knobs, buttons, layout and enabled state. The fixture gives
 * the panel its node id first and its bounds second, so each test starts from a bound, laid-out
 * panel. The tests then read the base's getters and compare them with fixed ids, names and
 * rectangles. The subclass adds no controls, so what the tests see among the children comes from
 * the base.
 */
#include "constants/ZARBinaryAssets.h"
#include "constants/ZARHelpText.h"
#include "core/ZARMessageManagerInterface.h"
#include "ui/controls/ControlTestServices.h"
#include "ui/controls/ZARButton.h"
#include "ui/controls/ZARKnobContainer.h"
#include "ui/controls/ZARThreeStateButton.h"
#include "ui/editor/ZAREffectPanelBackplate.h"
#include "ui/editor/ZAREffectPanelBase.h"
#include "ui/editor/ZAREffectPanelMiniMeter.h"
#include "ui/editor/ZAREffectPanelPresetBar.h"

#include <gtest/gtest.h>

namespace
{
// The least panel: records what the base asks of a subclass.
class RecordingPanel : public ZAREffectPanelBase
{
public:
    explicit RecordingPanel (ZARProcessorInterface* services)
        : ZAREffectPanelBase (services, ZAREffectPanelType::effect) {}

    // Takes its snapshot inside the callback, because the order matters here: reading the same
    // getters after setNodeId has returned could not tell whether the preset bar and node id were
    // ready before the subclass was attached.
    void attachToNode() override
    {
        ++attachCalls;
        presetBarExistedAtAttach = getPresetBar() != nullptr;
        nodeIdAtAttach = getNodeId();
    }
    juce::String getSubPresetFolderName() override { return "Recording"; }

    // The starting values differ from the ones the test expects (1, true and 3), so a callback
    // that is not made cannot pass by accident.
    int attachCalls = 0;
    bool presetBarExistedAtAttach = false;
    int nodeIdAtAttach = -1;
};

class ZAREffectPanelBaseTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The preset bar is made by this call, so it must come before a test uses getPresetBar().
        panel.setNodeId (3);
        panel.setBounds (0, 0, 746, 431);
    }

    // Where a control of that own size lands when given the bounds: a fixed-size knob keeps its centre.
    static juce::Rectangle<int> placed (juce::Rectangle<int> given, juce::Component& control)
    {
        // Reads the control's present size, so the expected place holds even for a control that
        // ignores the size it was given. A 130 by 22 box at (9, 405) has its centre at (74, 416),
        // and a control of any size is expected around that point.
        const auto size = control.getBounds();
        return juce::Rectangle<int> (size.getWidth(), size.getHeight()).withCentre (given.getCentre());
    }

    // Declared before the panel because the panel is built with its address and, being destroyed
    // first, can still use it while it is torn down.
    ControlTestServices services;
    RecordingPanel panel { &services };
};
} // namespace

TEST_F (ZAREffectPanelBaseTest, SetNodeIdMakesThePresetBarPointsTheMetersAndThenAttachesOnce)
{
    EXPECT_EQ (panel.getNodeId(), 3);
    ASSERT_NE (panel.getPresetBar(), nullptr);
    EXPECT_TRUE (panel.getPresetBar()->isVisible());
    EXPECT_EQ (panel.getPresetBar()->getParentComponent(), &panel);

    // The count guards against a second attach. The other two records show that the bar and the id
    // were already in place when it happened.
    EXPECT_EQ (panel.attachCalls, 1);
    EXPECT_TRUE (panel.presetBarExistedAtAttach);
    EXPECT_EQ (panel.nodeIdAtAttach, 3);

    auto* effectNode = services.getAudioGraphManager()->getProcessorNode (3);
    // Both meters read the same node and differ in the value names they ask it for, which is what
    // makes one an input meter and the other an output meter.
    EXPECT_EQ (panel.getInputMeter().getLevelSource().node, effectNode);
    EXPECT_EQ (panel.getInputMeter().getLevelSource().leftValueNames, juce::StringArray ("INPUT_AMP_LEFT"));
    EXPECT_EQ (panel.getOutputMeter().getLevelSource().node, effectNode);
    EXPECT_EQ (panel.getOutputMeter().getLevelSource().rightValueNames, juce::StringArray ("OUTPUT_AMP_RIGHT"));

    EXPECT_EQ (panel.getPanelKind(), 0);
    EXPECT_EQ (panel.getOptionsConfig().showsPlaybackBehaviour, 0);
    EXPECT_EQ (panel.getOptionsConfig().showsInternalBpm, 1);
}

TEST_F (ZAREffectPanelBaseTest, ChildrenHaveTheirKindsStylesAndTooltips)
{
    EXPECT_EQ (panel.getInputGain().getKnobType(), 12);
    EXPECT_EQ (panel.getOutputGain().getKnobType(), 12);
    EXPECT_EQ (panel.getDryWet().getKnobType(), 13);
    EXPECT_EQ (panel.getInputGain().getKnob().getTooltip(), ZARHelpText::panelInputGain);
    EXPECT_EQ (panel.getOutputGain().getKnob().getTooltip(), ZARHelpText::panelOutputGain);
    EXPECT_EQ (panel.getDryWet().getKnob().getTooltip(), ZARHelpText::panelDryWet);

    auto& sendMode = panel.getInputSendModeButton();
    EXPECT_EQ (sendMode.getStyleId(), 13);
    EXPECT_EQ (sendMode.getTooltip(), ZARHelpText::panelInputSendMode);
    EXPECT_EQ (sendMode.getStyle().firstIcon.svgData, ZARBinaryAssets::inputSendMode().data);
    EXPECT_EQ (sendMode.getStyle().shadow->getShadowType(), 18);

    auto& limiter = panel.getOutputLimiterButton();
    EXPECT_EQ (limiter.getTooltip(), ZARHelpText::panelSoftClipLimiter);
    EXPECT_EQ (limiter.icon.svgData, ZARBinaryAssets::softClip().data);
    EXPECT_EQ (limiter.getComponentShadow().getShadowType(), 18) << "the panel's, not the button's own 20";

    // The knob types' own sizes, from which the bottom row is placed.
    EXPECT_EQ (panel.getInputGain().getBounds().getWidth(), 130);
    EXPECT_EQ (panel.getInputGain().getBounds().getHeight(), 22);
    EXPECT_EQ (panel.getDryWet().getBounds().getWidth(), 317);
    EXPECT_EQ (panel.getDryWet().getBounds().getHeight(), 20);

    // Back to front: the plate first, the switch above the row it sits in.
    const auto& children = panel.getChildren();
    // A later child is drawn over an earlier one, so a lower index means further back.
    EXPECT_LT (children.indexOf (&panel.getBackplate()), children.indexOf (&panel.getInputMeter()));
    EXPECT_LT (children.indexOf (&panel.getDryWet()), children.indexOf (&sendMode));
    for (auto* child : { (juce::Component*) &panel.getBackplate(), (juce::Component*) &panel.getInputMeter(), (juce::Component*) &panel.getOutputMeter(),
                         (juce::Component*) &panel.getInputGain(), (juce::Component*) &panel.getOutputGain(), (juce::Component*) &panel.getDryWet(),
                         (juce::Component*) &sendMode })
        EXPECT_TRUE (child->isVisible());
}

TEST_F (ZAREffectPanelBaseTest, BottomRowKeepsItsPlacesWhileTheDryWetStaysCentred)
{
    // The standard width, a wider one and a narrower one. Apart from the dry/wet knob, the bottom
    // row keeps fixed x positions, so at 600 the output gain, which spans 569 to 699, runs past
    // the panel's right edge instead of moving.
    for (const int width : { 746, 900, 600 })
    {
        SCOPED_TRACE (width);
        panel.setBounds (0, 0, width, 431);
        auto& dryWet = panel.getDryWet();

        EXPECT_EQ (panel.getBackplate().getBounds(), juce::Rectangle<int> (0, 0, width, 431));
        EXPECT_EQ (panel.getPresetBar()->getBounds(), juce::Rectangle<int> (0, 1, width, 26));
        EXPECT_EQ (panel.getInputGain().getBounds(), placed ({ 9, 405, 130, 22 }, panel.getInputGain()));
        EXPECT_EQ (panel.getOutputGain().getBounds(), placed ({ 569, 405, 130, 22 }, panel.getOutputGain()));
        // Each half is rounded down separately: at width 746 with a 317 wide knob this is 373 -
        // 158 = 215.
        EXPECT_EQ (dryWet.getBounds(), placed ({ width / 2 - dryWet.getWidth() / 2, 406, dryWet.getWidth(), dryWet.getHeight() }, dryWet));
        EXPECT_EQ (panel.getInputMeter().getBounds(), juce::Rectangle<int> (174, 406, 29, 20));
        EXPECT_EQ (panel.getOutputMeter().getBounds(), juce::Rectangle<int> (543, 406, 29, 20));
        EXPECT_EQ (panel.getInputSendModeButton().getBounds(), juce::Rectangle<int> (148, 405, 20, 20));
        EXPECT_EQ (panel.getOutputLimiterButton().getBounds(), juce::Rectangle<int> (708, 405, 20, 20));
    }

    // With the knob types' sizes, at the standard width.
    panel.setBounds (0, 0, 746, 431);
    EXPECT_EQ (panel.getInputGain().getBounds(), juce::Rectangle<int> (9, 405, 130, 22));
    EXPECT_EQ (panel.getDryWet().getBounds(), juce::Rectangle<int> (215, 406, 317, 20));
    EXPECT_EQ (panel.getOutputGain().getBounds(), juce::Rectangle<int> (569, 405, 130, 22));
}

TEST_F (ZAREffectPanelBaseTest, TheDefaultRuleEnablesEveryChild)
{
    // Every child is switched off first, so an enabled child afterwards can only be the work of
    // updateControlStates.
    for (auto* child : panel.getChildren())
        child->setEnabled (false);
    panel.updateControlStates();
    for (auto* child : panel.getChildren())
        EXPECT_TRUE (child->isEnabled());
}

/*
 * Checks what components inherit from their base: throttled frame callbacks, dimming while
 * disabled, bounds as seen from the editor, and a test for being on screen; the editor's stored
 * scale factor is checked too. The frame tests wait for no display: they move a manual clock, call
 * handleVBlank themselves and see from a counter whether the blank was passed on. The interval
 * comes from the frame-rate setting, which the fixture puts at 60 per second before each test.
 */
#include "ui/editor/ZAREditorBase.h"
#include "ui/kit/KitTestServices.h"
#include "ui/kit/ZARComponent.h"
#include "support/MessageLoop.h"

#include "engine/graph/GraphTestProcessors.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
class CountingComponent : public ZARComponent
{
public:
    using ZARComponent::ZARComponent;
    void onVBlankFrame() override { ++frames; }
    ZARComponentShadow& getShadow() { return *shadow; }
    int frames = 0;
};

// The framework keeps opacity as a transparency byte: 0.75 is stored as 64, read back as 191 / 255.
constexpr float dimmedAlpha = 191.0f / 255.0f;

class ZARComponentTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        services.setFrameRateIndex (2);
        // The lambda reads the fixture's clock through this. The component is declared after the
        // clock, so it is gone before the clock is.
        component.setFrameClock ([this]
                                 { return clock.nowMs; });
    }

    // Advances the clock and delivers one blank; true when it reached onVBlankFrame.
    bool blankAfter (double ms)
    {
        // The time is added to that of the previous blank, whether or not that one was delivered,
        // so the waits of refused blanks add up.
        clock.nowMs += ms;
        const auto before = component.frames;
        component.handleVBlank();
        return component.frames > before;
    }

    KitTestServices services;
    ManualClock clock;
    CountingComponent component { &services };
};

class TestEditor : public ZAREditorBase
{
public:
    TestEditor (juce::AudioProcessor& p, ZARProcessorInterface* services)
        : ZAREditorBase (p, services) {}
};
} // namespace

// At 60 per second the interval is 16.67 ms and the limit 14.67 ms. The allowance lets through a
// blank that comes slightly early; demanding the full interval would skip it and wait for the next
// one.
TEST_F (ZARComponentTest, FrameRuleFiresFirstBlankThenThrottlesToTheIntervalLessTwoMilliseconds)
{
    component.setCallVBlankCallback (true);
    EXPECT_TRUE (blankAfter (0.0)) << "the first blank after switch-on always fires";
    EXPECT_FALSE (blankAfter (10.0)) << "10 ms < 16.67 - 2";
    // The refused blank at 10 ms did not restart the count: 10 + 5 = 15 ms is past 14.67.
    EXPECT_TRUE (blankAfter (5.0)) << "15 ms since the last delivered frame";
    EXPECT_FALSE (blankAfter (14.0)) << "14 ms is still below interval - 2";
    EXPECT_TRUE (blankAfter (0.7));
}

TEST_F (ZARComponentTest, ChangedFrameRateAppliesAtTheNextBlank)
{
    component.setCallVBlankCallback (true);
    ASSERT_TRUE (blankAfter (0.0));

    // The callback stays on while the setting changes, so the rate has to be read again at a
    // blank. The limit is now 66.67 - 2 = 64.67 ms.
    services.setFrameRateIndex (0); // 15 per second: 66.67 ms
    EXPECT_FALSE (blankAfter (20.0));
    EXPECT_FALSE (blankAfter (44.0)) << "64 ms since the last frame";
    EXPECT_TRUE (blankAfter (0.7)) << "64.7 ms";

    // The limit drops to 33.33 - 2 = 31.33 ms: 31 is refused, 31.5 goes through.
    services.setFrameRateIndex (1); // 30 per second: 33.33 ms
    EXPECT_FALSE (blankAfter (31.0));
    EXPECT_TRUE (blankAfter (0.5));
}

TEST_F (ZARComponentTest, ReEnablingKeepsTheLastFrameTimeAndSwitchingOnTwiceKeepsOneAttachment)
{
    component.setCallVBlankCallback (true);
    const auto* attachment = component.getVBlankAttachment();
    ASSERT_NE (attachment, nullptr);
    // Equal pointers show that the second switch-on kept the attachment instead of building a new
    // one.
    component.setCallVBlankCallback (true);
    EXPECT_EQ (component.getVBlankAttachment(), attachment);

    ASSERT_TRUE (blankAfter (0.0));
    component.setCallVBlankCallback (false);
    EXPECT_EQ (component.getVBlankAttachment(), nullptr);
    component.setCallVBlankCallback (false);
    EXPECT_FALSE (component.isVBlankCallbackEnabled());

    // The first blank after switching on fires at once only if no frame came before it. Here one
    // did, so 5 ms is refused and 5 + 10 = 15 ms passes.
    component.setCallVBlankCallback (true);
    EXPECT_FALSE (blankAfter (5.0)) << "the frame before switching off still counts";
    EXPECT_TRUE (blankAfter (10.0));
}

TEST_F (ZARComponentTest, DestroyingWithTheCallbackOnReleasesTheAttachmentFirst)
{
    // A bare X server without a window manager lacks atoms JUCE's window creation needs, so no real peer
    // is used here: the attachment must simply be gone with the component, and nothing may call back.
    auto calls = std::make_shared<int> (0);
    {
        juce::Component parent;
        CountingComponent doomed { &services };
        // The counter is shared by value with the lambda, so it can still be read after the
        // component is gone. A blank that reached the component would ask this clock and be
        // counted.
        doomed.setFrameClock ([calls]
                              { ++*calls; return 0.0; });
        parent.addAndMakeVisible (doomed);
        doomed.setCallVBlankCallback (true);
        ASSERT_NE (doomed.getVBlankAttachment(), nullptr);
    }
    // Runs the message loop after the destruction, to give a callback that is still queued the
    // chance to show itself.
    MessageLoop::runFor (50);
    EXPECT_EQ (*calls, 0);
}

TEST_F (ZARComponentTest, DisablingDimsTheComponentAndItsNestedChildAndEnablingRestores)
{
    CountingComponent child { &services };
    component.addAndMakeVisible (child);

    // Disabling a parent also notifies its children, so the child sets its own alpha as well.
    component.setEnabled (false);
    EXPECT_FLOAT_EQ (component.getAlpha(), dimmedAlpha);
    EXPECT_FLOAT_EQ (child.getAlpha(), dimmedAlpha) << "the child shows at 0.75 x 0.75 through its parent";

    component.setEnabled (true);
    EXPECT_FLOAT_EQ (component.getAlpha(), 1.0f);
    EXPECT_FLOAT_EQ (child.getAlpha(), 1.0f);

    // The effect goes downwards only: a disabled child leaves its parent at full opacity.
    child.setEnabled (false);
    EXPECT_FLOAT_EQ (component.getAlpha(), 1.0f);
    EXPECT_FLOAT_EQ (child.getAlpha(), dimmedAlpha);
}

TEST_F (ZARComponentTest, BoundsInEditorAreEmptyOutsideAnEditorAndUnscaledInsideAScaledOne)
{
    juce::Component plainParent;
    plainParent.addAndMakeVisible (component);
    component.setBounds (10, 20, 30, 40);
    EXPECT_EQ (component.getBoundsInEditor(), juce::Rectangle<float>());

    services.settings.setProperty ("EDITOR_SCALE_FACTOR", 1.5);
    // Declared before the editor, because an editor refers to its processor until it is destroyed.
    veloxen::test::GraphTestProcessor audioProcessor { 2, 2 };
    TestEditor editor { audioProcessor, &services };
    // Whole-number arithmetic gives 1119 x 646, the base size of 746 x 431 enlarged by 1.5.
    editor.setSize (746 * 3 / 2, 431 * 3 / 2);

    // The editor scales its base-size content by one transform; the component sits two levels below.
    juce::Component mainView;
    mainView.setBounds (0, 0, 746, 431);
    mainView.setTransform (juce::AffineTransform::scale (1.5f));
    editor.addAndMakeVisible (mainView);
    juce::Component panel;
    panel.setBounds (100, 50, 300, 200);
    mainView.addAndMakeVisible (panel);
    panel.addAndMakeVisible (component);

    const auto bounds = component.getBoundsInEditor();
    // The offsets add up in base-size units: 100 + 10 and 50 + 20. With the scale left in, the
    // position would be (165, 105).
    EXPECT_NEAR (bounds.getX(), 110.0f, 1.0e-3f);
    EXPECT_NEAR (bounds.getY(), 70.0f, 1.0e-3f);
    EXPECT_NEAR (bounds.getWidth(), 30.0f, 1.0e-3f);
    EXPECT_NEAR (bounds.getHeight(), 40.0f, 1.0e-3f);
}

TEST (ZAREditorBaseScale, UnusableStoredFactorsReadAsOne)
{
    KitTestServices services;
    veloxen::test::GraphTestProcessor audioProcessor { 2, 2 };
    TestEditor editor { audioProcessor, &services };

    // A missing value, zero, a negative number and NaN. NaN needs care because every ordering
    // comparison with it is false, so a check for "zero or less" alone would let it through.
    for (const auto& stored : { juce::var(), juce::var (0.0), juce::var (-1.25), juce::var (std::numeric_limits<double>::quiet_NaN()) })
    {
        services.settings.getTree().removeProperty ("EDITOR_SCALE_FACTOR", nullptr);
        // A void entry stands for a property that is not there, so nothing is written after the
        // removal.
        if (! stored.isVoid())
            services.settings.getTree().setProperty ("EDITOR_SCALE_FACTOR", stored, nullptr);
        EXPECT_EQ (editor.getScaleFactor(), 1.0) << stored.toString();
    }

    // A usable factor on the same editor shows that the value is read at each call and that the
    // result is not simply fixed at one.
    services.settings.setProperty ("EDITOR_SCALE_FACTOR", 1.25);
    EXPECT_EQ (editor.getScaleFactor(), 1.25);
}

// The per-frame showing check answers as the framework's isShowing does, for hidden parts, a tree off
// screen and a window on screen.
TEST_F (ZARComponentTest, ShowingOnScreenAgreesWithTheFrameworksShowing)
{
    juce::Component window, middle;
    window.setSize (100, 100);
    middle.setBounds (0, 0, 50, 50);
    component.setBounds (0, 0, 20, 20);
    window.addAndMakeVisible (middle);
    middle.addAndMakeVisible (component);

    // Compares both answers and also returns one, so that the caller pins down the expected value.
    // Two answers that agree but are both wrong still fail.
    const auto agree = [&] (const char* what)
    {
        EXPECT_EQ (ZARComponent::isShowingOnScreen (component), component.isShowing()) << what;
        return ZARComponent::isShowingOnScreen (component);
    };

    window.setVisible (true);
    EXPECT_FALSE (agree ("no window"));

    window.addToDesktop (0);
    // Gives the window's pending messages time to be handled before the components are asked.
    MessageLoop::runFor (20);
    EXPECT_TRUE (agree ("on a window"));

    middle.setVisible (false);
    EXPECT_FALSE (agree ("parent hidden"));
    // Each hidden level is shown again before the next one is hidden, so each answer has a single
    // cause.
    middle.setVisible (true);
    component.setVisible (false);
    EXPECT_FALSE (agree ("itself hidden"));
    component.setVisible (true);
    window.setVisible (false);
    EXPECT_FALSE (agree ("window hidden"));

    // The window and the middle part are locals and die before the fixture's component, so the
    // links are undone here.
    window.removeFromDesktop();
    middle.removeChildComponent (&component);
}

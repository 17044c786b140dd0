/*
 * Renders a floating panel over a white image and samples pixels to check the dimming, shadow and
 * gradient body, then checks that a bus message hides it. The test subclass supplies the panel
 * rectangle and paints nothing but the base's background. Tests set that rectangle before
 * render(), which paints the component without a window.
 */
#include "core/ZARMessageManager.h"
#include "support/ZARStubProcessor.h"
#include "ui/editor/ZARFloatingPanelBase.h"

#include <gtest/gtest.h>

namespace
{
// Lets a test set the rectangle directly. It starts out empty, which the base treats as having no
// panel to draw.
class TestPanel : public ZARFloatingPanelBase
{
public:
    using ZARFloatingPanelBase::ZARFloatingPanelBase;

    juce::Rectangle<int> getPanelBounds() override { return panel; }
    void paint (juce::Graphics& g) override { paintPanelBackground (g); }

    juce::Rectangle<int> panel;
};

// The bus is in place before the panel subscribes.
class BusServices : public ZARStubProcessor
{
public:
    // The bus member is already constructed when this body runs, so the pointer is valid from here
    // on.
    BusServices() { messageManager = &bus; }
    ZARMessageManager bus { this };
};

class ZARFloatingPanelBaseTest : public ::testing::Test
{
protected:
    // The panel painted over a white editor.
    juce::Image render()
    {
        panel.setBounds (0, 0, 200, 160);
        juce::Image image (juce::Image::ARGB, 200, 160, true);
        juce::Graphics g (image);
        g.fillAll (juce::Colours::white);
        panel.paintEntireComponent (g, false);
        return image;
    }

    // Allows 2 steps per channel for rounding in blending and gradients. Alpha is not compared.
    static void expectNear (juce::Colour actual, juce::Colour expected, const char* where)
    {
        EXPECT_NEAR (actual.getRed(), expected.getRed(), 2) << where;
        EXPECT_NEAR (actual.getGreen(), expected.getGreen(), 2) << where;
        EXPECT_NEAR (actual.getBlue(), expected.getBlue(), 2) << where;
    }

    // Comes before the panel, which subscribes through it when constructed.
    BusServices services;
    ZARMessageManager& bus = services.bus;
    TestPanel panel { &services };
    // The dimming colour is about half opaque, so over white it comes out as a mid grey.
    const juce::Colour dimmed = juce::Colours::white.overlaidWith (juce::Colour (0x801c1f24));
};
} // namespace

TEST_F (ZARFloatingPanelBaseTest, WithoutPanelBoundsOnlyTheDimmingIsPainted)
{
    // A rectangle with no width counts as no panel, even though it has a position and a height.
    for (const auto& bounds : { juce::Rectangle<int>(), juce::Rectangle<int> (50, 40, 0, 60) })
    {
        panel.panel = bounds;
        const auto image = render();
        for (const auto& p : { juce::Point<int> (0, 0), juce::Point<int> (100, 70), juce::Point<int> (100, 108), juce::Point<int> (199, 159) })
            expectNear (image.getPixelAt (p.x, p.y), dimmed, "dimming");
    }
}

TEST_F (ZARFloatingPanelBaseTest, APanelGetsAShadowAndAGradientBodyOverTheDimming)
{
    panel.panel = { 50, 40, 100, 60 };
    const auto image = render();

    expectNear (image.getPixelAt (100, 42), juce::Colour (0xff4e5765), "top of the body");
    // Row 70 is 30 of the body's 60 rows down, hence the even mix of both colours.
    expectNear (image.getPixelAt (100, 70), juce::Colour (0xff4e5765).interpolatedWith (juce::Colour (0xff353d47), 0.5f), "middle");
    expectNear (image.getPixelAt (100, 97), juce::Colour (0xff353d47), "bottom of the body");

    // The drop shadow falls below the panel, not far away from it.
    EXPECT_LT (image.getPixelAt (100, 106).getBrightness(), dimmed.getBrightness() - 0.05f);
    expectNear (image.getPixelAt (5, 5), dimmed, "far corner");
    EXPECT_EQ (panel.getOutline().getBounds(), juce::Rectangle<float> (50.0f, 40.0f, 100.0f, 60.0f));
    EXPECT_EQ (panel.getPanelShadow().getShadowType(), 21);
}

TEST_F (ZARFloatingPanelBaseTest, HideAllFloatingPanelsHidesItAndOtherMessagesDoNot)
{
    // Shown explicitly, because a component starts out invisible and the final check would then
    // pass without any message.
    panel.setVisible (true);
    bus.postMessage ("SHOW_ACTIONABLE_ISSUE_POPUP");
    EXPECT_TRUE (panel.isVisible());
    bus.postMessage ("HIDE_ALL_FLOATING_PANELS");
    EXPECT_FALSE (panel.isVisible());

    panel.setVisible (true);
    bus.postMessage ("HIDE_ALL_FLOATING_PANELS");
    EXPECT_FALSE (panel.isVisible()) << "still subscribed after being hidden once";
}

/*
 * Drives the loading animation by hand, one display frame at a time, and reads the result from
 * rendered pixels and the elapsed time. The fixture shows the component in a desktop window,
 * frames() delivers the frame callbacks, and shownHead() paints an image and finds the leading dot
 * in it. Elapsed time grows by the frame interval of the chosen rate and wraps at 1000 ms, which
 * is eight steps of 125 ms.
 */
#include "ui/kit/KitTestImages.h"
#include "ui/kit/KitTestServices.h"
#include "ui/kit/ZARLoadingAnimation.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
constexpr juce::uint32 headColour = 0xffe4e4eb;
constexpr juce::uint32 baseColour = 0xff6f788a;

// The animation advances only while showing, so it sits in a window on the virtual display.
class LoadingAnimationTest : public ::testing::Test
{
protected:
    LoadingAnimationTest()
    {
        services.setFrameRateIndex (2);
        animation.setBounds (0, 0, 60, 60);
        window.setBounds (50, 50, 60, 60);
        window.addAndMakeVisible (animation);
        window.addToDesktop (0);
        window.setVisible (true);
    }

    ~LoadingAnimationTest() override { window.removeFromDesktop(); }

    void frames (int count)
    {
        for (int i = 0; i < count; ++i)
            animation.onVBlankFrame();
    }

    juce::Image render()
    {
        auto image = makeCanvas (animation.getWidth(), animation.getHeight());
        juce::Graphics g (image);
        animation.paint (g);
        return image;
    }

    juce::Colour dotCentre (const juce::Image& image, int dot)
    {
        const auto centre = animation.getDots()[(size_t) dot].getCentre();
        return image.getPixelAt ((int) centre.x, (int) centre.y);
    }

    // The head is drawn in the full head colour. Right at a step the dot behind it is too, so the head is
    // the bright dot whose clockwise neighbour is not.
    int shownHead()
    {
        const auto image = render();
        const auto bright = [&] (int dot)
        { return dotCentre (image, dot % 8) == juce::Colour (headColour); };

        // The neighbour test wraps through dot % 8. At 0 ms dots 7 and 0 are both bright: 7 is
        // rejected because its neighbour 0 is bright, and 0 is taken because 1 is not. The result
        // stays -1 when no dot qualifies.
        int head = -1;
        for (int dot = 0; dot < 8; ++dot)
            if (bright (dot) && ! bright (dot + 1))
            {
                EXPECT_EQ (head, -1) << "two heads";
                head = dot;
            }
        return head;
    }

    KitTestServices services;
    ZARLoadingAnimation animation { &services };
    juce::Component window;
};

TEST_F (LoadingAnimationTest, HeadStepsEvery125MillisecondsOfDeliveredFramesAtEachFrameRate)
{
    struct Case
    {
        int rateIndex;
        int frames;
        int head;
    };
    // At index 2, 60 frames per second, 7 frames are 116.7 ms and 8 are 133.3 ms, so the head
    // moves from 0 to 1; 61 frames are 1016.7 ms and wrap to dot 0. Apart from 0 frames, no case
    // lands on a multiple of 125 ms, where float rounding could tip the result.
    const Case cases[] {
        { 2, 0, 0 },
        { 2, 7, 0 },
        { 2, 8, 1 },
        { 2, 16, 2 },
        { 2, 22, 2 },
        { 2, 23, 3 },
        { 2, 59, 7 },
        { 2, 61, 0 },
        { 1, 3, 0 },
        { 1, 4, 1 },
        { 1, 29, 7 },
        { 1, 31, 0 },
        { 0, 1, 0 },
        { 0, 2, 1 },
        { 0, 3, 1 },
        { 0, 4, 2 },
        { 0, 14, 7 },
        { 0, 16, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("frame rate index " + std::to_string (c.rateIndex) + ", " + std::to_string (c.frames) + " frames");
        services.setFrameRateIndex (c.rateIndex);
        animation.start();
        frames (c.frames);
        EXPECT_EQ (shownHead(), c.head);
        EXPECT_GE (animation.getElapsedMs(), 0.0f);
        EXPECT_LT (animation.getElapsedMs(), 1000.0f);
    }
}

TEST_F (LoadingAnimationTest, TailFadesByTheCubeOfItsDistanceBehindTheHead)
{
    animation.start();
    frames (8); // 133.3 ms: head on dot 1, a third of a step gone

    // t is 133.3 / 125 = 1.067 steps, so frac = 0.933 is the share of the current step still to
    // go.
    const auto t = animation.getElapsedMs() / 125.0f;
    const auto frac = 2.0f - t;
    ASSERT_GT (frac, 0.9f);

    const auto image = render();
    for (int dot = 0; dot < 8; ++dot)
    {
        auto expected = juce::Colour (headColour);
        if (dot != 1)
        {
            // Counts clockwise from the head. Dot 0, which the head has just left, gives 7 and e =
            // 0.992, almost the head colour; dot 2 gives 1 and e = 0.242, whose cube of 0.014 is
            // nearly the base colour.
            const auto behind = (dot - 1 + 8) % 8;
            const auto e = ((float) behind + frac) / 8.0f;
            expected = juce::Colour (baseColour).interpolatedWith (juce::Colour (headColour), std::pow (e, 3.0f));
        }
        expectColourNear (dotCentre (image, dot), expected, "dot " + std::to_string (dot), 1);
    }
}

TEST_F (LoadingAnimationTest, HiddenItDoesNotAdvanceAndShownAgainItResumes)
{
    animation.start();
    frames (4);
    const auto before = animation.getElapsedMs();

    animation.setVisible (false);
    // These would add 500 ms, half a cycle, if they counted.
    frames (30);
    EXPECT_FLOAT_EQ (animation.getElapsedMs(), before);

    animation.setVisible (true);
    frames (4);
    EXPECT_EQ (shownHead(), 1) << "8 frames in all: 133 ms";
}

TEST_F (LoadingAnimationTest, StartRestartsTheCycleWithOneFrameCallback)
{
    EXPECT_FALSE (animation.isVBlankCallbackEnabled());
    animation.start();
    const auto* attachment = animation.getVBlankAttachment();
    ASSERT_NE (attachment, nullptr);

    // 333.3 ms is 2.67 steps, which puts the head on dot 2 before the restart.
    frames (20);
    EXPECT_EQ (shownHead(), 2);

    animation.start();
    EXPECT_EQ (animation.getVBlankAttachment(), attachment);
    EXPECT_EQ (animation.getElapsedMs(), 0.0f);
    EXPECT_EQ (shownHead(), 0);
}

TEST_F (LoadingAnimationTest, DotsSitClockwiseFromTwelveOnTheLargestCircleThatFits)
{
    animation.dotDiameter = 6.0f;
    animation.setBounds (0, 0, 50, 30); // r = (30 - 6) / 2 = 12

    for (int k = 0; k < 8; ++k)
    {
        // y grows downwards, hence the minus before the cosine: k = 0 is on top at (25, 3) and k =
        // 2 on the right at (37, 15).
        const auto angle = (double) k * juce::MathConstants<double>::pi / 4.0;
        const auto& dot = animation.getDots()[(size_t) k];
        EXPECT_NEAR (dot.getCentreX(), 25.0 + 12.0 * std::sin (angle), 1.0e-4) << k;
        EXPECT_NEAR (dot.getCentreY(), 15.0 - 12.0 * std::cos (angle), 1.0e-4) << k;
        EXPECT_FLOAT_EQ (dot.getWidth(), 6.0f);
        EXPECT_FLOAT_EQ (dot.getHeight(), 6.0f);
    }
}

TEST_F (LoadingAnimationTest, LetsClicksThrough)
{
    // Both start as true so that false can only come from the call.
    bool self = true, children = true;
    animation.getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self);
    EXPECT_FALSE (children);
}
} // namespace

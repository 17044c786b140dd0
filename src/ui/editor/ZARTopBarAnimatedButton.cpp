/*
 * A 100 ms timer compares shouldAnimate with the last known state and, when they differ, swaps the
 * button's own drawing for the spinner child or back.
 */
#include "ui/editor/ZARTopBarAnimatedButton.h"

#include "ui/kit/ZARLoadingAnimation.h"

namespace
{
constexpr int topBarSpinnerSize = 14;
}

ZARTopBarAnimatedButton::ZARTopBarAnimatedButton (ZARProcessorInterface* processorInterface)
    : ZARButton (processorInterface)
    , loadingAnimation (std::make_unique<ZARLoadingAnimation> (processorInterface))
{
    loadingAnimation->dotDiameter = 2.5f;
    // Clicks pass through the spinner, so the button still receives them while it animates.
    loadingAnimation->setInterceptsMouseClicks (false, false);
    addChildComponent (*loadingAnimation);
    startTimer (100);
}

ZARTopBarAnimatedButton::~ZARTopBarAnimatedButton()
{
    stopTimer();
}

void ZARTopBarAnimatedButton::timerCallback()
{
    const auto shouldBeAnimating = shouldAnimate();
    // Acting only on a change keeps the animation from being restarted on every tick.
    if (shouldBeAnimating != animating)
    {
        animating = shouldBeAnimating;
        loadingAnimation->setVisible (animating);
        if (animating)
            loadingAnimation->start();
        else
            loadingAnimation->setCallVBlankCallback (false);
        repaint();
    }

    onAnimationTimer();
}

void ZARTopBarAnimatedButton::resized()
{
    ZARButton::resized();
    // In a 40 by 30 button the centre is (20, 15), so the spinner's top left corner lands at (13,
    // 8).
    loadingAnimation->setBounds (juce::Rectangle<int> (topBarSpinnerSize, topBarSpinnerSize).withCentre ({ getWidth() / 2, getHeight() / 2 }));
}

void ZARTopBarAnimatedButton::paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    if (! animating)
        ZARButton::paintButton (g, shouldDrawButtonAsHighlighted, shouldDrawButtonAsDown);
}

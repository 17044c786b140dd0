#include "ui/editor/ZARTopBarAnimatedButton.h"

ZARTopBarAnimatedButton::ZARTopBarAnimatedButton (ZARProcessorInterface* processorInterface)
    : ZARButton (processorInterface)
{
    startTimer (100);
}

ZARTopBarAnimatedButton::~ZARTopBarAnimatedButton()
{
    stopTimer();
}

void ZARTopBarAnimatedButton::timerCallback()
{
    const auto shouldBeAnimating = shouldAnimate();
    if (shouldBeAnimating != animating)
    {
        animating = shouldBeAnimating;
        repaint();
    }

    onAnimationTimer();
}

void ZARTopBarAnimatedButton::paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    if (! animating)
        ZARButton::paintButton (g, shouldDrawButtonAsHighlighted, shouldDrawButtonAsDown);
}

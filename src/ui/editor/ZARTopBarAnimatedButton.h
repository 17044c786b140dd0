#pragma once

#include "ui/controls/ZARButton.h"

#include <memory>

class ZARLoadingAnimation;

// A top-bar button that gives way to a loading animation while its subclass says so; polled ten times a
// second for the whole life of the button.
class ZARTopBarAnimatedButton : public ZARButton,
                                private juce::Timer
{
public:
    explicit ZARTopBarAnimatedButton (ZARProcessorInterface* processorInterface);
    ~ZARTopBarAnimatedButton() override;

    virtual bool shouldAnimate() = 0;
    // Runs at the end of every tick.
    virtual void onAnimationTimer() {}

    bool isAnimating() const noexcept { return animating; }
    ZARLoadingAnimation& getLoadingAnimation() const noexcept { return *loadingAnimation; }

    void resized() override;

    // Public so tests can drive the poll without waiting for it.
    void timerCallback() override;

protected:
    void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    bool animating = false;
    std::unique_ptr<ZARLoadingAnimation> loadingAnimation;
};

#pragma once

#include "ui/controls/ZARButton.h"
#include "ui/kit/ZARComponent.h"
#include "ui/kit/ZARLoadingAnimation.h"

#include <functional>
#include <memory>

// A button that shows the spinner and a waiting text while the action its click started is running. The
// owner calls stopLoading when the action reports completion; nothing ends the loading state by itself.
// Message thread only.
class ZARLoadingButton : public ZARComponent
{
public:
    explicit ZARLoadingButton (ZARProcessorInterface* processorInterface);
    ~ZARLoadingButton() override;

    void setTexts (const juce::String& idle, const juce::String& loading);
    // A click starts loading, then runs the action.
    void setOnClick (std::function<void()> action);

    void startLoading();
    void stopLoading();

    void resized() override;
    void paintOverChildren (juce::Graphics& g) override;

    bool isLoadingNow() const noexcept { return isLoading; }
    ZARButton& getButton() noexcept { return *button; }
    ZARLoadingAnimation& getAnimation() noexcept { return *animation; }

private:
    void showButtonText (const juce::String& text);

    std::unique_ptr<ZARButton> button;
    std::unique_ptr<ZARLoadingAnimation> animation;
    juce::String idleText;
    juce::String loadingText;
    bool isLoading = false;

    JUCE_DECLARE_NON_COPYABLE (ZARLoadingButton)
};

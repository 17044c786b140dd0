#pragma once

#include "ui/kit/ZARComponent.h"

#include <array>

// The editor's spinner: eight dots on a circle with a bright head that steps clockwise once per second
// and a fading tail. Driven by the per-frame callback, so it costs nothing while stopped or hidden; its
// owner stops it by switching the callback off and hiding it. Click-through. Message thread only.
class ZARLoadingAnimation : public ZARComponent
{
public:
    explicit ZARLoadingAnimation (ZARProcessorInterface* processorInterface);

    // Restarts the cycle at the top dot; a running animation keeps its one frame callback.
    void start();

    void resized() override;
    void paint (juce::Graphics& g) override;
    void onVBlankFrame() override;

    const std::array<juce::Rectangle<float>, 8>& getDots() const noexcept { return dots; }
    float getElapsedMs() const noexcept { return elapsedMs; }

    // Pixels; takes effect at the next resize.
    float dotDiameter = 12.0f;

private:
    std::array<juce::Rectangle<float>, 8> dots;
    float elapsedMs = 0.0f; // position in the one-second cycle

    JUCE_DECLARE_NON_COPYABLE (ZARLoadingAnimation)
};

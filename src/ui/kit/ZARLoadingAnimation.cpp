/*
 * Spins by counting time: resized fixes the dot rectangles, onVBlankFrame advances elapsedMs by
 * the nominal frame interval and asks for a repaint, and paint derives the head dot and the tail's
 * colours from elapsedMs alone. start rewinds the time and switches the frame callback on if it is
 * off.
 */
#include "ui/kit/ZARLoadingAnimation.h"

#include "core/ZARGlobalInfoInterface.h"
#include "core/ZARProcessorInterface.h"

namespace
{
constexpr float cycleMs = 1000.0f;
// Tied to the 45-degree tables below and to the eight rectangles in the class.
constexpr int numDots = 8;
constexpr juce::uint32 headColour = 0xffe4e4eb;
constexpr juce::uint32 baseColour = 0xff6f788a;

// sin and cos of k * 45 degrees, the diagonals in single precision.
constexpr float diagonal = 0.70710678f;
constexpr std::array<float, numDots> unitSin { 0.0f, diagonal, 1.0f, diagonal, 0.0f, -diagonal, -1.0f, -diagonal };
constexpr std::array<float, numDots> unitCos { 1.0f, diagonal, 0.0f, -diagonal, -1.0f, -diagonal, 0.0f, diagonal };
} // namespace

ZARLoadingAnimation::ZARLoadingAnimation (ZARProcessorInterface* processorInterface)
    : ZARComponent (processorInterface)
{
    setInterceptsMouseClicks (false, false);
}

void ZARLoadingAnimation::start()
{
    elapsedMs = 0.0f;
    if (! isVBlankCallbackEnabled())
        setCallVBlankCallback (true);
    repaint();
}

void ZARLoadingAnimation::resized()
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    const auto r = (juce::jmin (w, h) - dotDiameter) / 2.0f;

    // Dot 0 at twelve o'clock, the others clockwise.
    for (int k = 0; k < numDots; ++k)
    {
        const auto cx = w / 2.0f + r * unitSin[(size_t) k];
        const auto cy = h / 2.0f - r * unitCos[(size_t) k];
        dots[(size_t) k] = { cx - dotDiameter / 2.0f, cy - dotDiameter / 2.0f, dotDiameter, dotDiameter };
    }
}

void ZARLoadingAnimation::paint (juce::Graphics& g)
{
    const auto t = elapsedMs / cycleMs * (float) numDots;
    const auto head = (int) t % numDots;
    // 1 just after the head moved, falling towards 0 until the next step.
    const auto frac = juce::jlimit (0.0f, 1.0f, (float) head + 1.0f - t);

    for (int i = 0; i < numDots; ++i)
    {
        auto colour = juce::Colour (headColour);
        if (i != head)
        {
            // At 300 ms t is 2.4, so head is 2 and frac 0.6. Dot 1 is 7 steps on: e is 0.95, cubed
            // 0.86, close to the head colour. Dot 3 is 1 step on: e is 0.2, cubed 0.008. A dot the
            // head has just left starts at e = 1, so its colour does not jump.
            const auto behind = (i - head + numDots) % numDots;
            const auto e = ((float) behind + frac) / (float) numDots;
            colour = juce::Colour (baseColour).interpolatedWith (juce::Colour (headColour), e * e * e);
        }
        g.setColour (colour);
        g.fillEllipse (dots[(size_t) i]);
    }
}

void ZARLoadingAnimation::onVBlankFrame()
{
    if (! isShowingOnScreen (*this))
        return;

    repaint();
    auto* settings = processor != nullptr ? processor->getGlobalInfo() : nullptr;
    elapsedMs += (float) (settings != nullptr ? settings->getFrameIntervalMs() : 1000.0 / 60.0);
    // Subtracting keeps the remainder: 1010 ms carries on at 10 ms.
    while (elapsedMs >= cycleMs)
        elapsedMs -= cycleMs;
}

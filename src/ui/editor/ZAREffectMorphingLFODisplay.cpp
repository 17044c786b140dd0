#include "ui/editor/ZAREffectMorphingLFODisplay.h"

#include "core/ZARProcessorInterface.h"
#include "engine/ZARAudioGraphManagerInterface.h"
#include "engine/ZARProcessorNodeBase.h"

#include <algorithm>

namespace
{
constexpr float lfoCornerRadius = 14.95f;
// The values 1 and 0 sit this far inside the plot's top and bottom.
constexpr float plotMargin = 5.0f;

constexpr juce::uint32 lineColourA = 0xff0dcbe0;
constexpr juce::uint32 lineColourB = 0xffe69eff;
constexpr juce::uint32 fillColourA = 0xff57a7e1;
constexpr juce::uint32 fillColourB = 0xffe69eff;
constexpr juce::uint8 fillTopAlpha = 0x80;

juce::ColourGradient makeFill (juce::uint32 colour, juce::Rectangle<int> plot)
{
    const auto c = juce::Colour (colour);
    return { c.withAlpha (fillTopAlpha), 0.0f, (float) plot.getY(), c.withAlpha ((juce::uint8) 0), 0.0f, (float) plot.getBottom(), false };
}
} // namespace

ZAREffectMorphingLFODisplay::ZAREffectMorphingLFODisplay (ZARProcessorInterface* processorInterface)
    : ZARComponent (processorInterface)
{
    shadow->setShadowEnabled (false, false);
    setCallVBlankCallback (true);
}

float ZAREffectMorphingLFODisplay::_valueToY (float value) const noexcept
{
    return (float) plotArea.getY() + plotMargin + ((float) plotArea.getHeight() - 2.0f * plotMargin) * (1.0f - value);
}

void ZAREffectMorphingLFODisplay::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();

    outline.clear();
    outline.addRoundedRectangle (1.0f, 1.0f, (float) juce::jmax (0, w - 2), (float) juce::jmax (0, h - 2), lfoCornerRadius);

    plotArea = { 0, 1, w, h - 2 };
    restY = _valueToY (0.5f);

    // The history restarts flat at every resize.
    historyA.assign ((size_t) juce::jmax (0, w), restY);
    historyB.assign ((size_t) juce::jmax (0, w), restY);
    shownA.assign (historyA.begin(), historyA.end());
    shownB.assign (historyB.begin(), historyB.end());

    // Three coordinates a point and the closing corners: building the traces in paint never grows them.
    for (auto* trace : { &traceA, &traceB })
    {
        trace->clear();
        trace->preallocateSpace (3 * w + 8);
    }

    fillA = makeFill (fillColourA, plotArea);
    fillB = makeFill (fillColourB, plotArea);
}

void ZAREffectMorphingLFODisplay::onVBlankFrame()
{
    auto* graph = processor != nullptr ? processor->getAudioGraphManager() : nullptr;
    auto* node = graph != nullptr ? graph->getProcessorNode ((juce::uint32) nodeId) : nullptr;
    if (node == nullptr || node->getNumDisplayFifos() < 2)
        return;

    _drain (*node->getDisplayFifo (0), *node->getDisplayFifo (1));

    // A scroll repeats the picture when the values it brings equal those it pushes out (zero depth, a
    // parked LFO): then the frame on screen is still right.
    if (std::ranges::equal (historyA, shownA) && std::ranges::equal (historyB, shownB))
        return;

    // Same sizes: no allocation.
    shownA.assign (historyA.begin(), historyA.end());
    shownB.assign (historyB.begin(), historyB.end());
    repaint();
}

void ZAREffectMorphingLFODisplay::_drain (ZARDisplayFifo& fifoA, ZARDisplayFifo& fifoB)
{
    // Before the first layout there is no column to scroll: the values wait for a paint that has one.
    if (historyA.empty() || historyB.empty())
        return;

    const auto ready = fifoA.getNumReady();
    const auto columns = (int) historyA.size();
    float value = 0.0f;

    // Values that would scroll out again within this frame are read and dropped.
    for (int i = 0; i < ready - columns; ++i)
    {
        fifoA.pop (value);
        fifoB.pop (value);
    }

    for (int i = juce::jmax (0, ready - columns); i < ready; ++i)
    {
        historyA.pop_front();
        historyB.pop_front();

        historyA.push_back (fifoA.pop (value) ? _valueToY (value) : historyA.back());
        // The engine fills both FIFOs in the same block; a missing partner repeats the last column.
        historyB.push_back (fifoB.pop (value) ? _valueToY (value) : historyB.back());
    }
}

void ZAREffectMorphingLFODisplay::_buildTrace (juce::Path& trace, const std::deque<float>& history) const
{
    trace.clear();
    const auto columns = juce::jmin (plotArea.getWidth(), (int) history.size());
    if (columns <= 0)
        return;

    const auto x = (float) plotArea.getX();
    trace.startNewSubPath (x, history[0]);

    // Each point is the mean of two neighbouring columns: a light smoothing.
    for (int i = 1; i < columns; ++i)
        trace.lineTo (x + (float) i, (history[(size_t) i - 1] + history[(size_t) i]) / 2.0f);
}

void ZAREffectMorphingLFODisplay::_closeTrace (juce::Path& trace) const
{
    if (trace.isEmpty())
        return;

    trace.lineTo ((float) plotArea.getRight(), (float) plotArea.getBottom());
    trace.lineTo ((float) plotArea.getX(), (float) plotArea.getBottom());
    trace.closeSubPath();
}

void ZAREffectMorphingLFODisplay::paint (juce::Graphics& g)
{
    // Paint only draws the histories the last frame drained: a paint of part of the scope, asked for by
    // a neighbour, shows the same picture as the rest of it.
    g.saveState();
    g.reduceClipRegion (outline);

    _buildTrace (traceA, historyA);
    _buildTrace (traceB, historyB);

    const juce::PathStrokeType stroke (1.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);
    g.setColour (juce::Colour (lineColourA));
    g.strokePath (traceA.createPathWithRoundedCorners (1.0f), stroke);
    g.setColour (juce::Colour (lineColourB));
    g.strokePath (traceB.createPathWithRoundedCorners (1.0f), stroke);

    _closeTrace (traceA);
    _closeTrace (traceB);

    g.setGradientFill (fillA);
    g.fillPath (traceA);
    g.setGradientFill (fillB);
    g.fillPath (traceB);

    g.restoreState();
}

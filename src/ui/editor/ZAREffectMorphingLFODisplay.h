#pragma once

#include "ui/kit/ZARComponent.h"

#include <deque>
#include <vector>

class ZARDisplayFifo;

// The LFO panel's scrolling scope: the two display LFO streams of the effect node, one value per
// processed block, one pixel column per value, the newest at the right edge. Message thread; the
// node's FIFOs are drained lock-free once per frame, and the scope repaints only on frames that change
// its picture (a flat line at zero depth, or a stopped host, costs no drawing).
class ZAREffectMorphingLFODisplay : public ZARComponent
{
public:
    explicit ZAREffectMorphingLFODisplay (ZARProcessorInterface* processorInterface);

    // The graph node whose FIFOs are read; set by the view when it attaches.
    void setNodeId (int newNodeId) { nodeId = newNodeId; }
    int getNodeId() const noexcept { return nodeId; }

    void paint (juce::Graphics& g) override;
    void resized() override;
    // Drains the FIFOs into the histories and repaints when that changed what the traces show.
    void onVBlankFrame() override;

private:
    float _valueToY (float value) const noexcept;
    void _drain (ZARDisplayFifo& fifoA, ZARDisplayFifo& fifoB);
    void _buildTrace (juce::Path& trace, const std::deque<float>& history) const;
    void _closeTrace (juce::Path& trace) const;

    int nodeId = 0;
    juce::Path outline;
    juce::Path traceA, traceB;
    juce::ColourGradient fillA, fillB;
    juce::Rectangle<int> plotArea;
    std::deque<float> historyA, historyB;
    // The histories as the last repaint request left them; sized at layout, so frames never allocate.
    std::vector<float> shownA, shownB;
    float restY = -1000.0f;
};

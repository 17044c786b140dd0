#pragma once

#include "ui/kit/ZARComponent.h"

// The flanger panel, for now only its place: the main view's back layer, bound to the effect node by
// node id. Its controls, displays and preset bar come with the panel itself.
class ZARVeloxenView : public ZARComponent
{
public:
    explicit ZARVeloxenView (ZARProcessorInterface* processorInterface);

    // The graph node whose parameters and properties the panel shows; -1 until set.
    void setNodeId (int id) { nodeId = id; }
    int getNodeId() const noexcept { return nodeId; }

private:
    int nodeId = -1;

    JUCE_DECLARE_NON_COPYABLE (ZARVeloxenView)
};

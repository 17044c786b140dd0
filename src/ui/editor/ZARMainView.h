#pragma once

#include "ui/editor/ZARMainViewBase.h"

class ZARVeloxenView;

// The product's root view: the flanger panel behind, the floating panels of the base in front.
class ZARMainView : public ZARMainViewBase
{
public:
    explicit ZARMainView (ZARProcessorInterface* processorInterface);
    ~ZARMainView() override;

    void resized() override;

    ZARVeloxenView& getFlangerView() noexcept { return *flangerView; }

    // The graph node of the effect the panel shows.
    static constexpr int effectNodeId = 3;

private:
    std::unique_ptr<ZARVeloxenView> flangerView;

    JUCE_DECLARE_NON_COPYABLE (ZARMainView)
};

#include "ui/editor/ZARMainView.h"

#include "ui/editor/ZARVeloxenView.h"

ZARMainView::ZARMainView (ZARProcessorInterface* processorInterface)
    : ZARMainViewBase (processorInterface)
    , flangerView (std::make_unique<ZARVeloxenView> (processorInterface))
{
    flangerView->setNodeId (effectNodeId);
    addAndMakeVisible (*flangerView, 0);
    _bringFloatingPanelsToFront();
}

// The panel and its controls go before the base's floating panels.
ZARMainView::~ZARMainView() = default;

void ZARMainView::resized()
{
    ZARMainViewBase::resized();
    flangerView->setBounds (getLocalBounds());
}

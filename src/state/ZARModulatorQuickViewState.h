#pragma once

#include <vector>

class ZARProcessorInterface;

// Which modulator slots offer a quick view, and the slot the quick view is anchored on.
class ZARModulatorQuickViewState
{
public:
    explicit ZARModulatorQuickViewState (ZARProcessorInterface* processorInterface)
        : processor (processorInterface) {}

    // Called right after a modulator was dropped on or picked for a control; asks the editor to show
    // the slot's quick view when the assignment exists and the slot offers one.
    void requestQuickView (int parameterIndex, int slot);

    std::vector<int> quickViewSlots;
    int quickViewAnchor = -1;

private:
    ZARProcessorInterface* processor = nullptr;
};

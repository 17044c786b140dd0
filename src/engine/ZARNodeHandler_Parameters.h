#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <vector>

class ZARParameter;

// The parameter slots of a processing node.
class ZARNodeHandler_Parameters
{
public:
    ZARNodeHandler_Parameters (juce::ValueTree& nodeState, int numSlots);

    void setParameter (int slot, ZARParameter* parameter);
    ZARParameter* getParameter (int slot) const;
    int getNumSlots() const { return (int) slots.size(); }

private:
    juce::ValueTree& state;
    std::vector<ZARParameter*> slots;
};

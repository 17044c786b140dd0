#pragma once

#include "ui/kit/ZARComponent.h"

#include <functional>

// The small down arrow of a modulatable control. A click opens a menu that leads to the modulation
// matrix for the control's parameter; with no matrix in the product the menu is empty. Owners keep it
// hidden for now and may fill its arrow themselves. Message thread only.
class ZARModulationAssignmentDropdown : public ZARComponent,
                                        public juce::SettableTooltipClient
{
public:
    static constexpr int viewInModMatrixItem = -1;

    explicit ZARModulationAssignmentDropdown (ZARProcessorInterface* processorInterface);

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

    const juce::Path& getArrow() const noexcept { return arrow; }

    // Runs before the matrix opens; the knob container selects its parameter there.
    std::function<void()> onOpenModMatrix;
    int parameterIndex = -1;

private:
    void handleMenuResult (int itemId);

    juce::Path arrow;

    JUCE_DECLARE_NON_COPYABLE (ZARModulationAssignmentDropdown)
};

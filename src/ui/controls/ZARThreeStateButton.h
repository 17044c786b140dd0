#pragma once

#include "ui/controls/ZARParameterControlBase.h"
#include "ui/controls/ZARValueTreeControlBase.h"
#include "ui/kit/ZARComponent.h"
#include "ui/kit/ZARSVGIcon.h"

// A small round button that steps through the states 0, 1 and 2 with each press and shows the state by
// its colours. The state comes from the bound parameter, else the bound property, else the button's own
// value, and a press writes back to the same place. Message thread only.
class ZARThreeStateButton : public ZARComponent,
                            public juce::SettableTooltipClient,
                            public ZARParameterControlBase,
                            public ZARValueTreeControlBase
{
public:
    explicit ZARThreeStateButton (ZARProcessorInterface* processorInterface);
    ~ZARThreeStateButton() override;

    // The state shown: the parameter's plain value truncated toward zero, else the property as an
    // integer, else the button's own.
    int getState();

    void mouseDown (const juce::MouseEvent& event) override;
    void resized() override;
    void paint (juce::Graphics& g) override;

    void handleParameterValueChanged (float normalisedValue, float plainValue) override;
    void handlePropertyChanged (const juce::Identifier& changedProperty) override;

    const juce::Path& getOutline() const noexcept { return outline; }

    // The owner sets its SVG document after construction.
    ZARSVGIcon icon;

protected:
    // The pointer is over the button itself. Virtual so that tests can hover without a desktop window.
    virtual bool isHovered() const { return isMouseOver (false); }

private:
    juce::Path outline;
    int localState = 0;

    JUCE_DECLARE_NON_COPYABLE (ZARThreeStateButton)
};

#pragma once

#include "ui/controls/ZARButton.h"
#include "ui/controls/ZARDropdownBase.h"
#include "ui/kit/ZARComponent.h"
#include "ui/kit/dropdown_styles/ZARDD_LookAndFeel.h"
#include "ui/kit/dropdown_styles/ZARDropdownStyleBase.h"

#include <functional>
#include <memory>

// The visible dropdown: the bound combo box between a previous and a next step button, on an outline
// that the style paints and the shadow follows. The owner fills and binds the combo box, may swap the
// style or change its fields, and then calls applyStyle. Message thread only.
class ZARDropdown : public ZARComponent
{
public:
    explicit ZARDropdown (ZARProcessorInterface* processorInterface);
    ~ZARDropdown() override;

    // Makes the look of the present style real: a fresh combo-box look-and-feel (so the text label is
    // made again from the style), the step buttons' style, icons, colours and visibility, the shadow
    // and the layout.
    void applyStyle();

    // Replaces the style; the previous one is destroyed. Nothing shows before applyStyle.
    void setStyle (std::unique_ptr<ZARDropdownStyleBase> newStyle);
    ZARDropdownStyleBase& getStyle() const noexcept { return *style; }

    ZARDropdownBase& getComboBox() const noexcept { return *dropdown; }
    ZARButton& getPreviousButton() const noexcept { return *previousButton; }
    ZARButton& getNextButton() const noexcept { return *nextButton; }
    const juce::Path& getOutline() const noexcept { return outline; }
    // The combo box's present look-and-feel; a new object after every applyStyle.
    ZARDD_LookAndFeel* getComboBoxLookAndFeel() const noexcept { return lookAndFeel.get(); }

    void paint (juce::Graphics& g) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent& event) override;

    // A press on the dropdown that is not on a step button.
    std::function<void (const juce::MouseEvent&)> onMouseDown;

private:
    void styleStepButton (ZARButton& button, const ZARBinaryAsset& icon);
    bool startedOnStepButton (const juce::MouseEvent& event) const;

    std::unique_ptr<ZARDropdownBase> dropdown;
    std::unique_ptr<ZARButton> previousButton;
    std::unique_ptr<ZARButton> nextButton;
    juce::Path outline;
    std::unique_ptr<ZARDD_LookAndFeel> lookAndFeel;
    std::unique_ptr<ZARDropdownStyleBase> style;

    JUCE_DECLARE_NON_COPYABLE (ZARDropdown)
};

#pragma once

#include "ui/kit/ZARLookAndFeel.h"

class ZARDropdownStyleBase;

// A dropdown's combo-box look: no box of its own (the dropdown's style paints it), the text as a
// ZARLabel styled from the style's copied fields, and the popup placed by the style's direction and
// offset. Built afresh by every applyStyle, so a label it makes always carries the latest style.
// Message thread only.
class ZARDD_LookAndFeel : public ZARLookAndFeel
{
public:
    ZARDD_LookAndFeel() = default;
    // Copies the fields the combo box's text and popup need.
    ZARDD_LookAndFeel (const ZARDropdownStyleBase& style, ZARProcessorInterface* processorInterface);

    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown, int buttonX, int buttonY,
                       int buttonW, int buttonH, juce::ComboBox&) override;
    juce::Font getComboBoxFont (juce::ComboBox&) override;
    juce::Label* createComboBoxTextBox (juce::ComboBox& box) override;
    void positionComboBoxText (juce::ComboBox& box, juce::Label& label) override;
    juce::PopupMenu::Options getOptionsForComboBoxPopupMenu (juce::ComboBox& box, juce::Label& label) override;

    juce::String prefixText;
    juce::uint32 prefixColour = 0x00000000;
    int popupOffsetX = 0;
    int popupOffsetY = 0;
    int popupDirection = 1;
    juce::Font font;
    int justification = juce::Justification::centred;
    juce::uint32 textColour = 0xfff2f2f5;

private:
    JUCE_DECLARE_NON_COPYABLE (ZARDD_LookAndFeel)
};

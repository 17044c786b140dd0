/*
 * Supplies the combo box's text label, its font and position, and the popup's options from values
 * copied out of a dropdown style. The constructor takes the copies, and the overrides that JUCE
 * calls later read only those, so the style need not outlive this object.
 */
#include "ui/kit/dropdown_styles/ZARDD_LookAndFeel.h"

#include "ui/kit/ZARDropdownBaseInterface.h"
#include "ui/kit/ZARLabel.h"
#include "ui/kit/dropdown_styles/ZARDropdownStyleBase.h"

ZARDD_LookAndFeel::ZARDD_LookAndFeel (const ZARDropdownStyleBase& style, ZARProcessorInterface* processorInterfaceToUse)
    : prefixText (style.prefixText)
    , prefixColour (style.prefixColour)
    , popupOffsetX (style.popupOffsetX)
    , popupOffsetY (style.popupOffsetY)
    , popupDirection (style.popupDirection)
    , font (style.font)
    , justification (style.justification)
    , textColour (style.textColour)
{
    // An inherited member, so it cannot go in the initialiser list.
    processorInterface = processorInterfaceToUse;
}

void ZARDD_LookAndFeel::drawComboBox (juce::Graphics&, int, int, bool, int, int, int, int, juce::ComboBox&) {}

juce::Font ZARDD_LookAndFeel::getComboBoxFont (juce::ComboBox&)
{
    return font;
}

// The combo box takes ownership of the label returned here.
juce::Label* ZARDD_LookAndFeel::createComboBoxTextBox (juce::ComboBox& box)
{
    auto* label = new ZARLabel (processorInterface);
    label->textColour = juce::Colour (textColour);
    label->darkenOnHover = true;
    label->setRepaintsOnMouseActivity (true);

    // A box that is not a ZARDropdownBaseInterface keeps the hover dimming set above and has no
    // texts removed.
    if (const auto* dropdown = dynamic_cast<const ZARDropdownBaseInterface*> (&box))
    {
        label->darkenOnHover = dropdown->dimsTextOnHover;
        label->textsToRemove = dropdown->hiddenTextParts;
    }

    if (label->getFont() != font)
        label->setFont (font);

    label->prefixText = prefixText;
    label->prefixColour = juce::Colour (prefixColour);
    label->showUpperCase = false;
    return label;
}

// The label covers the whole box, so centred text is centred on the full width.
void ZARDD_LookAndFeel::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    label.setBounds (0, 0, box.getWidth(), box.getHeight());

    const auto comboFont = getComboBoxFont (box);
    if (label.getFont() != comboFont)
        label.setFont (comboFont);

    if (label.getJustificationType() != juce::Justification (justification))
        label.setJustificationType (juce::Justification (justification));
}

juce::PopupMenu::Options ZARDD_LookAndFeel::getOptionsForComboBoxPopupMenu (juce::ComboBox& box, juce::Label& label)
{
    // Through every parent's position and transform, as the popup is placed on the screen.
    const auto screenArea = box.localAreaToGlobal (box.getLocalBounds()).translated (popupOffsetX, popupOffsetY);

    // The base class's options come first and the direction and area are set on top, so these two
    // win. Direction 0 opens upwards and any other value downwards. A 120 by 22 box at screen
    // position (100, 200) with offset (0, 4) gives a target area at (100, 204) of the same size.
    return ZARLookAndFeel::getOptionsForComboBoxPopupMenu (box, label)
        .withPreferredPopupDirection (popupDirection == 0 ? juce::PopupMenu::Options::PopupDirection::upwards
                                                          : juce::PopupMenu::Options::PopupDirection::downwards)
        .withTargetScreenArea (screenArea);
}

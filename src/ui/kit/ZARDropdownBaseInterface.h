#pragma once

#include <juce_core/juce_core.h>
#include <juce_data_structures/juce_data_structures.h>

// What the kit asks of the combo box of a dropdown that a label shows the text of: the dropdown's
// flags for its text label, kept here as the one place that names them, and what the dropdown is bound
// to. ZARDropdownBase implements it on the controls floor with its binding bases; the label (as its parent)
// and the dropdown look-and-feel (as the box) find it by dynamic type, so the kit never includes that floor.
class ZARDropdownBaseInterface
{
public:
    virtual ~ZARDropdownBaseInterface() = default;

    // What the dropdown is bound to, for the label's lock brackets.
    virtual bool hasBoundParameter() const = 0;
    virtual int getBoundParameterIndex() const = 0;
    // The first id of the bound trees; 0 when there is none.
    virtual int getBoundTreeId() const = 0;
    // Empty when no property is bound.
    virtual juce::Identifier getBoundProperty() const = 0;

    // A right click opens the lock or parameter menu instead of the list; while it does, the text
    // label shows a locked value in square brackets.
    bool opensMenuOnRightClick = true;
    // Copied into the text label: it dims its text while the mouse is over it.
    bool dimsTextOnHover = false;
    // Copied into the text label: every occurrence of each is removed from the text it shows.
    juce::StringArray hiddenTextParts;
};

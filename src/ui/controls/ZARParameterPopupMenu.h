#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class ZARParameterControlBase;

// The right-click menu of a parameter-bound control: "Reset" to the default of the current mapping and,
// on controls that offer it, "Lock" / "Unlock" so that preset loads leave the value alone. Built fresh
// for each right click; showAndHandle returns at once and the chosen item is carried out after the menu
// has closed. Message thread only.
class ZARParameterPopupMenu : public juce::PopupMenu
{
public:
    static constexpr int resetItemId = 2;
    static constexpr int lockItemId = 3;

    explicit ZARParameterPopupMenu (ZARParameterControlBase& control);

    // Shows the menu at the event's position, taken as relative to `component`, on a zero-size anchor
    // added to it; the anchor is removed once the chosen item was carried out. The menu keeps a copy of
    // itself alive until then, so the caller may destroy it at once.
    void showAndHandle (juce::Component& component, const juce::MouseEvent& event);

    int getParameterIndex() const noexcept { return parameterIndex; }

private:
    void handleResult (int chosenItemId) const;
    juce::String getParameterId() const;

    int parameterIndex;
    ZARParameterControlBase* control;
    // The component that is the control, watched so a control destroyed while its menu is open is
    // neither touched nor changed.
    juce::Component::SafePointer<juce::Component> controlComponent;
    bool controlIsComponent;
};

#pragma once

#include "ui/controls/ZARParameterControlBase.h"
#include "ui/controls/ZARValueTreeControlBase.h"
#include "ui/kit/button_styles/ZARButtonStyleBase.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

// The editor's one button: painted by an exchangeable style object chosen by id, and optionally bound to
// a parameter or a tree property. Bound, it is a toggle that shows the value and writes it when clicked;
// unbound, a push button whose owner reacts through onClick or the callbacks below. Message thread only.
class ZARButton : public juce::TextButton,
                  public ZARParameterControlBase,
                  public ZARValueTreeControlBase
{
public:
    explicit ZARButton (ZARProcessorInterface* processorInterface);
    ~ZARButton() override;

    // Installs a new style of that id (nothing when the id is the present one). An id without a style
    // keeps the present style object but is stored.
    void setStyle (int id);
    int getStyleId() const noexcept { return styleId; }
    ZARButtonStyleBase& getStyle() const noexcept { return *style; }

    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDoubleClick (const juce::MouseEvent& event) override;
    void resized() override;

    std::function<void (const juce::MouseEvent&)> onDoubleClick;
    // Each replaces the button's own handling of that press: no toggle, no write.
    std::function<void (const juce::MouseEvent&)> onRightClick;
    std::function<void (const juce::MouseEvent&)> onCtrlClick;
    // Runs after the write, inside the state-change bracket of a wrapped click.
    std::function<void()> onWriteInStateChange;
    // Runs after the toggle state was set from the binding.
    std::function<void()> onSyncedFromBinding;

    float iconRotationOn = 0.0f; // radians
    float iconRotationOff = 0.0f;
    bool wrapsClickInStateChange = false;
    // Shows and writes the negation of the bound value.
    bool invertsState = false;
    // The second and later clicks of a multi-click still toggle and write but do not call onClick.
    bool ignoresRepeatedClicks = false;

protected:
    // Puts a style object in place; the previous one goes only once the new one is in.
    void installStyle (std::unique_ptr<ZARButtonStyleBase> newStyle);

    void clicked() override;
    void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void buttonStateChanged() override;

    void handleParameterValueChanged (float normalisedValue, float plainValue) override;
    void handleParameterAttached() override;
    void handlePropertyChanged (const juce::Identifier& changedProperty) override;

private:
    void showBoundState (bool boundValueIsOn);

    int styleId = 0;
    std::unique_ptr<ZARButtonStyleBase> style;
    bool isResizing = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZARButton)
};

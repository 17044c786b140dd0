#pragma once

#include "ui/controls/ZARParameterControlBase.h"
#include "ui/controls/ZARValueTreeControlBase.h"
#include "ui/kit/ZARDropdownBaseInterface.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <set>

// The combo box of a dropdown, bound to a parameter or a tree property (or both): the binding selects
// an item without notification, a choice writes the item back. The bound value is a 0-based item
// index, or the item id with usesItemIds. A right click opens the lock menu of a bound property or the
// parameter menu instead of the list. Message thread only.
class ZARDropdownBase : public juce::ComboBox,
                        public juce::ComboBox::Listener,
                        public ZARParameterControlBase,
                        public ZARValueTreeControlBase,
                        public ZARDropdownBaseInterface
{
public:
    explicit ZARDropdownBase (ZARProcessorInterface* processorInterface);
    ~ZARDropdownBase() override;

    void mouseDown (const juce::MouseEvent& event) override;
    void showPopup() override;
    void comboBoxChanged (juce::ComboBox*) override;

    void handleParameterValueChanged (float normalisedValue, float plainValue) override;
    void handlePropertyChanged (const juce::Identifier& changedProperty) override;

    // One step of the step buttons: to the next or previous enabled item, wrapping round, passing over
    // stepSkippedIds. The write follows asynchronously, as a choice from the list does.
    void stepSelection (bool forward);

    bool hasBoundParameter() const override { return isAttached(); }
    int getBoundParameterIndex() const override { return getParameterIndex(); }
    int getBoundTreeId() const override;
    juce::Identifier getBoundProperty() const override;
    bool isPropertyBound() const;

    // With it set, a property write takes the bound node's callback lock and runs this after the write,
    // still under the lock: the node processes no block in between. Keep it short, and never start a
    // state change in it: that would wait for audio that cannot run while the lock is held.
    std::function<void()> onWriteUnderNodeLock;
    bool usesItemIds = false;
    bool wrapsChoiceInStateChange = false;
    // Before the list opens, each top-level submenu entry is ticked when the selected item lies in it.
    bool ticksSubmenuHeaders = true;
    // Passed over by the step buttons; still selectable from the list.
    std::set<int> stepSkippedIds;

private:
    void selectBoundValue (int value);
    void writeChoice (int value);
    void writePropertyUnderNodeLock (int value);
    void showLockMenu (const juce::MouseEvent& event);
    void repaintWithChildren();

    JUCE_DECLARE_NON_COPYABLE (ZARDropdownBase)
};

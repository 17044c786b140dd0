/*
 * Keeps a combo box in step with a bound parameter or tree property. A choice by the user or by
 * stepSelection reaches comboBoxChanged and is written by writeChoice; a change of the bound value
 * comes back through selectBoundValue, which selects silently so that nothing is written again.
 * The usesItemIds flag decides in both directions whether the bound value is an item id or an
 * index. A right click can open a lock or parameter menu instead of the list.
 */
#include "ui/controls/ZARDropdownBase.h"

#include "core/ZARProcessorInterface.h"
#include "core/ZARSessionInfo.h"
#include "engine/ZARAudioGraphManagerInterface.h"
#include "engine/ZARProcessorNodeBase.h"
#include "ui/controls/ZARParameterPopupMenu.h"
#include "ui/kit/ZARComponent.h"
#include "ui/kit/ZARMenuPresenter.h"

#include <memory>
#include <vector>

namespace
{
constexpr int lockItemId = 1;

bool menuContainsId (const juce::PopupMenu& menu, int itemId)
{
    // The true argument makes the iterator descend into submenus at every depth.
    for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
        if (it.getItem().itemID == itemId)
            return true;

    return false;
}
} // namespace

ZARDropdownBase::ZARDropdownBase (ZARProcessorInterface* processorInterface)
    : juce::ComboBox (juce::String())
    , ZARParameterControlBase (processorInterface)
    , ZARValueTreeControlBase (processorInterface)
{
    setWantsKeyboardFocus (false);
    setOpaque (false);
    // The box listens to itself; this is how a selection made with notification arrives at
    // comboBoxChanged.
    addListener (this);
}

ZARDropdownBase::~ZARDropdownBase()
{
    removeListener (this);
}

int ZARDropdownBase::getBoundTreeId() const
{
    // With several trees bound, the first one counts; 0 stands for none.
    const auto& ids = getTreeIds();
    return ids.isEmpty() ? 0 : ids.getFirst();
}

juce::Identifier ZARDropdownBase::getBoundProperty() const
{
    return ZARValueTreeControlBase::getBoundProperty();
}

bool ZARDropdownBase::isPropertyBound() const
{
    return ! getTreeIds().isEmpty() && ZARValueTreeControlBase::getBoundProperty().isValid();
}

void ZARDropdownBase::handleParameterValueChanged (float, float plainValue)
{
    // Halves go to even, as the framework rounds: 2.5 is item 2, 3.5 item 4.
    selectBoundValue (juce::roundToInt (plainValue));
}

void ZARDropdownBase::handlePropertyChanged (const juce::Identifier&)
{
    selectBoundValue ((int) getPropertyValue());
}

void ZARDropdownBase::selectBoundValue (int value)
{
    // getItemId answers 0 for an index without an item, which selects nothing.
    const auto id = usesItemIds ? value : getItemId (value);
    setSelectedId (id, juce::dontSendNotification);
    repaintWithChildren();
}

void ZARDropdownBase::repaintWithChildren()
{
    // The shown text sits in a child label, so repainting the box alone would not be enough.
    for (auto* child : getChildren())
        child->repaint();

    repaint();
}

void ZARDropdownBase::comboBoxChanged (juce::ComboBox*)
{
    writeChoice (usesItemIds ? getSelectedId() : getSelectedItemIndex());
}

void ZARDropdownBase::writeChoice (int value)
{
    auto* services = getProcessorInterface();
    // An unbound box writes nothing, so it opens no state change.
    const auto bracket = wrapsChoiceInStateChange && (isAttached() || isPropertyBound()) && services != nullptr;

    if (bracket)
        services->beginStateChange();

    // Parameters take normalised values: in a linear range from 0 to 4, a choice of 3 is written
    // as 0.75. The property write below is not an alternative to this one; a box bound both ways
    // writes both.
    if (isAttached() && parameter != nullptr)
        writeParameterValue ((float) parameter->getCurrentMapping().range.convertTo0to1 ((double) value));

    if (isPropertyBound())
    {
        if (onWriteUnderNodeLock)
            writePropertyUnderNodeLock (value);
        else
            setPropertyValue (value);
    }

    if (bracket)
        services->endStateChange();
}

// Calls onWriteUnderNodeLock without testing it, so the caller must have checked that it is set.
void ZARDropdownBase::writePropertyUnderNodeLock (int value)
{
    auto* services = getProcessorInterface();
    auto* graph = services != nullptr ? services->getAudioGraphManager() : nullptr;
    auto* node = graph != nullptr ? graph->getProcessorNode ((juce::uint32) getBoundTreeId()) : nullptr;

    // Without a node there is no audio to keep out; the write and its follow-up still belong together.
    if (node == nullptr)
    {
        setPropertyValue (value);
        onWriteUnderNodeLock();
        return;
    }

    // The framework holds this lock while it renders a block, so no block sees the new property
    // before the follow-up has run. The callback should be short, because audio waits for it.
    const juce::ScopedLock lock (node->getCallbackLock());
    setPropertyValue (value);
    onWriteUnderNodeLock();
}

void ZARDropdownBase::mouseDown (const juce::MouseEvent& event)
{
    if (! (event.mods.isRightButtonDown() && opensMenuOnRightClick))
    {
        juce::ComboBox::mouseDown (event);
        return;
    }

    // A property binding comes before a parameter binding. If it offers no lock item, the right
    // click is swallowed and the list does not open.
    if (isPropertyBound())
    {
        if (ZARValueTreeControlBase::offersLockItem)
            showLockMenu (event);
        return;
    }

    // The parameter menu needs a ZARComponent as direct parent; under another kind of parent the
    // right click does nothing.
    auto* owner = dynamic_cast<ZARComponent*> (getParentComponent());
    if (isAttached() && owner != nullptr)
        ZARParameterPopupMenu (*this).showAndHandle (*owner, event.getEventRelativeTo (owner));
}

void ZARDropdownBase::showLockMenu (const juce::MouseEvent& event)
{
    auto* services = getProcessorInterface();
    auto* session = services != nullptr ? services->getSessionInfo() : nullptr;
    const auto treeId = getBoundTreeId();
    const auto property = getBoundProperty();
    // Read once at opening and kept for the callback, so the choice does what the item's text said
    // even if the lock changed meanwhile.
    const auto locked = session != nullptr && session->isPropertyLocked (treeId, property);

    juce::PopupMenu menu;
    menu.addItem (lockItemId, locked ? "Unlock" : "Lock");

    // The menu opens at the pointer: a zero-size anchor there, removed once the menu has closed.
    auto anchor = std::make_shared<juce::Component>();
    const auto at = event.getEventRelativeTo (this).getPosition();
    anchor->setBounds (juce::Rectangle<int> (at, at));
    addAndMakeVisible (*anchor);

    const auto options = juce::PopupMenu::Options().withTargetComponent (anchor.get()).withDeletionCheck (*this);
    // Becomes null if the dropdown is deleted while the menu is open. The shared pointer captured
    // with it keeps the anchor alive until the callback is done.
    juce::Component::SafePointer<ZARDropdownBase> self (this);

    ZARMenuPresenter::show (menu, options, [self, anchor, treeId, property, locked] (int chosenItemId)
                            {
                                // Asks the anchor for its parent instead of using self, since a
                                // deleted dropdown has already detached its children and the
                                // parent is then null.
                                if (auto* parent = anchor->getParentComponent())
                                    parent->removeChildComponent (anchor.get());

                                if (self == nullptr || chosenItemId != lockItemId)
                                    return;

                                auto* p = self->getProcessorInterface();
                                if (auto* s = p != nullptr ? p->getSessionInfo() : nullptr)
                                    s->setPropertyLocked (treeId, property, ! locked);

                                self->repaintWithChildren(); });
}

void ZARDropdownBase::showPopup()
{
    const auto selectedId = getSelectedId();

    // Ticks are worked out at each opening because the selection may have moved to another
    // submenu. Id 0 is left out since separators carry it too and would match. The outer loop
    // visits top-level entries only, while the search inside each covers deeper levels.
    if (ticksSubmenuHeaders && selectedId != 0)
        if (auto* root = getRootMenu())
            for (juce::PopupMenu::MenuItemIterator it (*root, false); it.next();)
                if (auto& item = it.getItem(); item.subMenu != nullptr)
                    item.isTicked = menuContainsId (*item.subMenu, selectedId);

    juce::ComboBox::showPopup();
}

void ZARDropdownBase::stepSelection (bool forward)
{
    // Skipped ids are disabled for the duration of the step. Only those that were enabled are
    // noted, so an item the owner had disabled stays disabled afterwards.
    std::vector<int> disabledForStep;
    for (auto id : stepSkippedIds)
    {
        if (isItemEnabled (id))
        {
            setItemEnabled (id, false);
            disabledForStep.push_back (id);
        }
    }

    const auto n = getNumItems();
    const auto enabledAt = [this] (int index)
    { return isItemEnabled (getItemId (index)); };

    // Without this check, a list with nothing enabled would go round once and still select a
    // disabled item.
    auto anyEnabled = false;
    for (int i = 0; i < n && ! anyEnabled; ++i)
        anyEnabled = enabledAt (i);

    if (anyEnabled)
    {
        // Wraps at both ends: with four items, forward from index 3 tries 0, then 1 if 0 is
        // disabled. With nothing selected the index is -1, so forward begins at the first item and
        // backward at the last. If the present item is the only enabled one, the loop returns to
        // it.
        auto c = getSelectedItemIndex();
        for (int i = 0; i < n; ++i)
        {
            if (forward)
                c = c + 1 >= n ? 0 : c + 1;
            else
                c = c <= 0 ? n - 1 : c - 1;

            if (enabledAt (c))
                break;
        }

        // Asynchronous, so comboBoxChanged and its write run after this method has returned, when
        // the skipped items are enabled again.
        setSelectedId (getItemId (c), juce::sendNotificationAsync);
    }

    for (auto id : disabledForStep)
        setItemEnabled (id, true);
}

#pragma once

#include "core/ZARProcessorAccess.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

// The menu behind the preset bar's settings button. Items carry their own actions; those that show a
// state carry a tick predicate, evaluated afresh before every showing so the ticks follow live settings.
// The item builders come later; until then the menu stays empty. Message thread only.
class ZARGlobalSettingsPopupMenu : public ZARProcessorAccess
{
public:
    using TickPredicate = std::function<bool()>;

    explicit ZARGlobalSettingsPopupMenu (ZARProcessorInterface* processorInterface)
        : ZARProcessorAccess (processorInterface) {}

    // An item with the next id (ids count from 1 across the whole menu, submenus included). The caller
    // places it in the root menu or a submenu.
    juce::PopupMenu::Item addItem (const juce::String& text, std::function<void()> action, TickPredicate isTicked);

    // Ticks exactly the items whose predicate holds now, at any depth.
    void refreshTicks();

    juce::PopupMenu& getRootMenu() noexcept { return rootMenu; }

private:
    struct TickEntry
    {
        int itemId;
        TickPredicate isTicked;
    };

    juce::PopupMenu rootMenu;
    std::vector<TickEntry> tickEntries;
};

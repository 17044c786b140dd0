#include "ui/editor/ZARGlobalSettingsPopupMenu.h"

#include <algorithm>

juce::PopupMenu::Item ZARGlobalSettingsPopupMenu::addItem (const juce::String& text, std::function<void()> action, TickPredicate isTicked)
{
    juce::PopupMenu::Item item (text);
    item.itemID = (int) tickEntries.size() + 1;
    item.action = std::move (action);
    item.isEnabled = true;
    item.isTicked = false;
    tickEntries.push_back ({ item.itemID, std::move (isTicked) });
    return item;
}

void ZARGlobalSettingsPopupMenu::refreshTicks()
{
    std::vector<int> tickedIds;
    for (const auto& entry : tickEntries)
        if (entry.isTicked && entry.isTicked())
            tickedIds.push_back (entry.itemId);

    for (juce::PopupMenu::MenuItemIterator it (rootMenu, true); it.next();)
    {
        auto& item = it.getItem();
        item.isTicked = std::find (tickedIds.begin(), tickedIds.end(), item.itemID) != tickedIds.end();
    }
}

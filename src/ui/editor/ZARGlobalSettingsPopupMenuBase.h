#pragma once

#include "core/ZARProcessorAccess.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

// The settings menu's frame: the root menu, item ids handed out in creation order (one numbering for
// the root menu and every submenu) and the tick predicates, evaluated afresh before every showing so
// the ticks follow live settings. Message thread only.
class ZARGlobalSettingsPopupMenuBase : public ZARProcessorAccess
{
public:
    using TickPredicate = std::function<bool()>;
    using BrowserHook = std::function<void (const juce::URL&)>;

    explicit ZARGlobalSettingsPopupMenuBase (ZARProcessorInterface* processorInterface)
        : ZARProcessorAccess (processorInterface) {}
    virtual ~ZARGlobalSettingsPopupMenuBase() = default;

    // An item with the next id. The caller places it in the root menu or a submenu.
    juce::PopupMenu::Item addItem (const juce::String& text, std::function<void()> action, TickPredicate isTicked);

    // A developer toggle in the root menu; nothing outside developer mode or for a key that is not
    // upper case without blanks. The message, when named, carries the new state.
    void addDevFeatureItem (const juce::Identifier& key, const juce::String& messageId);

    // An item that opens a page of the maker's web site: shown disabled while no address is configured.
    juce::PopupMenu::Item addWebPageItem (const juce::String& text, const juce::String& path);

    // Ticks exactly the items whose predicate holds now, at any depth; web-page items follow the address.
    void refreshTicks();

    juce::PopupMenu& getRootMenu() noexcept { return rootMenu; }

    // Opens a page of the maker's web site; nothing when no address is configured.
    static void openMakerPage (const juce::String& path);
    static bool hasMakerSite();
    // Replaces the browser (tests); an empty hook restores it. Returns the previous one.
    static BrowserHook exchangeBrowserHook (BrowserHook hook);

protected:
    juce::PopupMenu rootMenu;

private:
    struct TickEntry
    {
        int itemId;
        TickPredicate isTicked;
    };

    std::vector<TickEntry> tickEntries;
    std::vector<int> webPageItemIds;

    JUCE_DECLARE_NON_COPYABLE (ZARGlobalSettingsPopupMenuBase)
};

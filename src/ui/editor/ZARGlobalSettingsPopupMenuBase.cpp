/*
 * Builds the items of a settings menu and keeps their ticks and enabled states current. Creating
 * an item records its id in side lists; refreshTicks later walks the assembled menu and matches
 * items to those lists by id, so it has to run after the items are placed and before the menu is
 * shown. Web-page items end in openMakerPage, which hands the address to a process-wide hook or,
 * when that is empty, to the default browser.
 */
#include "ui/editor/ZARGlobalSettingsPopupMenuBase.h"

#include "core/ZARGlobalInfoInterface.h"
#include "core/ZARMessageManagerInterface.h"
#include "core/ZARProcessorInterface.h"
#include "services/ZARServerAddresses.h"
#include "ui/kit/ZARTextCase.h"

#include <algorithm>

namespace
{
ZARGlobalSettingsPopupMenuBase::BrowserHook& browserHook()
{
    // A function-local static is built on first use and shared by every menu in the process, so a
    // hook set once affects them all.
    static ZARGlobalSettingsPopupMenuBase::BrowserHook hook;
    return hook;
}
} // namespace

juce::PopupMenu::Item ZARGlobalSettingsPopupMenuBase::addItem (const juce::String& text, std::function<void()> action, TickPredicate isTicked)
{
    juce::PopupMenu::Item item (text);
    // Ids start at 1 because PopupMenu reports 0 when it is dismissed without a choice. With two
    // entries recorded the next item gets 3, so removing an entry would hand out an id twice.
    item.itemID = (int) tickEntries.size() + 1;
    item.action = std::move (action);
    item.isEnabled = true;
    item.isTicked = false;
    // The entry is stored even when the predicate is empty, because the length of this list drives
    // the numbering.
    tickEntries.push_back ({ item.itemID, std::move (isTicked) });
    return item;
}

void ZARGlobalSettingsPopupMenuBase::addDevFeatureItem (const juce::Identifier& key, const juce::String& messageId)
{
    auto* globalInfo = processor != nullptr ? processor->getGlobalInfo() : nullptr;
    if (globalInfo == nullptr || ! globalInfo->isDevFeaturesMode())
        return;

    const auto name = key.toString();
    if (name.containsChar (' ') || name != name.toUpperCase())
        return;

    // A key that is not yet known is entered as off; an existing value is left as it is.
    if (! globalInfo->hasDevFeature (key))
        globalInfo->setDevFeature (key, false);

    // The lambdas capture the processor pointer and not this, so they do not depend on the menu
    // object, but the processor must outlive them.
    auto* access = processor;
    const auto label = "Dev | " + convertTextCase (name.replaceCharacter ('_', ' '), true);
    rootMenu.addItem (addItem (
        label,
        [access, key, messageId]
        {
            auto* info = access->getGlobalInfo();
            const auto enabled = ! info->getDevFeature (key);
            info->setDevFeature (key, enabled);
            if (messageId.isNotEmpty())
                if (auto* bus = access->getMessageManager())
                    bus->postMessage (messageId, enabled, {}, {}, {});
        },
        [access, key]
        { return access->getGlobalInfo()->getDevFeature (key); }));
}

juce::PopupMenu::Item ZARGlobalSettingsPopupMenuBase::addWebPageItem (const juce::String& text, const juce::String& path)
{
    auto item = addItem (text, [path]
                         { openMakerPage (path); },
                         {});
    // Without an address the item would do nothing, and the user would not learn why.
    item.isEnabled = hasMakerSite();
    webPageItemIds.push_back (item.itemID);
    return item;
}

void ZARGlobalSettingsPopupMenuBase::refreshTicks()
{
    std::vector<int> tickedIds;
    for (const auto& entry : tickEntries)
        if (entry.isTicked && entry.isTicked())
            tickedIds.push_back (entry.itemId);

    const auto siteConfigured = hasMakerSite();
    for (juce::PopupMenu::MenuItemIterator it (rootMenu, true); it.next();)
    {
        auto& item = it.getItem();
        // Written for every visited item, so a tick left from an earlier showing is cleared once
        // its predicate no longer holds.
        item.isTicked = std::find (tickedIds.begin(), tickedIds.end(), item.itemID) != tickedIds.end();
        if (std::find (webPageItemIds.begin(), webPageItemIds.end(), item.itemID) != webPageItemIds.end())
            item.isEnabled = siteConfigured;
    }
}

bool ZARGlobalSettingsPopupMenuBase::hasMakerSite()
{
    return ZARServerAddresses::getWebsite().isNotEmpty();
}

void ZARGlobalSettingsPopupMenuBase::openMakerPage (const juce::String& path)
{
    const auto site = ZARServerAddresses::getWebsite();
    if (site.isEmpty())
        return;

    const juce::URL url (site + path);
    if (auto& hook = browserHook())
        hook (url);
    else
        url.launchInDefaultBrowser();
}

ZARGlobalSettingsPopupMenuBase::BrowserHook ZARGlobalSettingsPopupMenuBase::exchangeBrowserHook (BrowserHook hook)
{
    return std::exchange (browserHook(), std::move (hook));
}

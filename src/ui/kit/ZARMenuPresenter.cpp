/*
 * Hands a popup menu to the current presenter and acts on the result after it closes. show passes
 * present a copy without actions and keeps the full menu in its callback, where findAction looks
 * up the chosen id before the caller's follow-up runs. The current presenter is one shared pointer
 * that ScopedOverride swaps; while it is null, a static framework presenter serves.
 */
#include "ui/kit/ZARMenuPresenter.h"

#include "ui/kit/ZARPopupMenuPresenter.h"

namespace
{
ZARMenuPresenter*& overridingPresenter()
{
    static ZARMenuPresenter* presenter = nullptr;
    return presenter;
}

ZARMenuPresenter& currentPresenter()
{
    static ZARPopupMenuPresenter framework;
    auto* presenter = overridingPresenter();
    return presenter != nullptr ? *presenter : framework;
}

// The framework would post item actions to run after the caller's follow-up; the actions stay with
// show, which runs them in order.
juce::PopupMenu withoutActions (juce::PopupMenu menu)
{
    // The menu came in by value, so clearing actions here, sub-menus included, leaves them in the
    // menu show keeps.
    for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
        it.getItem().action = nullptr;
    return menu;
}
} // namespace

void ZARMenuPresenter::show (const juce::PopupMenu& menu, const juce::PopupMenu::Options& options, ResultHandler onClosed)
{
    JUCE_ASSERT_MESSAGE_THREAD

    currentPresenter().present (withoutActions (menu), options, [menu, onClosed = std::move (onClosed)] (int chosenItemId)
                                {
                                    if (chosenItemId != 0)
                                        if (auto action = findAction (menu, chosenItemId))
                                            action();

                                    if (onClosed)
                                        onClosed (chosenItemId); });
}

std::function<void()> ZARMenuPresenter::findAction (const juce::PopupMenu& menu, int itemId)
{
    for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
        if (const auto& item = it.getItem(); item.itemID == itemId && item.action != nullptr)
            return item.action;
    return {};
}

ZARMenuPresenter::ScopedOverride::ScopedOverride (ZARMenuPresenter& presenter)
    : previous (overridingPresenter())
{
    overridingPresenter() = &presenter;
}

ZARMenuPresenter::ScopedOverride::~ScopedOverride()
{
    // Putting back the saved pointer lets overrides nest, as long as they end in reverse order of
    // creation.
    overridingPresenter() = previous;
}

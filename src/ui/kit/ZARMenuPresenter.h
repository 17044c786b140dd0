#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The one way the editor shows a popup menu. Menus never block: show returns at once, and once the menu
// has closed the chosen item's own action runs, then the caller's follow-up with the chosen id (0 when
// dismissed). The build forbids modal loops, so nothing can wait for a menu. The presenter is the seam
// through which tests choose an item; the default one shows the framework's asynchronous menu.
// Message thread only.
class ZARMenuPresenter
{
public:
    using ResultHandler = std::function<void (int chosenItemId)>;

    virtual ~ZARMenuPresenter() = default;

    // Shows the menu without waiting and calls onClosed once, on the message thread, after it closed.
    // The menu handed in carries no item actions; show runs them itself.
    virtual void present (const juce::PopupMenu& menu, const juce::PopupMenu::Options& options, ResultHandler onClosed) = 0;

    // What every caller uses. The caller keeps alive whatever onClosed needs (an anchor, the menu's
    // owner) by capturing it; the target and anchor components must outlive the menu or be watched
    // through the options' deletion check.
    static void show (const juce::PopupMenu& menu, const juce::PopupMenu::Options& options, ResultHandler onClosed);

    // Routes every menu through another presenter while it lives (tests).
    class ScopedOverride
    {
    public:
        explicit ScopedOverride (ZARMenuPresenter& presenter);
        ~ScopedOverride();

    private:
        ZARMenuPresenter* previous;
        JUCE_DECLARE_NON_COPYABLE (ScopedOverride)
    };

    // The action of the item with that id, searched through the sub-menus too; empty when none.
    static std::function<void()> findAction (const juce::PopupMenu& menu, int itemId);
};

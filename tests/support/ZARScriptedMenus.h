#pragma once

#include "ui/kit/ZARFileDialogPresenter.h"
#include "ui/kit/ZARMenuPresenter.h"

#include <deque>
#include <utility>
#include <vector>

// Takes the place of the framework's menus while it lives: every menu shown waits here until the test
// chooses an item or dismisses it, as a user would, after show has returned.
class ZARScriptedMenus : public ZARMenuPresenter
{
public:
    struct Request
    {
        juce::PopupMenu menu;
        juce::PopupMenu::Options options;
        ResultHandler onClosed;
    };

    void present (const juce::PopupMenu& menu, const juce::PopupMenu::Options& options, ResultHandler onClosed) override
    {
        requests.push_back ({ menu, options, std::move (onClosed) });
    }

    bool hasPending() const { return ! requests.empty(); }
    size_t numPending() const { return requests.size(); }
    const Request& pending() const { return requests.front(); }

    // Id and text of every item of the oldest open menu, sub-menus included.
    std::vector<std::pair<int, juce::String>> pendingItems() const
    {
        std::vector<std::pair<int, juce::String>> items;
        for (juce::PopupMenu::MenuItemIterator it (pending().menu, true); it.next();)
            items.emplace_back (it.getItem().itemID, it.getItem().text);
        return items;
    }

    // Closes the oldest open menu with that item chosen (0 dismisses it).
    void choose (int itemId)
    {
        auto request = std::move (requests.front());
        requests.pop_front();
        request.onClosed (itemId);
    }

    void dismiss() { choose (0); }

private:
    std::deque<Request> requests;
    ZARMenuPresenter::ScopedOverride route { *this };
};

// The same for file dialogs: the test picks the files, or cancels.
class ZARScriptedFileDialogs : public ZARFileDialogPresenter
{
public:
    struct Pending
    {
        Request request;
        ResultHandler onClosed;
    };

    void present (const Request& request, ResultHandler onClosed) override
    {
        requests.push_back ({ request, std::move (onClosed) });
    }

    bool hasPending() const { return ! requests.empty(); }
    const Pending& pending() const { return requests.front(); }

    void choose (const juce::Array<juce::File>& files)
    {
        auto next = std::move (requests.front());
        requests.pop_front();
        next.onClosed (files);
    }

    void cancel() { choose ({}); }

private:
    std::deque<Pending> requests;
    ZARFileDialogPresenter::ScopedOverride route { *this };
};

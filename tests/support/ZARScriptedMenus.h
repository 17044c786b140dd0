#pragma once

#include "ui/kit/ZARFileDialogPresenter.h"
#include "ui/kit/ZARMenuPresenter.h"

#include <deque>
#include <memory>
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

// The same for file dialogs: the test picks the files, or cancels. A dialog whose owner dropped it is
// closed: it is no longer pending and its handler is never called.
class ZARScriptedFileDialogs : public ZARFileDialogPresenter
{
public:
    struct Pending
    {
        Request request;
        ResultHandler onClosed;
        std::shared_ptr<bool> open;
    };

    std::unique_ptr<Dialog> present (const Request& request, ResultHandler onClosed) override
    {
        auto open = std::make_shared<bool> (true);
        requests.push_back ({ request, std::move (onClosed), open });
        return std::make_unique<ScriptedDialog> (open, (request.flags & juce::FileBrowserComponent::warnAboutOverwriting) != 0);
    }

    bool hasPending() { return (purge(), ! requests.empty()); }
    size_t numPending() { return (purge(), requests.size()); }
    const Pending& pending() { return (purge(), requests.front()); }

    void choose (const juce::Array<juce::File>& files)
    {
        purge();
        auto next = std::move (requests.front());
        requests.pop_front();
        *next.open = false;
        next.onClosed (files);
    }

    void cancel() { choose ({}); }

private:
    struct ScriptedDialog : Dialog
    {
        ScriptedDialog (std::shared_ptr<bool> isOpenFlag, bool asksFirst)
            : open (std::move (isOpenFlag))
            , asks (asksFirst) {}
        ~ScriptedDialog() override { *open = false; }
        bool isOpen() const override { return *open; }
        bool asksBeforeOverwriting() const override { return asks; }
        std::shared_ptr<bool> open;
        bool asks;
    };

    void purge()
    {
        while (! requests.empty() && ! *requests.front().open)
            requests.pop_front();
    }

    std::deque<Pending> requests;
    ZARFileDialogPresenter::ScopedOverride route { *this };
};

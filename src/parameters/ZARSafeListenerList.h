#pragma once

#include "core/ZARLogger.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <utility>

// Listener collection for models that change on any thread while their listeners live on the message
// thread. Deliveries run on the message thread only, in the order listeners were added, and a delivery
// posted before the owner died finds the list gone through a weak reference instead of touching it.
// Listeners must be added and removed on the message thread.
template <typename ListenerClass>
class ZARSafeListenerList
{
public:
    // The weak-reference master is made here, not on first use, so two threads raising the very first
    // notification cannot race to create it.
    ZARSafeListenerList() { masterReference.getSharedPointer (this); }

    ~ZARSafeListenerList()
    {
        masterReference.clear();
        delete storage.load();
    }

    // Creates the storage even for a null listener; a listener already present is not added again.
    void add (ListenerClass* listener)
    {
        auto& s = getOrCreateStorage();
        if (listener != nullptr)
            s.listeners.addIfNotAlreadyThere (listener);
    }

    // A running delivery skips a removed listener and calls none of the others twice.
    void remove (ListenerClass* listener)
    {
        auto* s = storage.load();
        if (s == nullptr)
            return;

        const auto index = s->listeners.indexOf (listener);
        if (index < 0)
            return;

        s->listeners.remove (index);
        for (auto* iteration = s->iterations; iteration != nullptr; iteration = iteration->next)
        {
            if (index < iteration->index)
                --iteration->index;
            if (index < iteration->end)
                --iteration->end;
        }
    }

    bool hasStorage() const { return storage.load() != nullptr; }

    // Calls `callback (listener)` for every listener but `listenerToExclude`: at once on the message
    // thread, otherwise (or when alwaysAsync) posted to it. The callback must capture by value.
    template <typename Callback>
    void callExcludingOnMessageThread (ListenerClass* listenerToExclude, Callback&& callback, bool alwaysAsync = false)
    {
        // Before any listener was added there is nobody to tell: posting anyway would leave a call that an
        // owner deleted right after (a host closing the plug-in after a state load) finds gone.
        if (storage.load() == nullptr)
            return;

        juce::WeakReference<ZARSafeListenerList> self (this);

        auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();
        if (! alwaysAsync && messageManager != nullptr && messageManager->isThisTheMessageThread())
        {
            deliver (self, listenerToExclude, callback);
            return;
        }

        juce::MessageManager::callAsync ([self, listenerToExclude, task = std::forward<Callback> (callback)]() mutable
                                         { deliver (self, listenerToExclude, task); });
    }

private:
    struct Iteration
    {
        int index = 0;
        int end = 0;
        Iteration* next = nullptr;
    };

    struct Storage
    {
        juce::Array<ListenerClass*> listeners;
        Iteration* iterations = nullptr; // running deliveries, innermost first
    };

    Storage& getOrCreateStorage()
    {
        auto* existing = storage.load();
        if (existing != nullptr)
            return *existing;

        auto* created = new Storage();
        if (storage.compare_exchange_strong (existing, created))
            return *created;

        delete created;
        return *existing;
    }

    template <typename Callback>
    static void deliver (const juce::WeakReference<ZARSafeListenerList>& self, ListenerClass* listenerToExclude, Callback& callback)
    {
        auto* list = self.get();
        if (list == nullptr)
        {
            ZARLogger::logUnfiltered ("ZARSafeListenerList reports an attempted list call after deletion.", 4);
            return;
        }

        auto* s = list->storage.load();
        if (s == nullptr)
            return;

        Iteration iteration { 0, s->listeners.size(), s->iterations };
        s->iterations = &iteration;

        while (iteration.index < iteration.end)
        {
            auto* listener = s->listeners.getUnchecked (iteration.index++);
            if (listener != listenerToExclude)
                callback (*listener);

            // A callback may destroy the owner and this list with it: touch nothing of it then.
            if (self.get() == nullptr)
                return;
        }

        s->iterations = iteration.next;
    }

    std::atomic<Storage*> storage { nullptr };
    typename juce::WeakReference<ZARSafeListenerList>::Master masterReference;
    friend class juce::WeakReference<ZARSafeListenerList>;

    JUCE_DECLARE_NON_COPYABLE (ZARSafeListenerList)
};

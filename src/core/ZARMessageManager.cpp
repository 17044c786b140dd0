#include "core/ZARMessageManager.h"

#include "core/ZARLifecycleJournal.h"

#include <juce_events/juce_events.h>

ZARMessageManager::ZARMessageManager (ZARProcessorInterface* processorInterface)
    : ZARProcessorAccess (processorInterface)
{
    ZARLifecycleJournal::record ("+ZARMessageManager");
}

ZARMessageManager::~ZARMessageManager()
{
    ZARLifecycleJournal::record ("-ZARMessageManager");
    // Deliveries still queued on the message thread must find the bus gone.
    masterReference.clear();
}

void ZARMessageManager::postMessage (juce::String id, juce::var arg1, juce::var arg2, juce::var arg3, juce::var arg4)
{
    postMessageIgnoringListener (nullptr, std::move (id), std::move (arg1), std::move (arg2), std::move (arg3), std::move (arg4));
}

void ZARMessageManager::postMessageIgnoringListener (ZARMessageListener* sender, juce::String id, juce::var arg1, juce::var arg2, juce::var arg3, juce::var arg4)
{
    ZARMessage message { std::move (id), std::move (arg1), std::move (arg2), std::move (arg3), std::move (arg4) };

    if (juce::MessageManager::existsAndIsCurrentThread())
    {
        deliver (sender, message);
        return;
    }

    juce::WeakReference<ZARMessageManager> weakBus;
    {
        // Two posting threads must not both create the weak-reference anchor.
        const juce::ScopedLock scope (lock);
        weakBus = this;
    }

    // A refused call (no message loop any more) just drops the message.
    juce::MessageManager::callAsync ([weakBus, sender, message = std::move (message)]
                                     {
                                         if (auto* bus = weakBus.get())
                                             bus->deliver (sender, message); });
}

void ZARMessageManager::deliver (ZARMessageListener* sender, const ZARMessage& message)
{
    // Walking a copy lets handlers post, subscribe and unsubscribe; the recursive lock lets them do so
    // from inside the walk while keeping other threads out until it ends.
    const juce::ScopedLock scope (lock);
    const ListenerList listeners = listenersById[message.id];

    for (const auto& reference : listeners)
        if (auto* listener = reference.get(); listener != nullptr && listener != sender)
            listener->messageReceived (&message);
}

void ZARMessageManager::addListener (juce::String id, ZARMessageListener* listener)
{
    const juce::ScopedLock scope (lock);
    if (! listenersById.contains (id))
        listenersById.set (id, {});

    auto& list = listenersById.getReference (id);
    for (const auto& reference : list)
        if (reference.get() == listener)
            return;

    list.add (listener);
}

void ZARMessageManager::removeListener (juce::String id, ZARMessageListener* listener)
{
    const juce::ScopedLock scope (lock);
    if (! listenersById.contains (id))
        listenersById.set (id, {});

    auto& list = listenersById.getReference (id);
    for (int i = list.size(); --i >= 0;)
        if (list.getReference (i).get() == listener)
            list.remove (i);

    list.minimiseStorageOverheads();
}

int ZARMessageManager::getNumMessageIds() const
{
    const juce::ScopedLock scope (lock);
    return listenersById.size();
}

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
    masterReference.clear();
}

void ZARMessageManager::postMessage (juce::String id, juce::var arg1, juce::var arg2, juce::var arg3, juce::var arg4)
{
    postMessageIgnoringListener (nullptr, std::move (id), std::move (arg1), std::move (arg2), std::move (arg3), std::move (arg4));
}

void ZARMessageManager::postMessageIgnoringListener (ZARMessageListener* sender, juce::String id, juce::var arg1, juce::var arg2, juce::var arg3, juce::var arg4)
{
    ZARMessage message { std::move (id), std::move (arg1), std::move (arg2), std::move (arg3), std::move (arg4) };

    if (juce::MessageManager::getInstanceWithoutCreating() != nullptr
        && juce::MessageManager::getInstance()->isThisTheMessageThread())
    {
        deliver (sender, message);
        return;
    }

    juce::WeakReference<ZARMessageManager> weakThis (this);
    juce::MessageManager::callAsync ([weakThis, sender, message]
                                     {
                                         if (auto* bus = weakThis.get())
                                             bus->deliver (sender, message);
                                     });
}

void ZARMessageManager::deliver (ZARMessageListener* sender, const ZARMessage& message)
{
    const juce::ScopedLock scope (lock);
    if (! listenersById.contains (message.id))
        return;

    const auto listeners = listenersById[message.id];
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

#pragma once

#include "core/ZARMessageListener.h"
#include "core/ZARMessageManagerInterface.h"
#include "core/ZARProcessorAccess.h"

// Named broadcast messages, delivered on the message thread to every live subscriber but the sender:
// at once when posted there, later (and only while the bus exists) when posted from another thread.
class ZARMessageManager : public ZARProcessorAccess,
                          public ZARMessageManagerInterface
{
public:
    explicit ZARMessageManager (ZARProcessorInterface* processorInterface);
    ~ZARMessageManager() override;

    void postMessage (juce::String id, juce::var arg1 = {}, juce::var arg2 = {}, juce::var arg3 = {}, juce::var arg4 = {}) override;
    void postMessageIgnoringListener (ZARMessageListener* sender, juce::String id, juce::var arg1 = {}, juce::var arg2 = {}, juce::var arg3 = {}, juce::var arg4 = {}) override;
    void addListener (juce::String id, ZARMessageListener* listener) override;
    void removeListener (juce::String id, ZARMessageListener* listener) override;

    // Ids that have an entry: every id ever subscribed or unsubscribed, whether or not anyone still listens.
    int getNumMessageIds() const;

private:
    using ListenerList = juce::Array<juce::WeakReference<ZARMessageListener>>;

    void deliver (ZARMessageListener* sender, const ZARMessage& message);

    juce::CriticalSection lock;
    juce::HashMap<juce::String, ListenerList> listenersById { 101 };

    JUCE_DECLARE_WEAK_REFERENCEABLE (ZARMessageManager)
    JUCE_DECLARE_NON_COPYABLE (ZARMessageManager)
};

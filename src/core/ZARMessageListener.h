#pragma once

#include "core/ZARMessage.h"

#include <functional>

class ZARProcessorInterface;

// Base of every bus receiver; unsubscribes from every id it listened to when destroyed.
class ZARMessageListener
{
public:
    explicit ZARMessageListener (ZARProcessorInterface* processorInterface) : listenerProcessor (processorInterface) {}
    virtual ~ZARMessageListener();

    virtual void messageReceived (const ZARMessage* message);

    void addListenedMessage (const juce::String& id);
    const juce::Array<juce::String>& getListenedMessages() const { return listenedMessages; }

    std::function<void (const ZARMessage*)> messageCallback;

private:
    ZARProcessorInterface* listenerProcessor;
    juce::Array<juce::String> listenedMessages;

    JUCE_DECLARE_WEAK_REFERENCEABLE (ZARMessageListener)
};

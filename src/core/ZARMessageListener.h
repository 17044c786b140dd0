#pragma once

#include "core/ZARMessage.h"

#include <functional>

class ZARProcessorInterface;

// Base of every bus receiver. Subclasses subscribe in their constructors; this destructor unsubscribes
// from every id and cuts the weak references, so a delivery already under way skips the object.
class ZARMessageListener
{
public:
    explicit ZARMessageListener (ZARProcessorInterface* processorInterface)
        : listenerProcessor (processorInterface) {}
    virtual ~ZARMessageListener();

    virtual void messageReceived (const ZARMessage* message);

    void addListenedMessage (const juce::String& id);
    const juce::Array<juce::String>& getListenedMessages() const { return listenedMessages; }

    std::function<void (const ZARMessage*)> messageCallback;

private:
    juce::Array<juce::String> listenedMessages;
    ZARProcessorInterface* listenerProcessor;

    JUCE_DECLARE_WEAK_REFERENCEABLE (ZARMessageListener)
    JUCE_DECLARE_NON_COPYABLE (ZARMessageListener)
};

#include "core/ZARMessageListener.h"

#include "core/ZARMessageManagerInterface.h"
#include "core/ZARProcessorInterface.h"

ZARMessageListener::~ZARMessageListener()
{
    if (listenerProcessor != nullptr)
        if (auto* bus = listenerProcessor->getMessageManager())
            for (const auto& id : listenedMessages)
                bus->removeListener (id, this);

    // Copies of the bus's lists taken for a delivery in progress must see this listener as gone now,
    // not only once the members below are destroyed.
    masterReference.clear();
}

void ZARMessageListener::messageReceived (const ZARMessage* message)
{
    if (messageCallback)
        messageCallback (message);
}

void ZARMessageListener::addListenedMessage (const juce::String& id)
{
    listenedMessages.addIfNotAlreadyThere (id);
}

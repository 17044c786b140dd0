#pragma once

#include "core/ZARMessageListener.h"
#include "core/ZARMessageManagerInterface.h"
#include "core/ZARProcessorAccess.h"

// Named broadcast messages; delivered on the message thread to every live subscriber but the sender.
class ZARMessageManager : public ZARMessageManagerInterface,
                          public ZARProcessorAccess
{
public:
    explicit ZARMessageManager (ZARProcessorInterface* processorInterface);
    ~ZARMessageManager() override;

    void postMessage (juce::String id, juce::var arg1 = {}, juce::var arg2 = {}, juce::var arg3 = {}, juce::var arg4 = {}) override;
    void postMessageIgnoringListener (ZARMessageListener* sender, juce::String id, juce::var arg1 = {}, juce::var arg2 = {}, juce::var arg3 = {}, juce::var arg4 = {}) override;
    void addListener (juce::String id, ZARMessageListener* listener) override;
    void removeListener (juce::String id, ZARMessageListener* listener) override;

private:
    void deliver (ZARMessageListener* sender, const ZARMessage& message);

    juce::CriticalSection lock;
    juce::HashMap<juce::String, juce::Array<juce::WeakReference<ZARMessageListener>>> listenersById { 101 };

    JUCE_DECLARE_WEAK_REFERENCEABLE (ZARMessageManager)
};

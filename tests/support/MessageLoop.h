#pragma once

#include <juce_events/juce_events.h>

#include <atomic>
#include <memory>

namespace MessageLoop
{
// Runs the message thread's queue until everything posted before this call has been delivered
// (posted calls run first posted, first run). Call on the message thread only.
inline bool runPostedMessages (int timeoutMs = 5000)
{
    auto done = std::make_shared<std::atomic<bool>> (false);
    juce::MessageManager::callAsync ([done]
                                     { done->store (true); });

    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    while (! done->load() && juce::Time::getMillisecondCounter() < deadline)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    return done->load();
}
} // namespace MessageLoop

#pragma once

#include <juce_events/juce_events.h>

#include <atomic>
#include <memory>

namespace juce
{
// The framework's own step of its dispatch loop (declared only inside its sources).
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace MessageLoop
{
// Dispatches the message thread's queue for about `milliseconds`. The build forbids modal loops, which
// takes MessageManager::runDispatchLoopUntil away, so tests pump the queue with the same step it uses.
// Call on the message thread only.
inline void runFor (int milliseconds)
{
    jassert (juce::MessageManager::getInstance()->isThisTheMessageThread());

    const auto endTime = juce::Time::currentTimeMillis() + milliseconds;
    do
    {
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
    } while (juce::Time::currentTimeMillis() < endTime);
}

// Runs the message thread's queue until everything posted before this call has been delivered
// (posted calls run first posted, first run). Call on the message thread only.
inline bool runPostedMessages (int timeoutMs = 5000)
{
    auto done = std::make_shared<std::atomic<bool>> (false);
    juce::MessageManager::callAsync ([done]
                                     { done->store (true); });

    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    while (! done->load() && juce::Time::getMillisecondCounter() < deadline)
        runFor (5);
    return done->load();
}
} // namespace MessageLoop

/*
 * Keeps posts in a list guarded by a mutex instead of delivering them: both posting calls end in
 * postMessage(), listener registration does nothing, and a test collects the result with take().
 */
#pragma once

#include "core/ZARMessageManagerInterface.h"

#include <juce_events/juce_events.h>

#include <mutex>
#include <vector>

// A bus that only remembers what was posted (the id and the first value), and on which thread.
class ZARRecordingMessageBus : public ZARMessageManagerInterface
{
public:
    struct Post
    {
        juce::String id;
        bool onMessageThread;
        juce::var firstValue;
    };

    void postMessage (juce::String id, juce::var first, juce::var, juce::var, juce::var) override
    {
        const std::lock_guard<std::mutex> guard (mutex);
        posts.push_back ({ id, juce::MessageManager::getInstance()->isThisTheMessageThread(), first });
    }

    // The listener to be skipped is not recorded, so such a post looks like an ordinary one.
    void postMessageIgnoringListener (ZARMessageListener*, juce::String id, juce::var a, juce::var b, juce::var c, juce::var d) override
    {
        postMessage (id, a, b, c, d);
    }

    void addListener (juce::String, ZARMessageListener*) override {}
    void removeListener (juce::String, ZARMessageListener*) override {}

    // Returns the posts in order and empties the list under one lock, so a post from another
    // thread lands in exactly one batch.
    std::vector<Post> take()
    {
        const std::lock_guard<std::mutex> guard (mutex);
        return std::exchange (posts, {});
    }

private:
    std::mutex mutex;
    std::vector<Post> posts;
};

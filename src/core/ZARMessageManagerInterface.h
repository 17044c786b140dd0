/*
 * Pure interface for posting a message with up to four juce::var arguments under a string id, and
 * for adding or removing a listener per id; callers need just the forward-declared listener type.
 */
#pragma once

#include <juce_core/juce_core.h>

class ZARMessageListener;

// The instance's message bus as every subsystem sees it.
class ZARMessageManagerInterface
{
public:
    virtual ~ZARMessageManagerInterface() = default;

    virtual void postMessage (juce::String id, juce::var arg1 = {}, juce::var arg2 = {}, juce::var arg3 = {}, juce::var arg4 = {}) = 0;
    virtual void postMessageIgnoringListener (ZARMessageListener* sender, juce::String id, juce::var arg1 = {}, juce::var arg2 = {}, juce::var arg3 = {}, juce::var arg4 = {}) = 0;
    virtual void addListener (juce::String id, ZARMessageListener* listener) = 0;
    virtual void removeListener (juce::String id, ZARMessageListener* listener) = 0;
};

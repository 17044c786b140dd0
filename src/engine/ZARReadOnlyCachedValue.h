#pragma once

#include "engine/ZARAtomicWrapper.h"

// A node-state property mirrored for the audio thread: the tree's listener stores each change into the
// wrapper on the message thread, the audio thread only loads it.
template <typename Wrapper>
class ZARReadOnlyCachedValue
{
public:
    void referTo (juce::ValueTree& tree, const juce::Identifier& property, decltype (Wrapper().load()) defaultValue)
    {
        cached.referTo (tree, property, nullptr, Wrapper (defaultValue));
    }

    auto get() const noexcept { return cached.get().load(); }
    bool isUsingDefault() const { return cached.isUsingDefault(); }

private:
    juce::CachedValue<Wrapper> cached;
};

using ZARCachedInt = ZARReadOnlyCachedValue<ZARAtomicWrapper<int>>;
using ZARCachedBool = ZARReadOnlyCachedValue<ZARAtomicWrapper<bool>>;

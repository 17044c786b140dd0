/*
 * Shares one look-and-feel through a weak pointer, with creation, release and counting all done
 * under the same lock.
 */
#include "ui/editor/ZARSharedLookAndFeel.h"

namespace
{
struct Holder
{
    juce::SpinLock lock;
    std::weak_ptr<ZARLookAndFeel> lookAndFeel;
};

Holder& getHolder()
{
    static Holder holder;
    return holder;
}
} // namespace

ZARSharedLookAndFeel::ZARSharedLookAndFeel()
{
    auto& holder = getHolder();
    const juce::SpinLock::ScopedLockType scope (holder.lock);

    lookAndFeel = holder.lookAndFeel.lock();
    if (lookAndFeel == nullptr)
    {
        lookAndFeel = std::make_shared<ZARLookAndFeel>();
        holder.lookAndFeel = lookAndFeel;
    }
}

ZARSharedLookAndFeel::~ZARSharedLookAndFeel()
{
    auto& holder = getHolder();
    const juce::SpinLock::ScopedLockType scope (holder.lock);

    // A count of 1 means this is the last reference. A default that someone else has installed
    // since is left alone.
    if (lookAndFeel.use_count() == 1 && &juce::LookAndFeel::getDefaultLookAndFeel() == lookAndFeel.get())
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);

    // Released while the lock is held, so another constructor cannot pick up the object between
    // the count and the release.
    lookAndFeel.reset();
}

long ZARSharedLookAndFeel::getNumReferences()
{
    auto& holder = getHolder();
    const juce::SpinLock::ScopedLockType scope (holder.lock);
    return holder.lookAndFeel.use_count();
}

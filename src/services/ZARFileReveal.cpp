/*
 * Shows a file through a replaceable hook that both functions share under one mutex.
 */
#include "services/ZARFileReveal.h"

#include <mutex>

namespace
{
std::mutex hookMutex;
ZARFileReveal::Hook installedHook;
} // namespace

void ZARFileReveal::reveal (const juce::File& file)
{
    // The hook is copied under the lock and called outside it, so it may call exchangeHook itself
    // without a deadlock.
    Hook hook;
    {
        const std::lock_guard<std::mutex> guard (hookMutex);
        hook = installedHook;
    }

    if (hook)
        hook (file);
    else
        file.revealToUser();
}

ZARFileReveal::Hook ZARFileReveal::exchangeHook (Hook hook)
{
    const std::lock_guard<std::mutex> guard (hookMutex);
    return std::exchange (installedHook, std::move (hook));
}

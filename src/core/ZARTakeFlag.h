#pragma once

#include <atomic>

/** Takes a request flag as a block begins: true when it was set, and then clear. Most blocks find it
    clear, and a read costs nothing where clearing it is a locked instruction whether it was set or not. */
inline bool ZARTakeFlag (std::atomic<bool>& flag) noexcept
{
    return flag.load (std::memory_order_acquire) && flag.exchange (false);
}

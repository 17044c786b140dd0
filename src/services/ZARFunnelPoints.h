#pragma once

#include <string>

// How a funnel began and how it ended; events carry the names.
enum class ZARFunnelEntryPoint
{
    ProductOpened, // the first activity of a fresh instance
    Uninitialized
};

enum class ZARFunnelExitPoint
{
    EngagementTimeout, // no activity for longer than the inactivity limit
    ProductExit,       // the instance is being destroyed
    Uninitialized
};

namespace ZARFunnelPoints
{
// "Unknown" for a value without a name, so a corrupted value still gives a readable event.
std::string nameOf (ZARFunnelEntryPoint point);
std::string nameOf (ZARFunnelExitPoint point);
} // namespace ZARFunnelPoints

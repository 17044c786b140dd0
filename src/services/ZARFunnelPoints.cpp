/*
 * Maps the funnel enums to fixed names. The switches list their enumerators without a default, so
 * a compiler that warns about unhandled values can point out a new one that has no name yet.
 */
#include "services/ZARFunnelPoints.h"

std::string ZARFunnelPoints::nameOf (ZARFunnelEntryPoint point)
{
    switch (point)
    {
        case ZARFunnelEntryPoint::ProductOpened:
            return "ProductOpened";
        case ZARFunnelEntryPoint::Uninitialized:
            return "Uninitialized";
    }
    return "Unknown";
}

std::string ZARFunnelPoints::nameOf (ZARFunnelExitPoint point)
{
    switch (point)
    {
        case ZARFunnelExitPoint::EngagementTimeout:
            return "EngagementTimeout";
        case ZARFunnelExitPoint::ProductExit:
            return "ProductExit";
        case ZARFunnelExitPoint::Uninitialized:
            return "Uninitialized";
    }
    return "Unknown";
}

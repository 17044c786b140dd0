#pragma once

#include <algorithm>
#include <cmath>
#include <limits>

/** The float comparison that decides whether a new target is a change: the framework's
    approximatelyEqual of JUCE 8. An absolute floor at the smallest normal float and a relative
    tolerance of one epsilon; non-finite values compare exactly. */
struct ZARFloatCompare
{
    static bool approximatelyEqual (float a, float b) noexcept
    {
        if (! (std::isfinite (a) && std::isfinite (b)))
            return a == b;

        const auto difference = std::abs (a - b);
        return difference <= std::numeric_limits<float>::min()
               || difference <= std::max (std::abs (a), std::abs (b)) * std::numeric_limits<float>::epsilon();
    }
};

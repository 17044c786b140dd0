#include "services/ZARVersionCompare.h"

#include <gtest/gtest.h>

TEST (ZARVersionCompare, ComparesThreeNumericPartsFromTheFirst)
{
    struct Case
    {
        const char* a;
        const char* b;
        bool majorOnly;
        bool lower;
    };
    const Case cases[] = {
        { "1.0.4", "2.0.0", true, true },
        { "1.0.4", "10.3.1", true, true },
        { "1.0.4", "1.9.9", true, false },
        { "1.0.4", "1.9.9", false, true },
        { "1.0.4", "1.0.5", false, true },
        { "1.0.4", "1.0.4", false, false },
        { "2.0.0", "1.9.9", false, false },
        { "1.0.4", "0.3.0", true, false },
        { "1.0.4", "2.0", true, false },
        { "1.0.4", "2.0.0b", true, false },
        { "1.0.4", "", true, false },
        { "1.0.4", "2..0", true, false },
        { "1.0.4", "2.0.0.1", true, false },
        { "1.0.4", "-2.0.0", true, false },
        { "9.0.0", "10.0.0", true, true },
        { "1.0.4", "99999999999999999999.0.0", true, true },
    };

    for (const auto& c : cases)
        EXPECT_EQ (isVersionLower (c.a, c.b, c.majorOnly), c.lower) << c.a << " < " << c.b << (c.majorOnly ? " (major)" : "");
}

/*
 * Tests two functions by table: one tells whether a version is lower than another, the other
 * whether a text is exactly three plain numbers with dots between them. The first tolerates empty
 * parts and oversized numbers, the second refuses empty parts.
 */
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
    // Parts are compared as numbers, so 4 is lower than 10. With majorOnly just the first part
    // counts: 1.2.9 is not lower than 1.3.0. A malformed text on either side gives false, so
    // "1.0.5b" does not pass as newer than 1.0.4. Capping matters in the last row: 4294967297
    // wrapped to 32 bits would be 1 and so lower than 2.
    const Case cases[] = {
        { "1.0.4", "1.0.10", false, true },
        { "1.0.4", "1.0.4", false, false },
        { "1.0.10", "1.0.9", false, false },
        { "1.0", "1.0.1", false, false },
        { "1.0.4", "1.0.5b", false, false },
        { "", "1.0.0", false, false },
        { "1.2.9", "2.0.0", true, true },
        { "1.2.9", "1.3.0", true, false },
        { "1.0.4", "2.0.0", true, true },
        { "1.0.4", "10.3.1", true, true },
        { "1.0.4", "1.9.9", true, false },
        { "1.0.4", "1.9.9", false, true },
        { "2.0.0", "1.9.9", false, false },
        { "1.0.4", "0.3.0", true, false },
        { "1.0.4", "2.0", true, false },
        { "1.0.4", "2.0.0b", true, false },
        { "1.0.4", "", true, false },
        { "1.0.4", "2.0.0.1", true, false },
        { "1.0.4", "1.0.5.", false, false },
        { "1.0.4", "-2.0.0", true, false },
        { "1.0.4", " 1.0.5", false, false },
        { "9.0.0", "10.0.0", true, true },
        { "1.0.4", "1.0.0005", false, true },
        // An empty part reads as 0.
        { "1..4", "1.0.5", false, true },
        { "1.0.4", "2..0", true, true },
        { "1..0", "1.0.0", false, false },
        { "..", "0.0.1", false, true },
        { "..", "0.0.0", false, false },
        // Parts past the 32-bit range are capped, so they tie with the largest value.
        { "1.0.4", "99999999999999999999.0.0", true, true },
        { "2147483647.0.0", "99999999999999999999.0.0", false, false },
        { "2147483646.0.0", "2147483648.0.0", false, true },
        { "1.0.4294967297", "1.0.2", false, false },
    };

    for (const auto& c : cases)
        EXPECT_EQ (isVersionLower (c.a, c.b, c.majorOnly), c.lower) << c.a << " < " << c.b << (c.majorOnly ? " (major)" : "");
}

TEST (ZARVersionCompare, OnlyPlainVersionsMayNameAFolder)
{
    // Any number of digits is allowed, leading zeros included.
    for (const auto* good : { "1.0.6", "0.0.0", "10.20.300", "001.0.6" })
        EXPECT_TRUE (isPlainVersion (good)) << good;

    // Stricter than the comparison, which reads the empty part of "1..6" as 0. Separators, signs,
    // blanks and a trailing newline are refused because the version becomes a folder name, and
    // "../../x" would lead out of the updates folder.
    for (const auto* bad : { "", "1.0", "1.0.6.1", "1..6", ".1.6", "1.0.", "1.0.6b", "../../x", "/1.0.6", "1\\0\\6", " 1.0.6", "1.0.6\n", "-1.0.6", "+1.0.6" })
        EXPECT_FALSE (isPlainVersion (bad)) << bad;
}

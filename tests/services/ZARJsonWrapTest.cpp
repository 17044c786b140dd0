/*
 * Checks how key and value pairs become a JSON object and how funnel values become names,
 * including the empty and out-of-range inputs.
 */
#include "services/ZARFunnelPoints.h"
#include "services/ZARJsonWrap.h"

#include <gtest/gtest.h>

TEST (ZARJsonWrap, LaterPairsWinAndNoPairsGiveAnEmptyObject)
{
    // "a" comes twice, so 3 replaces 1 and two members remain.
    const nlohmann::json built = ZARJsonWrap { { "a", 1 }, { "b", 2 }, { "a", 3 } };
    EXPECT_EQ (built, (nlohmann::json { { "a", 3 }, { "b", 2 } }));

    const nlohmann::json empty = ZARJsonWrap {};
    EXPECT_TRUE (empty.is_object());
    EXPECT_TRUE (empty.empty());
}

TEST (ZARFunnelPoints, NamesAndUnknownForValuesWithoutOne)
{
    EXPECT_EQ (ZARFunnelPoints::nameOf (ZARFunnelEntryPoint::ProductOpened), "ProductOpened");
    EXPECT_EQ (ZARFunnelPoints::nameOf (ZARFunnelEntryPoint::Uninitialized), "Uninitialized");
    // The cast makes a value without an enumerator; the lookup must answer "Unknown" for it, and
    // for -1 below.
    EXPECT_EQ (ZARFunnelPoints::nameOf ((ZARFunnelEntryPoint) 7), "Unknown");
    EXPECT_EQ (ZARFunnelPoints::nameOf (ZARFunnelExitPoint::EngagementTimeout), "EngagementTimeout");
    EXPECT_EQ (ZARFunnelPoints::nameOf (ZARFunnelExitPoint::ProductExit), "ProductExit");
    EXPECT_EQ (ZARFunnelPoints::nameOf (ZARFunnelExitPoint::Uninitialized), "Uninitialized");
    EXPECT_EQ (ZARFunnelPoints::nameOf ((ZARFunnelExitPoint) -1), "Unknown");
}

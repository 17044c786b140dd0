/*
 * Drives the session funnel by hand: a test moves the fixture's clock, nowMs, and calls
 * timerCallback itself, so durations are exact and nothing waits for a real timer. Events the
 * funnel sends collect in requests and are read back by index. A session that times out is ended
 * by a posted message, so a test has to run the posted messages before it looks for the end event.
 */
#include "services/ZARAnalyticsFixture.h"

#include "support/MessageLoop.h"

#include <regex>

namespace
{
using namespace ZARAnalyticsTesting;
using ZARNewSessionFunnelTest = AnalyticsFixture;

// Ticks the funnel once, `ms` after the previous tick.
void tickAfter (AnalyticsFixture& f, ZARNewSessionFunnel& funnel, int64_t ms)
{
    // The clock has to move first, because the tick adds the time passed since the one before it.
    f.nowMs += ms;
    funnel.timerCallback();
}
} // namespace

TEST_F (ZARNewSessionFunnelTest, TheStartEventCarriesAnEmptySessionAndAVersionFourId)
{
    // Time before the start does not count: the elapsed time below is still 0.0.
    nowMs += 1;
    startFunnel();
    ASSERT_EQ (requests.eventNames(), std::vector<std::string> { "v3_session_start" });
    const auto start = requests.properties (0);

    for (auto* key : { "parameter_edit_count", "macro_edit_count", "modulation_created_count", "depth_modulation_created_count",
                       "searches_triggered", "presets_saved", "presets_loaded" })
    {
        // The type is checked apart from the value, since nlohmann::json finds 0 and 0.0 equal.
        EXPECT_TRUE (start[key].is_number_integer()) << key;
        EXPECT_EQ (start[key], 0) << key;
    }
    EXPECT_EQ (start["exit_point"], "Uninitialized");
    EXPECT_EQ (start["entry_point"], "ProductOpened");
    EXPECT_EQ (start["plugin_destroyed"], false);
    EXPECT_EQ (start["session_type"], "abandoned");
    EXPECT_EQ (start["creation_success_score"], 0.0);
    EXPECT_EQ (start["successful_session"], false);
    EXPECT_EQ (start["elapsed_time_seconds"], 0.0);
    EXPECT_EQ (start["ui_open_ratio"], 0.0);
    EXPECT_EQ (start["last_view_opened"], "");
    EXPECT_EQ (start["last_panel_opened"], "");

    const std::string id = start["funnel_id"];
    // 32 hex digits without dashes: 12, the version digit 4, 3 more, a variant digit from 8 to b,
    // and 15 more.
    EXPECT_TRUE (std::regex_match (id, std::regex ("[0-9a-f]{12}4[0-9a-f]{3}[89ab][0-9a-f]{15}"))) << id;
    EXPECT_EQ (id, funnel()->funnelId.toStdString());

    // The summary has exactly its 26 keys plus the 7 common ones.
    EXPECT_EQ (start.size(), 26u + 7u);
}

TEST_F (ZARNewSessionFunnelTest, ScoresAndDurationsAreWrittenAsWidenedSinglePrecision)
{
    auto running = startFunnel();
    openEditor();
    tickAfter (*this, *running, 100); // 0.1 s of editor time
    // No tick follows, so these 233 ms raise the elapsed time to 0.333 s but leave the open total
    // at 0.1 s.
    nowMs += 233;

    const auto summary = running->createSessionProperties();
    EXPECT_EQ (summary["ui_open_duration_sec"].get<double>(), (double) 0.1f);
    // The float 0.1f widened to double gives this value, not 0.1; a total kept in double would
    // fail here.
    EXPECT_EQ (summary["ui_open_duration_sec"].get<double>(), 0.10000000149011612);
    EXPECT_EQ (summary["elapsed_time_seconds"].get<double>(), (double) (float) 0.333);
    // The division is done in float and widened afterwards. Dividing doubles could differ in the
    // last digits.
    EXPECT_EQ (summary["ui_open_ratio"].get<double>(), (double) (0.1f / (float) 0.333));
    EXPECT_EQ (summary["ui_closed_duration_sec"].get<double>(), 0.0);
}

TEST_F (ZARNewSessionFunnelTest, TheTickAddsWholeMillisecondsToTheOpenOrClosedTotal)
{
    auto running = startFunnel();
    tickAfter (*this, *running, 1000);
    tickAfter (*this, *running, 1001);
    // Written as the same float sum the ticks make, 1000 ms and then 1001 ms, because the
    // comparison is exact.
    EXPECT_EQ (running->uiClosedSeconds, 1.0f + 1.001f);
    EXPECT_EQ (running->uiOpenSeconds, 0.0f);

    openEditor();
    tickAfter (*this, *running, 999);
    EXPECT_EQ (running->uiOpenSeconds, 0.999f);

    // A clock that steps back subtracts; nothing else checks it.
    tickAfter (*this, *running, -500);
    EXPECT_EQ (running->uiOpenSeconds, 0.999f - 0.5f);
}

TEST_F (ZARNewSessionFunnelTest, InactivityEndsTheSessionThroughADeferredCallOnlyBeyondTheLimit)
{
    struct Case
    {
        bool editorOpen;
        int64_t limitMs;
    };

    // The limit is 300 s with the editor open and 120 s with it closed.
    for (const auto& c : { Case { true, 300000 }, Case { false, 120000 } })
    {
        SCOPED_TRACE (c.editorOpen ? "editor open" : "editor closed");
        // Both rounds share one fixture. Without this the first round's two events would still be
        // listed and the count of one below would fail.
        requests.queued.clear();
        session.getTree().setProperty ("IS_NEW_SESSION", true, nullptr);
        if (c.editorOpen)
            openEditor();
        else
            closeEditor();

        auto running = startFunnel();
        ASSERT_NE (running, nullptr);
        // The limit runs from the last activity, so the times below are built on it and not on the
        // current clock.
        const auto activity = running->lastActivityMs;

        nowMs = activity + c.limitMs;
        running->timerCallback();
        EXPECT_TRUE (running->isTicking()); // exactly at the limit: still running

        nowMs = activity + c.limitMs + 1;
        running->timerCallback();
        EXPECT_FALSE (running->isTicking());
        EXPECT_EQ (funnel(), running); // never ended inside its own tick
        // Only the start event so far; the end event waits for the posted message.
        EXPECT_EQ (requests.queued.size(), 1u);

        ASSERT_TRUE (MessageLoop::runPostedMessages());
        EXPECT_EQ (funnel(), nullptr);
        ASSERT_EQ (requests.eventNames(), (std::vector<std::string> { "v3_session_start", "v3_session_end" }));
        EXPECT_EQ (requests.properties (1)["exit_point"], "EngagementTimeout");
        EXPECT_EQ (requests.properties (1)["plugin_destroyed"], false);
    }
}

TEST_F (ZARNewSessionFunnelTest, AudioInFlightAtTheTickKeepsTheSessionAlive)
{
    auto running = startFunnel();
    // The closed limit is 120000 ms, so the tick at 120001 would end the session if the pending
    // audio did not count as activity.
    nowMs += 120000;
    analytics->addAudioGeneratedTime (0.01f); // not yet folded when the tick comes
    nowMs += 1;
    running->timerCallback();
    EXPECT_TRUE (running->isTicking());
    EXPECT_EQ (running->lastActivityMs, nowMs);
}

TEST_F (ZARNewSessionFunnelTest, ADeferredEndDoesNothingOnceTheManagerIsGone)
{
    auto running = startFunnel();
    nowMs += 120001;
    running->timerCallback();
    ASSERT_FALSE (running->isTicking());

    // The test's own pointer, the manager and the locator's entry all go before the posted call
    // runs. That call must then find nothing to end, so the start event stays the only one.
    running.reset();
    analytics.reset();
    locator.analytics = nullptr;
    ASSERT_TRUE (MessageLoop::runPostedMessages());
    EXPECT_EQ (requests.queued.size(), 1u);
}

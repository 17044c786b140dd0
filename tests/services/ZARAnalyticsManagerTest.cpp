/*
 * Checks when the analytics manager starts and ends its new-session funnel, what it counts and
 * which events it queues. Tests usually start the funnel, move the hand-driven clock, report
 * something and then read the funnel's fields or the queued JSON. Audio seconds and parameter
 * gestures are held back until a fold or the funnel's end, so those tests fold before they read.
 * The funnel is shared, and a test that keeps its pointer can still inspect it after the manager
 * has let go.
 */
#include "services/ZARAnalyticsFixture.h"

#include "support/MessageLoop.h"

namespace
{
using namespace ZARAnalyticsTesting;
using ZARAnalyticsManagerTest = AnalyticsFixture;

// One call and the counter it should raise. The same number means different things on the two
// paths: kind 2 counts a search through registerActivity, but a created modulation through
// incrementSessionCounter.
struct KindCase
{
    bool viaRegisterActivity; // else incrementSessionCounter
    int kind;
    const char* counter; // summary key that counts it; empty when none does
};

// GoogleTest finds this by argument-dependent lookup and uses it to name the failing case in
// readable form.
void PrintTo (const KindCase& c, std::ostream* os)
{
    *os << (c.viaRegisterActivity ? "registerActivity " : "incrementSessionCounter ") << c.kind;
}

class ZARAnalyticsKinds : public AnalyticsFixture,
                          public ::testing::WithParamInterface<KindCase>
{
};

// Every case checks all of these, so a call that raises a second counter as well is caught.
const char* const counterKeys[] { "parameter_edit_count", "macro_edit_count", "modulation_created_count", "depth_modulation_created_count",
                                  "searches_triggered", "presets_saved", "presets_loaded" };
} // namespace

TEST_P (ZARAnalyticsKinds, CountsOnlyItsOwnCounterAndAlwaysMarksActivity)
{
    const auto& c = GetParam();
    auto running = startFunnel();
    ASSERT_NE (running, nullptr);

    // Moves the clock away from the start time; otherwise lastActivityMs could match without the
    // call under test having touched it.
    nowMs += 5000;
    if (c.viaRegisterActivity)
        analytics->registerActivity (c.kind);
    else
        analytics->incrementSessionCounter (c.kind);

    EXPECT_EQ (running->lastActivityMs, nowMs);
    const auto summary = running->createSessionProperties();
    // Compares text, not pointers. A case whose counter is none of these keys expects 0
    // throughout.
    for (auto* key : counterKeys)
        EXPECT_EQ (summary[key], std::string (key) == c.counter ? 1 : 0) << key;
}

// Kinds without a counter, such as 6, 7 and -1, are included because they must still mark
// activity.
INSTANTIATE_TEST_SUITE_P (EveryKind, ZARAnalyticsKinds,
                          ::testing::Values (KindCase { true, 0, "" }, KindCase { true, 2, "searches_triggered" },
                                             KindCase { true, 4, "presets_saved" }, KindCase { true, 5, "presets_loaded" },
                                             KindCase { true, 6, "" }, KindCase { true, 7, "" }, KindCase { true, -1, "" },
                                             KindCase { false, 0, "parameter_edit_count" }, KindCase { false, 1, "macro_edit_count" },
                                             KindCase { false, 2, "modulation_created_count" },
                                             KindCase { false, 3, "depth_modulation_created_count" }, KindCase { false, 7, "" }));

TEST_F (ZARAnalyticsManagerTest, StartsOneFunnelOnlyWhileTheSessionIsNew)
{
    EXPECT_EQ (funnel(), nullptr); // construction alone is no activity
    EXPECT_TRUE (requests.queued.empty());

    // Holding the shared pointer lets the exit point and ticking state be read below, after the
    // manager has dropped the funnel.
    auto first = startFunnel();
    ASSERT_NE (first, nullptr);
    EXPECT_FALSE (isSessionNew()); // cleared as the funnel starts
    EXPECT_EQ (first->entryPoint, ZARFunnelEntryPoint::ProductOpened);
    EXPECT_EQ (first->startTimeMs, nowMs);
    EXPECT_EQ (requests.eventNames(), std::vector<std::string> { "v3_session_start" });

    // A second activity joins the running funnel: same object, and no second start event.
    analytics->registerActivity (5);
    EXPECT_EQ (funnel(), first);

    analytics->endNewSessionFunnel (ZARFunnelExitPoint::EngagementTimeout);
    EXPECT_EQ (funnel(), nullptr);
    EXPECT_EQ (first->exitPoint, ZARFunnelExitPoint::EngagementTimeout);
    EXPECT_FALSE (first->isTicking());
    EXPECT_EQ (requests.eventNames(), (std::vector<std::string> { "v3_session_start", "v3_session_end" }));
    EXPECT_EQ (requests.properties (1)["exit_point"], "EngagementTimeout");

    // The mark stays cleared: later activity of any kind starts nothing.
    analytics->registerActivity (5);
    analytics->incrementSessionCounter (0);
    analytics->trackUiEvent ("view_opened", { { "name", "Main" } });
    analytics->addAudioGeneratedTime (1.0f);
    analytics->foldPendingReports();
    analytics->endNewSessionFunnel (ZARFunnelExitPoint::ProductExit);
    EXPECT_EQ (funnel(), nullptr);
    EXPECT_EQ (requests.queued.size(), 2u);
}

TEST_F (ZARAnalyticsManagerTest, AnOldSessionNeverStartsAFunnel)
{
    // The fixture built the manager while the mark was still true, so this passes only if the
    // manager looks at the mark when activity arrives.
    session.getTree().setProperty ("IS_NEW_SESSION", false, nullptr);
    analytics->registerActivity (5);
    analytics->incrementSessionCounter (2);
    analytics->addAudioGeneratedTime (0.5f);
    analytics->foldPendingReports();

    EXPECT_EQ (funnel(), nullptr);
    EXPECT_TRUE (requests.queued.empty());
}

TEST_F (ZARAnalyticsManagerTest, HostRestoreOfAnOlderThreePartVersionClearsTheNewMark)
{
    // The mark is cleared only if the state came from the host and its version has three parts and
    // is older than 1.0.4. So 1.0.3 from the host clears it, while 1.0.3 loaded by the user, the
    // two-part 1.0 and 1.0.4 itself leave it set.
    struct Case
    {
        const char* version;
        bool fromHostState;
        bool staysNew;
    };

    for (const auto& c : { Case { "1.0.3", true, false }, Case { "0.9.9", true, false }, Case { "1.0.3", false, true },
                           Case { "1.0", true, true }, Case { "1.0.4", true, true }, Case { "1.1.0", true, true },
                           Case { "", true, true } })
    {
        SCOPED_TRACE (juce::String (c.version) + (c.fromHostState ? " restored" : " loaded by the user"));
        // Set again for each case, since the one before may have cleared it.
        session.getTree().setProperty ("IS_NEW_SESSION", true, nullptr);
        presets.info.version = c.version;

        const ZARMessage message { "PERFORM_PRESET_LOAD_STATE_VALIDATIONS", c.fromHostState, {}, {}, {} };
        analytics->messageReceived (&message);
        EXPECT_EQ (isSessionNew(), c.staysNew);
    }

    // Only its own message is handled.
    session.getTree().setProperty ("IS_NEW_SESSION", true, nullptr);
    // The same version and host flag that cleared the mark above, so only the message's name can
    // explain the different result.
    presets.info.version = "1.0.3";
    const ZARMessage other { "PRESET_LOAD_FINISHED", true, {}, {}, {} };
    analytics->messageReceived (&other);
    EXPECT_TRUE (isSessionNew());
}

TEST_F (ZARAnalyticsManagerTest, TracksTheLastViewAndPanelAndCountsEveryUiEventAsActivity)
{
    auto running = startFunnel();
    ASSERT_NE (running, nullptr);
    // Both keys exist from the start, so a reader finds them before any view or panel has been
    // opened.
    EXPECT_EQ (analytics->getSessionProperties(), (nlohmann::json { { "last_panel_opened", "" }, { "last_view_opened", "" } }));

    nowMs += 10;
    analytics->trackUiEvent ("view_opened", { { "name", "Main" } });
    analytics->trackUiEvent ("panel_opened", { { "name", "LFO" } });
    EXPECT_EQ (analytics->getSessionProperties()["last_view_opened"], "Main");
    EXPECT_EQ (analytics->getSessionProperties()["last_panel_opened"], "LFO");
    EXPECT_EQ (running->lastActivityMs, nowMs);

    // Another step of the clock, to tell this event's activity from that of the two before it.
    nowMs += 10;
    analytics->trackUiEvent ("other", nlohmann::json::object());
    EXPECT_EQ (running->lastActivityMs, nowMs);
    // The null replaces "LFO"; the earlier panel name is not kept.
    analytics->trackUiEvent ("panel_opened", nlohmann::json::object()); // no "name": null
    EXPECT_TRUE (analytics->getSessionProperties()["last_panel_opened"].is_null());

    // The last view and panel are copied into the funnel's summary as well, null included.
    const auto summary = running->createSessionProperties();
    EXPECT_EQ (summary["last_view_opened"], "Main");
    EXPECT_TRUE (summary["last_panel_opened"].is_null());
}

// After each change of state the test folds once before adding seconds, so the new state is in
// force, and once more to move the seconds into their total. All amounts are exact in binary, so
// the totals can be compared with ==.
TEST_F (ZARAnalyticsManagerTest, AudioSecondsLandInTheTotalTheEditorAndPreviewStateChoose)
{
    auto running = startFunnel();
    ASSERT_NE (running, nullptr);

    analytics->addAudioGeneratedTime (0.5f); // target chosen at the start: no editor
    analytics->foldPendingReports();
    EXPECT_EQ (running->audioUiClosedSeconds, 0.5f);

    openEditor();
    analytics->foldPendingReports();
    analytics->addAudioGeneratedTime (0.25f);
    analytics->foldPendingReports();
    EXPECT_EQ (running->audioUiOpenSeconds, 0.25f);

    // Only a boolean true means previewing.
    for (const auto& [value, previewing] : std::vector<std::pair<nlohmann::json, bool>> { { true, true }, { false, false }, { 1, false }, { "yes", false } })
    {
        SCOPED_TRACE (value.dump());
        analytics->getSessionProperties()["audio_previewing"] = value;
        analytics->foldPendingReports();
        // Totals keep growing from case to case, so only the difference since this point is
        // checked.
        const auto before = std::make_pair (running->audioPreviewingSeconds, running->audioUiOpenSeconds);
        analytics->addAudioGeneratedTime (0.125f);
        analytics->foldPendingReports();
        EXPECT_EQ (running->audioPreviewingSeconds - before.first, previewing ? 0.125f : 0.0f);
        EXPECT_EQ (running->audioUiOpenSeconds - before.second, previewing ? 0.0f : 0.125f);
    }

    analytics->getSessionProperties() = nlohmann::json::array(); // a caller may break the object
    analytics->foldPendingReports();
    analytics->addAudioGeneratedTime (0.125f);
    analytics->foldPendingReports();
    // The first 0.25, then 0.125 for each of the three values that are not previewing and 0.125
    // for the broken object: 0.75 in all.
    EXPECT_EQ (running->audioUiOpenSeconds, 0.25f + 0.125f * 4.0f);
    EXPECT_EQ (running->audioUiClosedSeconds, 0.5f);
}

TEST_F (ZARAnalyticsManagerTest, SecondsAndGesturesReportedBeforeTheFunnelExistsAreFoldedInOnce)
{
    // With no funnel yet, both reports are held and summed: 0.5 + 0.25 = 0.75. Reporting alone
    // starts nothing, as the null funnel below shows.
    analytics->addAudioGeneratedTime (0.5f);
    analytics->addAudioGeneratedTime (0.25f);
    audioProcessor.parameter().beginChangeGesture();
    audioProcessor.parameter().endChangeGesture(); // the end of a gesture counts nothing
    EXPECT_EQ (funnel(), nullptr);

    analytics->foldPendingReports();
    auto running = funnel();
    ASSERT_NE (running, nullptr);
    // The start event is built before the held reports are added, so it says 0 although
    // parameterEdits is 1 once the fold returns.
    EXPECT_EQ (requests.properties (0)["parameter_edit_count"], 0); // the start event sees nothing yet
    EXPECT_EQ (running->audioUiClosedSeconds, 0.75f);
    EXPECT_EQ (running->parameterEdits, 1);
    EXPECT_EQ (running->lastActivityMs, nowMs);

    // The first fold used up what was held, so a second one must change nothing.
    analytics->foldPendingReports();
    EXPECT_EQ (running->audioUiClosedSeconds, 0.75f);
    EXPECT_EQ (running->parameterEdits, 1);
}

TEST_F (ZARAnalyticsManagerTest, EndingFoldsWhatWasStillInFlightAndTheDestructorSendsNothing)
{
    auto running = startFunnel();
    // Not folded on purpose: ending the funnel has to pick up these 2 seconds before it builds the
    // end event.
    analytics->addAudioGeneratedTime (2.0f);
    analytics->endNewSessionFunnel (ZARFunnelExitPoint::ProductExit);
    ASSERT_EQ (requests.queued.size(), 2u);
    EXPECT_EQ (requests.properties (1)["audio_generated_ui_closed"], 2.0);
    EXPECT_EQ (requests.properties (1)["plugin_destroyed"], true);

    // Setting the mark again allows a second funnel, which is still running when the manager is
    // destroyed.
    session.getTree().setProperty ("IS_NEW_SESSION", true, nullptr);
    auto second = startFunnel();
    ASSERT_NE (second, nullptr);
    analytics.reset();
    // The locator's raw pointer would dangle now that the manager is gone. The fixture's own reset
    // later finds nothing to do.
    locator.analytics = nullptr;
    EXPECT_FALSE (second->isTicking());
    // Start and end of the first funnel plus the start of the second. Destroying the manager stops
    // the second without an end event.
    EXPECT_EQ (requests.queued.size(), 3u); // the start only
}

TEST_F (ZARAnalyticsManagerTest, WithoutAnEventServerNoEventIsQueued)
{
    {
        ZARScopedServerAddresses unconfigured ("");
        // Covers both ways to an event: one sent directly and the one a starting funnel sends.
        analytics->sendEvent ("Test Event", { { "detail", "unconfigured" } });
        startFunnel();
    }
    EXPECT_TRUE (requests.queued.empty()) << requests.eventNames().size();
}

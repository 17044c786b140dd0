/*
 * Checks the scores worked out from one session's counters, together with the session type and the
 * success flag drawn from them. Each case fills an Inputs, calls compute and compares the result,
 * so no state passes between cases. The table covers the edges of the single parts and their sum;
 * the later tests isolate the decay over open editor time, the factors that set in at certain
 * times, and the conditions for success.
 */
#include "services/ZARSessionScores.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using Inputs = ZARSessionScores::Inputs;

// s, m, b and c are compared with editsIntensity, macro, browsing and creationSuccess, in that
// order.
struct ScoreCase
{
    const char* name;
    Inputs in;
    float s, m, b, c;
    const char* type;
    bool successful;
};

void PrintTo (const ScoreCase& c, std::ostream* os) { *os << c.name; }

// Starts from default Inputs and applies the change, so a row names only the counters it is about.
Inputs with (std::function<void (Inputs&)> change)
{
    Inputs in;
    change (in);
    return in;
}

// Divisor of the audio term in the expected scores: at 600 seconds of audio the quotient is
// exactly 1.
const float log601 = std::log1p (600.0f);

class ZARSessionScoresTable : public ::testing::TestWithParam<ScoreCase>
{
};
} // namespace

TEST_P (ZARSessionScoresTable, ScoresAndClassifies)
{
    const auto& c = GetParam();
    const auto scores = ZARSessionScores::compute (c.in);
    EXPECT_NEAR (scores.editsIntensity, c.s, 1.0e-5f);
    EXPECT_NEAR (scores.macro, c.m, 1.0e-5f);
    EXPECT_NEAR (scores.browsing, c.b, 1.0e-5f);
    EXPECT_NEAR (scores.creationSuccess, c.c, 1.0e-5f);
    EXPECT_EQ (scores.sessionType, c.type);
    EXPECT_EQ (scores.successful, c.successful);
}

// The rows can be traced by hand. Ten edits and one modulation give 13, so a modulation weighs
// three edits, but they add only 10 to the success score. "balanced" solves 6 * log1p (t) / log1p
// (20) for 1, so all three scores are 1 and success is 1 + 1 + 0.5 = 2.5. Closed audio of 25
// seconds adds 2 + 10 * log1p (25) / log601; ending by product exit then costs ten points, but at
// 30 seconds it costs none. The total stays between -10 and 25.
INSTANTIATE_TEST_SUITE_P (
    PartEdges, ZARSessionScoresTable,
    ::testing::Values (
        ScoreCase { "empty", {}, 0, 0, 0, 0, "abandoned", false },
        ScoreCase { "gestures_and_a_modulation", with ([] (Inputs& i)
                                                       { i.parameterEdits = 10; i.modulationsCreated = 1; }),
                    13, 0, 0, 10, "sound_design", false },
        ScoreCase { "two_preset_loads", with ([] (Inputs& i)
                                              { i.presetsLoaded = 2; }),
                    0, 2, 0, 2, "preset_focused", false },
        ScoreCase { "balanced", with ([] (Inputs& i)
                                      { i.parameterEdits = 1; i.presetsLoaded = 1; i.searchesTriggered = 0; i.audioPreviewingSeconds = std::expm1 (std::log1p (20.0f) / 6.0f); }),
                    1, 1, 1, 2.5f, "balanced", false },
        ScoreCase { "closed_audio_by_timeout", with ([] (Inputs& i)
                                                     { i.audioUiClosedSeconds = 25.0f; }),
                    0, 0, 0, 2.0f + 10.0f * std::log1p (25.0f) / log601, "abandoned", false },
        ScoreCase { "closed_audio_at_exit", with ([] (Inputs& i)
                                                  { i.audioUiClosedSeconds = 25.0f; i.endedByProductExit = true; }),
                    0, 0, 0, -10.0f + 2.0f + 10.0f * std::log1p (25.0f) / log601, "abandoned", false },
        ScoreCase { "thirty_seconds_at_exit_is_no_penalty", with ([] (Inputs& i)
                                                                  { i.audioUiClosedSeconds = 30.0f; i.endedByProductExit = true; }),
                    0, 0, 0, 2.0f + 10.0f * std::log1p (30.0f) / log601, "abandoned", false },
        ScoreCase { "floor", with ([] (Inputs& i)
                                   { i.endedByProductExit = true; }),
                    0, 0, 0, -10, "abandoned", false },
        ScoreCase { "ceiling", with ([] (Inputs& i)
                                     { i.parameterEdits = 1000; i.audioUiClosedSeconds = 100000.0f; i.audioUiOpenSeconds = 100.0f; }),
                    1000, 0, 0, 25, "sound_design", true },
        ScoreCase { "browsing_only", with ([] (Inputs& i)
                                           { i.audioPreviewingSeconds = 1000.0f; i.searchesTriggered = 1; i.parameterEdits = 0; }),
                    0, 0, 8, 4, "browsing_only", false },
        ScoreCase { "successful_but_unclassified", with ([] (Inputs& i)
                                                         { i.parameterEdits = 3; i.presetsLoaded = 3; i.audioUiOpenSeconds = 10.0f; i.audioUiClosedSeconds = 20.0f; }),
                    3, 3, 0, 2.0f + 10.0f * std::log1p (30.0f) / log601 + 6.0f, "unknown", true },
        ScoreCase { "decayed_below_one_is_unknown", with ([] (Inputs& i)
                                                          { i.uiOpenSeconds = 450.0f; i.parameterEdits = 1; i.presetsLoaded = 1; }),
                    0.625f, 0.625f, 0, 1.25f, "unknown", false },
        ScoreCase { "small_activity_is_unknown", with ([] (Inputs& i)
                                                       { i.parameterEdits = 0; i.macroEdits = 0; i.audioPreviewingSeconds = 1.0f; }),
                    0, 0, 6.0f * std::log1p (1.0f) / std::log1p (20.0f), 0.5f * 6.0f * std::log1p (1.0f) / std::log1p (20.0f), "unknown", false }));

// The decay falls in a straight line from 1 at zero seconds to 0.25 at 900, passing 0.625 halfway,
// and stays there. A negative time counts as zero.
TEST (ZARSessionScores, DecayFollowsTheOpenEditorTime)
{
    for (const auto& [uiOpen, decay] : std::vector<std::pair<float, float>> { { 0.0f, 1.0f }, { 450.0f, 0.625f }, { 900.0f, 0.25f }, { 5000.0f, 0.25f }, { -60.0f, 1.0f } })
    {
        Inputs in;
        in.uiOpenSeconds = uiOpen;
        EXPECT_FLOAT_EQ (ZARSessionScores::compute (in).decay, decay) << uiOpen;
    }
}

// The rows sit on both sides of each edge: edits gain a tenth from 600 seconds on, macro loses a
// tenth only above 900, and browsing loses a fifth only above 1200.
TEST (ZARSessionScores, FactorEdgesAreInclusiveForEditsAndStrictForMacroAndBrowsing)
{
    struct Case
    {
        float uiOpen;
        float editFactor, macroFactor, browsingFactor;
    };

    for (const auto& c : { Case { 599.0f, 1.0f, 1.0f, 1.0f }, Case { 600.0f, 1.1f, 1.0f, 1.0f }, Case { 900.0f, 1.1f, 1.0f, 1.0f },
                           Case { 901.0f, 1.1f, 0.9f, 1.0f }, Case { 1200.0f, 1.1f, 0.9f, 1.0f }, Case { 1201.0f, 1.1f, 0.9f, 0.8f } })
    {
        SCOPED_TRACE (c.uiOpen);
        Inputs in;
        in.uiOpenSeconds = c.uiOpen;
        in.parameterEdits = 1;
        in.presetsLoaded = 1;
        in.searchesTriggered = 1;
        const auto scores = ZARSessionScores::compute (in);
        // The expected values use the decay returned by the same call, so only the factors are
        // tested here. One edit and one preset load weigh 1 each, one search weighs 2.
        EXPECT_FLOAT_EQ (scores.editsIntensity, scores.decay * 1.0f * c.editFactor);
        EXPECT_FLOAT_EQ (scores.macro, scores.decay * 1.0f * c.macroFactor);
        EXPECT_FLOAT_EQ (scores.browsing, 2.0f * scores.decay * c.browsingFactor);
    }
}

TEST (ZARSessionScores, SuccessNeedsTheScoreAndBothAudioTotals)
{
    struct Case
    {
        int edits;
        float open, closed;
        bool successful;
    };

    for (const auto& c : { Case { 4, 10.0f, 20.0f, true }, Case { 3, 10.0f, 20.0f, false }, Case { 4, 9.9f, 20.0f, false }, Case { 4, 10.0f, 19.9f, false } })
    {
        Inputs in;
        in.parameterEdits = c.edits;
        in.audioUiOpenSeconds = c.open;
        in.audioUiClosedSeconds = c.closed;
        EXPECT_EQ (ZARSessionScores::compute (in).successful, c.successful) << c.edits << " " << c.open << " " << c.closed;
    }
}

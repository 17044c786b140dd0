#include "core/ZARCapitalizeWords.h"

#include <gtest/gtest.h>

namespace
{
struct CapitalizeCase
{
    const char* input;
    bool knownWords, trim;
    const char* expected;
};

class ZARCapitalizeWordsTest : public ::testing::TestWithParam<CapitalizeCase>
{
};
} // namespace

TEST_P (ZARCapitalizeWordsTest, TitleCasesWithKnownSpellings)
{
    const auto& c = GetParam();
    EXPECT_EQ (capitalizeWords (juce::String::fromUTF8 (c.input), c.knownWords, c.trim), juce::String::fromUTF8 (c.expected));
}

INSTANTIATE_TEST_SUITE_P (
    Cases, ZARCapitalizeWordsTest,
    ::testing::Values (CapitalizeCase { "lfo rate", true, true, "LFO Rate" },
                       CapitalizeCase { "WIDE-stereo", true, true, "Wide-Stereo" },
                       CapitalizeCase { "WIDE-stereo", false, false, "Wide-Stereo" },
                       CapitalizeCase { "  khz sweep  ", true, true, "kHz Sweep" },
                       CapitalizeCase { "3d space", true, true, "3d Space" },
                       CapitalizeCase { "3d space", false, false, "3d Space" },
                       CapitalizeCase { "", true, true, "" },
                       // Known words only with the option; untrimmed spaces stay, runs of them too.
                       CapitalizeCase { "lfo rate", false, true, "Lfo Rate" },
                       CapitalizeCase { " hpf  db ", true, false, " HPF  dB " },
                       // The first entry that matches ignoring case wins, "dB" before "DC".
                       CapitalizeCase { "DB dc mp3", true, true, "dB DC MP3" },
                       // Punctuation starts a word; letters outside a to z keep their case.
                       CapitalizeCase { "bright_pad(v2)", false, false, "Bright_Pad(V2)" },
                       CapitalizeCase { "élan vital", false, false, "élan Vital" },
                       CapitalizeCase { "tab\tseparated", false, false, "Tab\tSeparated" }));

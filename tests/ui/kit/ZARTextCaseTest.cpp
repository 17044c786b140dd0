/*
 * Runs applyTextCase over a table of text, mode and expected result, with one test for each row.
 */
#include "ui/kit/ZARTextCase.h"

#include <gtest/gtest.h>

namespace
{
struct TextCaseCase
{
    const char* text;
    int mode;
    const char* expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// TextCaseCase. Without it a failure would print the raw bytes of the struct.
void PrintTo (const TextCaseCase& c, std::ostream* os) { *os << "mode " << c.mode << " on \"" << c.text << "\""; }

class ZARTextCase : public ::testing::TestWithParam<TextCaseCase>
{
};
} // namespace

TEST_P (ZARTextCase, Converts)
{
    const auto& c = GetParam();
    // The table holds "élan", and a plain juce::String constructor expects ASCII, so both sides
    // are decoded as UTF-8.
    EXPECT_EQ (applyTextCase (juce::String::fromUTF8 (c.text), c.mode), juce::String::fromUTF8 (c.expected))
        << "mode " << c.mode << " on \"" << c.text << "\"";
}

// Modes outside 1 to 6 keep even the outer spaces. Modes 4 and 6 give listed words a fixed
// spelling, but only as whole words: "10 ms" becomes "10 MS" while "10ms" stays. Mode 5 raises the
// first letter from a to z, hence "3D view" and "éLan". Test names use the row index, so a row
// inserted in the middle renames those after it.
INSTANTIATE_TEST_SUITE_P (
    AllModes, ZARTextCase,
    ::testing::Values (
        TextCaseCase { "  hELLO wORLD", 0, "  hELLO wORLD" },
        TextCaseCase { "  hELLO wORLD ", 7, "  hELLO wORLD " },
        TextCaseCase { " hELLO wORLD ", -1, " hELLO wORLD " },
        TextCaseCase { "Gain in dB", 1, "gain in db" },
        TextCaseCase { "gain in dB", 2, "GAIN IN DB" },
        TextCaseCase { "  hELLO wORLD", 3, "Hello World" },
        TextCaseCase { "lfo rate in hz", 3, "Lfo Rate In Hz" },
        TextCaseCase { "lfo rate in hz", 4, "LFO Rate In Hz" },
        TextCaseCase { "  hELLO wORLD", 5, "Hello world" },
        TextCaseCase { "lfo rate in hz", 5, "Lfo rate in hz" },
        TextCaseCase { "lfo rate in hz", 6, "LFO rate in Hz" },
        TextCaseCase { "3d view", 5, "3D view" },
        TextCaseCase { "élan", 5, "éLan" },
        TextCaseCase { "delay 10 ms", 6, "Delay 10 MS" },
        TextCaseCase { "delay 10ms", 6, "Delay 10ms" },
        TextCaseCase { "cutoff  in  khz", 6, "Cutoff  in  kHz" },
        TextCaseCase { "cutoff  in  khz", 4, "Cutoff  In  kHz" },
        TextCaseCase { "processor profiling", 6, "Processor profiling" },
        TextCaseCase { "", 6, "" },
        TextCaseCase { "   ", 5, "" },
        TextCaseCase { "123", 5, "123" },
        TextCaseCase { "mp3 midi ui", 6, "MP3 MIDI UI" }),
    [] (const ::testing::TestParamInfo<TextCaseCase>& info)
    { return "case" + std::to_string (info.index); });

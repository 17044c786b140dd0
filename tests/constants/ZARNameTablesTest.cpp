/*
 * Checks the name lists and the tables that go with them: scales, note names, tempo divisions,
 * converter ids, style names and upper-case words. Several of these are linked by position alone,
 * so the tests pin sizes and order as well as content. Where possible a table is checked by a
 * second route. Scale patterns are compared with written degrees and also derived from each other
 * by rotation, and tempo labels are turned into lengths by beatsOf, which lets the two lists be
 * compared by value rather than by wording.
 */
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "constants/ZARNameTables.h"
#include "constants/ZARNoteNamePattern.h"

namespace
{
std::set<int> degreesOf (const ZARScalePattern& pattern)
{
    std::set<int> degrees;

    // The index of a flag is its distance from the root in semitones, so a pattern set at 0, 3, 5,
    // 7 and 10 gives just those numbers. Any non-zero flag counts here;
    // ScalePatternsMatchTheirNames checks that flags are 0 or 1.
    for (int i = 0; i < 12; ++i)
        if (pattern[(size_t) i] != 0)
            degrees.insert (i);

    return degrees;
}

std::set<int> rotated (const std::set<int>& degrees, int newRoot)
{
    std::set<int> result;

    // Adding 12 keeps the left side of % from going negative for a newRoot up to 12. Major from 2
    // turns 0 into 10, 2 into 0 and 11 into 9, which gives the Dorian set 0, 2, 3, 5, 7, 9, 10.
    for (auto d : degrees)
        result.insert ((d - newRoot + 12) % 12);

    return result;
}

const ZARScalePattern& patternNamed (const char* name)
{
    // The position of a name in ZARScaleNames selects the row in ZARScalePatterns, so both lists
    // must keep the same order.
    const auto index = ZARScaleNames.indexOf (name);
    EXPECT_GE (index, 0) << name;
    // An unknown name has the index -1. The failure is already recorded above, and clamping to row
    // 0 still gives a valid reference to return.
    return ZARScalePatterns.at ((size_t) juce::jmax (0, index));
}

// Length of a tempo-division label in quarter notes, read from the label's own wording.
double beatsOf (const juce::String& label)
{
    auto text = label;
    double factor = 1.0;

    // A triplet lasts two thirds of the plain length and a dotted value one and a half times.
    if (text.endsWith (" T"))
        factor = 2.0 / 3.0;
    else if (text.endsWith (" D"))
        factor = 1.5;

    // Takes off the suffix so that the bar test below sees the end of the label. The exact
    // comparison is sound because factor holds only the literals assigned above.
    if (factor != 1.0)
        text = text.dropLastCharacters (2);

    // A bar counts as four quarter notes: "1.5 Bar" gives 6, and "1 Bar D" gives 4 * 1.5, also 6.
    if (text.endsWith (" Bar"))
        return 4.0 * text.dropLastCharacters (4).getDoubleValue() * factor;

    EXPECT_TRUE (text.startsWith ("1/")) << label;
    // "1/1 T" gives 4 / 1 * 2/3, about 2.667, and "1/128" gives 0.03125.
    return 4.0 / text.fromFirstOccurrenceOf ("/", false, false).getDoubleValue() * factor;
}
} // namespace

TEST (ZARNameTables, ListSizes)
{
    EXPECT_EQ (ZARScaleNames.size(), 19);
    EXPECT_EQ (ZARScalePatterns.size(), 19u);
    EXPECT_EQ (ZARNoteNames::sharps.size(), 12);
    EXPECT_EQ (ZARSyncRateNames::standard.size(), 31);
    EXPECT_EQ (ZARSyncRateNames::inverted.size(), 31);
    EXPECT_EQ (ZARFlangerStyleNames.size(), 3);
    EXPECT_EQ (ZARUpperCaseWords.size(), 30);
}

TEST (ZARNameTables, OutOfRangeReadsGiveEmptyNames)
{
    // The last valid index is 18. Reading a juce::StringArray outside its range returns an empty
    // string, so a bad index shows as a blank name.
    EXPECT_TRUE (ZARScaleNames[19].isEmpty());
    EXPECT_TRUE (ZARScaleNames[-1].isEmpty());
    EXPECT_TRUE (ZARNoteNames::sharps[12].isEmpty());
    EXPECT_TRUE (ZARNoteNames::sharps[-1].isEmpty());
    EXPECT_TRUE (ZARSyncRateNames::inverted[31].isEmpty());
}

TEST (ZARNameTables, ScaleNamesInOrder)
{
    const juce::StringArray expected { "Major", "Minor", "Harmonic Major", "Harmonic Minor", "Dorian", "Phrygian", "Lydian", "Mixolydian", "Locrian", "Pentatonic Major", "Pentatonic Minor", "Phrygian Dominant", "Lydian Dominant", "Hungarian Minor", "Minor Blues", "Major Blues", "Hirajoshi", "Melodic Minor", "Super Locrian" };
    EXPECT_EQ (ZARScaleNames, expected);
}

// Each pattern checked against the scale its name denotes, written as semitone degrees.
TEST (ZARNameTables, ScalePatternsMatchTheirNames)
{
    const std::vector<std::pair<const char*, std::set<int>>> scales {
        { "Major", { 0, 2, 4, 5, 7, 9, 11 } },
        { "Minor", { 0, 2, 3, 5, 7, 8, 10 } },
        { "Harmonic Major", { 0, 2, 4, 5, 7, 8, 11 } },
        { "Harmonic Minor", { 0, 2, 3, 5, 7, 8, 11 } },
        { "Dorian", { 0, 2, 3, 5, 7, 9, 10 } },
        { "Phrygian", { 0, 1, 3, 5, 7, 8, 10 } },
        { "Lydian", { 0, 2, 4, 6, 7, 9, 11 } },
        { "Mixolydian", { 0, 2, 4, 5, 7, 9, 10 } },
        { "Locrian", { 0, 1, 3, 5, 6, 8, 10 } },
        { "Pentatonic Major", { 0, 2, 4, 7, 9 } },
        { "Pentatonic Minor", { 0, 3, 5, 7, 10 } },
        { "Phrygian Dominant", { 0, 1, 4, 5, 7, 8, 10 } },
        { "Lydian Dominant", { 0, 2, 4, 6, 7, 9, 10 } },
        { "Hungarian Minor", { 0, 2, 3, 6, 7, 8, 11 } },
        { "Minor Blues", { 0, 3, 5, 6, 7, 10 } },
        { "Major Blues", { 0, 2, 3, 4, 7, 9 } },
        { "Hirajoshi", { 0, 2, 3, 7, 8 } },
        { "Melodic Minor", { 0, 2, 3, 5, 7, 9, 11 } },
        { "Super Locrian", { 0, 1, 3, 4, 6, 8, 10 } },
    };

    // The table names 19 different scales, so equal sizes mean that the loop below reaches every
    // pattern.
    ASSERT_EQ (scales.size(), ZARScalePatterns.size());

    for (const auto& [name, degrees] : scales)
        EXPECT_EQ (degreesOf (patternNamed (name)), degrees) << name;

    for (const auto& pattern : ZARScalePatterns)
    {
        // Each scale contains its own root, which rotated() relies on to place a mode at 0.
        EXPECT_EQ (pattern[0], 1);

        for (auto flag : pattern)
            EXPECT_TRUE (flag == 0 || flag == 1);
    }
}

// The modes are rotations of their parent scale; a second, independent check of the rows.
TEST (ZARNameTables, ModesAreRotationsOfTheirParent)
{
    // The second argument is the semitone of the parent scale on which the mode starts, so it must
    // itself be a degree of the parent.
    const auto major = degreesOf (patternNamed ("Major"));
    EXPECT_EQ (degreesOf (patternNamed ("Dorian")), rotated (major, 2));
    EXPECT_EQ (degreesOf (patternNamed ("Phrygian")), rotated (major, 4));
    EXPECT_EQ (degreesOf (patternNamed ("Lydian")), rotated (major, 5));
    EXPECT_EQ (degreesOf (patternNamed ("Mixolydian")), rotated (major, 7));
    EXPECT_EQ (degreesOf (patternNamed ("Minor")), rotated (major, 9));
    EXPECT_EQ (degreesOf (patternNamed ("Locrian")), rotated (major, 11));

    const auto melodicMinor = degreesOf (patternNamed ("Melodic Minor"));
    EXPECT_EQ (degreesOf (patternNamed ("Lydian Dominant")), rotated (melodicMinor, 5));
    EXPECT_EQ (degreesOf (patternNamed ("Super Locrian")), rotated (melodicMinor, 11));

    // Harmonic Minor from 7 moves 7, 8, 11, 0, 2, 3, 5 to 0, 1, 4, 5, 7, 8, 10.
    EXPECT_EQ (degreesOf (patternNamed ("Phrygian Dominant")), rotated (degreesOf (patternNamed ("Harmonic Minor")), 7));
    EXPECT_EQ (degreesOf (patternNamed ("Pentatonic Minor")), rotated (degreesOf (patternNamed ("Pentatonic Major")), 9));
}

TEST (ZARNameTables, SharpNotesCarryTheSharpGlyph)
{
    const std::vector<std::string> expected { "C", "C♯", "D", "D♯", "E", "F", "F♯", "G", "G♯", "A", "A♯", "B" };

    for (int i = 0; i < 12; ++i)
    {
        const auto& name = ZARNoteNames::sharps[i];
        EXPECT_EQ (name.toStdString(), expected[(size_t) i]) << i;

        // Length is in characters, so a sharp note has 2 although its UTF-8 form takes 4 bytes.
        if (name.length() == 2)
        {
            EXPECT_EQ (name.substring (1), ZARGlyphs::sharp) << i;
            EXPECT_EQ ((juce::uint32) name[1], 0x266Fu) << i;
        }
    }
}

TEST (ZARNameTables, NoteNamePatternMatchesWholeNames)
{
    for (const auto* typed : { "c3", "f#3", "db-1", "a+4", "G9", "B0", "e#2", "A-0" })
    {
        // The pattern accepts capitals only, so typed text has to be upper-cased before matching;
        // "db-1" becomes "DB-1", where the B is the flat.
        const auto upper = juce::String (typed).toUpperCase().toStdString();
        EXPECT_TRUE (std::regex_match (upper, ZARNoteNamePattern)) << typed;
    }

    // These go in without upper-casing, which is why "c3" and "Cb3" fail here. Others fail for a
    // second digit, a doubled accidental, stray spaces or a missing number.
    for (const auto* typed : { "C10", "H3", "C##3", "C", "c3", "", "C3 ", " C3", "CB#3", "C+-3", "3", "C#", "BB", "C3C3", "Cb3" })
        EXPECT_FALSE (std::regex_match (std::string (typed), ZARNoteNamePattern)) << typed;
}

TEST (ZARNameTables, NoteNamePatternGroups)
{
    std::smatch match;
    // The match refers into this string, so the string has to be a named object that outlives it.
    const std::string text = "DB-1";
    ASSERT_TRUE (std::regex_match (text, match, ZARNoteNamePattern));
    EXPECT_EQ (match[1].str(), "D");
    EXPECT_EQ (match[2].str(), "B");
    EXPECT_EQ (match[3].str(), "-1");
}

TEST (ZARNameTables, TempoListsRunOppositeWays)
{
    const auto& standard = ZARSyncRateNames::standard;
    const auto& inverted = ZARSyncRateNames::inverted;

    for (int i = 1; i < 31; ++i)
    {
        EXPECT_LT (beatsOf (standard[i - 1]), beatsOf (standard[i])) << standard[i];
        EXPECT_GT (beatsOf (inverted[i - 1]), beatsOf (inverted[i])) << inverted[i];
    }

    std::vector<int> differentLabels;

    for (int i = 0; i < 31; ++i)
    {
        // Entry i of one list must last as long as entry 30 - i of the other, even where the
        // wording differs.
        EXPECT_DOUBLE_EQ (beatsOf (inverted[i]), beatsOf (standard[30 - i])) << i;

        if (inverted[i] != standard[30 - i])
            differentLabels.push_back (i);
    }

    // Just two mirrored pairs differ in wording: "1.5 Bar" with "1 Bar D", both 6 quarters, and
    // "1/1 T" with "1 Bar T", both 8/3.
    EXPECT_EQ (differentLabels, (std::vector<int> { 8, 11 }));
    EXPECT_EQ (inverted[8], "1.5 Bar");
    EXPECT_EQ (standard[22], "1 Bar D");
    EXPECT_EQ (inverted[11], "1/1 T");
    EXPECT_EQ (standard[19], "1 Bar T");
    EXPECT_EQ (standard[0], "1/128");
    EXPECT_EQ (standard[30], "32 Bar");
}

TEST (ZARNameTables, ConverterTypeIdsAreThePooledNames)
{
    const std::vector<std::pair<const juce::Identifier*, const char*>> ids {
        { &ZARConverterTypeIds::NoteToMS, "NoteToMS" },
        { &ZARConverterTypeIds::Hz, "Hz" },
        { &ZARConverterTypeIds::Time, "Time" },
        { &ZARConverterTypeIds::TimeInverted, "TimeInverted" },
        { &ZARConverterTypeIds::NoteNameToMidiNote, "NoteNameToMidiNote" },
        { &ZARConverterTypeIds::SyncRate, "SyncRate" },
        { &ZARConverterTypeIds::SyncRateZeroStart, "SyncRateZeroStart" },
        { &ZARConverterTypeIds::SyncRateWhole, "SyncRateWhole" },
        { &ZARConverterTypeIds::SyncRateTriplet, "SyncRateTriplet" },
        { &ZARConverterTypeIds::SyncRateDotted, "SyncRateDotted" },
        { &ZARConverterTypeIds::SyncRateInverted, "SyncRateInverted" },
        { &ZARConverterTypeIds::SyncRateWholeInverted, "SyncRateWholeInverted" },
        { &ZARConverterTypeIds::SyncRateTripletInverted, "SyncRateTripletInverted" },
        { &ZARConverterTypeIds::SyncRateDottedInverted, "SyncRateDottedInverted" },
    };

    // Collects addresses rather than texts: two ids with the same name would share one pooled
    // string and leave the set smaller than 14.
    std::set<const char*> pooled;

    for (const auto& [id, text] : ids)
    {
        EXPECT_EQ (id->toString(), text);
        // An identifier made elsewhere from the same text shares the pooled string.
        EXPECT_EQ (juce::Identifier (text).getCharPointer().getAddress(), id->getCharPointer().getAddress()) << text;
        pooled.insert (id->getCharPointer().getAddress());
    }

    EXPECT_EQ (pooled.size(), 14u);
}

TEST (ZARNameTables, FlangerStyleNames)
{
    // The extra parentheses keep the macro from splitting the braced list at its commas.
    EXPECT_EQ (ZARFlangerStyleNames, (juce::StringArray { "Classic", "Hollow", "Vapor" }));
}

TEST (ZARNameTables, UpperCaseWordsInOrder)
{
    const juce::StringArray expected { "dB", "Hz", "kHz", "ADSR", "LFO", "SFX", "FX", "FM", "EQ", "AM", "EFX", "HP", "BP", "LP", "HPF", "BPF", "LPF", "WT", "MP3", "OTT", "MIDI", "BPM", "KBD", "PB", "MW", "PWM", "LR", "MS", "UI", "DC" };
    EXPECT_EQ (ZARUpperCaseWords, expected);

    // A case-insensitive lookup finds the listed spelling; no entry shadows a later one.
    EXPECT_EQ (ZARUpperCaseWords[ZARUpperCaseWords.indexOf ("kHZ", true)], "kHz");
    EXPECT_EQ (ZARUpperCaseWords[ZARUpperCaseWords.indexOf ("midi", true)], "MIDI");

    // indexOf returns the first match, so each entry must find itself. An "Lfo" appended at 30
    // would be found at 4 and fail.
    for (int i = 0; i < ZARUpperCaseWords.size(); ++i)
        EXPECT_EQ (ZARUpperCaseWords.indexOf (ZARUpperCaseWords[i], true), i) << ZARUpperCaseWords[i];
}

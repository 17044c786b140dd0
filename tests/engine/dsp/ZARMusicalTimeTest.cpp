/*
 * Checks the conversion of a time parameter's value to seconds, the search back from seconds to a
 * value, and the lookup of a division's length in samples. Rows of cases, each naming a parameter
 * type, feed two parameterised tests at 120 bpm, where lengths are easy to state as multiples of a
 * beat. The plain tests cover very low tempos, indices outside the list, allocation, and convert
 * chained into findNearestDivision, which must give back the starting value except for 32 bars.
 * Throughout, -1 from a conversion means no such division, and the inverted types count the same
 * list from its other end.
 */
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "constants/ZARConstants.h"
#include "engine/dsp/ZARMusicalTime.h"
#include "support/AllocationCounter.h"

namespace
{
namespace ids = ZARConverterTypeIds;

// At 120 bpm a beat (quarter note) lasts 0.5 s and a bar 2 s.
constexpr double beat = 0.5;

// Types the conversions do not know (the cases hold references, so these must outlive them).
const juce::Identifier decibelType { "Decibel" };
const juce::Identifier unknownType { "Unknown" };

// One row: value, read as type at 120 bpm, must convert to seconds. Where seconds is -1 the row
// expects the marker for a value outside the list, not a length.
struct ConvertCase
{
    double value;
    // The reference member rules out assigning a row but not copying it, and copying is what
    // testing::Values needs to store one.
    const juce::Identifier& type;
    double seconds;
};

// GoogleTest finds this operator through the argument's namespace and prints the row with it when
// a case fails; without it the row would appear as raw bytes.
std::ostream& operator<< (std::ostream& os, const ConvertCase& c)
{
    return os << c.type.toString() << " " << c.value;
}

class MusicalTimeConvert : public testing::TestWithParam<ConvertCase>
{
};

TEST_P (MusicalTimeConvert, GivesTheDurationAt120Bpm)
{
    const auto& c = GetParam();
    // The tolerance is absolute, in seconds, and far below the shortest division expected here,
    // 1/64 T at about 0.0104 s, so a neighbouring division cannot pass by accident.
    EXPECT_NEAR (ZARMusicalTime::convert (c.value, c.type, 120.0), c.seconds, 1.0e-9);
}

// Note numbers become the period of their pitch: 69 is 440 Hz, and 81, twelve semitones higher,
// lasts half as long. Hz gives the reciprocal as well, 4 becoming 0.25 s. Both Time types, and a
// type the conversion does not know, hand the value back unchanged.
INSTANTIATE_TEST_SUITE_P (Pitch, MusicalTimeConvert, testing::Values (ConvertCase { 69, ids::NoteNameToMidiNote, 1.0 / 440.0 }, ConvertCase { 81, ids::NoteNameToMidiNote, 1.0 / 880.0 }, ConvertCase { 57, ids::NoteToMS, 1.0 / 220.0 }, ConvertCase { 4, ids::Hz, 0.25 }, ConvertCase { 1.25, ids::Time, 1.25 }, ConvertCase { 1.25, ids::TimeInverted, 1.25 }, ConvertCase { 0.7, decibelType, 0.7 }));

// SyncRate indexes 31 lengths, 0 to 30. SyncRateZeroStart puts a length of 0 in front, so a value
// v above 0 reads entry v - 1: 16 reads entry 15, one beat. SyncRateInverted reads entry 30 - v: 7
// reads entry 23, 2 bars or 4 s. Halves round differently by type: 14.5 becomes 15 in SyncRate,
// while 2.5 becomes 2 in SyncRateZeroStart and so expects the same length as 1.5.
INSTANTIATE_TEST_SUITE_P (MixedDivisions, MusicalTimeConvert, testing::Values (ConvertCase { 0, ids::SyncRate, beat / 32 },                                                                                                                                                                                                                         // 1/128
                                                                               ConvertCase { 1, ids::SyncRate, beat / 16 / 1.5 },                                                                                                                                                                                                                   // 1/64 T
                                                                               ConvertCase { 15, ids::SyncRate, beat },                                                                                                                                                                                                                             // 1/4
                                                                               ConvertCase { 14.5, ids::SyncRate, beat },                                                                                                                                                                                                                           // half away from zero
                                                                               ConvertCase { 29, ids::SyncRate, 16 * 4 * beat },                                                                                                                                                                                                                    // 16 Bar
                                                                               ConvertCase { 30, ids::SyncRate, 32 * 4 * beat },                                                                                                                                                                                                                    // 32 Bar
                                                                               ConvertCase { 31, ids::SyncRate, -1 }, ConvertCase { -1, ids::SyncRate, -1 }, ConvertCase { 0, ids::SyncRateZeroStart, 0 },                                                                                                                                          // free running
                                                                               ConvertCase { 0.5, ids::SyncRateZeroStart, 0 },                                                                                                                                                                                                                      // half to even: 0
                                                                               ConvertCase { 1, ids::SyncRateZeroStart, beat / 32 }, ConvertCase { 1.5, ids::SyncRateZeroStart, beat / 16 / 1.5 },                                                                                                                                                  // half to even: 2
                                                                               ConvertCase { 2.5, ids::SyncRateZeroStart, beat / 16 / 1.5 },                                                                                                                                                                                                        // half to even: 2
                                                                               ConvertCase { 16, ids::SyncRateZeroStart, beat }, ConvertCase { 31, ids::SyncRateZeroStart, 32 * 4 * beat }, ConvertCase { 32, ids::SyncRateZeroStart, -1 }, ConvertCase { 0, ids::SyncRateInverted, 32 * 4 * beat }, ConvertCase { 7, ids::SyncRateInverted, 4.0 }, // 2 Bar
                                                                               ConvertCase { 15, ids::SyncRateInverted, 0.5 },                                                                                                                                                                                                                      // 1/4
                                                                               ConvertCase { 30, ids::SyncRateInverted, beat / 32 }, ConvertCase { 31, ids::SyncRateInverted, -1 }));

// SyncRateWhole has 16 entries, the triplet and dotted lists 8 each. Entry 5 is five doublings of
// the first, beat / 32 * 32 = beat, but entry 9 is 12 beats, so the list cannot be replaced by a
// power of two. Entry 7 of the short lists is built on 4 beats: divided by 1.5 for triplets,
// multiplied by 1.5 to 6 beats for dotted. The inverted types read entry 15 - v or 7 - v.
INSTANTIATE_TEST_SUITE_P (PlainDivisions, MusicalTimeConvert, testing::Values (ConvertCase { 0, ids::SyncRateWhole, beat / 32 }, ConvertCase { 5, ids::SyncRateWhole, beat }, ConvertCase { 9, ids::SyncRateWhole, 12 * beat }, ConvertCase { 15, ids::SyncRateWhole, 128 * beat }, ConvertCase { 16, ids::SyncRateWhole, -1 }, ConvertCase { 0, ids::SyncRateWholeInverted, 128 * beat }, ConvertCase { 15, ids::SyncRateWholeInverted, beat / 32 }, ConvertCase { 3, ids::SyncRateTriplet, beat / 4 / 1.5 }, ConvertCase { 8, ids::SyncRateTriplet, -1 }, ConvertCase { 0, ids::SyncRateTripletInverted, 4 * beat / 1.5 }, ConvertCase { 7, ids::SyncRateDotted, 6 * beat }, ConvertCase { 7, ids::SyncRateDottedInverted, beat / 32 * 1.5 }, ConvertCase { -1, ids::SyncRateDotted, -1 }));

// ---------------------------------------------------------------------------------------------
struct NearestCase
{
    // Rows that sit on a boundary, such as 2.5 and 3.5, are exactly representable as float, so
    // they test the tie itself and not a rounding of it.
    float seconds;
    const juce::Identifier& type;
    // Counted in the numbering of type, so one length has several answers: 0.5 s is 15 in
    // SyncRate, 16 in SyncRateZeroStart and 5 in SyncRateWhole.
    int expected;
};

std::ostream& operator<< (std::ostream& os, const NearestCase& c)
{
    return os << c.type.toString() << " " << c.seconds << " s";
}

class MusicalTimeNearest : public testing::TestWithParam<NearestCase>
{
};

TEST_P (MusicalTimeNearest, FindsTheDivisionAt120Bpm)
{
    const auto& c = GetParam();
    // The search takes the type as text, where convert takes the identifier itself.
    EXPECT_EQ (ZARMusicalTime::findNearestDivision (c.seconds, c.type.toString(), 120.0f), c.expected);
}

INSTANTIATE_TEST_SUITE_P (Mixed, MusicalTimeNearest, testing::Values (NearestCase { 0.5f, ids::SyncRate, 15 }, NearestCase { 2.0f, ids::SyncRate, 21 },              // 1 Bar
                                                                      NearestCase { 2.49f, ids::SyncRate, 21 }, NearestCase { 2.5f, ids::SyncRate, 22 },             // halfway between 1 Bar and 1 Bar D: the longer wins
                                                                      NearestCase { 3.5f, ids::SyncRate, 23 },                                                       // halfway between 1 Bar D and 2 Bar
                                                                      NearestCase { 0.001f, ids::SyncRate, 0 }, NearestCase { 60.0f, ids::SyncRate, 29 },            // nearer 32 Bar, which is never chosen
                                                                      NearestCase { 1000.0f, ids::SyncRate, 29 }, NearestCase { 0.007f, ids::SyncRateZeroStart, 0 }, // shorter than half a 1/128
                                                                      NearestCase { 0.008f, ids::SyncRateZeroStart, 1 }, NearestCase { 0.5f, ids::SyncRateZeroStart, 16 }, NearestCase { 1000.0f, ids::SyncRateZeroStart, 30 }, NearestCase { 0.5f, ids::SyncRateInverted, 15 }, NearestCase { 4.0f, ids::SyncRateInverted, 7 }, NearestCase { 1000.0f, ids::SyncRateInverted, 1 }, NearestCase { 0.001f, ids::SyncRateInverted, 30 }));

// Far beyond the list, SyncRateWhole and SyncRateTriplet answer 16 and 8, one past their last
// index, so the result must not index a list unchecked; their inverted types stop at 0. For
// SyncRateDottedInverted, 0.75 s is a dotted beat, entry 5, hence 7 - 5 = 2. Types without
// divisions answer 0, which looks the same as a match on the first entry.
INSTANTIATE_TEST_SUITE_P (Plain, MusicalTimeNearest, testing::Values (NearestCase { 0.5f, ids::SyncRateWhole, 5 }, NearestCase { 5.0f, ids::SyncRateWhole, 9 }, // halfway between 8 and 12 beats
                                                                      NearestCase { 1000.0f, ids::SyncRateWhole, 16 },                                          // the list length: the caller clamps
                                                                      NearestCase { 0.5f, ids::SyncRateWholeInverted, 10 }, NearestCase { 1000.0f, ids::SyncRateWholeInverted, 0 }, NearestCase { 0.001f, ids::SyncRateWholeInverted, 15 }, NearestCase { 2.0f / 1.5f, ids::SyncRateTriplet, 7 }, NearestCase { 1000.0f, ids::SyncRateTriplet, 8 }, NearestCase { 1000.0f, ids::SyncRateTripletInverted, 0 }, NearestCase { 0.001f, ids::SyncRateTripletInverted, 7 }, NearestCase { 3.0f, ids::SyncRateDotted, 7 }, NearestCase { 3.0f, ids::SyncRateDottedInverted, 0 }, NearestCase { 0.75f, ids::SyncRateDottedInverted, 2 }, NearestCase { 0.5f, ids::Hz, 0 }, NearestCase { 0.5f, unknownType, 0 }));

// ---------------------------------------------------------------------------------------------
TEST (MusicalTime, TemposBelowOneBpmCountAsOne)
{
    // At 1 bpm a beat lasts 60 s. Used as given, a tempo of 0 would divide by zero and -120 would
    // make the length negative. Value 15 is the middle of the 31 entries, so it means a quarter
    // note from either end.
    for (const double bpm : { 1.0, 0.5, 0.0, -120.0 })
        EXPECT_DOUBLE_EQ (ZARMusicalTime::convert (15, ids::SyncRateInverted, bpm), 60.0) << bpm;

    // The search needs the same floor as convert, or the two would disagree about the length of a
    // beat.
    EXPECT_EQ (ZARMusicalTime::findNearestDivision (60.0f, ids::SyncRate.toString(), 0.0f), 15);
}

TEST (MusicalTime, DivisionDurationScalesToSamples)
{
    EXPECT_DOUBLE_EQ (ZARMusicalTime::getDivisionDuration (44100.0, 15, 120.0, false), 22050.0);
    // With the last argument true the index counts from the long end, so 0 is 32 bars, or 128
    // beats: 64 s * 48000 = 3072000 samples.
    EXPECT_DOUBLE_EQ (ZARMusicalTime::getDivisionDuration (48000.0, 0, 120.0, true), 128 * 0.5 * 48000.0);

    for (const int index : { -1, 31, 1000 })
    {
        // The marker comes back as exactly -1, not multiplied by the sample rate, so callers can
        // compare against it at any rate.
        EXPECT_EQ (ZARMusicalTime::getDivisionDuration (44100.0, index, 120.0, false), -1.0) << index;
        EXPECT_EQ (ZARMusicalTime::getDivisionDuration (44100.0, index, 120.0, true), -1.0) << index;
    }
}

// The engine looks durations up on the audio thread.
TEST (MusicalTime, LookupsAllocateNothing)
{
    // Bound before the counter starts, so that only the lookups themselves are measured.
    const auto& typeName = ids::SyncRateInverted.toString();
    double sum = 0.0;
    ScopedAllocationCounter counter;

    for (int i = 0; i < 31; ++i)
    {
        sum += ZARMusicalTime::getDivisionDuration (48000.0, i, 128.0, true);
        sum += ZARMusicalTime::convert (i, ids::SyncRateZeroStart, 128.0);
        sum += ZARMusicalTime::findNearestDivision ((float) i * 0.1f, typeName, 128.0f);
    }

    EXPECT_EQ (counter.count(), 0);
    // Uses the results of the loop and shows that real lengths came back, since a run of -1
    // markers would leave the sum negative.
    EXPECT_GT (sum, 0.0);
}

// A sample rate of 1 makes the lengths plain seconds. Two equal neighbours would also break the
// round trip below, as one length could not lead back to two indices.
TEST (MusicalTime, MixedDivisionsGrowWithTheirNames)
{
    // The ascending names are sorted by length, so the durations must be strictly increasing.
    for (int i = 1; i < 31; ++i)
        EXPECT_GT (ZARMusicalTime::getDivisionDuration (1.0, i, 120.0, false),
                   ZARMusicalTime::getDivisionDuration (1.0, i - 1, 120.0, false))
            << ZARSyncRateNames::standard[i];
}

// A duration found for a division converts back to that division, at several tempos.
TEST (MusicalTime, DivisionsSurviveARoundTripThroughSeconds)
{
    // A list with the range of values that can return to themselves. The ranges of the three mixed
    // types stop short of 32 Bar, which is 30, 31 and 0 in their numberings, because the search
    // does not choose it; the plain lists run in full.
    struct ListCase
    {
        const juce::Identifier& type;
        int first, last;
    };

    for (const float bpm : { 40.0f, 90.0f, 120.0f, 174.0f, 300.0f })
        for (const auto& list : { ListCase { ids::SyncRate, 0, 29 }, ListCase { ids::SyncRateZeroStart, 0, 30 },
                                  ListCase { ids::SyncRateInverted, 1, 30 }, ListCase { ids::SyncRateWhole, 0, 15 },
                                  ListCase { ids::SyncRateWholeInverted, 0, 15 }, ListCase { ids::SyncRateTriplet, 0, 7 },
                                  ListCase { ids::SyncRateTripletInverted, 0, 7 }, ListCase { ids::SyncRateDotted, 0, 7 },
                                  ListCase { ids::SyncRateDottedInverted, 0, 7 } })
            for (int value = list.first; value <= list.last; ++value)
            {
                // Narrowing to float moves the length slightly off its entry, so the search has to
                // pick the nearest entry and not look for an equal one.
                const auto seconds = (float) ZARMusicalTime::convert (value, list.type, bpm);
                EXPECT_EQ (ZARMusicalTime::findNearestDivision (seconds, list.type.toString(), bpm), value)
                    << list.type.toString() << " " << value << " at " << bpm << " bpm";
            }
}

TEST (MusicalTime, LongerThanSixteenBarsIsSixteenBarsAtAnyTempo)
{
    for (const float bpm : { 20.0f, 60.0f, 120.0f, 200.0f, 999.0f })
    {
        // Bars times 4 beats times 60 / bpm: 40 s at 120 bpm, where 16 bars last 32 s. The second
        // check uses 200 bars, longer than any entry.
        const auto twentyBars = 20.0f * 4.0f * 60.0f / bpm;
        EXPECT_EQ (ZARMusicalTime::findNearestDivision (twentyBars, ids::SyncRate.toString(), bpm), 29) << bpm;
        EXPECT_EQ (ZARMusicalTime::findNearestDivision (twentyBars * 10.0f, ids::SyncRate.toString(), bpm), 29) << bpm;
    }
}

// The one value of SyncRateInverted that does not survive the round trip: 0 converts to 64 s, the
// search stops at 16 Bar, and 16 Bar is value 1 when counted from the long end.
TEST (MusicalTime, ThirtyTwoBarsMapsBackToSixteen)
{
    const auto seconds = (float) ZARMusicalTime::convert (0, ids::SyncRateInverted, 120.0);
    EXPECT_EQ (ZARMusicalTime::findNearestDivision (seconds, ids::SyncRateInverted.toString(), 120.0f), 1);
}
} // namespace

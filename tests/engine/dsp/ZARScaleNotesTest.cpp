/*
 * Checks how notes are snapped to a musical scale and moved by scale degrees. Most tests build a
 * key from a root and a scale index, then query it; the largest one compares the enabled pitch
 * classes with a table written out here and verifies each snapped note by searching around it. The
 * others cover notes outside 0 to 127, an empty selection, custom selections, root wrapping and
 * allocation. Changing the root or scale rebuilds the enabled notes, while replacing the enabled
 * notes by hand leaves the degree map alone.
 */
#include "engine/dsp/ZARScaleNotes.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace
{
ZARScaleNotes makeKey (int root, int scale)
{
    ZARScaleNotes notes;
    notes.setRootAndScale (root, scale);
    return notes;
}

// The remainder of a negative number is negative in C++, so 12 is added before the second one: -1
// gives -1, then 11, the B below.
int pitchClass (int note) { return ((note % 12) + 12) % 12; }

// Enabled semitones above the root of every scale, as listed with its name.
const std::vector<std::vector<int>> scaleSemitones = {
    { 0, 2, 4, 5, 7, 9, 11 },
    { 0, 2, 3, 5, 7, 8, 10 },
    { 0, 2, 4, 5, 7, 8, 11 },
    { 0, 2, 3, 5, 7, 8, 11 },
    { 0, 2, 3, 5, 7, 9, 10 },
    { 0, 1, 3, 5, 7, 8, 10 },
    { 0, 2, 4, 6, 7, 9, 11 },
    { 0, 2, 4, 5, 7, 9, 10 },
    { 0, 1, 3, 5, 6, 8, 10 },
    { 0, 2, 4, 7, 9 },
    { 0, 3, 5, 7, 10 },
    { 0, 1, 4, 5, 7, 8, 10 },
    { 0, 2, 4, 6, 7, 9, 10 },
    { 0, 2, 3, 6, 7, 8, 11 },
    { 0, 3, 5, 6, 7, 10 },
    { 0, 2, 3, 4, 7, 9 },
    { 0, 2, 3, 7, 8 },
    { 0, 2, 3, 5, 7, 9, 11 },
    { 0, 1, 3, 4, 6, 8, 10 },
};
} // namespace

TEST (ZARScaleNotesTest, EveryScaleRotatesWithEveryRoot)
{
    // The loops below run to a fixed 19, so a table of another size has to stop the test before it
    // is indexed.
    ASSERT_EQ (scaleSemitones.size(), 19u);

    for (int scale = 0; scale < 19; ++scale)
    {
        for (int root = 0; root < 12; ++root)
        {
            const auto key = makeKey (root, scale);

            for (int pc = 0; pc < 12; ++pc)
            {
                const auto& semis = scaleSemitones[(size_t) scale];
                // Subtracting the root turns a pitch class into semitones above it. For D major,
                // pc 1 gives 1 - 2 = -1, wrapped to 11, which the major scale holds, so C sharp is
                // enabled.
                const bool inScale = std::find (semis.begin(), semis.end(), pitchClass (pc - root)) != semis.end();
                ASSERT_EQ (key.enabledPitchClasses[(size_t) pc], inScale) << "scale " << scale << " root " << root << " pc " << pc;
            }

            // Every note snaps to the nearest enabled one, the lower at a tie.
            for (int note = 0; note < 128; ++note)
            {
                const auto snapped = key.snapToScale (note);
                ASSERT_TRUE (key.enabledPitchClasses[(size_t) pitchClass (snapped)]);

                // Walks outwards over the distances shorter than the snap and requires that
                // neither side offers an enabled note, which proves the result is the nearest.
                // Candidates outside 0 to 127 do not count.
                for (int d = 0; d < std::abs (snapped - note); ++d)
                {
                    ASSERT_FALSE (note - d >= 0 && key.enabledPitchClasses[(size_t) pitchClass (note - d)]);
                    ASSERT_FALSE (note + d <= 127 && key.enabledPitchClasses[(size_t) pitchClass (note + d)]);
                }

                // An upward snap is only right if the note equally far below is disabled. In the
                // scale at index 9 on C, 66 goes up to 67 because 65 is not enabled.
                if (snapped > note && note - (snapped - note) >= 0)
                {
                    ASSERT_FALSE (key.enabledPitchClasses[(size_t) pitchClass (note - (snapped - note))]) << note;
                }
            }
        }
    }
}

TEST (ZARScaleNotesTest, NewInstanceIsCMajorAndTiesGoDown)
{
    ZARScaleNotes notes;
    EXPECT_EQ (notes.snapToScale (61), 60);
    EXPECT_EQ (notes.snapToScale (63), 62);
    EXPECT_EQ (notes.snapToScale (66), 65);
    EXPECT_EQ (notes.snapToScale (64), 64);
}

TEST (ZARScaleNotesTest, OutOfRangeNotesSnapLikeTheirTwinsAndKeepTheirOctave)
{
    const auto key = makeKey (2, 1); // D minor

    for (int note : { -1, -12, -25, -100, 128, 130, 139, 140, 200, 1000 })
    {
        int twin = note;

        // Whole octaves keep the pitch class, so the shift taken out here must reappear in the
        // result. In this key -1 has the twin 11, which ties between 10 and 12 and goes down to
        // 10; 10 - 12 gives -2.
        while (twin < 0)
            twin += 12;

        while (twin > 127)
            twin -= 12;

        EXPECT_EQ (key.snapToScale (note), key.snapToScale (twin) + (note - twin)) << note;
    }
}

struct TransposeCase
{
    int root, scale, note, steps, expected;
};

class ZARTransposeTest : public ::testing::TestWithParam<TransposeCase>
{
};

TEST_P (ZARTransposeTest, MovesByScaleDegrees)
{
    const auto c = GetParam();
    EXPECT_EQ (makeKey (c.root, c.scale).transposeByDegrees (c.note, c.steps), c.expected);
}

// Steps count the seven degrees of the scale, not semitones, so 9 steps are an octave plus two
// degrees: 64 + 12 + 3 = 79. A step onto a degree the scale lacks falls back to the one below,
// which is why E stays put in the pentatonic row.
INSTANTIATE_TEST_SUITE_P (
    Keys, ZARTransposeTest,
    ::testing::Values (TransposeCase { 0, 0, 60, 0, 60 }, // C major: stays
                       TransposeCase { 0, 0, 61, 0, 60 }, // snaps first
                       TransposeCase { 0, 0, 60, 1, 62 },
                       TransposeCase { 0, 0, 60, 2, 64 },  // a third
                       TransposeCase { 0, 0, 60, 4, 67 },  // a fifth
                       TransposeCase { 0, 0, 60, 7, 72 },  // an octave
                       TransposeCase { 0, 0, 60, -1, 59 }, // down to B of the octave below
                       TransposeCase { 0, 0, 60, -7, 48 },
                       TransposeCase { 0, 0, 64, 9, 79 },   // E + 9 degrees = G an octave up
                       TransposeCase { 9, 1, 57, 2, 60 },   // A minor: A -> C
                       TransposeCase { 0, 9, 64, 1, 64 },   // pentatonic lacks degree 3: stays
                       TransposeCase { 0, 9, 64, 2, 67 },   // two steps reach G
                       TransposeCase { 7, 0, 67, 3, 72 })); // G major: G -> C

TEST (ZARScaleNotesTest, DegreeNotesFallBackToTheNearestDegreePresent)
{
    // A degree note is not necessarily an enabled one: degree 4 gives 6 here, which this scale
    // does not enable, while the transpose row that reaches the same degree expects 67, semitone
    // 7.
    const auto pentatonic = makeKey (0, 9);
    EXPECT_EQ (pentatonic.getDegreeNote (2), 4);
    EXPECT_EQ (pentatonic.getDegreeNote (3), 4); // looks down first
    EXPECT_EQ (pentatonic.getDegreeNote (4), 6);

    const auto dMajor = makeKey (2, 0);
    EXPECT_EQ (dMajor.getDegreeNote (0), 2);
    // The root is added without wrapping into one octave: 11 + 2 = 13.
    EXPECT_EQ (dMajor.getDegreeNote (6), 13);
}

TEST (ZARScaleNotesTest, EmptySetLeavesNotesUnchanged)
{
    ZARScaleNotes notes;
    notes.scaleType = 0;
    // With nothing enabled there is no note to find, so both queries must give up and return their
    // input, in and out of the MIDI range.
    notes.setEnabledNotes (ZARScaleNotes::Pattern {});

    for (int note : { -5, 0, 61, 127, 300 })
    {
        EXPECT_EQ (notes.snapToScale (note), note);
        EXPECT_EQ (notes.transposeByDegrees (note, 3), note);
    }

    // 19 is one past the last scale; 61 stays, where C major would pull it to 60.
    const auto unknown = makeKey (0, 19);
    EXPECT_EQ (unknown.snapToScale (61), 61);
}

TEST (ZARScaleNotesTest, ChromaticEnablesEverything)
{
    const auto key = makeKey (5, ZARScaleNotes::chromatic);

    for (int note = 0; note < 128; ++note)
        ASSERT_EQ (key.snapToScale (note), note);

    // The chromatic degree map pairs semitones, so one degree is not always one semitone.
    EXPECT_EQ (key.transposeByDegrees (60, 1), 62);
}

TEST (ZARScaleNotesTest, RootWrapsIntoOneOctave)
{
    ZARScaleNotes notes;
    notes.setRoot (-1);
    EXPECT_EQ (notes.rootNote, 11);
    EXPECT_TRUE (notes.enabledPitchClasses[11]);
    // C is enabled in a new instance and absent from B major, so this is the check that proves
    // setRoot rebuilt the notes; B belongs to both keys.
    EXPECT_FALSE (notes.enabledPitchClasses[0]);
    notes.setRoot (14);
    EXPECT_EQ (notes.rootNote, 2);
}

TEST (ZARScaleNotesTest, CustomSelectionKeepsTheScaleDegrees)
{
    auto key = makeKey (0, 0);
    auto custom = ZARScaleNotes::getScalePattern (0);
    // The root is C, so an index into the pattern is also a pitch class.
    custom[6] = true; // add F sharp
    key.setEnabledNotes (custom);

    EXPECT_EQ (key.snapToScale (66), 66);
    EXPECT_EQ (key.degreeOfSemitone, makeKey (0, 0).degreeOfSemitone);
}

TEST (ZARScaleNotesTest, QueriesAndRebuildsDoNotAllocate)
{
    ZARScaleNotes notes;
    ScopedAllocationCounter counter;
    int sink = 0;

    for (int scale = -1; scale < 19; ++scale)
    {
        // The roots run from 2 to 21, so the wrap into one octave is measured too, along with an
        // index below the first scale.
        notes.setRootAndScale (scale + 3, scale);

        for (int note = 0; note < 128; ++note)
            sink += notes.snapToScale (note) + notes.transposeByDegrees (note, 2);
    }

    EXPECT_EQ (counter.count(), 0);
    EXPECT_NE (sink, 0);
}

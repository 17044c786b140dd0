#include "engine/dsp/ZARScaleNotes.h"

#include "constants/ZARNameTables.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr int ZARNumScales = (int) ZARScalePatterns.size();

using DegreeMap = std::array<int32_t, 12>;

// Degree 0..6 of each semitone above the root; a semitone outside the
// scale takes a neighbouring degree.
constexpr DegreeMap degreeMaps[ZARNumScales] = {
    { 0, 0, 1, 1, 2, 3, 3, 4, 4, 5, 5, 6 }, // Major
    { 0, 0, 1, 2, 2, 3, 3, 4, 5, 5, 6, 6 }, // Minor
    { 0, 0, 1, 1, 2, 3, 3, 4, 5, 5, 6, 6 }, // Harmonic Major
    { 0, 0, 1, 2, 2, 3, 3, 4, 5, 5, 6, 6 }, // Harmonic Minor
    { 0, 0, 1, 2, 2, 3, 3, 4, 4, 5, 6, 6 }, // Dorian
    { 0, 1, 1, 2, 2, 3, 3, 4, 5, 5, 6, 6 }, // Phrygian
    { 0, 0, 1, 1, 2, 2, 3, 4, 4, 5, 5, 6 }, // Lydian
    { 0, 0, 1, 1, 2, 3, 3, 4, 4, 5, 6, 6 }, // Mixolydian
    { 0, 1, 1, 2, 2, 3, 4, 4, 5, 5, 6, 6 }, // Locrian
    { 0, 0, 1, 1, 2, 2, 4, 4, 4, 5, 5, 0 }, // Pentatonic Major
    { 0, 0, 2, 2, 2, 3, 3, 4, 4, 6, 6, 6 }, // Pentatonic Minor
    { 0, 1, 1, 2, 2, 3, 3, 4, 5, 5, 6, 6 }, // Phrygian Dominant
    { 0, 0, 1, 1, 2, 2, 3, 4, 4, 5, 6, 6 }, // Lydian Dominant
    { 0, 0, 1, 2, 2, 3, 3, 4, 5, 5, 6, 6 }, // Hungarian Minor
    { 0, 0, 2, 2, 2, 3, 4, 5, 5, 6, 6, 6 }, // Minor Blues
    { 0, 0, 1, 2, 3, 3, 4, 4, 4, 5, 5, 0 }, // Major Blues
    { 0, 0, 1, 2, 2, 2, 4, 4, 5, 5, 5, 0 }, // Hirajoshi
    { 0, 0, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6 }, // Melodic Minor
    { 0, 1, 1, 2, 3, 3, 4, 4, 5, 5, 6, 6 }, // Super Locrian
};

// Also used whenever no note is enabled.
constexpr DegreeMap chromaticDegrees = { 0, 1, 1, 2, 2, 3, 4, 4, 5, 5, 6, 6 };

constexpr int pitchClass (int note) noexcept
{
    return ((note % 12) + 12) % 12;
}
} // namespace

ZARScaleNotes::ZARScaleNotes() noexcept
{
    const auto major = getScalePattern (0);
    enabledNotes = major;
    setEnabledNotes (major);
}

ZARScaleNotes::Pattern ZARScaleNotes::getScalePattern (int type) noexcept
{
    Pattern pattern {};

    if (type == chromatic)
        pattern.fill (true);
    else if (type >= 0 && type < ZARNumScales)
        for (size_t i = 0; i < 12; ++i)
            pattern[i] = ZARScalePatterns[type][i] != 0;

    return pattern;
}

bool ZARScaleNotes::anyNoteEnabled() const noexcept
{
    return std::find (enabledNotes.begin(), enabledNotes.end(), true) != enabledNotes.end();
}

void ZARScaleNotes::setRoot (int root) noexcept
{
    const auto newRoot = pitchClass (root);

    if (newRoot == rootNote)
        return;

    rootNote = newRoot;

    for (int i = 0; i < 12; ++i)
        enabledPitchClasses[(size_t) pitchClass (i + rootNote)] = enabledNotes[(size_t) i];
}

void ZARScaleNotes::setEnabledNotes (const bool notes[12]) noexcept
{
    for (int i = 0; i < 12; ++i)
    {
        enabledNotes[(size_t) i] = notes[i];
        enabledPitchClasses[(size_t) pitchClass (i + rootNote)] = notes[i];
    }

    // A custom selection keeps its scale's degrees.
    if (! anyNoteEnabled() || scaleType < 0 || scaleType >= ZARNumScales)
        degreeOfSemitone = chromaticDegrees;
    else
        degreeOfSemitone = degreeMaps[scaleType];
}

void ZARScaleNotes::setRootAndScale (int root, int newScaleType) noexcept
{
    const auto pattern = getScalePattern (newScaleType);
    setRoot (root);
    scaleType = newScaleType;
    setEnabledNotes (pattern);
}

int ZARScaleNotes::snapToScale (int note) const noexcept
{
    if (! anyNoteEnabled())
        return note;

    // Search inside 0..127 and keep the octave shift, so out-of-range notes
    // snap like their twins and stay in their own octave.
    auto e = note;

    if (note < 0)
        e = note + 12 * (int) std::ceil (-note / 12.0);

    if (e > 127)
        e -= 12 * ((e - 127 + 11) / 12);

    const auto shift = note - e;
    const auto isCandidate = [this] (int candidate)
    {
        return candidate >= 0 && candidate <= 127 && enabledNotes[(size_t) pitchClass (candidate - rootNote)];
    };

    // The lower candidate goes first at every distance, so ties go down.
    for (int j = 0; j < 12; ++j)
    {
        if (isCandidate (e - j))
            return e - j + shift;

        if (isCandidate (e + j))
            return e + j + shift;
    }

    return note;
}

int ZARScaleNotes::transposeByDegrees (int note, int steps) const noexcept
{
    if (! anyNoteEnabled())
        return note;

    const auto n = snapToScale (note);

    if (steps == 0)
        return n;

    const auto degree = degreeOfSemitone[(size_t) pitchClass (n - rootNote)];
    const auto total = degree + steps;
    const auto octave = (int) std::floor (total / 7.0);
    const auto target = total - 7 * octave;

    return snapToScale (n - getDegreeNote (degree) + 12 * octave + getDegreeNote (target));
}

bool ZARScaleNotes::degreeOccurs (int degree) const noexcept
{
    return std::find (degreeOfSemitone.begin(), degreeOfSemitone.end(), degree) != degreeOfSemitone.end();
}

int ZARScaleNotes::getDegreeNote (int degree) const noexcept
{
    auto target = degree;

    if (! (degree >= 0 && degree <= 6 && anyNoteEnabled() && degreeOccurs (degree)))
    {
        // The nearest degree the scale has, looking down first.
        for (int i = 1; i <= 6; ++i)
        {
            const auto below = (degree - i + 7) % 7;
            const auto above = (degree + i + 7) % 7;

            if (below >= 0 && degreeOccurs (below))
            {
                target = below;
                break;
            }

            if (above >= 0 && degreeOccurs (above))
            {
                target = above;
                break;
            }
        }
    }

    for (int k = 0; k < 12; ++k)
        if (degreeOfSemitone[(size_t) k] == target)
            return rootNote + k;

    return rootNote;
}

/*
 * Converts between MIDI note numbers and note names. Text that is no note name, or names a note
 * outside the range, gives the range start.
 */
#include "parameters/ZARTextToValue_NoteNameToMidiNote.h"

#include "constants/ZARNameTables.h"
#include "constants/ZARNoteNamePattern.h"

#include <cmath>
#include <regex>

juce::String ZARTextToValue_NoteNameToMidiNote::operator() (float value, bool) const
{
    const auto note = toInt (roundHalfAway (value));

    if (note < 0 || note > 127)
        return {};

    // The shared pitch-class names already carry the sharp glyph; octave 3 holds middle C (60).
    return ZARNoteNames::sharps[note % 12] + juce::String (note / 12 - 2);
}

float ZARTextToValue_NoteNameToMidiNote::operator() (const juce::String& text) const
{
    // The letter lookup below subtracts 'A', so it needs capitals.
    const auto typed = text.trim().toUpperCase().toStdString();
    std::smatch match;

    if (! std::regex_match (typed, match, ZARNoteNamePattern))
        return getStart();

    static constexpr int letterPitches[] { 9, 11, 0, 2, 4, 5, 7 }; // A..G
    auto pitch = letterPitches[match[1].str()[0] - 'A'];

    // A flat on C gives -1, which the octave sum turns into the B below.
    if (match[2].matched)
        pitch += match[2].str() == "#" ? 1 : -1;

    const auto octave = std::stoi (match[3].str());
    // C3 gives 3 * 12 + 0 + 24 = 60, the inverse of note / 12 - 2 above.
    const auto note = (float) (octave * 12 + pitch + 24);

    // The limits are rounded outward, so a note just past a fractional limit gets through and is
    // then clamped onto that limit.
    if (note < std::floor (getStart()) || note > std::ceil (getEnd()))
        return getStart();

    return clampToRange (note);
}

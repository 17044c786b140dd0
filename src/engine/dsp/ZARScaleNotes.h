#pragma once

#include <array>
#include <cstdint>

/** One musical key: root pitch class, scale, the enabled notes and the scale
    degree of every semitone. Answers nearest-note and degree-step queries for
    the tuning; bounded loops only, so it can be rebuilt on the audio thread. */
class ZARScaleNotes
{
public:
    using Pattern = std::array<bool, 12>;

    static constexpr int chromatic = -1;

    ZARScaleNotes() noexcept;

    /** The scale's enabled semitones above the root: all for chromatic, none
        for an unknown scale. */
    static Pattern getScalePattern (int scaleType) noexcept;

    void setRoot (int root) noexcept;
    void setEnabledNotes (const bool notes[12]) noexcept;
    void setEnabledNotes (const Pattern& notes) noexcept { setEnabledNotes (notes.data()); }

    /** The usual order of a key change: pattern, root, scale type, enabled notes. */
    void setRootAndScale (int root, int newScaleType) noexcept;

    /** The nearest enabled note; at equal distance the lower one. */
    int snapToScale (int note) const noexcept;

    /** The note `steps` scale degrees away from the snapped note. */
    int transposeByDegrees (int note, int steps) const noexcept;

    /** Root plus the semitone of a degree, or of the nearest degree the scale has. */
    int getDegreeNote (int degree) const noexcept;

    bool anyNoteEnabled() const noexcept;

    int32_t rootNote = 0;
    int32_t scaleType = 0;
    Pattern enabledNotes {};
    std::array<int32_t, 12> degreeOfSemitone {};
    Pattern enabledPitchClasses {};

private:
    bool degreeOccurs (int degree) const noexcept;
};

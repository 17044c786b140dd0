/*
 * Precomputes, for 128 MIDI notes and twelve span types, the note to use instead, so that get is a
 * plain array read. In chromatic mode rebuild stores each note unchanged. Otherwise it snaps the
 * note to the scale and, if the span's mask lacks the resulting degree, searches outward for a
 * note that has an allowed one. getSpanDegrees lists the same masks as degree numbers.
 */
#include "engine/dsp/ZARVoicingTable.h"

#include <algorithm>

namespace
{
// Degrees 0..6 each span allows, as bit masks.
constexpr uint8_t spanDegreeMasks[ZARVoicingTable::numSpanTypes] = {
    0b1111111, // off: every degree
    0b0110111, // pentatonic: 0 1 2 4 5
    0b0000001, // roots
    0b0000101, // thirds: 0 2
    0b0001001, // fourths: 0 3
    0b0010001, // power: 0 4
    0b0010101, // triad: 0 2 4
    0b0010011, // sus2: 0 1 4
    0b0011001, // sus4: 0 3 4
    0b0110101, // sixth: 0 2 4 5
    0b1010101, // seventh: 0 2 4 6
    0b0010111, // add9: 0 1 2 4
};

// Types count from 1, so type 12 reads index 11. Anything outside 1..12 gets the first mask, which
// allows all seven degrees.
uint8_t spanMask (int type) noexcept
{
    return type >= 1 && type <= ZARVoicingTable::numSpanTypes ? spanDegreeMasks[type - 1] : spanDegreeMasks[0];
}

// C++'s % keeps the sign of x: -3 % 12 is -3, and adding 12 and reducing again gives the usable
// index 9.
int positiveModulo (int x, int m) noexcept
{
    return ((x % m) + m) % m;
}
} // namespace

std::vector<int> ZARVoicingTable::getSpanDegrees (int type)
{
    std::vector<int> degrees;
    const auto mask = spanMask (type);

    for (int d = 0; d < 7; ++d)
        if ((mask >> d) & 1)
            degrees.push_back (d);

    return degrees;
}

void ZARVoicingTable::rebuild (const ZARScaleNotes& key, bool chromatic) noexcept
{
    if (chromatic)
    {
        for (int n = 0; n < 128; ++n)
            std::fill (std::begin (entries[n]), std::end (entries[n]), n);

        return;
    }

    const auto anyEnabled = key.anyNoteEnabled();
    // The divisor inside allowed, which must therefore not be called while it is zero.
    const auto count = (int) std::count (key.enabledNotes.begin(), key.enabledNotes.end(), true);

    for (int t = 1; t <= numSpanTypes; ++t)
    {
        const auto mask = spanMask (t);

        // Degrees compare modulo the scale's size, so a pentatonic key wraps
        // the span's upper degrees onto its own.
        auto allowed = [&] (int note)
        {
            const auto degree = positiveModulo (key.degreeOfSemitone[(size_t) positiveModulo (note - key.rootNote, 12)], count);

            // In a five-note key the seventh span's degrees 0 2 4 6 become 0 2 4 1, so only degree
            // 3 is refused.
            for (int d = 0; d < 7; ++d)
                if (((mask >> d) & 1) && d % count == degree)
                    return true;

            return false;
        };

        for (int n = 0; n < 128; ++n)
        {
            const auto q = key.snapToScale (n);
            auto entry = q;

            if (anyEnabled && count > 0 && ! allowed (q))
            {
                // If no candidate within 0..127 is allowed, entry stays the snapped note.
                for (int m = 1; m <= count; ++m)
                {
                    const auto below = key.transposeByDegrees (q, -m);

                    if (below >= 0 && below <= 127 && allowed (below))
                    {
                        entry = below;
                        break;
                    }

                    const auto above = key.transposeByDegrees (q, m);

                    if (above >= 0 && above <= 127 && allowed (above))
                    {
                        entry = above;
                        break;
                    }
                }
            }

            entries[n][t - 1] = entry;
        }
    }
}

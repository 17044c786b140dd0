#pragma once

#include "engine/dsp/ZARScaleNotes.h"

#include <cstdint>
#include <vector>

/** For every MIDI note and chord span type, the note of the key that the span
    allows: the note snapped to the scale, moved to the nearest allowed degree
    (downward first at equal distance). Rebuilt only when the key changes. */
class ZARVoicingTable
{
public:
    static constexpr int numSpanTypes = 12;

    /** Scale degrees a span type (1..12) allows; any other type allows all seven. */
    static std::vector<int> getSpanDegrees (int type);

    /** Bounded work, no allocation. */
    void rebuild (const ZARScaleNotes& key, bool chromatic) noexcept;

    /** note 0..127, spanType 1..12 */
    int32_t get (int note, int spanType) const noexcept { return entries[note][spanType - 1]; }

    int32_t entries[128][numSpanTypes] = {};
};

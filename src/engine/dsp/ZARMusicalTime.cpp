/*
 * Turns parameter values into seconds and seconds back into tempo-division indices, using four
 * tables of beat lengths. In one direction, convert picks a table by type, rounds the value to an
 * index and scales that entry by the length of a beat. In the other, findNearestDivision searches
 * the same tables for the closest duration. Inverted types share the ascending tables and mirror
 * the index instead. There is no state, so calls may come in any order, but both directions must
 * use the same tempo for a value to survive the round trip.
 */
#include "engine/dsp/ZARMusicalTime.h"

#include "constants/ZARNameTables.h"

#include <array>
#include <cmath>
#include <span>

namespace
{
// Durations in beats (quarter notes), shortest first. The mixed list is in the order of the
// tempo-division names.
constexpr std::array<double, 31> mixedBeats {
    1.0 / 32.0,
    (1.0 / 16.0) / 1.5,
    (1.0 / 32.0) * 1.5,
    1.0 / 16.0,
    (1.0 / 8.0) / 1.5,
    (1.0 / 16.0) * 1.5,
    1.0 / 8.0,
    (1.0 / 4.0) / 1.5,
    (1.0 / 8.0) * 1.5,
    1.0 / 4.0,
    (1.0 / 2.0) / 1.5,
    (1.0 / 4.0) * 1.5,
    1.0 / 2.0,
    1.0 / 1.5,
    (1.0 / 2.0) * 1.5,
    1.0,
    2.0 / 1.5,
    1.5,
    2.0,
    4.0 / 1.5,
    3.0,
    4.0,
    6.0,
    8.0,
    12.0,
    16.0,
    24.0,
    32.0,
    48.0,
    64.0,
    128.0,
};

// Must stay in ascending order, as the other tables must: nearestEntry stops at the first entry
// that is not shorter than the duration sought.
constexpr std::array<double, 16> wholeBeats {
    1.0 / 32.0,
    1.0 / 16.0,
    1.0 / 8.0,
    1.0 / 4.0,
    1.0 / 2.0,
    1.0,
    2.0,
    4.0,
    8.0,
    12.0,
    16.0,
    24.0,
    32.0,
    48.0,
    64.0,
    128.0,
};

// A triplet lasts two thirds of its straight note, hence the division by 1.5.
constexpr std::array<double, 8> tripletBeats {
    (1.0 / 32.0) / 1.5,
    (1.0 / 16.0) / 1.5,
    (1.0 / 8.0) / 1.5,
    (1.0 / 4.0) / 1.5,
    (1.0 / 2.0) / 1.5,
    1.0 / 1.5,
    2.0 / 1.5,
    4.0 / 1.5,
};

constexpr std::array<double, 8> dottedBeats {
    (1.0 / 32.0) * 1.5,
    (1.0 / 16.0) * 1.5,
    (1.0 / 8.0) * 1.5,
    (1.0 / 4.0) * 1.5,
    (1.0 / 2.0) * 1.5,
    1.0 * 1.5,
    2.0 * 1.5,
    4.0 * 1.5,
};

double beatSeconds (double bpm)
{
    // The floor of 1 bpm keeps a zero or negative tempo from giving an infinite or negative beat;
    // at 120 bpm a beat is 0.5 s.
    return 60.0 / std::max (bpm, 1.0);
}

double entrySeconds (std::span<const double> beats, int index, double bpm, bool inverted)
{
    const auto size = (int) beats.size();

    if (! juce::isPositiveAndBelow (index, size))
        return -1.0;

    // Inverting mirrors the index: in the 31 mixed entries at 120 bpm, index 9 is 1/4 beat or
    // 0.125 s, and inverted it reads entry 21, 4 beats or 2 s.
    return beats[(size_t) (inverted ? size - 1 - index : index)] * beatSeconds (bpm);
}

int roundHalfAway (double value)
{
    // Limited before the cast, because converting a double beyond the range of int is undefined.
    return (int) juce::jlimit (-1.0e9, 1.0e9, std::round (value));
}

// Index of the entry nearest to `seconds`, comparing in single precision; ties go to the longer
// entry. A duration beyond the last entry gives the list's length, which callers map themselves.
int nearestEntry (std::span<const double> beats, float seconds, float bpm)
{
    const auto beat = beatSeconds ((double) bpm);

    for (size_t k = 0; k < beats.size(); ++k)
    {
        // Rounded to float like the incoming seconds, so a duration that came from this entry at
        // the same tempo matches it exactly below.
        const auto duration = (float) (beats[k] * beat);

        if (duration == seconds)
            return (int) k;

        if (duration > seconds)
        {
            // The first entry has no shorter neighbour, and k - 1 would wrap around.
            if (k == 0)
                return 0;

            const auto shorter = (float) (beats[k - 1] * beat);
            // With whole divisions at 60 bpm, 1.5 s lies 0.5 s from both 1 s and 2 s; the strict
            // comparison then picks 2 s.
            return duration - seconds > seconds - shorter ? (int) k - 1 : (int) k;
        }
    }

    return (int) beats.size();
}

// The mixed search never returns the 32-bar entry: anything longer than 16 bars is 16 bars.
int nearestMixedEntry (float seconds, float bpm)
{
    const auto searched = std::span<const double> (mixedBeats).first (30);
    // Past 64 beats the search returns its length, 30, which is brought back to the last searched
    // entry, 29.
    return std::min (nearestEntry (searched, seconds, bpm), 29);
}
} // namespace

double ZARMusicalTime::getDivisionDuration (double scale, int index, double bpm, bool inverted)
{
    const auto seconds = entrySeconds (mixedBeats, index, bpm, inverted);
    // The -1 marker is tested before scaling, otherwise a sample rate as scale would turn it into
    // another negative number.
    return seconds < 0.0 ? -1.0 : seconds * scale;
}

double ZARMusicalTime::getWholeDivisionDuration (int index, double bpm, bool inverted)
{
    return entrySeconds (wholeBeats, index, bpm, inverted);
}

double ZARMusicalTime::getTripletDivisionDuration (int index, double bpm, bool inverted)
{
    return entrySeconds (tripletBeats, index, bpm, inverted);
}

double ZARMusicalTime::getDottedDivisionDuration (int index, double bpm, bool inverted)
{
    return entrySeconds (dottedBeats, index, bpm, inverted);
}

double ZARMusicalTime::convert (double value, const juce::Identifier& type, double bpm)
{
    using namespace ZARConverterTypeIds;

    if (type == NoteToMS || type == NoteNameToMidiNote)
    {
        // Equal temperament around note 69 at 440 Hz; the result is the period, so note 81 gives
        // 1/880 s.
        const auto ratio = std::pow (2.0f, ((float) value - 69.0f) / 12.0f);
        return 1.0 / (440.0 * (double) ratio);
    }

    if (type == Hz)
        return 1.0 / value;

    if (type == SyncRate)
        return getDivisionDuration (1.0, roundHalfAway (value), bpm, false);

    if (type == SyncRateZeroStart)
    {
        // Rounds half to even, unlike the other division types.
        const auto index = (int) juce::jlimit (-1.0e9, 1.0e9, std::nearbyint (value));
        // Value 0 means no duration, which shifts the mixed entries up by one.
        return index == 0 ? 0.0 : getDivisionDuration (1.0, index - 1, bpm, false);
    }

    if (type == SyncRateInverted)
        return getDivisionDuration (1.0, roundHalfAway (value), bpm, true);

    if (type == SyncRateWhole || type == SyncRateWholeInverted)
        return getWholeDivisionDuration (roundHalfAway (value), bpm, type == SyncRateWholeInverted);

    if (type == SyncRateTriplet || type == SyncRateTripletInverted)
        return getTripletDivisionDuration (roundHalfAway (value), bpm, type == SyncRateTripletInverted);

    if (type == SyncRateDotted || type == SyncRateDottedInverted)
        return getDottedDivisionDuration (roundHalfAway (value), bpm, type == SyncRateDottedInverted);

    // "Time", "TimeInverted" and any other type are durations already.
    return value;
}

int ZARMusicalTime::findNearestDivision (float seconds, const juce::String& typeName, float bpm)
{
    using namespace ZARConverterTypeIds;

    if (typeName == SyncRate.toString())
        return nearestMixedEntry (seconds, bpm);

    if (typeName == SyncRateZeroStart.toString())
    {
        const auto shortest = (float) (mixedBeats[0] * beatSeconds ((double) bpm));
        // Less than half the shortest entry is nearer to zero: at 120 bpm that entry is 0.015625
        // s, so anything under 0.0078125 s gives 0. The + 1 undoes the shift in convert.
        return seconds < shortest * 0.5f ? 0 : nearestMixedEntry (seconds, bpm) + 1;
    }

    // Mirrors the index over all 31 entries; as the search ends at 29, the smallest result is 1,
    // the 64-beat entry.
    if (typeName == SyncRateInverted.toString())
        return 30 - nearestMixedEntry (seconds, bpm);

    if (typeName == SyncRateWhole.toString())
        return nearestEntry (wholeBeats, seconds, bpm);

    if (typeName == SyncRateTriplet.toString())
        return nearestEntry (tripletBeats, seconds, bpm);

    if (typeName == SyncRateDotted.toString())
        return nearestEntry (dottedBeats, seconds, bpm);

    // A duration beyond the list gives 15 - 16 = -1, which the limit turns into 0, the longest
    // entry when inverted.
    if (typeName == SyncRateWholeInverted.toString())
        return juce::jlimit (0, 15, 15 - nearestEntry (wholeBeats, seconds, bpm));

    if (typeName == SyncRateTripletInverted.toString())
        return std::max (0, 7 - nearestEntry (tripletBeats, seconds, bpm));

    if (typeName == SyncRateDottedInverted.toString())
        return std::max (0, 7 - nearestEntry (dottedBeats, seconds, bpm));

    return 0;
}

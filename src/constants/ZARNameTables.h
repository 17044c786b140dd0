#pragma once

#include <array>

#include <juce_core/juce_core.h>

#include "constants/ZARGlyphs.h"

// Names the plug-in shows or matches typed text against. Read by index; juce::StringArray gives
// an empty string outside its range, which the dropdown fillers rely on to skip entries.

// Scale index 0..18 selects both the name and the pattern; -1 (no scale) is handled by readers.
inline const juce::StringArray ZARScaleNames {
    "Major",
    "Minor",
    "Harmonic Major",
    "Harmonic Minor",
    "Dorian",
    "Phrygian",
    "Lydian",
    "Mixolydian",
    "Locrian",
    "Pentatonic Major",
    "Pentatonic Minor",
    "Phrygian Dominant",
    "Lydian Dominant",
    "Hungarian Minor",
    "Minor Blues",
    "Major Blues",
    "Hirajoshi",
    "Melodic Minor",
    "Super Locrian",
};

// One flag per semitone above the root, root first; rotated by the root note where used.
using ZARScalePattern = std::array<juce::uint8, 12>;

inline constexpr std::array<ZARScalePattern, 19> ZARScalePatterns { {
    { 1, 0, 1, 0, 1, 1, 0, 1, 0, 1, 0, 1 }, // Major
    { 1, 0, 1, 1, 0, 1, 0, 1, 1, 0, 1, 0 }, // Minor
    { 1, 0, 1, 0, 1, 1, 0, 1, 1, 0, 0, 1 }, // Harmonic Major
    { 1, 0, 1, 1, 0, 1, 0, 1, 1, 0, 0, 1 }, // Harmonic Minor
    { 1, 0, 1, 1, 0, 1, 0, 1, 0, 1, 1, 0 }, // Dorian
    { 1, 1, 0, 1, 0, 1, 0, 1, 1, 0, 1, 0 }, // Phrygian
    { 1, 0, 1, 0, 1, 0, 1, 1, 0, 1, 0, 1 }, // Lydian
    { 1, 0, 1, 0, 1, 1, 0, 1, 0, 1, 1, 0 }, // Mixolydian
    { 1, 1, 0, 1, 0, 1, 1, 0, 1, 0, 1, 0 }, // Locrian
    { 1, 0, 1, 0, 1, 0, 0, 1, 0, 1, 0, 0 }, // Pentatonic Major
    { 1, 0, 0, 1, 0, 1, 0, 1, 0, 0, 1, 0 }, // Pentatonic Minor
    { 1, 1, 0, 0, 1, 1, 0, 1, 1, 0, 1, 0 }, // Phrygian Dominant
    { 1, 0, 1, 0, 1, 0, 1, 1, 0, 1, 1, 0 }, // Lydian Dominant
    { 1, 0, 1, 1, 0, 0, 1, 1, 1, 0, 0, 1 }, // Hungarian Minor
    { 1, 0, 0, 1, 0, 1, 1, 1, 0, 0, 1, 0 }, // Minor Blues
    { 1, 0, 1, 1, 1, 0, 0, 1, 0, 1, 0, 0 }, // Major Blues
    { 1, 0, 1, 1, 0, 0, 0, 1, 1, 0, 0, 0 }, // Hirajoshi
    { 1, 0, 1, 1, 0, 1, 0, 1, 0, 1, 0, 1 }, // Melodic Minor
    { 1, 1, 0, 1, 1, 0, 1, 0, 1, 0, 1, 0 }, // Super Locrian
} };

namespace ZARNoteNames
{
// The accidental comes from the glyph constant, so display code can find it by comparison.
inline juce::StringArray makeTwelve (const juce::String& accidental)
{
    juce::StringArray names;

    for (const auto* letter : { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" })
        names.add (juce::String (letter).replace ("#", accidental));

    return names;
}

inline const juce::StringArray sharps = makeTwelve (ZARGlyphs::sharp); // pitch class 0 = C .. 11 = B
} // namespace ZARNoteNames

// Tempo divisions. The two lists hold the same durations in opposite order but are not mirror
// images: the dotted and triplet whole bar are labelled differently in each.
namespace ZARSyncRateNames
{
inline const juce::StringArray standard {
    "1/128",
    "1/64 T",
    "1/128 D",
    "1/64",
    "1/32 T",
    "1/64 D",
    "1/32",
    "1/16 T",
    "1/32 D",
    "1/16",
    "1/8 T",
    "1/16 D",
    "1/8",
    "1/4 T",
    "1/8 D",
    "1/4",
    "1/2 T",
    "1/4 D",
    "1/2",
    "1 Bar T",
    "1/2 D",
    "1 Bar",
    "1 Bar D",
    "2 Bar",
    "3 Bar",
    "4 Bar",
    "6 Bar",
    "8 Bar",
    "12 Bar",
    "16 Bar",
    "32 Bar",
};

inline const juce::StringArray inverted {
    "32 Bar",
    "16 Bar",
    "12 Bar",
    "8 Bar",
    "6 Bar",
    "4 Bar",
    "3 Bar",
    "2 Bar",
    "1.5 Bar",
    "1 Bar",
    "1/2 D",
    "1/1 T",
    "1/2",
    "1/4 D",
    "1/2 T",
    "1/4",
    "1/8 D",
    "1/4 T",
    "1/8",
    "1/16 D",
    "1/8 T",
    "1/16",
    "1/32 D",
    "1/16 T",
    "1/32",
    "1/64 D",
    "1/32 T",
    "1/64",
    "1/128 D",
    "1/64 T",
    "1/128",
};
} // namespace ZARSyncRateNames

// Converter types of value mappings, compared by identity (pooled identifiers).
namespace ZARConverterTypeIds
{
inline const juce::Identifier NoteToMS { "NoteToMS" };
inline const juce::Identifier Hz { "Hz" };
inline const juce::Identifier Time { "Time" };
inline const juce::Identifier TimeInverted { "TimeInverted" };
inline const juce::Identifier NoteNameToMidiNote { "NoteNameToMidiNote" };
inline const juce::Identifier SyncRate { "SyncRate" };
inline const juce::Identifier SyncRateZeroStart { "SyncRateZeroStart" };
inline const juce::Identifier SyncRateWhole { "SyncRateWhole" };
inline const juce::Identifier SyncRateTriplet { "SyncRateTriplet" };
inline const juce::Identifier SyncRateDotted { "SyncRateDotted" };
inline const juce::Identifier SyncRateInverted { "SyncRateInverted" };
inline const juce::Identifier SyncRateWholeInverted { "SyncRateWholeInverted" };
inline const juce::Identifier SyncRateTripletInverted { "SyncRateTripletInverted" };
inline const juce::Identifier SyncRateDottedInverted { "SyncRateDottedInverted" };
} // namespace ZARConverterTypeIds

// Flanger style index 0..2, the values of the node property "FlangerMode".
inline const juce::StringArray ZARFlangerStyleNames { "Classic", "Hollow", "Vapor" };

// Spellings kept by the text-case functions; the first entry equal when case is ignored wins.
inline const juce::StringArray ZARUpperCaseWords {
    "dB",
    "Hz",
    "kHz",
    "ADSR",
    "LFO",
    "SFX",
    "FX",
    "FM",
    "EQ",
    "AM",
    "EFX",
    "HP",
    "BP",
    "LP",
    "HPF",
    "BPF",
    "LPF",
    "WT",
    "MP3",
    "OTT",
    "MIDI",
    "BPM",
    "KBD",
    "PB",
    "MW",
    "PWM",
    "LR",
    "MS",
    "UI",
    "DC",
};

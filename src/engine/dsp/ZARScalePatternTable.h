#pragma once

// TEMPORARY: stands in for the shared scale-pattern table of the name-table
// constants until that header is merged; then include it instead and delete
// this file. Row i belongs to scale name i; flags are the 12 semitones above
// the root, root first.

inline constexpr int ZARNumScales = 19;

inline constexpr unsigned char ZARScalePatterns[ZARNumScales][12] = {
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
};

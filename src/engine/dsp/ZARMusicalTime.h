#pragma once

#include <juce_core/juce_core.h>

// Conversions between parameter values of a value type, durations in seconds and tempo divisions.
// Used when a parameter switches mapping (the old value becomes seconds, the seconds a new value)
// and by the engine for tempo-synced durations. A beat is a quarter note; tempos below 1 bpm count
// as 1 bpm.
namespace ZARMusicalTime
{
// Seconds of `value` read as the given type; -1 for a tempo-division index outside its list.
double convert (double value, const juce::Identifier& type, double bpm);

// The value of the tempo-division type whose duration is nearest to `seconds`; ties go to the
// longer division. Unknown types give 0.
int findNearestDivision (float seconds, const juce::String& typeName, float bpm);

// Entry `index` of the 31 mixed divisions (shortest first, or longest first when inverted) in beats
// times the beat length times `scale`: seconds for scale 1, samples for the sample rate. -1 outside 0..30.
double getDivisionDuration (double scale, int index, double bpm, bool inverted);

// Straight (16 entries), triplet (8) and dotted (8) divisions in seconds; -1 outside the list.
double getWholeDivisionDuration (int index, double bpm, bool inverted);
double getTripletDivisionDuration (int index, double bpm, bool inverted);
double getDottedDivisionDuration (int index, double bpm, bool inverted);
} // namespace ZARMusicalTime

#pragma once

#include <juce_core/juce_core.h>

// Title case for names made from file names and identifiers: each word starts upper case, the rest
// lower; punctuation starts a new word. With knownWords, unit and acronym spellings ("kHz", "LFO")
// are restored; with trim, white space is cut from both ends.
juce::String capitalizeWords (juce::String text, bool knownWords, bool trim);

// Restores unit and acronym spellings ("kHz", "LFO") of whole tokens split at every single space, so runs of
// spaces come back as they were.
juce::String applyFixedWordForms (const juce::String& text);

#pragma once

#include <juce_core/juce_core.h>

// True only when both versions are three dot-separated decimal numbers and a is lower than b, deciding
// at the first part that differs (only the first part with majorOnly). An empty part reads as 0 and a
// part past 2147483647 reads as 2147483647; every other form gives false.
bool isVersionLower (const juce::String& a, const juce::String& b, bool majorOnly);

// True for exactly three non-empty runs of decimal digits joined by single dots. A server's version
// names a folder only when it has this form, so it can never climb out of the Updates folder.
bool isPlainVersion (const juce::String& version);

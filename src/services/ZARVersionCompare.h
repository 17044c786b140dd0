#pragma once

#include <juce_core/juce_core.h>

// True only when both versions are three dot-separated decimal numbers and a is lower than b, deciding
// at the first part that differs (only the first part with majorOnly). Every other form gives false.
bool isVersionLower (const juce::String& a, const juce::String& b, bool majorOnly);

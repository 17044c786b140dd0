#pragma once

#include <juce_core/juce_core.h>

namespace LogFileLines
{
// Lines of the product log that contain `text`. Makes the log file if it is missing, as the logger
// does at start-up, so lines written afterwards by the static writers are not lost.
int count (const juce::String& text);
} // namespace LogFileLines

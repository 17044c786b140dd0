/*
 * Counts matching lines by reading the whole log again on each call, so lines written since are
 * included.
 */
#include "support/LogFileLines.h"

#include "core/ZARLogger.h"

int LogFileLines::count (const juce::String& text)
{
    const auto file = ZARLogger::getLogFile();
    if (! file.existsAsFile())
        file.create();

    juce::StringArray lines;
    file.readLines (lines);
    int found = 0;
    for (const auto& line : lines)
        if (line.contains (text))
            ++found;
    return found;
}

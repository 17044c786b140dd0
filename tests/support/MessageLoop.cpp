/*
 * Rereads the log on each call and counts the lines containing a text.
 */
#include "support/MessageLoop.h"

#include "core/ZARLogger.h"

int MessageLoop::countLogLines (const juce::String& text)
{
    juce::StringArray lines;
    ZARLogger::getLogFile().readLines (lines);
    int count = 0;
    for (const auto& line : lines)
        if (line.contains (text))
            ++count;
    return count;
}

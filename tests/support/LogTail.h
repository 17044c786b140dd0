#pragma once

#include "core/ZARLogger.h"

// Reads what was appended to the product's log file since the object was made.
class LogTail
{
public:
    // Lines only reach the file once a logger has made it, so the tail makes it when a test starts first.
    LogTail()
        : start ((ZARLogger::getLogFile().create(), ZARLogger::getLogFile().getSize())) {}

    juce::String text() const
    {
        juce::FileInputStream in (ZARLogger::getLogFile());
        if (! in.openedOk() || ! in.setPosition (start))
            return {};
        return in.readString();
    }

    juce::StringArray lines() const
    {
        auto all = text();
        if (all.endsWithChar ('\n'))
            all = all.dropLastCharacters (1);
        return juce::StringArray::fromLines (all);
    }

    // Lines appended since then that contain `text`.
    int count (const juce::String& text) const
    {
        int found = 0;

        for (const auto& line : lines())
            if (line.contains (text))
                ++found;

        return found;
    }

private:
    juce::int64 start;
};

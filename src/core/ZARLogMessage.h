#pragma once

#include <juce_core/juce_core.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

class ZARLogger;

// Builds one log statement; written when flushed or destroyed at the end of the statement.
class ZARLogMessage
{
public:
    explicit ZARLogMessage (ZARLogger* loggerToUse)
        : logger (loggerToUse) {}
    ZARLogMessage (ZARLogMessage&&) = default;
    ~ZARLogMessage() { flush(); }

    ZARLogMessage& setLevel (int level);
    ZARLogMessage& appendText (const juce::String& text);
    ZARLogMessage& appendInt (int value);
    void flush();

    static std::string intToString (int value);

private:
    ZARLogger* logger;
    std::vector<std::pair<int, juce::String>> pieces;
    std::optional<int> lastLevel;
};

/*
 * Gathers text into pieces, one per run of equal level, which flush writes as separate entries.
 */
#include "core/ZARLogMessage.h"

#include "core/ZARLogger.h"

ZARLogMessage& ZARLogMessage::setLevel (int level)
{
    if (pieces.empty() || pieces.back().first != level)
        pieces.emplace_back (level, juce::String());
    return *this;
}

ZARLogMessage& ZARLogMessage::appendText (const juce::String& text)
{
    // Text without a level takes that of the last flushed piece, or 4 (ERROR) before any flush.
    if (pieces.empty())
        pieces.emplace_back (lastLevel.value_or (4), juce::String());
    pieces.back().second << text;
    return *this;
}

ZARLogMessage& ZARLogMessage::appendInt (int value)
{
    return appendText (juce::String (intToString (value)));
}

std::string ZARLogMessage::intToString (int value)
{
    return std::to_string (value);
}

void ZARLogMessage::flush()
{
    if (pieces.empty() || logger == nullptr)
        return;

    lastLevel = pieces.back().first;
    for (const auto& [level, text] : pieces)
        ZARLogger::logFiltered (logger->getLogLevel(), logger->getInstanceId(), text, level);
    // Emptied so the destructor's flush does not write them again.
    pieces.clear();
}

/*
 * Sends chained messages through one logger and compares the resulting log lines in order, with
 * stamp and id stripped. A chained temporary ends at its semicolon, and its text is in the log
 * without an explicit flush.
 */
#include "core/ZARLogMessage.h"
#include "core/ZARLogger.h"
#include "support/LogTail.h"

#include <gtest/gtest.h>

namespace
{
// The level name and body of every line written, without time stamp and instance id.
juce::StringArray entries (const LogTail& tail)
{
    juce::StringArray result;
    for (const auto& line : tail.lines())
        result.add (line.fromLastOccurrenceOf ("][", false, false));
    return result;
}
} // namespace

TEST (ZARLogMessage, BuildsPiecesAsTheLevelsAndTextsArrive)
{
    ZARLogger logger (nullptr);
    logger.setLogLevel (0);
    // Starts after the logger exists, so the begin banner is not among the lines compared.
    LogTail tail;

    ZARLogMessage (&logger).appendText ("no level");
    ZARLogMessage (&logger).setLevel (2).setLevel (2).appendText ("one ").appendInt (-42);
    ZARLogMessage (&logger).setLevel (1).appendText ("d").setLevel (3).appendText ("w");
    {
        ZARLogMessage message (&logger);
        message.setLevel (3).appendText ("first");
        message.flush();
        message.appendText ("after flush");
    }
    // A level without text writes a bare line break with no prefix, seen below as the empty last
    // entry.
    ZARLogMessage (&logger).setLevel (2);

    const auto written = entries (tail);
    EXPECT_EQ (written, (juce::StringArray { "ERROR] no level", "INFO ] one -42", "DEBUG] d", "WARN ] w",
                                             "WARN ] first", "WARN ] after flush", "" }))
        << written.joinIntoString ("|");
    EXPECT_TRUE (tail.text().endsWith ("\n\n"));
    // Written as a subtraction because 2147483648 does not fit an int before the minus is applied.
    EXPECT_EQ (ZARLogMessage::intToString (-2147483647 - 1), "-2147483648");
    logger.setLogLevel (2);
}

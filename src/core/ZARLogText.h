#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

// Text building for log lines that neither allocates nor calls the C library's formatting, so the
// crash handler can format its report with the same code as every ordinary entry.
namespace ZARLogText
{
struct CivilTime
{
    int year, month, day, hour, minute, second, millisecond;
};

// Days-since-epoch to calendar date (Howard Hinnant's algorithm), valid for every date a log can carry.
inline CivilTime civilTimeFromMillis (int64_t millisSinceEpoch)
{
    int64_t days = millisSinceEpoch / 86400000;
    int64_t msOfDay = millisSinceEpoch % 86400000;
    if (msOfDay < 0)
    {
        msOfDay += 86400000;
        --days;
    }

    days += 719468;
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const int64_t dayOfEra = days - era * 146097;
    const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const int64_t monthIndex = (5 * dayOfYear + 2) / 153;
    const int day = (int) (dayOfYear - (153 * monthIndex + 2) / 5 + 1);
    const int month = (int) (monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
    const int year = (int) (yearOfEra + era * 400 + (month <= 2 ? 1 : 0));

    return { year, month, day, (int) (msOfDay / 3600000), (int) (msOfDay / 60000 % 60),
             (int) (msOfDay / 1000 % 60), (int) (msOfDay % 1000) };
}

// A fixed-capacity text buffer; text past the capacity is dropped.
class FixedText
{
public:
    FixedText (char* storage, size_t capacity)
        : data (storage)
        , size (capacity) {}

    void append (std::string_view text)
    {
        for (const auto c : text)
        {
            if (used == size)
                return;
            data[used++] = c;
        }
    }

    void appendNumber (uint64_t value, unsigned base = 10, int minDigits = 1)
    {
        char digits[24];
        int count = 0;
        do
        {
            digits[count++] = "0123456789abcdef"[value % base];
            value /= base;
        } while (value != 0 && count < 24);

        for (; count < minDigits && count < 24; ++count)
            digits[count] = '0';
        while (count > 0)
            append (std::string_view (&digits[--count], 1));
    }

    void clear() { used = 0; }
    std::string_view view() const { return { data, used }; }

private:
    char* data;
    size_t size;
    size_t used = 0;
};

// "%04d-%02d-%02dT%02d:%02d:%06.03fZ" of a UTC time.
template <typename Sink>
void appendTimestamp (Sink& sink, int64_t millisSinceEpoch)
{
    char storage[32];
    FixedText text (storage, sizeof (storage));
    const auto t = civilTimeFromMillis (millisSinceEpoch);
    text.appendNumber ((uint64_t) t.year, 10, 4);
    text.append ("-");
    text.appendNumber ((uint64_t) t.month, 10, 2);
    text.append ("-");
    text.appendNumber ((uint64_t) t.day, 10, 2);
    text.append ("T");
    text.appendNumber ((uint64_t) t.hour, 10, 2);
    text.append (":");
    text.appendNumber ((uint64_t) t.minute, 10, 2);
    text.append (":");
    text.appendNumber ((uint64_t) t.second, 10, 2);
    text.append (".");
    text.appendNumber ((uint64_t) t.millisecond, 10, 3);
    text.append ("Z");
    sink.append (text.view());
}

inline bool isTrimmable (char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// A line longer than maxBytes keeps its first bytes (never half a UTF-8 character) and says how many it lost.
template <typename Sink>
void appendCutLine (Sink& sink, std::string_view line, size_t maxBytes)
{
    if (line.size() <= maxBytes)
    {
        sink.append (line);
        return;
    }

    auto kept = maxBytes;
    while (kept > 0 && (static_cast<unsigned char> (line[kept]) & 0xC0) == 0x80)
        --kept;

    char storage[48];
    FixedText note (storage, sizeof (storage));
    note.append (" [... ");
    note.appendNumber (line.size() - kept);
    note.append (" bytes cut]");
    sink.append (line.substr (0, kept));
    sink.append (note.view());
}

// One entry's block: every text line gets the prefix and a space, CR LF counts as LF, and white space at
// the end of the block is dropped. A final line feed ends the last line rather than opening an empty one.
// Lines are cut to maxLineBytes and the entry to maxLines lines, so that no text an entry carries (a
// preset's name, a server's answer) can make the log a copy of itself.
template <typename Sink>
void appendBlock (Sink& sink, std::string_view prefix, std::string_view text, size_t maxLineBytes = SIZE_MAX, size_t maxLines = SIZE_MAX)
{
    if (text.empty())
        return;

    const bool endsWithLineFeed = text.back() == '\n';
    if (endsWithLineFeed)
        text.remove_suffix (1);

    size_t start = 0;
    for (size_t written = 0;; ++written)
    {
        const auto end = text.find ('\n', start);
        const bool isLast = end == std::string_view::npos;

        if (written == maxLines && ! isLast)
        {
            char storage[48];
            FixedText note (storage, sizeof (storage));
            note.append (" [... ");
            note.appendNumber (2 + (uint64_t) std::count (text.begin() + (std::ptrdiff_t) end + 1, text.end(), '\n'));
            note.append (" more lines cut]");
            sink.append (prefix);
            sink.append (note.view());
            return;
        }

        auto line = text.substr (start, isLast ? std::string_view::npos : end - start);
        if (! line.empty() && line.back() == '\r' && (! isLast || endsWithLineFeed))
            line.remove_suffix (1);

        sink.append (prefix);
        if (isLast)
        {
            while (! line.empty() && isTrimmable (line.back()))
                line.remove_suffix (1);
            if (! line.empty())
            {
                sink.append (" ");
                appendCutLine (sink, line, maxLineBytes);
            }
            return;
        }

        sink.append (" ");
        appendCutLine (sink, line, maxLineBytes);
        sink.append ("\n");
        start = end + 1;
    }
}
} // namespace ZARLogText

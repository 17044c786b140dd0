#pragma once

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

// One entry's block: every text line gets the prefix and a space, CR LF counts as LF, and white space at
// the end of the block is dropped. A final line feed ends the last line rather than opening an empty one.
template <typename Sink>
void appendBlock (Sink& sink, std::string_view prefix, std::string_view text)
{
    if (text.empty())
        return;

    const bool endsWithLineFeed = text.back() == '\n';
    if (endsWithLineFeed)
        text.remove_suffix (1);

    size_t start = 0;
    for (;;)
    {
        const auto end = text.find ('\n', start);
        const bool isLast = end == std::string_view::npos;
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
                sink.append (line);
            }
            return;
        }

        sink.append (" ");
        sink.append (line);
        sink.append ("\n");
        start = end + 1;
    }
}
} // namespace ZARLogText

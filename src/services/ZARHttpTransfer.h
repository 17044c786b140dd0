#pragma once

#include <juce_core/juce_core.h>

#include <functional>

// One HTTP or HTTPS exchange on the calling thread, bounded in time and in size and stoppable at once.
// Waits are short and the stop flag of the pool job running on this thread is looked at between them;
// the job's exit signal also wakes a wait, so a stop is seen within milliseconds, connect included.
// The framework's stream cannot do that here: its waits last up to a second and see no stop flag.
// Only http and https are spoken, on the first address and on every redirect.
class ZARHttpTransfer
{
public:
    struct Options
    {
        juce::String address; // the full address, query included
        juce::String command = "GET";
        juce::MemoryBlock body;
        juce::StringArray headerLines;
        int connectionTimeoutMs = 5000;
        int deadlineMs = 15000; // the whole exchange, redirects and body included
        int stallLimitMs = 0;   // nothing received for this long ends it; 0 leaves it to the deadline
        int maxRedirects = 0;
        juce::int64 maxBytes = 1 << 20; // a body, declared or received, past this ends the exchange
        bool bodyOnlyOn200 = false;     // the body of any other status is read and dropped, not given to the sink
    };

    enum class Outcome
    {
        answered,        // a complete answer with a status code
        stopped,         // the running job was asked to stop
        refusedScheme,   // the address is neither http nor https
        refusedRedirect, // a redirect led to neither http nor https
        tooLarge,        // the body passed maxBytes
        timedOut,        // the deadline passed
        stalled,         // nothing arrived for stallLimitMs
        sinkFailed,      // the receiver of the body gave up
        failed           // no connection, a cut body, too many redirects, a protocol error
    };

    struct Result
    {
        Outcome outcome = Outcome::failed;
        int statusCode = 0;
        juce::String detail; // short: the refused scheme or the library's own words
    };

    // Receives the body piece by piece, as it arrives; false ends the exchange.
    using Sink = std::function<bool (const void* data, size_t numBytes)>;

    // Never throws.
    static Result perform (const Options& options, const Sink& sink);

    static bool isWebAddress (const juce::String& address);

    // The address's scheme, cut short, for a log line.
    static juce::String describeScheme (const juce::String& address);

    // The longest single wait; the exit signal ends one sooner.
    static constexpr int pollSliceMs = 50;
};

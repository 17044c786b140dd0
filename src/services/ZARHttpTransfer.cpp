/*
 * Runs one web exchange with libcurl's multi interface on the calling thread. perform creates an
 * Exchange, whose run method loops: it lets the library work, picks up a finished transfer, tests
 * the limits and then sleeps in a short poll. Arriving bytes come in through receive and
 * receiveHeader during curl_multi_perform; they set flags and times that the loop and takeFinished
 * turn into an Outcome. The stop signal can come from another thread, and it only sets an atomic
 * flag and wakes the poll.
 */
#include "services/ZARHttpTransfer.h"

#include <curl/curl.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <optional>

namespace
{
constexpr const char* webSchemes = "http,https";
constexpr int maxSchemeLength = 16;

// A counter, not the wall clock, so a change of the system time neither stretches nor cuts the
// limits.
double nowMs() { return juce::Time::getMillisecondCounterHiRes(); }

// The library's global set-up must not run twice at once, and transfers may start on several
// threads; call_once makes later callers wait until the first has finished.
void initialiseLibraryOnce()
{
    static std::once_flag once;
    std::call_once (once, []
                    { curl_global_init (CURL_GLOBAL_DEFAULT); });
}

// Owns the library handles of one transfer and frees them in the destructor, whichever way run
// ends. Options and sink are held by reference and must outlive the object, which is good for a
// single run.
class Exchange : private juce::Thread::Listener
{
public:
    Exchange (const ZARHttpTransfer::Options& o, const ZARHttpTransfer::Sink& s)
        : options (o)
        , sink (s)
    {
    }

    ~Exchange() override
    {
        // The order matters: exitSignalSent uses multi, so the listener has to be gone before
        // multi is freed. The easy handle leaves multi before either is cleaned up, and the header
        // list is freed last because the easy handle refers to it until then.
        if (job != nullptr)
            job->removeListener (this); // waits for an exit signal being delivered to us right now

        if (multi != nullptr && easy != nullptr)
            curl_multi_remove_handle (multi, easy);
        if (easy != nullptr)
            curl_easy_cleanup (easy);
        if (multi != nullptr)
            curl_multi_cleanup (multi);
        if (headerList != nullptr)
            curl_slist_free_all (headerList);
    }

    ZARHttpTransfer::Result run()
    {
        using Outcome = ZARHttpTransfer::Outcome;

        if (! ZARHttpTransfer::isWebAddress (options.address))
            return { Outcome::refusedScheme, 0, ZARHttpTransfer::describeScheme (options.address) };

        initialiseLibraryOnce();
        multi = curl_multi_init();
        easy = curl_easy_init();
        if (multi == nullptr || easy == nullptr || ! setUp() || curl_multi_add_handle (multi, easy) != CURLM_OK)
            return { Outcome::failed, 0, "could not set up the exchange" };

        // The listener goes on before the flag is read, so a stop between the two is not missed.
        job = juce::ThreadPoolJob::getCurrentThreadPoolJob();
        if (job != nullptr)
            job->addListener (this);

        const auto start = nowMs();
        // The stall clock starts here, so a connection that takes too long to open counts as
        // silence as well.
        lastArrivalMs = start;

        for (;;)
        {
            if (shouldStop())
                return { Outcome::stopped, 0, {} };

            int running = 0;
            if (curl_multi_perform (multi, &running) != CURLM_OK)
                return { Outcome::failed, 0, "the transfer library failed" };

            // Taken before the limits are tested, so an answer that completes right at the
            // deadline still counts as answered.
            if (auto done = takeFinished())
                return *done;

            // A body past the cap ends at once, whatever the library makes of the refusal.
            if (tooLarge)
                return { Outcome::tooLarge, 0, {} };

            const auto now = nowMs();
            if (now - start >= options.deadlineMs)
                return { Outcome::timedOut, 0, {} };
            // With a limit of 3000 and the last arrival at 4000 ms, the exchange ends at the first
            // look from 7000 ms on.
            if (options.stallLimitMs > 0 && now - lastArrivalMs.load() >= options.stallLimitMs)
                return { Outcome::stalled, 0, {} };

            // With a deadline of 15000 ms, the wait is 50 ms after 10000 ms and 20 ms after 14980
            // ms. The lower bound of 1 matters when less than a millisecond is left: the cast
            // gives 0, and the loop would spin.
            const auto wait = juce::jlimit (1, ZARHttpTransfer::pollSliceMs, (int) (start + options.deadlineMs - now));
            curl_multi_poll (multi, nullptr, 0, wait, nullptr);
        }
    }

private:
    // The job's own flag covers a stop that was requested before the listener was added; the
    // signalled flag covers one that comes later, and it is never reset.
    bool shouldStop() const { return stopSignalled.load() || (job != nullptr && job->shouldExit()); }

    // Runs on the thread that signals the stop. curl_multi_wakeup may be called from another
    // thread, and if no poll is waiting at that moment the next one returns at once, so the signal
    // is not lost.
    void exitSignalSent() override
    {
        stopSignalled = true;
        curl_multi_wakeup (multi);
    }

    bool setUp()
    {
        for (const auto& line : options.headerLines)
            if (line.isNotEmpty())
                headerList = curl_slist_append (headerList, line.toRawUTF8());
        // No waiting for a "100 Continue" that a server may never send.
        headerList = curl_slist_append (headerList, "Expect:");
        if (headerList == nullptr)
            return false;

        // The library copies string options, so this local may end with the method. It does not
        // copy the header list or the error buffer, which is why those are members.
        const auto userAgent = juce::String ("curl/") + curl_version_info (CURLVERSION_NOW)->version;

        // The chain stops at the first option the library rejects, and run then gives up, so no
        // transfer starts with a limit or the scheme restriction missing. The size option acts on
        // a declared length, while receive counts what really arrives. NOSIGNAL keeps the library
        // from using process signals, which do not suit a program with several threads.
        bool ok = curl_easy_setopt (easy, CURLOPT_URL, options.address.toRawUTF8()) == CURLE_OK
                  && curl_easy_setopt (easy, CURLOPT_PROTOCOLS_STR, webSchemes) == CURLE_OK
                  && curl_easy_setopt (easy, CURLOPT_REDIR_PROTOCOLS_STR, webSchemes) == CURLE_OK
                  && curl_easy_setopt (easy, CURLOPT_NOSIGNAL, 1L) == CURLE_OK
                  && curl_easy_setopt (easy, CURLOPT_FOLLOWLOCATION, options.maxRedirects > 0 ? 1L : 0L) == CURLE_OK
                  && curl_easy_setopt (easy, CURLOPT_MAXREDIRS, (long) options.maxRedirects) == CURLE_OK
                  && curl_easy_setopt (easy, CURLOPT_CONNECTTIMEOUT_MS, (long) options.connectionTimeoutMs) == CURLE_OK
                  && curl_easy_setopt (easy, CURLOPT_MAXFILESIZE_LARGE, (curl_off_t) options.maxBytes) == CURLE_OK
                  && curl_easy_setopt (easy, CURLOPT_WRITEFUNCTION, &Exchange::receive) == CURLE_OK
                  && curl_easy_setopt (easy, CURLOPT_WRITEDATA, this) == CURLE_OK
                  && curl_easy_setopt (easy, CURLOPT_HEADERFUNCTION, &Exchange::receiveHeader) == CURLE_OK
                  && curl_easy_setopt (easy, CURLOPT_HEADERDATA, this) == CURLE_OK
                  && curl_easy_setopt (easy, CURLOPT_USERAGENT, userAgent.toRawUTF8()) == CURLE_OK
                  && curl_easy_setopt (easy, CURLOPT_HTTPHEADER, headerList) == CURLE_OK
                  && curl_easy_setopt (easy, CURLOPT_ERRORBUFFER, errorText) == CURLE_OK;

        // The command is set whatever the body: a body alone would turn a GET into a POST.
        if (options.body.getSize() > 0 || options.command == "POST")
        {
            // The size has to be set before the copy: without it the library would measure the
            // body as a C string and cut it at the first zero byte.
            ok = ok && curl_easy_setopt (easy, CURLOPT_POSTFIELDSIZE_LARGE, (curl_off_t) options.body.getSize()) == CURLE_OK
                 && curl_easy_setopt (easy, CURLOPT_COPYPOSTFIELDS, options.body.getSize() > 0 ? static_cast<const char*> (options.body.getData()) : "") == CURLE_OK;
            // Giving the library a body makes the request a POST; for a PUT, say, only the method
            // word is then replaced and the body stays.
            if (options.command != "POST")
                ok = ok && curl_easy_setopt (easy, CURLOPT_CUSTOMREQUEST, options.command.toRawUTF8()) == CURLE_OK;
        }
        else if (options.command != "GET")
        {
            ok = ok && curl_easy_setopt (easy, CURLOPT_CUSTOMREQUEST, options.command.toRawUTF8()) == CURLE_OK;
        }
        return ok;
    }

    // Gives the final result once the library reports the transfer as done, and nothing while it
    // is still running.
    std::optional<ZARHttpTransfer::Result> takeFinished()
    {
        using Outcome = ZARHttpTransfer::Outcome;

        int remaining = 0;
        while (auto* message = curl_multi_info_read (multi, &remaining))
        {
            if (message->msg != CURLMSG_DONE || message->easy_handle != easy)
                continue;

            const auto code = message->data.result;
            // Our own flags are read before the library's code, because a piece refused by receive
            // comes back as a plain write error that does not tell the cause.
            if (tooLarge || code == CURLE_FILESIZE_EXCEEDED)
                return ZARHttpTransfer::Result { Outcome::tooLarge, 0, {} };
            if (sinkFailed)
                return ZARHttpTransfer::Result { Outcome::sinkFailed, 0, {} };

            if (code == CURLE_OK)
            {
                // A 404 or a 500 is an answer too; judging the status is left to the caller.
                long status = 0;
                curl_easy_getinfo (easy, CURLINFO_RESPONSE_CODE, &status);
                return ZARHttpTransfer::Result { Outcome::answered, (int) status, {} };
            }

            if (code == CURLE_UNSUPPORTED_PROTOCOL)
            {
                long redirects = 0;
                char* effective = nullptr;
                curl_easy_getinfo (easy, CURLINFO_REDIRECT_COUNT, &redirects);
                // The effective address is the one used last, so after a redirect the text
                // describes the target and not the address in the options.
                curl_easy_getinfo (easy, CURLINFO_EFFECTIVE_URL, &effective);
                const auto address = effective != nullptr ? juce::String::fromUTF8 (effective) : juce::String();
                // The library says the same of an http address whose answer it will not speak (HTTP/0.9).
                if (! ZARHttpTransfer::isWebAddress (address))
                    return ZARHttpTransfer::Result { redirects > 0 ? Outcome::refusedRedirect : Outcome::refusedScheme, 0, ZARHttpTransfer::describeScheme (address) };
            }

            return ZARHttpTransfer::Result { Outcome::failed, 0, describeError (code) };
        }
        return std::nullopt;
    }

    // Called by the library inside curl_multi_perform, on this thread. No exception may cross it.
    static size_t receive (char* data, size_t size, size_t count, void* user)
    {
        auto& self = *static_cast<Exchange*> (user);
        const auto numBytes = size * count;
        self.lastArrivalMs = nowMs();
        self.received += (juce::int64) numBytes;

        // The total includes the current piece: with a cap of 1048576, 1040000 bytes received and
        // 16384 more make 1056384, so this piece is refused and never reaches the sink. Exactly
        // the cap is still accepted. Returning a count other than numBytes makes the library
        // abort.
        if (self.received > self.options.maxBytes)
        {
            self.tooLarge = true;
            return 0;
        }

        // This comes after the counting, so a dropped body is held to the cap as well. Reporting
        // the bytes as taken keeps the transfer going to its end.
        if (self.options.bodyOnlyOn200)
        {
            long status = 0;
            curl_easy_getinfo (self.easy, CURLINFO_RESPONSE_CODE, &status);
            if (status != 200)
                return numBytes;
        }

        try
        {
            // Without a sink the body is accepted and dropped. A sink that throws is treated like
            // one that returns false.
            if (self.sink == nullptr || self.sink (data, numBytes))
                return numBytes;
        }
        catch (...)
        {
        }
        self.sinkFailed = true;
        return 0;
    }

    // The library's own account of what went wrong, which names the cause (a header past its cap, an
    // HTTP/0.9 answer); its generic text for the code when it wrote none.
    juce::String describeError (CURLcode code) const
    {
        // The library reports its cap on a header line as a failed allocation, with no word of its own.
        if (code == CURLE_OUT_OF_MEMORY && received == 0)
            return "an answer header passed the limit of " + juce::String (CURL_MAX_HTTP_HEADER) + " bytes";

        // The buffer starts zeroed, so an empty text means the library wrote nothing; strnlen
        // keeps the length inside the buffer.
        const auto text = juce::String::fromUTF8 (errorText, (int) strnlen (errorText, sizeof (errorText)));
        return text.isNotEmpty() ? text : juce::String (curl_easy_strerror (code));
    }

    // Header lines count as arrivals for the stall limit but not as body bytes, and describeError
    // relies on received staying 0 until a body begins.
    static size_t receiveHeader (char*, size_t size, size_t count, void* user)
    {
        static_cast<Exchange*> (user)->lastArrivalMs = nowMs();
        return size * count;
    }

    const ZARHttpTransfer::Options& options;
    const ZARHttpTransfer::Sink& sink;

    CURLM* multi = nullptr;
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    juce::ThreadPoolJob* job = nullptr;
    char errorText[CURL_ERROR_SIZE] = {};

    // The stop flag is atomic because another thread sets it. The plain members below are touched
    // only on the thread that runs the loop, since the library calls receive from there.
    std::atomic<bool> stopSignalled { false };
    std::atomic<double> lastArrivalMs { 0.0 };
    juce::int64 received = 0;
    bool tooLarge = false, sinkFailed = false;
};
} // namespace

ZARHttpTransfer::Result ZARHttpTransfer::perform (const Options& options, const Sink& sink)
{
    // Whatever is thrown ends as a failed result, and the Exchange has freed its handles by then.
    // Exceptions from the sink do not get this far, as receive catches them.
    try
    {
        Exchange exchange (options, sink);
        return exchange.run();
    }
    catch (...)
    {
        return { Outcome::failed, 0, "out of memory" };
    }
}

bool ZARHttpTransfer::isWebAddress (const juce::String& address)
{
    const auto scheme = address.upToFirstOccurrenceOf (":", false, false);
    return address.containsChar (':') && (scheme.equalsIgnoreCase ("http") || scheme.equalsIgnoreCase ("https"));
}

juce::String ZARHttpTransfer::describeScheme (const juce::String& address)
{
    if (! address.containsChar (':'))
        return "none";
    // Only the characters a scheme may hold reach the log.
    const auto scheme = address.upToFirstOccurrenceOf (":", false, false).retainCharacters ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789+-.");
    return scheme.length() > maxSchemeLength ? scheme.substring (0, maxSchemeLength) + "..." : scheme;
}

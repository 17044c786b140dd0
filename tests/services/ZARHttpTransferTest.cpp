/*
 * Checks how an HTTP exchange ends when the server, the address, the receiver or the caller
 * misbehaves or gives up. Most tests go through transfer, which accepts each piece and counts its
 * bytes, so an early end has to come from the exchange's own limits or from a stop. The stop test
 * runs the same helper as a pool job, against servers that keep the exchange waiting in different
 * phases.
 */
#include "services/ZARHttpTransfer.h"

#include "support/ZARLoopbackHttpServer.h"

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace
{
using Reply = ZARLoopbackHttpServer::Reply;
using Behaviour = ZARLoopbackHttpServer::Behaviour;
using Outcome = ZARHttpTransfer::Outcome;

// Builds a reply sent in pieces of chunkBytes with a pause of intervalMs between them. The two
// numbers decide whether a size limit or a time limit is met first.
Reply paced (Behaviour behaviour, int chunkBytes, int intervalMs)
{
    auto reply = Reply::with (behaviour, 200, "start");
    reply.chunkBytes = chunkBytes;
    reply.chunkIntervalMs = intervalMs;
    reply.declareLength = false; // only the body's own size can tell
    return reply;
}

struct Received
{
    ZARHttpTransfer::Result result;
    // Only the count is kept, so the test itself stores nothing however much arrives.
    juce::int64 bytes = 0;
};

Received transfer (const ZARHttpTransfer::Options& options)
{
    Received received;
    received.result = ZARHttpTransfer::perform (options, [&received] (const void*, size_t numBytes)
                                                { received.bytes += (juce::int64) numBytes; return true; });
    return received;
}

// A port whose accept queue is full: a connect to it is never completed, as with a server that is gone.
class UnansweredPort
{
public:
    UnansweredPort()
    {
        // Zeroed, so the port is 0 and bind lets the system choose a free one. That is why
        // getsockname has to run before the port can be read.
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl (INADDR_LOOPBACK);
        socklen_t length = sizeof (address);
        ::bind (listener, reinterpret_cast<sockaddr*> (&address), length);
        ::listen (listener, 0);
        ::getsockname (listener, reinterpret_cast<sockaddr*> (&address), &length);
        // The socket address holds the port in network byte order.
        port = ntohs (address.sin_port);

        // One connection fills the queue; it is never accepted.
        ::connect (filler, reinterpret_cast<sockaddr*> (&address), length);
    }

    ~UnansweredPort()
    {
        ::close (filler);
        ::close (listener);
    }

    juce::String address() const { return "http://127.0.0.1:" + juce::String (port) + "/"; }

private:
    // Both sockets are opened by these initialisers, before the constructor's body binds and
    // connects them.
    int listener = ::socket (AF_INET, SOCK_STREAM, 0);
    int filler = ::socket (AF_INET, SOCK_STREAM, 0);
    int port = 0;
};

// The transfer as the job of a pool, so that the pool can ask it to stop.
class TransferJob : public juce::ThreadPoolJob
{
public:
    explicit TransferJob (ZARHttpTransfer::Options o)
        : juce::ThreadPoolJob ("Transfer")
        , options (std::move (o)) {}

    JobStatus runJob() override
    {
        // Runs on the pool's thread; the test reads the value after removeAllJobs has confirmed
        // that the job is over.
        received = transfer (options);
        return jobHasFinished;
    }

    ZARHttpTransfer::Options options;
    Received received;
};
} // namespace

TEST (ZARHttpTransfer, EveryHostileAnswerEndsWithItsOwnOutcomeAndKeepsNoMoreThanTheCap)
{
    ZARLoopbackHttpServer server;
    constexpr juce::int64 cap = 64 * 1024;

    auto hugeDeclared = Reply::with (Behaviour::stallBody, 200, "abc");
    // Far above the cap, while only the three bytes of the text are sent. The announcement itself
    // must end the exchange as tooLarge; a count of received bytes would never get there.
    hugeDeclared.declaredLength = 1000000000000; // a terabyte announced
    server.route ("/huge-declared", hugeDeclared);
    // Without pauses, two pieces of 32 KiB already fill the 64 KiB cap, so the size limit is met
    // long before the deadline.
    server.route ("/huge-body", paced (Behaviour::endlessBody, 32 * 1024, 0));
    // 100 bytes every 50 ms make about 3000 bytes in the 1500 ms allowed, far below the cap, so
    // the deadline has to end this one.
    server.route ("/trickle", paced (Behaviour::endlessBody, 100, 50));
    server.route ("/silent", Reply::with (Behaviour::silence));
    server.route ("/to-ftp", Reply::redirect ("ftp://127.0.0.1/installer.exe"));
    server.route ("/to-file", Reply::redirect ("file:///etc/passwd"));
    server.route ("/fine", Reply::text (200, "fine"));

    struct Case
    {
        const char* name;
        juce::String address;
        Outcome outcome;
        // For a refusal this is the scheme that was turned down, or "none" if the address has no
        // scheme; otherwise it is empty.
        juce::String detail;
    };
    const auto base = server.getBaseAddress();
    const std::vector<Case> cases = {
        { "answer", base + "/fine", Outcome::answered, {} },
        { "huge declared length", base + "/huge-declared", Outcome::tooLarge, {} },
        { "huge body", base + "/huge-body", Outcome::tooLarge, {} },
        { "endless slow body", base + "/trickle", Outcome::timedOut, {} },
        { "silence", base + "/silent", Outcome::stalled, {} },
        { "redirect to ftp", base + "/to-ftp", Outcome::refusedRedirect, "ftp" },
        { "redirect to a file", base + "/to-file", Outcome::refusedRedirect, "file" },
        { "file address", "file:///etc/passwd", Outcome::refusedScheme, "file" },
        { "ftp address", "ftp://127.0.0.1/x", Outcome::refusedScheme, "ftp" },
        { "no scheme", "/etc/passwd", Outcome::refusedScheme, "none" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ZARHttpTransfer::Options options;
        options.address = c.address;
        // Leaves room for redirects, so the two redirect cases fail because of their scheme and
        // not because of the hop count.
        options.maxRedirects = 3;
        options.maxBytes = cap;
        options.deadlineMs = 1500;
        // The silent case gets 300 ms, below the 1500 ms deadline, so it ends as stalled and not
        // as timedOut. With 0 in the other cases, the pauses of the slow body do not count as a
        // stall.
        options.stallLimitMs = c.outcome == Outcome::stalled ? 300 : 0;

        const auto received = transfer (options);
        EXPECT_EQ (received.result.outcome, c.outcome);
        EXPECT_EQ (received.result.detail, c.detail);
        EXPECT_LE (received.bytes, cap);
        if (c.outcome == Outcome::answered)
        {
            EXPECT_EQ (received.result.statusCode, 200);
        }
    }

    // Refused addresses and refused redirects never reach anything but the first, plain hop.
    EXPECT_EQ (server.countRequests ("/to-ftp"), 1);
    EXPECT_EQ (server.countRequests ("/to-file"), 1);
    EXPECT_EQ (server.countRequests ("/huge-declared"), 1);
}

TEST (ZARHttpTransfer, AReceiverThatGivesUpEndsTheExchange)
{
    ZARLoopbackHttpServer server;
    server.route ("/body", Reply::text (200, juce::String::repeatedString ("x", 100000)));

    ZARHttpTransfer::Options options;
    options.address = server.getBaseAddress() + "/body";
    const auto refusing = ZARHttpTransfer::perform (options, [] (const void*, size_t)
                                                    { return false; });
    EXPECT_EQ (refusing.outcome, Outcome::sinkFailed);

    // An exception from the receiver must not leave perform; it ends in the same outcome as a
    // returned false. The return type is written out because the body has no return statement to
    // deduce bool from.
    const auto throwing = ZARHttpTransfer::perform (options, [] (const void*, size_t) -> bool
                                                    { throw std::bad_alloc(); });
    EXPECT_EQ (throwing.outcome, Outcome::sinkFailed);
}

// A download keeps only a successful answer's body: an error page is read to its end and given to no one.
TEST (ZARHttpTransfer, AnErrorPageReachesTheSinkOnlyWhenAsked)
{
    ZARLoopbackHttpServer server;
    server.route ("/missing", Reply::text (404, juce::String::repeatedString ("e", 5000)));
    server.route ("/file", Reply::text (200, juce::String::repeatedString ("f", 5000)));

    for (const bool onlyOn200 : { false, true })
    {
        ZARHttpTransfer::Options options;
        options.bodyOnlyOn200 = onlyOn200;
        options.address = server.getBaseAddress() + "/missing";
        const auto missing = transfer (options);
        // An error page is still a complete exchange, so the outcome is answered and the caller
        // has to look at the status code.
        EXPECT_EQ (missing.result.outcome, Outcome::answered);
        EXPECT_EQ (missing.result.statusCode, 404);
        EXPECT_EQ (missing.bytes, onlyOn200 ? 0 : 5000);

        options.address = server.getBaseAddress() + "/file";
        EXPECT_EQ (transfer (options).bytes, 5000) << onlyOn200;
    }
}

// Whatever the server does, a stop reaches the exchange at once: while connecting, while waiting for the
// answer, and between two pieces of a body that comes slower than anything a read would wait for.
TEST (ZARHttpTransfer, AStopEndsTheExchangeInEveryPhase)
{
    ZARLoopbackHttpServer server;
    server.route ("/silent", Reply::with (Behaviour::silence));
    // One byte per second: data does keep coming, but a stop that was looked at only when a piece
    // arrives would come late.
    server.route ("/trickle", paced (Behaviour::endlessBody, 1, 1000));
    auto stall = Reply::with (Behaviour::stallBody, 200, "first");
    // Five bytes of the announced 1000 are sent, so the exchange goes on waiting for the rest.
    stall.declaredLength = 1000;
    server.route ("/stall", stall);
    UnansweredPort unanswered;

    for (const auto& address : { unanswered.address(), server.getBaseAddress() + "/silent", server.getBaseAddress() + "/trickle", server.getBaseAddress() + "/stall" })
    {
        SCOPED_TRACE (address);
        ZARHttpTransfer::Options options;
        options.address = address;
        // Both limits are far beyond the ten seconds allowed for the stop below, so neither of
        // them can end the exchange in its place.
        options.connectionTimeoutMs = 30000;
        options.deadlineMs = 60000;

        TransferJob job (options);
        juce::ThreadPool pool (1);
        // The job stays owned by this scope, and the pool, declared after it, is destroyed first.
        pool.addJob (&job, false);
        juce::Thread::sleep (300); // well inside the exchange, whichever phase it waits in

        ASSERT_TRUE (pool.removeAllJobs (true, 10000));
        EXPECT_EQ (job.received.result.outcome, Outcome::stopped);
    }
}

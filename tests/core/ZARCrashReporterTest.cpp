/*
 * Installs the crash handler through a logger, crashes a child process and checks the report it
 * leaves in the log, then how several loggers share the one handler. Signal handlers are
 * process-wide, so each test puts back or compares the handler that stood before it. The child's
 * traces reach the parent by three routes: its exit status, one byte in a pipe and the log lines.
 */
#include "core/ZARCrashReporter.h"
#include "core/ZARLogger.h"
#include "support/CrashInChild.h"
#include "support/LogTail.h"
#include "support/SanitizerSkip.h"

#include <gtest/gtest.h>

#include <regex>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
// A signal handler takes no user argument, so the pipe end has to be a global, set before the
// handler is installed.
int markerFd = -1;

// Uses write alone because few calls are allowed inside a signal handler; the byte proves that the
// crash was passed on.
void earlierHandler (int, siginfo_t*, void*)
{
    const char mark = 'H';
    [[maybe_unused]] const auto written = write (markerFd, &mark, 1);
}

bool handlerIsOurs (int signalNumber)
{
    struct sigaction current
    {
    };
    // A null new action only reads the current one, so asking changes nothing.
    sigaction (signalNumber, nullptr, &current);
    return (current.sa_flags & SA_SIGINFO) != 0 && current.sa_sigaction != earlierHandler && current.sa_handler != SIG_DFL;
}
} // namespace

TEST (ZARCrashReporter, ReportsTheCrashThenPassesItOnSoTheChildStillDies)
{
    SKIP_UNDER_SANITIZER (SanitizerSkipReason::deliberateCrash);
    int pipeFds[2];
    ASSERT_EQ (pipe (pipeFds), 0);
    markerFd = pipeFds[1];

    struct sigaction earlier
    {
    }, original {};
    earlier.sa_sigaction = earlierHandler;
    earlier.sa_flags = SA_SIGINFO;
    sigemptyset (&earlier.sa_mask);
    sigaction (SIGSEGV, &earlier, &original);

    LogTail tail;
    int status = 0;
    {
        // The logger is never switched off by hand: the end of this scope must remove the handler.
        ZARLogger logger (nullptr);
        logger.setCrashReportsEnabled (true);
        EXPECT_TRUE (ZARCrashReporter::isInstalled());
        EXPECT_TRUE (handlerIsOurs (SIGSEGV));
        status = crashInChild();
    }

    // Off again, the earlier handler is back in place.
    EXPECT_FALSE (ZARCrashReporter::isInstalled());
    struct sigaction now
    {
    };
    // One call both restores the original handler and hands back the one the logger left in place.
    sigaction (SIGSEGV, &original, &now);
    EXPECT_EQ (now.sa_sigaction, earlierHandler);

    // Without this close, a child that wrote no mark would leave the read below waiting forever;
    // now it returns 0 and the test fails.
    close (pipeFds[1]);
    char mark = 0;
    EXPECT_EQ (read (pipeFds[0], &mark, 1), 1);
    EXPECT_EQ (mark, 'H');
    close (pipeFds[0]);

    ASSERT_TRUE (WIFSIGNALED (status)) << status;
    EXPECT_EQ (WTERMSIG (status), SIGSEGV);

    const auto lines = tail.lines();

    juce::StringArray report;
    for (const auto& line : lines)
        if (line.contains ("[ERROR] "))
            report.add (line.fromFirstOccurrenceOf ("[ERROR] ", false, false));

    const auto rule = juce::String::repeatedString ("=", 61);
    // Seven lines are a report without frames: three of header, time, exception, an empty line and
    // the closing rule.
    ASSERT_GE (report.size(), 7) << tail.text();
    EXPECT_EQ (report[0], rule);
    EXPECT_EQ (report[1], "====================       CRASH        =====================");
    EXPECT_EQ (report[2], rule);
    EXPECT_TRUE (std::regex_match (report[3].toStdString(), std::regex (R"(Time: \d{1,2} [A-Z][a-z]{2} \d{4} \d{1,2}:\d{2}:\d{2}(am|pm))"))) << report[3];
    EXPECT_EQ (report[4], "Exception: SIGSEGV (signal 11)");
    EXPECT_EQ (report[report.size() - 1], rule);
    EXPECT_EQ (report[report.size() - 2], "");

    int frames = 0;
    const std::regex frame (R"(\d+: [^:]+: .+ \+ 0x[0-9a-f]+)");
    // Frames fill the lines from index 5 up to the empty line; a seven-line report gives none and
    // fails the count below.
    for (int i = 5; i < report.size() - 2; ++i)
    {
        EXPECT_TRUE (std::regex_match (report[i].toStdString(), frame)) << report[i];
        ++frames;
    }
    EXPECT_GT (frames, 0);
    EXPECT_TRUE (tail.text().contains ("ReportsTheCrashThenPassesItOnSoTheChildStillDies_Test::TestBody() + 0x")) << tail.text();

    // Lines of the report carry no instance id.
    for (const auto& line : lines)
    {
        if (line.contains ("[ERROR] "))
        {
            EXPECT_TRUE (std::regex_search (line.toStdString(), std::regex (R"(^\[[^\]]+Z\]\[ERROR\] )"))) << line;
        }
    }
}

TEST (ZARCrashReporter, EnablingTwiceInstallsOnceAndEveryLoggerMustLetGo)
{
    // The handler in place before: the default one, or a sanitizer's.
    struct sigaction before
    {
    };
    sigaction (SIGSEGV, nullptr, &before);

    // Repeated enabling by one logger counts once, so a single switch-off releases its hold. The
    // handler stays for the second logger until that one is destroyed.
    ZARLogger first (nullptr);
    {
        ZARLogger second (nullptr);
        first.setCrashReportsEnabled (true);
        first.setCrashReportsEnabled (true);
        second.setCrashReportsEnabled (true);
        EXPECT_TRUE (first.areCrashReportsEnabled());
        first.setCrashReportsEnabled (false);
        EXPECT_FALSE (first.areCrashReportsEnabled());
        EXPECT_TRUE (ZARCrashReporter::isInstalled());
    }
    EXPECT_FALSE (ZARCrashReporter::isInstalled());
    struct sigaction now
    {
    };
    sigaction (SIGSEGV, nullptr, &now);
    EXPECT_EQ (now.sa_handler, before.sa_handler);
}

TEST (ZARCrashReporter, WritesTheNullLineAndStillTheStack)
{
    ZARLogger logger (nullptr);
    logger.setCrashReportsEnabled (true);
    LogTail tail;
    // Called directly with no signal raised, so the stack is this test's own and the process
    // carries on.
    ZARCrashReporter::writeCrashReport (nullptr);
    logger.setCrashReportsEnabled (false);

    const auto text = tail.text();
    EXPECT_TRUE (text.contains ("[ERROR] Exception: unknown (siginfo_t was null)\n")) << text;
    EXPECT_TRUE (text.contains ("WritesTheNullLineAndStillTheStack_Test::TestBody() + 0x")) << text;
}

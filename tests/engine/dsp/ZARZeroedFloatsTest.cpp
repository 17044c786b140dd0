#include "engine/dsp/ZARZeroedFloats.h"
#include "support/SanitizerSkip.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#if defined(__linux__)
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

TEST (ZARZeroedFloats, ComesZeroedAgainAfterUseAndMovesItsMemory)
{
    ZARZeroedFloats floats;
    EXPECT_TRUE (floats.empty());

    for (int round = 0; round < 2; ++round)
    {
        floats.allocate (1 << 20);
        ASSERT_EQ (floats.size(), (size_t) 1 << 20);
        EXPECT_TRUE (std::all_of (floats.data(), floats.data() + floats.size(), [] (float x)
                                  { return x == 0.0f; }));
        std::fill (floats.data(), floats.data() + floats.size(), 1.0f);
    }

    auto* memory = floats.data();
    ZARZeroedFloats moved (std::move (floats));
    EXPECT_EQ (moved.data(), memory);
    EXPECT_TRUE (floats.empty());
    EXPECT_EQ (moved[12345], 1.0f);

    moved.release();
    EXPECT_TRUE (moved.empty());
    EXPECT_EQ (moved.data(), nullptr);
}

#if defined(__linux__)
// The host may start a child process while audio runs: the lines must not become copy-on-write, or the next
// writes would fault page by page on the audio thread.
TEST (ZARZeroedFloats, AChildProcessLeavesThePagesWritableWithoutFaults)
{
    ZARZeroedFloats floats;
    floats.allocate (1u << 20); // 4 MiB, a thousand pages
    const auto pageFloats = (size_t) sysconf (_SC_PAGESIZE) / sizeof (float);
    for (size_t i = 0; i < floats.size(); i += pageFloats)
        floats[i] = 1.0f;

    const auto child = fork();
    ASSERT_GE (child, 0);
    if (child == 0)
        _exit (0);
    int status = 0;
    ASSERT_EQ (waitpid (child, &status, 0), child);

    rusage before {}, after {};
    getrusage (RUSAGE_THREAD, &before);
    for (size_t i = 0; i < floats.size(); i += pageFloats)
        floats[i] = 2.0f;
    getrusage (RUSAGE_THREAD, &after);

    EXPECT_LT (after.ru_minflt - before.ru_minflt, 16) << "pages copied after the child started";
    EXPECT_EQ (floats[floats.size() - 1], 0.0f);
}
#endif

#if defined(__linux__)
// The audio thread writes the lines from the first block on: every page must already be in memory.
TEST (ZARZeroedFloats, EveryPageIsResidentBeforeTheFirstWrite)
{
    SKIP_UNDER_SANITIZER (SanitizerSkipReason::pageFaults);
    for (const size_t count : { (size_t) 1000, (size_t) 1 << 20, ((size_t) 1 << 21) + 4160 })
    {
        ZARZeroedFloats floats;
        floats.allocate (count);
        const auto pageFloats = (size_t) sysconf (_SC_PAGESIZE) / sizeof (float);

        rusage before {}, after {};
        getrusage (RUSAGE_THREAD, &before);
        for (size_t i = 0; i < floats.size(); i += pageFloats)
            floats[i] = 1.0f;
        floats[count - 1] = 1.0f;
        getrusage (RUSAGE_THREAD, &after);

        EXPECT_EQ (after.ru_minflt - before.ru_minflt, 0) << count << " floats";
    }
}

// A prepare on the audio thread leaves the pages to come in on first use, and only while it runs.
TEST (ZARZeroedFloats, PagesOnFirstUseLeavesTheLinesToFaultInForItsScopeOnly)
{
    const auto count = (size_t) 1 << 21;
    const auto pageFloats = (size_t) sysconf (_SC_PAGESIZE) / sizeof (float);
    const auto faultsWritingEveryPage = [&] (ZARZeroedFloats& floats)
    {
        rusage before {}, after {};
        getrusage (RUSAGE_THREAD, &before);
        for (size_t i = 0; i < floats.size(); i += pageFloats)
            floats[i] = 1.0f;
        getrusage (RUSAGE_THREAD, &after);
        return after.ru_minflt - before.ru_minflt;
    };

    ZARZeroedFloats onFirstUse, resident;
    {
        const ZARZeroedFloats::PagesOnFirstUse outer;
        {
            const ZARZeroedFloats::PagesOnFirstUse nested;
        }
        onFirstUse.allocate (count);
    }
    resident.allocate (count);

    EXPECT_GT (faultsWritingEveryPage (onFirstUse), 0);
    EXPECT_EQ (onFirstUse[0], 1.0f);
    EXPECT_EQ (onFirstUse[count - 1], 0.0f);
    SKIP_UNDER_SANITIZER (SanitizerSkipReason::pageFaults);
    EXPECT_EQ (faultsWritingEveryPage (resident), 0);
}

// A write to memory left for first use brings in one small page: a huge one would be zeroed whole, a
// stall of its own on the audio thread.
TEST (ZARZeroedFloats, PagesOnFirstUseComeInOneSmallPageAtATime)
{
    const auto count = (size_t) 1 << 21; // 8 MiB, room for aligned huge pages
    const auto pageBytes = (size_t) sysconf (_SC_PAGESIZE);
    ZARZeroedFloats floats;
    {
        const ZARZeroedFloats::PagesOnFirstUse onFirstUse;
        floats.allocate (count);
    }

    floats[count / 2] = 1.0f;

    const auto bytes = count * sizeof (float);
    std::vector<unsigned char> resident ((bytes + pageBytes - 1) / pageBytes);
    ASSERT_EQ (mincore (floats.data(), bytes, resident.data()), 0);
    EXPECT_EQ (std::count_if (resident.begin(), resident.end(), [] (unsigned char page)
                              { return (page & 1) != 0; }),
               1);
}
#endif

#include "engine/dsp/ZARZeroedFloatsHandOver.h"
#include "engine/dsp/ZARZeroedFloatsStock.h"
#include "support/SanitizerSkip.h"

#include <gtest/gtest.h>

#if defined(__linux__)
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <memory>
#include <thread>
#include <vector>

namespace
{
using Use = ZARZeroedFloatsStock::Use;

size_t pageFloats()
{
    return (size_t) sysconf (_SC_PAGESIZE) / sizeof (float);
}

bool isMapped (const float* floats)
{
    const auto pageBytes = (uintptr_t) sysconf (_SC_PAGESIZE);
    unsigned char resident = 0;
    return mincore ((void*) ((uintptr_t) floats & ~(pageBytes - 1)), (size_t) pageBytes, &resident) == 0;
}

long faultsWritingEveryPage (ZARZeroedFloats& floats)
{
    rusage before {}, after {};
    getrusage (RUSAGE_THREAD, &before);
    for (size_t i = 0; i < floats.size(); i += pageFloats())
        floats[i] = 1.0f;
    floats[floats.size() - 1] = 1.0f;
    getrusage (RUSAGE_THREAD, &after);
    return after.ru_minflt - before.ru_minflt;
}

// Arrays of these sizes, made on this thread and let go of into the stock.
std::unique_ptr<ZARZeroedFloatsStock> stockOf (const std::vector<size_t>& sizes)
{
    auto stock = std::make_unique<ZARZeroedFloatsStock>();
    const ZARZeroedFloatsStock::Scope filling (stock.get(), Use::fill);
    for (const auto size : sizes)
        ZARZeroedFloats().allocate (size);
    return stock;
}
} // namespace

// A prepare asked of the audio thread: what it allocates is taken from arrays made ahead, resident, and
// what it lets go of stays mapped until a thread that may wait frees it.
TEST (ZARZeroedFloatsStock, ADrawingThreadTakesArraysOfItsSizesAndKeepsWhatItLetsGo)
{
    const size_t small = 1000, large = ((size_t) 1 << 21) + 4160;
    auto stock = stockOf ({ small, large });
    ASSERT_EQ (stock->numFresh(), 2u);

    ZARZeroedFloats line, other, unstocked;
    line.allocate (4096);
    line[0] = 3.0f;
    const auto* replaced = line.data();

    {
        const ZARZeroedFloatsStock::Scope drawing (stock.get(), Use::draw);
        line.allocate (large);
        other.allocate (small);
        unstocked.allocate (12345); // no array of its size: mapped the ordinary way
        const auto faults = faultsWritingEveryPage (line) + faultsWritingEveryPage (other);
        if (testSanitizer == nullptr) // a sanitizer's shadow of the arrays comes in on first use
            EXPECT_EQ (faults, 0);
    }

    EXPECT_EQ (line.size(), large);
    EXPECT_EQ (other.size(), small);
    EXPECT_EQ (unstocked.size(), 12345u);
    EXPECT_EQ (stock->numFresh(), 0u);
    EXPECT_EQ (stock->numSpent(), 1u);
    ASSERT_TRUE (isMapped (replaced));
    EXPECT_EQ (replaced[0], 3.0f);

    // Outside the scope arrays go back to the system as before.
    stock.reset();
    EXPECT_FALSE (isMapped (replaced));
}

// The loading thread offers, the preparing thread takes and gives back without waiting, and a later
// offer or the owner frees what came back and what nobody took.
TEST (ZARZeroedFloatsStock, TheHandOverFreesOnlyOffThePreparingThread)
{
    ZARZeroedFloatsHandOver handOver;
    EXPECT_TRUE (handOver.isIdle());
    EXPECT_EQ (handOver.take (48000.0), nullptr);

    handOver.offer (stockOf ({ 4096 }), 96000.0);
    handOver.offer (stockOf ({ 8192 }), 48000.0); // the first, never taken, is freed here
    EXPECT_FALSE (handOver.isIdle());
    EXPECT_EQ (handOver.take (44100.0), nullptr); // made for another prepare: it stays offered

    ZARZeroedFloats line;
    line.allocate (100);
    const auto* replaced = line.data();

    std::thread preparing ([&]
                           {
                               auto* taken = handOver.take (48000.0);
                               {
                                   const ZARZeroedFloatsStock::Scope drawing (taken, Use::draw);
                                   line.allocate (8192);
                               }
                               handOver.giveBack (taken); });
    preparing.join();

    EXPECT_EQ (line.size(), 8192u);
    EXPECT_FALSE (handOver.isIdle());
    EXPECT_TRUE (isMapped (replaced));

    handOver.freeGivenBack();
    EXPECT_TRUE (handOver.isIdle());
    EXPECT_FALSE (isMapped (replaced));
}
#endif

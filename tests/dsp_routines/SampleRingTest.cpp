/*
 * Checks a float ring buffer by writing consecutive numbers and expecting them back in order, so a
 * lost, repeated or misplaced sample shows as a wrong value. Scripted sequences cover full, empty,
 * wrapped and refused calls on one thread; separate tests cover peek offsets, a ring without
 * storage, reset, allocation, and a writer and reader on two threads. A small wrapper initialises
 * and releases the ring, so a test that returns early on a failed assertion still frees it. The
 * numbers follow from one spare element: a ring of capacity 4 has 5 elements and counts positions
 * modulo 5.
 */
#include "dsp_routines/SampleRing.h"

#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>
#include <string>
#include <thread>
#include <vector>

namespace
{
// The ring under test, released at the end.
struct Ring
{
    explicit Ring (int capacity) { ringInit (ring, capacity); }
    ~Ring() { ringRelease (ring); }
    SampleRing ring;
};

// A negative n is treated as 0, which lets the scripts pass a count of -1 through here.
std::vector<float> counting (int n, float start)
{
    std::vector<float> values ((size_t) std::max (n, 0));
    std::iota (values.begin(), values.end(), start);
    return values;
}

// One step of a scripted sequence: an operation, its count (or peek offset) and what must happen.
struct Step
{
    enum Operation
    {
        write,
        read,
        peek
    } operation;
    // May be negative, to check that the call is refused.
    int count;
    bool succeeds;
    // Checked after refused steps as well, so a failed call must leave the fill level as it was.
    int readableAfter;
    // Used by peek alone and relative to the read position; a negative value looks back at samples
    // already read.
    int offset = 0;
};

struct Script
{
    std::string name;
    int capacity;
    std::vector<Step> steps;
};

// Writes number the samples consecutively; reads and peeks check that they come back in order.
void runScript (const Script& script)
{
    Ring ring (script.capacity);
    // Both counters move only after a success, so a refused call that had moved a position would
    // show as wrong values in a later step.
    float nextWritten = 1.0f, nextRead = 1.0f;

    for (size_t i = 0; i < script.steps.size(); ++i)
    {
        const auto& step = script.steps[i];
        SCOPED_TRACE (script.name + ", step " + std::to_string (i));
        // At least one element, so data() points at real storage for counts of 0 and -1. The fill
        // of -1 differs from the written samples, which start at 1, so an element that was not
        // copied is noticed.
        std::vector<float> buffer ((size_t) std::max (step.count, 1), -1.0f);

        switch (step.operation)
        {
            case Step::write:
            {
                const auto samples = counting (step.count, nextWritten);
                // A failed ASSERT returns from runScript alone, so the remaining scripts still
                // run.
                ASSERT_EQ (ringWrite (ring.ring, samples.data(), step.count), step.succeeds);
                if (step.succeeds)
                    nextWritten += (float) step.count;
                break;
            }
            case Step::read:
                ASSERT_EQ (ringRead (ring.ring, buffer.data(), step.count), step.succeeds);
                if (step.succeeds)
                {
                    EXPECT_EQ (std::vector<float> (buffer.begin(), buffer.begin() + step.count), counting (step.count, nextRead));
                    nextRead += (float) step.count;
                }
                break;
            case Step::peek:
                ASSERT_EQ (ringPeek (ring.ring, buffer.data(), step.count, step.offset), step.succeeds);
                if (step.succeeds)
                {
                    // A peek leaves nextRead alone. In the script of capacity 6, nextRead is 5
                    // after four reads, so offset -5 expects 0, 1, 2, 3, 4, 5: the leading 0 is an
                    // element not written since ringInit, which must therefore have zeroed the
                    // storage.
                    EXPECT_EQ (std::vector<float> (buffer.begin(), buffer.begin() + step.count), counting (step.count, nextRead + (float) step.offset));
                }
                break;
        }

        EXPECT_EQ (ringReadable (ring.ring), step.readableAfter);
        // One element stays unused so that a full ring can be told from an empty one.
        EXPECT_EQ (ringReadable (ring.ring) + ringWritable (ring.ring), ring.ring.size - 1);
    }
}
} // namespace

TEST (SampleRing, InitSizesTheStorageOneBeyondTheCapacity)
{
    Ring ring (4);
    EXPECT_EQ (ring.ring.size, 5);
    EXPECT_NE (ring.ring.data, nullptr);
    EXPECT_EQ (ringReadable (ring.ring), 0);
    EXPECT_EQ (ringWritable (ring.ring), 4);
}

TEST (SampleRing, EdgeCases)
{
    using S = Step;
    // The last script in numbers: with 5 elements, writing and reading 4 puts the read position at
    // 4, and the next 3 samples land in elements 4, 0 and 1, leaving the write position at 2.
    // Offset -2 starts at element 2, the write position itself, from where nothing counts as
    // available, so it is refused; -1 starts at element 3, which still holds sample 4.
    const std::vector<Script> scripts = {
        { "fill to capacity, then one more", 4, { { S::write, 4, true, 4 }, { S::write, 1, false, 4 }, { S::read, 4, true, 0 }, { S::read, 1, false, 0 } } },
        { "crossing the end keeps order", 4, { { S::write, 3, true, 3 }, { S::read, 3, true, 0 }, { S::write, 4, true, 4 }, { S::read, 4, true, 0 } } },
        { "reads crossing the end", 4, { { S::write, 3, true, 3 }, { S::read, 2, true, 1 }, { S::write, 3, true, 4 }, { S::read, 3, true, 1 }, { S::read, 1, true, 0 } } },
        { "too large a wrapped write", 4, { { S::write, 3, true, 3 }, { S::read, 1, true, 2 }, { S::write, 3, false, 2 }, { S::write, 2, true, 4 } } },
        { "too large a wrapped read", 4, { { S::write, 4, true, 4 }, { S::read, 3, true, 1 }, { S::write, 2, true, 3 }, { S::read, 4, false, 3 }, { S::read, 3, true, 0 } } },
        { "zero counts", 3, { { S::read, 0, true, 0 }, { S::write, 0, true, 0 }, { S::write, 3, true, 3 }, { S::write, 0, true, 3 }, { S::read, 0, true, 3 } } },
        { "negative counts are refused", 3, { { S::write, 2, true, 2 }, { S::write, -1, false, 2 }, { S::read, -1, false, 2 }, { S::peek, -1, false, 2 } } },
        { "peek at offset 0 matches the next read", 4, { { S::write, 4, true, 4 }, { S::peek, 4, true, 4 }, { S::peek, 2, true, 4, 2 }, { S::read, 4, true, 0 } } },
        { "peek beyond what is written", 4, { { S::write, 2, true, 2 }, { S::peek, 3, false, 2 }, { S::peek, 2, false, 2, 1 }, { S::peek, 1, true, 2, 1 } } },
        { "peek back at read samples", 6, { { S::write, 5, true, 5 }, { S::read, 4, true, 1 }, { S::peek, 3, true, 1, -2 }, { S::peek, 6, true, 1, -5 } } },
        { "peek back at samples the writer overwrote", 4, { { S::write, 4, true, 4 }, { S::read, 4, true, 0 }, { S::write, 3, true, 3 }, { S::peek, 2, false, 3, -2 }, { S::peek, 1, true, 3, -1 } } },
    };

    for (const auto& script : scripts)
        runScript (script);
}

TEST (SampleRing, PeekStartsWrapOnceEitherWay)
{
    Ring ring (4);
    const auto samples = counting (4, 1.0f);
    ASSERT_TRUE (ringWrite (ring.ring, samples.data(), 4));
    float out[4] {};
    // With the read position at 0 and 5 elements, the start must lie in -5 to 9, so that adding or
    // subtracting 5 once brings it inside. A count of 0 leaves the start as the one thing being
    // checked.
    EXPECT_FALSE (ringPeek (ring.ring, out, 0, 10));
    EXPECT_FALSE (ringPeek (ring.ring, out, 0, -6));
    EXPECT_TRUE (ringPeek (ring.ring, out, 0, -5));
    EXPECT_TRUE (ringPeek (ring.ring, out, 0, 9));

    // Ahead of a read position near the end of the storage the span wraps to its start.
    ASSERT_TRUE (ringRead (ring.ring, out, 4)); // readPos 4, the last element
    // Lands in elements 4, 0, 1 and 2. Offset 2 from read position 4 gives 6, wrapped to element
    // 1, which holds the third sample.
    ASSERT_TRUE (ringWrite (ring.ring, samples.data(), 4));
    ASSERT_TRUE (ringPeek (ring.ring, out, 2, 2));
    EXPECT_EQ (out[0], 3.0f);
    EXPECT_EQ (out[1], 4.0f);
}

TEST (SampleRing, ZeroCapacityIsAnEmptyRecordThatRefusesEverything)
{
    for (const int capacity : { 0, -3 })
    {
        Ring ring (capacity);
        EXPECT_EQ (ring.ring.data, nullptr);
        EXPECT_EQ (ring.ring.size, 0);
        EXPECT_EQ (ringReadable (ring.ring), 0);
        // Follows from size - readable - 1 with a size of 0, so a caller must be ready for a
        // negative result.
        EXPECT_EQ (ringWritable (ring.ring), -1);

        float sample = 1.0f;
        EXPECT_FALSE (ringWrite (ring.ring, &sample, 1));
        // Even a count of 0 is refused here, while a ring with storage accepts it.
        EXPECT_FALSE (ringWrite (ring.ring, &sample, 0));
        EXPECT_FALSE (ringRead (ring.ring, &sample, 1));
        EXPECT_FALSE (ringRead (ring.ring, &sample, 0));
        EXPECT_FALSE (ringPeek (ring.ring, &sample, 0, 0));
    }
}

TEST (SampleRing, ResetEmptiesAndZeroes)
{
    Ring ring (5);
    const auto samples = counting (4, 1.0f);
    ASSERT_TRUE (ringWrite (ring.ring, samples.data(), 4));
    ringReset (ring.ring);
    EXPECT_EQ (ringReadable (ring.ring), 0);
    EXPECT_EQ (ringWritable (ring.ring), 5);

    // The old samples are gone even for a look back.
    float out[4] { -1, -1, -1, -1 };
    ASSERT_TRUE (ringPeek (ring.ring, out, 4, -4));
    for (const float v : out)
        EXPECT_EQ (v, 0.0f);
}

TEST (SampleRing, WritesAndReadsDoNotAllocate)
{
    Ring ring (64);
    std::vector<float> buffer (64, 1.0f);
    // Constructed after the ring and the buffer, so their own allocations are not counted.
    ScopedAllocationCounter counter;
    // 37 shares no factor with the 65 elements, so within 100 rounds the writes start at every
    // element and cross the end in many places.
    for (int i = 0; i < 100; ++i)
    {
        ASSERT_TRUE (ringWrite (ring.ring, buffer.data(), 37));
        ASSERT_TRUE (ringPeek (ring.ring, buffer.data(), 10, 3));
        ASSERT_TRUE (ringRead (ring.ring, buffer.data(), 37));
    }
    EXPECT_EQ (counter.count(), 0);
}

// A writer and a reader on two threads: every sample arrives once, in order. Run under
// ThreadSanitizer as well, where a missing release/acquire pair shows as a race on the storage.
TEST (SampleRing, TwoThreadsKeepOrder)
{
    // Well below 2^24, up to which a float holds every integer exactly, so the sample values can
    // serve as sequence numbers.
    constexpr int total = 400000;
    Ring ring (61);

    std::thread writer ([&ring]
                        {
        float next = 0.0f;
        int chunk = 1;
        std::vector<float> buffer (64);
        while (next < (float) total)
        {
            const int count = std::min (chunk, total - (int) next);
            for (int i = 0; i < count; ++i)
                buffer[(size_t) i] = next + (float) i;
            if (ringWrite (ring.ring, buffer.data(), count))
                next += (float) count;
            else
                std::this_thread::yield();
            // Moves on after a refusal too, so a size that does not fit is not retried forever:
            // the cycle from 1 to 47 comes back to small counts.
            chunk = chunk % 47 + 1;
        } });

    float expected = 0.0f;
    int chunk = 1;
    // Kept in a flag because a fatal assertion in the loop would return while the writer is still
    // joinable, and destroying such a std::thread terminates the program.
    bool inOrder = true;
    std::vector<float> buffer (64);
    while (expected < (float) total)
    {
        const int count = std::min (chunk, total - (int) expected);
        if (ringRead (ring.ring, buffer.data(), count))
        {
            for (int i = 0; i < count; ++i)
                inOrder = inOrder && buffer[(size_t) i] == expected + (float) i;
            expected += (float) count;
        }
        else
        {
            std::this_thread::yield();
        }
        chunk = chunk % 31 + 1;
    }

    writer.join();
    EXPECT_TRUE (inOrder);
    EXPECT_EQ (expected, (float) total);
}

/*
 * Checks a display queue of floats that one side fills and the other empties. Its size comes from
 * the rate given to prepare. When it is full, the oldest values give way to new ones, and until
 * prepare gets a usable rate, pushes are ignored.
 */
#include "engine/ZARDisplayFifo.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
std::vector<float> drain (ZARDisplayFifo& fifo)
{
    std::vector<float> values;
    float value = 0.0f;
    while (fifo.pop (value))
        values.push_back (value);
    return values;
}
} // namespace

TEST (ZARDisplayFifo, HoldsOneValuePerSampleOfRateAndReadsInOrder)
{
    ZARDisplayFifo fifo;
    fifo.prepare (44100.9);
    // One slot per sample of a second, with the fraction cut off: 44100.9 gives 44100.
    EXPECT_EQ (fifo.getCapacity(), 44100);

    for (int i = 0; i < 5; ++i)
        fifo.push ((float) i);
    EXPECT_EQ (fifo.getNumReady(), 5);
    EXPECT_EQ (drain (fifo), (std::vector<float> { 0, 1, 2, 3, 4 }));
    EXPECT_EQ (fifo.getNumReady(), 0);
    EXPECT_TRUE (drain (fifo).empty());

    fifo.push (9.0f);
    EXPECT_EQ (drain (fifo), (std::vector<float> { 9 }));
}

TEST (ZARDisplayFifo, KeepsTheNewestValuesWhenTheReaderFallsBehind)
{
    ZARDisplayFifo fifo;
    fifo.prepare (4.0);

    for (int i = 1; i <= 6; ++i)
        fifo.push ((float) i);
    EXPECT_EQ (fifo.getNumReady(), 4);
    // The written count stops at the capacity: six pushes into four slots still report 4.
    EXPECT_EQ (fifo.getNumWritten(), 4);
    EXPECT_EQ (drain (fifo), (std::vector<float> { 3, 4, 5, 6 }));

    // Reading in between and wrapping again.
    fifo.push (7.0f);
    fifo.push (8.0f);
    float value = 0.0f;
    ASSERT_TRUE (fifo.pop (value));
    EXPECT_EQ (value, 7.0f);
    // After the pop only 8 is queued. Values 9 to 11 fill the four slots, then 12 and 13 push out
    // 8 and 9.
    for (int i = 9; i <= 13; ++i)
        fifo.push ((float) i);
    EXPECT_EQ (drain (fifo), (std::vector<float> { 10, 11, 12, 13 }));
}

TEST (ZARDisplayFifo, UnpreparedOrEmptyFifoIgnoresWritesAndReadsNothing)
{
    ZARDisplayFifo fifo;
    fifo.push (1.0f);
    EXPECT_TRUE (drain (fifo).empty());

    fifo.prepare (0.0);
    fifo.push (1.0f);
    EXPECT_TRUE (drain (fifo).empty());
}

TEST (ZARDisplayFifo, WritingAndRePreparingAtTheSameRateAllocateNothing)
{
    ZARDisplayFifo fifo;
    fifo.prepare (48000.0);

    ScopedAllocationCounter counter;
    for (int i = 0; i < 100000; ++i)
        fifo.push ((float) i);
    fifo.prepare (48000.0);
    EXPECT_EQ (counter.count(), 0);
}

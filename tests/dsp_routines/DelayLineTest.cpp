/*
 * Checks a circular delay line addressed by a running sample index that is reduced with a
 * power-of-two mask. Each test initialises a line, writes one sample per index while reading the
 * delayed one, and frees the line at the end. An all-pass built on the same line and two small
 * math helpers are checked as well.
 */
#include "dsp_routines/DelayLine.h"

#include <gtest/gtest.h>

TEST (DelayLine, BufferIsTheNextPowerOfTwoStrictlyAboveTheLength)
{
    struct Case
    {
        int length;
        std::uint32_t size;
    };
    for (const auto& c : { Case { 0, 1 }, Case { 1, 2 }, Case { 128, 256 }, Case { 142, 256 }, Case { 255, 256 }, Case { 114913, 131072 } })
    {
        DelayLine line;
        // Init returns the index mask, size - 1. Length 128 needs 256 slots because the size must
        // exceed the length.
        EXPECT_EQ (delayLineInit (line, c.length), (int) c.size - 1) << c.length;
        EXPECT_EQ (line.offset, c.size - (std::uint32_t) c.length);
        delayLineFree (line);
        EXPECT_EQ (line.buffer, nullptr);
    }
}

TEST (DelayLine, ZeroLengthLineReturnsWhatWasWritten)
{
    DelayLine line;
    delayLineInit (line, 0);
    EXPECT_EQ (delayLineWriteRead (line, 7, 0.625), 0.625);
    EXPECT_EQ (delayLineWriteRead (line, 8, -3.0), -3.0);
    delayLineFree (line);
}

TEST (DelayLine, LinesLongerThanSixteenBitsKeepTheirLength)
{
    // Beyond 65536 samples, as the longest lines need above about 438 kHz, with an index that runs
    // through its wrap.
    for (const int length : { 70000, 114913 })
    {
        DelayLine line;
        delayLineInit (line, length);
        delayLineSetTap (line, 1, 65537);
        // As an int this starts at -4096 and reaches 0 after 4096 steps. The buffer size divides
        // 2^32, so masked positions continue unbroken across the wrap.
        const std::uint32_t first = 0xfffff000u;
        int impulseAt = -1, tapAt = -1;
        for (std::uint32_t k = 0; k <= (std::uint32_t) length + 1; ++k)
        {
            const int index = (int) (first + k);
            const double out = delayLineWriteRead (line, index, k == 0 ? 1.0 : 0.0);
            if (out != 0.0)
                impulseAt = (int) k;
            // The tap is read at the next index, before that sample is written, hence k + 1 as its
            // delay. A tap length cut to 16 bits would give 1 instead of 65537.
            if (delayLineReadTap (line, 1, index + 1) != 0.0 && tapAt < 0)
                tapAt = (int) k + 1;
        }
        EXPECT_EQ (impulseAt, length);
        EXPECT_EQ (tapAt, 65537);
        delayLineFree (line);
    }
}

TEST (DelayLine, AllpassPassesTheImmediateGainAndTheDelayedEcho)
{
    DelayLine line;
    delayLineInit (line, 3);
    const double g = 0.5;
    double out[8];
    for (int i = 0; i < 8; ++i)
        out[i] = delayLineAllpass (line, i, g, i == 0 ? 1.0 : 0.0);
    EXPECT_EQ (out[0], g);
    EXPECT_EQ (out[1], 0.0);
    EXPECT_EQ (out[3], 1.0 - g * g); // e + g v with e = 1, v = -g
    // The second echo has e = -0.5 and v = 0.25, giving -0.5 + 0.5 * 0.25 = -0.375.
    EXPECT_EQ (out[6], -g * (1.0 - g * g));
    delayLineFree (line);
}

TEST (DelayLine, SmoothingAndClamp)
{
    double state = 1.0;
    // The state moves a quarter of the way to the input: 1 + 0.25 * (3 - 1) = 1.5.
    EXPECT_EQ (smoothOnePole (&state, 0.25, 3.0), 1.5);
    EXPECT_EQ (state, 1.5);
    EXPECT_EQ (mathClamp (-2.0, -1.0, 1.0), -1.0);
    EXPECT_EQ (mathClamp (2.0, -1.0, 1.0), 1.0);
    EXPECT_EQ (mathClamp (0.5, -1.0, 1.0), 0.5);
}

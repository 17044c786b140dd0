/*
 * Checks a circular delay line by writing known samples at masked positions and reading them back
 * at whole, fractional, oversized and non-finite delays. A delay counts back from the position
 * given to the read, so the caller keeps track of where it last wrote. The later tests clear or
 * reallocate a filled line and check that nothing written earlier can be heard.
 */
#include "engine/dsp/ZARVoiceDelayLine.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

namespace
{
// Sample i holds i + 1, so a value read back tells which write it came from. The size must be a
// power of two, because the mask wraps the position.
ZARVoiceDelayLine rampLine (int size, int count)
{
    ZARVoiceDelayLine line;
    line.allocate (size);

    for (int i = 0; i < count; ++i)
        line.write (i & (size - 1), (float) (i + 1));

    return line;
}
} // namespace

TEST (ZARVoiceDelayLine, OneSampleReadsTheSampleBeforeAndShorterDelaysCountAsOne)
{
    auto line = rampLine (64, 20);
    EXPECT_EQ (line.read (19, 1.0f), 19.0f);
    EXPECT_EQ (line.read (19, 5.0f), 15.0f);
}

TEST (ZARVoiceDelayLine, HalfwayGivesTheCatmullRomMidpoint)
{
    ZARVoiceDelayLine line;
    line.allocate (64);
    const float values[] = { 0.0f, 1.0f, 0.0f, 4.0f, 2.0f, 0.0f };

    for (int i = 0; i < 6; ++i)
        line.write (i, values[i]);

    // Between 1 (four back) and 0 (three back); outer taps 0 and 4.
    const auto expected = (-0.0f + 9.0f * 1.0f + 9.0f * 0.0f - 4.0f) / 16.0f;
    // The four taps weigh -1, 9, 9 and -1 sixteenths, which gives (9 - 4) / 16 = 0.3125 here.
    EXPECT_FLOAT_EQ (line.read (5, 3.5f), expected);
}

TEST (ZARVoiceDelayLine, AClearedLineReadsSilenceUntilRewritten)
{
    auto line = rampLine (64, 200);
    line.clear();
    // The ramp's last write landed at 199 & 63 = 7, so 8 and 9 are the next two positions.
    line.write (8, 7.0f);
    line.write (9, 9.0f);

    EXPECT_EQ (line.read (9, 1.0f), 7.0f);
    EXPECT_EQ (line.read (9, 2.0f), 0.0f);
    EXPECT_EQ (line.read (9, 30.0f), 0.0f);
    EXPECT_NEAR (line.read (9, 1.5f), (9.0f * 7.0f - 9.0f) / 16.0f, 1.0e-6f); // older taps read 0
}

TEST (ZARVoiceDelayLine, LongDelaysWrapAndNonFiniteDelaysReadOneSample)
{
    auto line = rampLine (64, 200);
    // Position 7 holds 200, so a delay of 67 wraps to 3 and both reads give 197.
    EXPECT_EQ (line.read (199 & 63, 64.0f + 3.0f), line.read (199 & 63, 3.0f));
    EXPECT_EQ (line.read (199 & 63, std::numeric_limits<float>::infinity()), 199.0f);
    EXPECT_EQ (line.read (199 & 63, std::numeric_limits<float>::quiet_NaN()), 199.0f);
}

TEST (ZARVoiceDelayLine, ReallocatingAtTheSameSizeKeepsTheMemoryAndReadsSilence)
{
    auto line = rampLine (64, 200);
    {
        ScopedAllocationCounter counter;
        line.allocate (64);
        EXPECT_EQ (counter.count(), 0);
    }
    line.write (8, 7.0f);
    line.write (9, 9.0f);
    EXPECT_EQ (line.read (9, 1.0f), 7.0f);
    EXPECT_EQ (line.read (9, 2.0f), 0.0f);
    EXPECT_EQ (line.read (9, 30.0f), 0.0f);
}

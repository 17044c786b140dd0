#include "reliability/ReliabilityHarness.h"

#include <gtest/gtest.h>

using namespace Reliability;

namespace
{
class ReliabilityRates : public ::testing::TestWithParam<double>
{
};
} // namespace

// Noise at every rate and block size a host may pick: no NaN, infinity or subnormal comes out, and no
// block allocates, from the first block after prepare on.
TEST_P (ReliabilityRates, NoiseAtEveryBlockSizeGivesCleanOutputWithoutAllocating)
{
    const auto sampleRate = GetParam();
    for (int blockSize : { 1, 17, 64, 512, 1024, 4096 })
    {
        auto processor = makePrepared (sampleRate, blockSize);
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::Random random (blockSize);
        OutputReport report;
        long allocations = 0;
        // A fifth of a second, and at least a few blocks of the largest size.
        renderNoise (*processor, buffer, random, juce::jmax (4, (int) (0.2 * sampleRate) / blockSize), report, allocations);

        EXPECT_EQ (report.nonFinite, 0) << sampleRate << " Hz, " << blockSize;
        EXPECT_EQ (report.subnormal, 0) << sampleRate << " Hz, " << blockSize;
        EXPECT_GT (report.peak, 0.0f) << sampleRate << " Hz, " << blockSize;
        EXPECT_EQ (allocations, 0) << sampleRate << " Hz, " << blockSize;
    }
}

INSTANTIATE_TEST_SUITE_P (HostRates, ReliabilityRates, ::testing::Values (44100.0, 48000.0, 88200.0, 96000.0, 192000.0));

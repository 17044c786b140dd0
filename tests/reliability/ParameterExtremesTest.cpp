#include "reliability/ReliabilityHarness.h"

#include <gtest/gtest.h>

using namespace Reliability;

namespace
{
// -1: every parameter at its minimum, -2: at its maximum, 0..49: a random combination seeded by the number.
class ReliabilityParameterSet : public ::testing::TestWithParam<int>
{
};

std::string extremeCaseName (const ::testing::TestParamInfo<int>& info)
{
    if (info.param == -1)
        return "AllMinimum";
    if (info.param == -2)
        return "AllMaximum";
    return "Random" + std::to_string (info.param);
}
} // namespace

// Hostile automation: 600 blocks at each setting. The delay lines' read positions stay in their buffers
// (the AddressSanitizer build turns a stray read into a failure).
TEST_P (ReliabilityParameterSet, SixHundredBlocksGiveFiniteOutputWithoutAllocating)
{
    constexpr int blockSize = 64;
    auto processor = makePrepared (44100.0, blockSize);

    juce::Random values (GetParam() + 100);
    setAllParameters (*processor, [&] (int)
                      {
                          if (GetParam() == -1)
                              return 0.0f;
                          if (GetParam() == -2)
                              return 1.0f;
                          return values.nextFloat(); });

    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::Random random (GetParam() + 1000);
    OutputReport report;
    long allocations = 0;
    renderNoise (*processor, buffer, random, 600, report, allocations);

    EXPECT_EQ (report.nonFinite, 0);
    EXPECT_EQ (report.subnormal, 0);
    // +12 dB input and output gain and full feedback stay well below this.
    EXPECT_LT (report.peak, 100.0f);
    EXPECT_EQ (allocations, 0);
}

INSTANTIATE_TEST_SUITE_P (Settings, ReliabilityParameterSet, ::testing::Range (-2, 50), extremeCaseName);

#include "engine/dsp/ZARVeloxenScenarios.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

// Recorded scenarios: every output sample of each, hashed, must stay exactly as
// it was when the hashes were taken. Any change to the engine that is meant to
// keep its sound (a refactor, a faster kernel) has to pass these unchanged; a
// change that is meant to alter the sound records new hashes on purpose.
namespace
{
// FNV-1a over the bits of every sample, left and right interleaved.
struct SampleHash
{
    uint64_t value = 14695981039346656037ull;

    void add (float x) noexcept
    {
        const auto bits = std::bit_cast<uint32_t> (x);

        for (int byte = 0; byte < 4; ++byte)
        {
            value ^= (bits >> (8 * byte)) & 0xffu;
            value *= 1099511628211ull;
        }
    }
};

uint64_t hashScenario (const ZARVeloxenScenarios::Scenario& scenario, int kernelWidth)
{
    SampleHash hash;

    ZARVeloxenScenarios::renderScenario (scenario, kernelWidth, [&hash] (const float* left, const float* right, int numSamples)
                                         {
                                             for (int i = 0; i < numSamples; ++i)
                                             {
                                                 hash.add (left[i]);
                                                 hash.add (right[i]);
                                             } });
    return hash.value;
}

class ZARVeloxenScenario : public ::testing::TestWithParam<size_t>
{
};
} // namespace

using ZARVeloxenScenarios::scenarios;

TEST_P (ZARVeloxenScenario, OutputMatchesTheRecording)
{
    const auto scenario = scenarios()[GetParam()];

    // Every kernel gives the same samples, so one recording serves them all.
    for (int width = 4; width <= ZARVeloxen::getKernelWidth(); width *= 2)
        EXPECT_EQ (hashScenario (scenario, width), scenario.expectedHash) << scenario.name << ", kernel width " << width;
}

INSTANTIATE_TEST_SUITE_P (Recorded, ZARVeloxenScenario, ::testing::Range ((size_t) 0, scenarios().size()), [] (const auto& info)
                          { return scenarios()[info.param].name; });

#include "dsp_routines/AdaptiveFilters.h"

#include "RoutineTestSupport.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <thread>
#include <vector>

// The phase-locked loop's dither seed is process-wide and starts at 1 when the program loads;
// nothing else in this program runs the loop, so the seed can be replayed from there.
namespace
{
constexpr std::uint32_t seedMultiplier = 663608941u;

// The first output of one silent sample at phase 0 with the lowpass wide open is the dither
// alone, a function of the seed the call drew.
float firstOutputFor (std::uint32_t seed)
{
    const float r = std::bit_cast<float> ((seed >> 9) | 0x40000000u);
    const float inPhase = (r + 2.0f) * 2.5e-16f;
    return inPhase + (r - 2.761f) * 8e-17f;
}

float runSilentSample()
{
    const float x = 0.0f;
    float out[2] = {}, freq = 0.0f, phase = 0.0f, lowpass[2] = {};
    trackerPhaseLockedLoop (&x, out, 1, 1.0f, 0.0f, &freq, &phase, lowpass);
    return out[0];
}
} // namespace

TEST (PhaseLockedLoopSeed, AdvancesOncePerCallWithoutLosingUpdatesAcrossThreads)
{
    std::uint32_t seed = 1u * seedMultiplier;
    EXPECT_TRUE (routine_test::sameBits (runSilentSample(), firstOutputFor (seed)));

    // Concurrent calls each advance the shared seed exactly once.
    constexpr int threads = 4, callsEach = 2000;
    std::vector<std::thread> workers;
    for (int i = 0; i < threads; ++i)
        workers.emplace_back ([]
                              {
                                  for (int c = 0; c < callsEach; ++c)
                                      runSilentSample(); });
    for (auto& worker : workers)
        worker.join();

    for (int i = 0; i < threads * callsEach + 1; ++i)
        seed *= seedMultiplier;

    EXPECT_TRUE (routine_test::sameBits (runSilentSample(), firstOutputFor (seed)));
}

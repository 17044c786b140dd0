#include "engine/dsp/ZARVeloxen.h"
#include "support/SanitizerSkip.h"

#include <gtest/gtest.h>

#if defined(__linux__)
#include <sys/resource.h>

#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace
{
constexpr int residencyBlockSize = 64;

long engineMinorFaults()
{
    rusage usage {};
    getrusage (RUSAGE_THREAD, &usage);
    return usage.ru_minflt;
}

// Eight swept voices, resonant, with the mode's input stage: every line and, in the diffused mode, every
// diffuser line is written.
void renderEngineSeconds (ZARVeloxen& engine, float sampleRate, int mode, double seconds)
{
    ZARVeloxenSettings s;
    s.numVoices = 8;
    s.frequency = 300.0f;
    s.spread = 0.5f;
    s.feedback = 0.7f;
    s.damping = 0.3f;
    s.modDepth = 0.5f;
    s.lfoRate = 1.0f;
    s.dryWet = 0.5f;
    s.flangerMode = mode;
    s.numSamples = residencyBlockSize;

    std::minstd_rand random (3);
    std::uniform_real_distribution<float> noise (-0.5f, 0.5f);
    float left[residencyBlockSize], right[residencyBlockSize];

    for (long done = 0; done < (long) (seconds * sampleRate); done += residencyBlockSize)
    {
        for (int i = 0; i < residencyBlockSize; ++i)
        {
            left[i] = noise (random);
            right[i] = noise (random);
        }

        engine.setSettings (s, false);
        engine.processBlock (left, right, residencyBlockSize);
        engine.applyOutputStage (left, right, residencyBlockSize);
    }
}

struct ResidencyCase
{
    float sampleRate;
    int mode;
};

class ZARVeloxenResidency : public ::testing::TestWithParam<ResidencyCase>
{
};
} // namespace

// A page fault costs the audio thread microseconds, ten and more in a virtual machine: the lines must be
// in memory from the first block on, also after a change of sample rate. The thread first runs another
// engine for a moment, so that its stack and the engine's code are already in place, as in a host that
// has played before.
TEST_P (ZARVeloxenResidency, TheFirstTwelveSecondsAfterAPrepareTakeNoPageFault)
{
    SKIP_UNDER_SANITIZER (SanitizerSkipReason::pageFaults);
    const auto [sampleRate, mode] = GetParam();
    long faults = -1;

    std::thread audio ([&, sampleRate = sampleRate, mode = mode]
                       {
                           auto warm = std::make_unique<ZARVeloxen>();
                           warm->prepare (44100.0f, (float) residencyBlockSize);
                           renderEngineSeconds (*warm, 44100.0f, mode, 0.5);

                           // A fresh instance, and the warm one after a change of rate.
                           for (int round = 0; round < 2; ++round)
                           {
                               auto fresh = round == 0 ? std::make_unique<ZARVeloxen>() : nullptr;
                               auto& engine = round == 0 ? *fresh : *warm;
                               engine.prepare (sampleRate, (float) residencyBlockSize);

                               const auto before = engineMinorFaults();
                               renderEngineSeconds (engine, sampleRate, mode, 12.0);
                               faults = std::max (faults, engineMinorFaults() - before);
                           } });
    audio.join();

    EXPECT_EQ (faults, 0);
}

INSTANTIATE_TEST_SUITE_P (RatesAndModes, ZARVeloxenResidency,
                          ::testing::Values (ResidencyCase { 44100.0f, ZARVeloxenSettings::classic },
                                             ResidencyCase { 48000.0f, ZARVeloxenSettings::classic },
                                             ResidencyCase { 48000.0f, ZARVeloxenSettings::vapor },
                                             ResidencyCase { 96000.0f, ZARVeloxenSettings::vapor }),
                          [] (const auto& info)
                          { return std::to_string ((int) info.param.sampleRate) + (info.param.mode == ZARVeloxenSettings::vapor ? "Hz_vapor" : "Hz_classic"); });
#endif

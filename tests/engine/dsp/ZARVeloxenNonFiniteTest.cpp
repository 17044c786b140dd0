/*
 * Noise is driven through an engine in phases and each output block is reduced to two figures, how
 * many samples are non-finite and how loud the finite ones are. The parameterised test plays good
 * settings, then the same settings with one field overwritten, then the good ones again, on one
 * engine, so that whatever the bad value left behind would show in the last phase. The second test
 * does the same with an input level that overflows instead of a bad setting. Both go through one
 * block runner, whose random generator belongs to the caller and runs on from block to block.
 */
#include "engine/dsp/ZARVeloxen.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

// A NaN or infinity that reaches the engine, through a setting or a signal that overflows inside it, is
// gone within the block: no sample out is ever non-finite, and the next block of good settings and input
// is heard again instead of a line that rings NaN for good.
namespace
{
constexpr float nonFiniteSampleRate = 48000.0f;
constexpr int nonFiniteBlockSize = 256;
constexpr float nan = std::numeric_limits<float>::quiet_NaN();
constexpr float floatInfinity = std::numeric_limits<float>::infinity();

// Where a poisoned line would show: eight voices, high feedback, all wet, the limiter on.
ZARVeloxenSettings ringingComb()
{
    ZARVeloxenSettings s;
    s.numVoices = 8;
    s.feedback = 0.9f;
    s.dryWet = 1.0f;
    s.spread = 0.5f;
    s.damping = 0.3f;
    s.outputLimiterMode = 1;
    return s;
}

// The peak covers finite samples alone. A block that is NaN throughout therefore has a peak of 0
// and fails the loudness check as well as the count.
struct BlockResult
{
    long nonFinite = 0;
    float peak = 0.0f;
};

// The settings come by value, so the block size written into them stays here. The buffers are
// worked on in place: noise in, then the lines, then the output stage, and the result is read from
// what that last stage leaves.
BlockResult runBlock (ZARVeloxen& engine, ZARVeloxenSettings s, std::mt19937& rng, float inputLevel = 0.25f)
{
    std::uniform_real_distribution<float> noise (-inputLevel, inputLevel);
    // Made once, before any allocation is counted.
    static std::vector<float> left (nonFiniteBlockSize), right (nonFiniteBlockSize);
    for (int i = 0; i < nonFiniteBlockSize; ++i)
    {
        left[(size_t) i] = noise (rng);
        right[(size_t) i] = noise (rng);
    }

    s.numSamples = nonFiniteBlockSize;
    engine.setSettings (s, false);
    engine.processBlock (left.data(), right.data(), nonFiniteBlockSize);
    engine.applyOutputStage (left.data(), right.data(), nonFiniteBlockSize);

    BlockResult result;
    for (const auto* channel : { &left, &right })
        for (const auto x : *channel)
        {
            // An infinity let into the peak would pass a "louder than" check, so it is sorted out
            // first.
            if (! std::isfinite (x))
                ++result.nonFinite;
            else
                result.peak = std::max (result.peak, std::abs (x));
        }
    return result;
}

// The name ends up in the test's name, so it has to be unique and made of letters and digits.
struct PoisonCase
{
    std::string name;
    std::function<void (ZARVeloxenSettings&)> poison;
};

// GoogleTest finds this by argument lookup and prints the case's name in place of the object's raw
// bytes.
void PrintTo (const PoisonCase& c, std::ostream* os) { *os << c.name; }

// Twelve float fields times three values give 36 cases, and the two for the note rate make 38.
std::vector<PoisonCase> poisonCases()
{
    using Field = float ZARVeloxenSettings::*;
    const std::pair<const char*, Field> fields[] = {
        { "InputGain", &ZARVeloxenSettings::inputGainDb },
        { "OutputGain", &ZARVeloxenSettings::outputGainDb },
        { "LfoRate", &ZARVeloxenSettings::lfoRate },
        { "ModShape", &ZARVeloxenSettings::modShape },
        { "ModRandomize", &ZARVeloxenSettings::modRandomize },
        { "ModDepth", &ZARVeloxenSettings::modDepth },
        { "ModPhaseOffset", &ZARVeloxenSettings::modPhaseOffset },
        { "Feedback", &ZARVeloxenSettings::feedback },
        { "Width", &ZARVeloxenSettings::width },
        { "Damping", &ZARVeloxenSettings::damping },
        { "Spread", &ZARVeloxenSettings::spread },
        { "DryWet", &ZARVeloxenSettings::dryWet },
    };
    const std::pair<const char*, float> values[] = { { "NaN", nan }, { "PlusInfinity", floatInfinity }, { "MinusInfinity", -floatInfinity } };

    std::vector<PoisonCase> cases;
    // The captures copy the member pointer and the value, since the tables they come from are gone
    // when the tests run.
    for (const auto& [fieldName, field] : fields)
        for (const auto& [valueName, value] : values)
            cases.push_back ({ std::string (fieldName) + valueName, [field = field, value = value] (ZARVeloxenSettings& s)
                               { s.*field = value; } });

    // This field is a double, so a pointer to it does not fit the float table above.
    cases.push_back ({ "NoteRatePeriodNaN", [] (ZARVeloxenSettings& s)
                       { s.noteRatePeriod = std::numeric_limits<double>::quiet_NaN(); } });
    cases.push_back ({ "NoteRatePeriodInfinity", [] (ZARVeloxenSettings& s)
                       { s.noteRatePeriod = std::numeric_limits<double>::infinity(); } });
    return cases;
}

class ZARVeloxenNonFinite : public ::testing::TestWithParam<PoisonCase>
{
};
} // namespace

TEST_P (ZARVeloxenNonFinite, ASettingIsForgottenWithinTheBlock)
{
    for (const bool scaleMode : { false, true })
    {
        ZARVeloxen engine;
        engine.prepare (nonFiniteSampleRate, (float) nonFiniteBlockSize);
        std::mt19937 rng (67);
        auto good = ringingComb();
        good.scaleMode = scaleMode;
        good.noteRatePeriod = scaleMode ? 2000.0 : 0.0;

        // These blocks put sound into the lines before the poison arrives, 5120 samples or about
        // 107 ms. They also create the runner's static buffers, which would otherwise be counted
        // as allocations below.
        for (int block = 0; block < 20; ++block)
            ASSERT_EQ (runBlock (engine, good, rng).nonFinite, 0);

        auto poisoned = good;
        GetParam().poison (poisoned);
        // Counting starts after the warm-up and the poisoning, and spans the bad blocks and the
        // recovery. The messages behind the expectations are built on failure alone, so a passing
        // run adds nothing to the count.
        ScopedAllocationCounter counter;
        for (int block = 0; block < 10; ++block)
            EXPECT_EQ (runBlock (engine, poisoned, rng).nonFinite, 0) << "poisoned block " << block << " scale mode " << scaleMode;

        // The first good block is heard, and so is every one after it.
        for (int block = 0; block < 40; ++block)
        {
            const auto result = runBlock (engine, good, rng);
            EXPECT_EQ (result.nonFinite, 0) << "good block " << block << " scale mode " << scaleMode;
            // Silence has no non-finite samples either, so the count alone would accept an engine
            // that stays mute. The bar is -60 dB of full scale, against noise of up to 0.25.
            EXPECT_GT (result.peak, 1.0e-3f) << "good block " << block << " scale mode " << scaleMode;
        }
        EXPECT_EQ (counter.count(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P (Settings, ZARVeloxenNonFinite, ::testing::ValuesIn (poisonCases()),
                          [] (const auto& info)
                          { return info.param.name; });

// Finite input can still overflow inside: the largest floats through +12 dB of input gain are infinite
// at the lines. That block is silenced and the lines start again from silence.
TEST (ZARVeloxenNonFiniteSignal, AnOverflowInsideIsSilencedAndTheNextBlockIsHeard)
{
    for (const int limiterMode : { 0, 1, 2 })
    {
        ZARVeloxen engine;
        engine.prepare (nonFiniteSampleRate, (float) nonFiniteBlockSize);
        std::mt19937 rng (68);
        auto loud = ringingComb();
        loud.outputLimiterMode = limiterMode;
        // Twelve decibels is a factor of about 3.98, so anything above roughly a quarter of the
        // largest float leaves the range.
        loud.inputGainDb = 12.0f;

        for (int block = 0; block < 5; ++block)
            EXPECT_EQ (runBlock (engine, loud, rng, std::numeric_limits<float>::max()).nonFinite, 0) << limiterMode;

        auto normal = loud;
        normal.inputGainDb = 0.0f;
        for (int block = 0; block < 40; ++block)
        {
            const auto result = runBlock (engine, normal, rng);
            EXPECT_EQ (result.nonFinite, 0) << "block " << block << " limiter " << limiterMode;
            // The first block after the overflow has to be finite but may still be silent; from
            // the second on it must be heard.
            if (block > 0)
            {
                EXPECT_GT (result.peak, 1.0e-3f) << "block " << block << " limiter " << limiterMode;
            }
        }
    }
}

#include "engine/dsp/ZARVeloxenLaws.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

// The cutoffs of a whole bank at once must be the very floats the line-by-line
// law gives, or the voices would sound different depending on how they are tuned.
TEST (ZARVeloxenLaws, SideBySideDampingCutoffsAreTheLineByLineOnes)
{
    constexpr auto nan = std::numeric_limits<float>::quiet_NaN();
    constexpr auto infinity = std::numeric_limits<float>::infinity();

    // Delays of a swept bank (20 Hz to 20 kHz), lines short enough to reach the
    // top of the law, empty and negative targets, and values no line should have.
    std::vector<float> targets;

    for (float f = 20.0f; f < 24000.0f; f *= 1.37f)
        targets.push_back (1.0f / f);

    for (float t : { 1.0f / 24000.0f, 1.0e-5f, 1.0e-9f, 0.0f, -0.01f, 3.0f, 1.0e6f, nan, infinity, -infinity })
        targets.push_back (t);

    ASSERT_GT (targets.size(), 16u); // more than one batch

    for (float damping : { 0.0f, 0.3f, 0.77f, 1.0f })
    {
        for (float factor : { 1.0f, 0.5f })
        {
            for (int count : { 1, 5, 16, (int) targets.size() })
            {
                std::vector<float> cutoffs ((size_t) count + 1, -7.0f);
                ZARVeloxenLaws::dampingCutoffs (targets.data(), cutoffs.data(), count, factor, damping);

                for (int j = 0; j < count; ++j)
                {
                    const auto expected = ZARVeloxenLaws::dampingCutoff (targets[(size_t) j], factor, damping);
                    EXPECT_EQ (std::bit_cast<uint32_t> (cutoffs[(size_t) j]), std::bit_cast<uint32_t> (expected))
                        << "target " << targets[(size_t) j] << " damping " << damping << " factor " << factor
                        << ": " << cutoffs[(size_t) j] << " against " << expected;
                }

                EXPECT_EQ (cutoffs[(size_t) count], -7.0f) << "written past the lines";
            }
        }
    }
}

// The law's own rounded log2 and exp2 against the library's: the same cutoffs
// to within rounding (a unit of the logarithm, carried through the law) along a
// whole sweep and every damping.
TEST (ZARVeloxenLaws, DampingCutoffsStayWithTheLibrarysWithinRounding)
{
    for (float damping : { 0.0f, 0.25f, 0.5f, 0.9f, 1.0f })
    {
        for (float f = 20.0f; f < 24000.0f; f *= 1.01f)
        {
            const auto x = ZARVeloxenLaws::frequencyToNote (f) + 24.0f;
            const auto library = std::min (x >= 136.0f ? 440.0f * std::exp2 (5.5833335f) : ZARVeloxenLaws::noteToFrequency ((x - 136.0f) * damping + 136.0f),
                                           ZARVeloxenLaws::dampingCap (damping));
            EXPECT_NEAR (ZARVeloxenLaws::dampingCutoff (1.0f / f, 1.0f, damping), library, library * 2.0e-6f) << f << ", " << damping;
        }
    }
}

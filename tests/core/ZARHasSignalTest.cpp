/*
 * Checks ZARHasSignal by placing one sample at a time in a silent block and comparing the answer
 * with the expected one; anything but a zero of either sign counts as audible.
 */
#include "core/ZARHasSignal.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace
{
struct SignalCase
{
    const char* name;
    float value;
    bool audible;
};

// One odd sample in a block of zeros, at the start, the middle and the end (the vector loop's tail).
TEST (ZARHasSignal, FindsAnyNonZeroSampleButNotASignedZero)
{
    const SignalCase cases[] = {
        { "positive zero", 0.0f, false },
        { "negative zero", -0.0f, false },
        { "smallest denormal", std::numeric_limits<float>::denorm_min(), true },
        { "negative denormal", -std::numeric_limits<float>::denorm_min(), true },
        { "full scale", -1.0f, true },
        { "infinity", std::numeric_limits<float>::infinity(), true },
        { "NaN", std::numeric_limits<float>::quiet_NaN(), true },
    };

    for (const auto& c : cases)
    {
        for (const size_t position : { 0, 31, 66 })
        {
            // 67 is 64 + 3, so index 66 lies past the last full group of 4, 8 or 16 samples.
            std::vector<float> block (67, 0.0f);
            block[position] = c.value;
            EXPECT_EQ (ZARHasSignal (block.data(), (int) block.size()), c.audible) << c.name << " at " << position;
        }
    }
}

TEST (ZARHasSignal, AnEmptyBlockIsSilent)
{
    // The sample is non-zero, so reading it in spite of the zero length would turn the answer
    // true.
    const float sample = 1.0f;
    EXPECT_FALSE (ZARHasSignal (&sample, 0));
}
} // namespace

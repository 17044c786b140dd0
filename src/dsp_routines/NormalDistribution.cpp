/*
 * Computes normal tail areas through the complementary error function and central intervals
 * through the normal quantile.
 */
#include "dsp_routines/NormalDistribution.h"

#include "dsp_routines/SpecialFunctions.h"

namespace
{
constexpr float inverseSqrtTwo = 0.70710677f;

float pointMassBelow (float x, float mean)
{
    if (x > mean)
        return 1.0f;

    return x < mean ? 0.0f : 0.5f;
}
} // namespace

float normalCdf (float x, float mean, float sd)
{
    // A not-a-number sd takes the erfc branch, so it shows in the result.
    if (! (sd <= 0.0f))
        return 0.5f * specialErfcFloat ((mean - x) * inverseSqrtTwo / sd);

    return pointMassBelow (x, mean);
}

float normalSf (float x, float mean, float sd)
{
    // Swapping the operands, rather than taking 1 - cdf, keeps small upper tails from cancelling
    // to 0.
    if (! (sd <= 0.0f))
        return 0.5f * specialErfcFloat ((x - mean) * inverseSqrtTwo / sd);

    return 1.0f - pointMassBelow (x, mean);
}

FloatPair normalInterval (float mean, float sd, float level)
{
    // Level 0.95 leaves 0.025 in each tail, so z is taken at 0.975.
    const float z = specialNormalQuantile ((level + 1.0f) * 0.5f);
    return { mean - z * sd, mean + z * sd };
}

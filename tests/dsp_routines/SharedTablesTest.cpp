/*
 * Recomputes the deterministic shared tables from their formulas in long double and compares them
 * with what the library hands out; the noise tables hold random values, so their filter is undone
 * and the statistics examined. The first acquisition builds a table, later holders get the same
 * pointer, and the last release frees it. That state belongs to the whole process, so a release
 * left out would change the instance numbers and holder counts that other tests expect.
 */
#include "dsp_routines/SharedTables.h"

#include "RoutineTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

// Every test releases what it acquires, so each starts with no holders.
namespace
{
using routine_test::pi;

// Power series of the modified Bessel function of order zero, the sum of ((x/2)^k / k!)^2. Each
// term is the one before times (x / 2k)^2: for x = 9 the terms grow up to k = 4, then shrink until
// one falls to 1e-22 of the sum. For x = 0 the result is 1.
long double besselI0 (long double x)
{
    long double sum = 1, term = 1;
    for (int k = 1; k < 200 && term > 1e-22L * sum; ++k)
    {
        term *= (x / (2 * k)) * (x / (2 * k));
        sum += term;
    }
    return sum;
}

// Kaiser window of n points, n at least 2: it peaks at 1 in the middle and falls to 1 / I0(beta)
// at both ends, where the root is 0. fmax keeps rounding from making the root's argument negative.
long double kaiser (int i, int n, long double beta)
{
    const long double r = 2.0L * i / (n - 1) - 1.0L;
    return besselI0 (beta * std::sqrt (std::fmax (0.0L, 1.0L - r * r))) / besselI0 (beta);
}

// The windowed-sinc prototype at index j, straight from its recipe.
long double sincPrototype (int j)
{
    constexpr int n = sharedSincTableSize;
    const long double u = pi * 3.8125L * (2.0L * j / (n - 1) - 1.0L);
    const long double sinc = u != 0 ? std::sin (u) / u : 1.0L;
    // At the centre both windows and the sinc are 1, which leaves 7.602131 * (1 - 0.9) = 0.760.
    return 7.602131L * (1.0L - 0.9L * kaiser (j, n, 0.7L)) * kaiser (j, n, 9.0L) * sinc;
}

// Copies the values so that they can still be compared after the table has been freed.
template <typename Element>
std::vector<Element> copyOf (const Element* table, int n)
{
    return std::vector<Element> (table, table + n);
}
} // namespace

TEST (SharedTables, SincTableIsTheInterleavedWindowedSinc)
{
    const float* table = sharedTableAcquireSinc();
    ASSERT_NE (table, nullptr);

    long double worst = 0;
    // One row per phase with its taps side by side, the phases running backwards through the
    // prototype: phase 2047 of tap 5 is index 5 * 2048 + 0 = 10240, and phase 0 of tap 4 is 4 *
    // 2048 + 2047 = 10239.
    for (int k = 0; k < sharedSincPhases; ++k)
        for (int r = 0; r < sharedSincTaps; ++r)
            worst = std::fmax (worst, std::fabs (table[k * sharedSincTaps + r] - sincPrototype (r * sharedSincPhases + 2047 - k)));

    EXPECT_LT (worst, 2e-5L);

    // The prototype's centre lies between indices 10239 and 10240: phase 2047 of tap 5 and phase 0 of tap 4.
    EXPECT_NEAR (table[2047 * sharedSincTaps + 5], 7.602131f * 0.1f, 1e-3f);
    // Equal because the prototype is symmetric about the midpoint between these two indices.
    EXPECT_FLOAT_EQ (table[2047 * sharedSincTaps + 5], table[0 * sharedSincTaps + 4]);
    sharedTableRelease (SharedTableId::sinc);
}

TEST (SharedTables, CosineTableIsSixteenBitHalfCycle)
{
    std::int32_t instance = -1;
    const std::int16_t* table = sharedTableAcquireCosine (instance);
    EXPECT_EQ (instance, 0);

    // Adding 0.5 and truncating towards zero treats the signs differently: 16383.5 gives 16383 at
    // the start, but -16383 + 0.5 = -16382.5 gives -16382 at the end.
    EXPECT_EQ (table[0], 16383);
    EXPECT_EQ (table[8192], 0);
    EXPECT_EQ (table[16384], -16382);

    for (int k = 0; k < sharedCosineTableSize; ++k)
    {
        // The angle is a float product, rounded before it is widened; a long double product would
        // give slightly different angles.
        const long double value = std::cos ((long double) ((float) k * 0.0001917476f)) * 16383.0L + 0.5L;
        // Just below 16384 neighbouring floats are about 0.001 apart, so the margin of 0.002 below
        // covers two such steps.
        const long double truncated = std::trunc (value);
        // Single-precision rounding may move a value sitting on an integer across it.
        if (std::fabs (value - std::round (value)) > 2e-3L)
            EXPECT_EQ (table[k], (std::int16_t) truncated) << "entry " << k;
        else
            EXPECT_NEAR (table[k], truncated, 1.0L) << "entry " << k;
    }
    sharedTableRelease (SharedTableId::cosine);
}

TEST (SharedTables, StepResidualTableIsThePolynomialOnCellCentres)
{
    std::int32_t instance = -1;
    const float* table = sharedTableAcquireBlep (instance);
    EXPECT_EQ (instance, 0);

    static constexpr long double c[8] = { 0.99986L, -2.97566L, -0.2393L, 7.83529L, -3.25094L, -11.51283L, 13.50376L, -4.36023L };
    for (int i = 0; i < sharedBlepTableSize; ++i)
    {
        const long double x = (i + 0.5L) / 4096.0L;
        // Horner's scheme from the highest power down, with the coefficients rounded to float
        // first.
        long double p = 0;
        for (int k = 7; k >= 0; --k)
            p = p * x + (long double) (float) c[k];
        EXPECT_NEAR (table[i], p * 2147483648.0L, 2e-5L * 2147483648.0L) << "entry " << i;
    }

    // Near x = 0 the polynomial is 0.99986 - 2.97566 / 8192, about 0.9995; near x = 1 it is almost
    // the sum of the coefficients, -0.00005.
    EXPECT_NEAR (table[0] / 2147483648.0f, 0.9995f, 1e-4f);
    EXPECT_NEAR (table[2048] / 2147483648.0f, 0.0455f, 1e-4f);
    EXPECT_NEAR (table[4095] / 2147483648.0f, -4.8e-05f, 1e-5f);
    sharedTableRelease (SharedTableId::blepResidual);
}

TEST (SharedTables, NoiseTablesArePinkNoiseNearThreeTimesTenToTheMinusFifteen)
{
    for (const auto id : { SharedTableId::svfNoise, SharedTableId::ladderNoise })
    {
        std::int32_t instance = -1;
        const float* table = sharedTableAcquireNoise (id, instance);
        ASSERT_NE (table, nullptr);

        // Undo the scale and the pink filter: what remains must be the uniform draws.
        std::vector<long double> white (sharedNoiseTableSize);
        long double w1 = 0, w2 = 0, w3 = 0;
        for (int n = 0; n < sharedNoiseTableSize; ++n)
        {
            // Runs the filter backwards from a cleared state: the output equation is solved for
            // the inner value w, then the feedback equation for the input. w1 to w3 are the last
            // three inner values and are shifted last, after both equations have used them.
            const long double y = table[n] / 3.0000001e-15L;
            const long double w = (y + 1.093526L * w1 - 0.553428L * w2 + 0.035872L * w3) / 0.57735L;
            white[(size_t) n] = w - 2.479309L * w1 + 1.9850127L * w2 - 0.5056004L * w3;
            w3 = w2, w2 = w1, w1 = w;
        }

        long double sum = 0, squares = 0;
        for (const auto v : white)
        {
            EXPECT_LE (std::fabs (v), 1.01L);
            sum += v;
            squares += v * v;
        }
        // Uniform draws between -1 and 1 have mean 0 and mean square 1/3. The limit of 1.01 above
        // leaves room for the rounding of the stored floats.
        EXPECT_NEAR (sum / sharedNoiseTableSize, 0.0L, 0.05L);
        EXPECT_NEAR (squares / sharedNoiseTableSize, 1.0L / 3.0L, 0.03L);
        sharedTableRelease (id);
    }

    std::int32_t instance = 0;
    // An id that is not a noise table gives a null pointer, and no release follows.
    EXPECT_EQ (sharedTableAcquireNoise (SharedTableId::cosine, instance), nullptr);
}

TEST (SharedTables, NoiseOffsetsFollowTheInstanceNumber)
{
    std::int32_t instances[3] = { -1, -1, -1 };
    const float* tables[3] {};
    for (int i = 0; i < 3; ++i)
        tables[i] = sharedTableAcquireNoise (SharedTableId::svfNoise, instances[i]);

    EXPECT_EQ (tables[0], tables[1]);
    EXPECT_EQ (tables[1], tables[2]);
    EXPECT_EQ (sharedTableNoiseOffset (instances[0]), 0);
    EXPECT_EQ (sharedTableNoiseOffset (instances[1]), 2531);
    // 2 * 2531 = 5062, which wraps to 5062 - 4096 = 966.
    EXPECT_EQ (sharedTableNoiseOffset (instances[2]), 966);
    EXPECT_EQ (sharedTableHolders (SharedTableId::svfNoise), 3);
    EXPECT_EQ (sharedTableHolders (SharedTableId::ladderNoise), 0) << "the two noise tables count apart";

    for (int i = 0; i < 3; ++i)
        sharedTableRelease (SharedTableId::svfNoise);
    EXPECT_EQ (sharedTableHolders (SharedTableId::svfNoise), 0);
}

TEST (SharedTables, TheLastReleaseFreesAndTheNextAcquisitionRebuilds)
{
    std::int32_t instance = 0;

    // Kept as copies, since the releases below free the tables and a rebuilt one may sit at the
    // same address.
    const auto sinc = copyOf (sharedTableAcquireSinc(), sharedSincTableSize);
    const auto cosine = copyOf (sharedTableAcquireCosine (instance), sharedCosineTableSize);
    const auto blep = copyOf (sharedTableAcquireBlep (instance), sharedBlepTableSize);
    const auto noise = copyOf (sharedTableAcquireNoise (SharedTableId::ladderNoise, instance), sharedNoiseTableSize);

    // svfNoise is left out because this test holds none; each release has to match an acquisition.
    for (int id = 0; id < sharedTableCount; ++id)
        if ((SharedTableId) id != SharedTableId::svfNoise)
        {
            sharedTableRelease ((SharedTableId) id);
            EXPECT_EQ (sharedTableSlot ((SharedTableId) id).table, nullptr) << "table " << id;
            EXPECT_EQ (sharedTableHolders ((SharedTableId) id), 0);
        }

    // Exact comparison: a rebuilt table has to hold the same values, not merely close ones.
    EXPECT_EQ (copyOf (sharedTableAcquireSinc(), sharedSincTableSize), sinc);
    EXPECT_EQ (copyOf (sharedTableAcquireCosine (instance), sharedCosineTableSize), cosine);
    EXPECT_EQ (instance, 0) << "numbering starts again";
    EXPECT_EQ (copyOf (sharedTableAcquireBlep (instance), sharedBlepTableSize), blep);
    EXPECT_NE (copyOf (sharedTableAcquireNoise (SharedTableId::ladderNoise, instance), sharedNoiseTableSize), noise)
        << "noise tables draw new values";

    for (const auto id : { SharedTableId::sinc, SharedTableId::cosine, SharedTableId::blepResidual, SharedTableId::ladderNoise })
        sharedTableRelease (id);
}

TEST (SharedTables, AHolderKeepsTheTableWhileAnotherReleases)
{
    std::int32_t first = 0, second = 0;
    const float* a = sharedTableAcquireBlep (first);
    const float* b = sharedTableAcquireBlep (second);
    EXPECT_EQ (second, 1);
    EXPECT_EQ (a, b);

    sharedTableRelease (SharedTableId::blepResidual);
    EXPECT_EQ (sharedTableSlot (SharedTableId::blepResidual).table, a);
    // Reads through the first pointer after one of the two releases, which is valid as long as a
    // holder remains.
    EXPECT_NEAR (a[0] / 2147483648.0f, 0.9995f, 1e-4f);
    sharedTableRelease (SharedTableId::blepResidual);
    EXPECT_EQ (sharedTableSlot (SharedTableId::blepResidual).table, nullptr);
}

TEST (SharedTables, LocksExistOnceTheLibraryIsLoaded)
{
    // No table is acquired first, so the locks must not depend on one having been built.
    for (int id = 0; id < sharedTableCount; ++id)
        EXPECT_NE (sharedTableSlot ((SharedTableId) id).lock, nullptr) << "table " << id;
}

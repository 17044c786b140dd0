/*
 * Checks the library's uniform, Gaussian, exponential and Cauchy noise bit for bit against a plain
 * replay of the same number sequences. One replay object follows the uniform sequence, which the
 * exponential and Cauchy functions also consume, and a second follows the Gaussian one. A test
 * that makes the library draw must therefore advance the matching replay by the same number of
 * states before it ends, even if it ignores the values, or later tests compare against the wrong
 * place.
 */
#include "dsp_routines/NoiseGenerators.h"
#include "dsp_routines/VectorRoutines.h"

#include "RoutineTestSupport.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <thread>
#include <vector>

// This program draws noise only through these tests. Each test replays both generators from
// where the previous draws left them, so the tests hold in any order, alone or together.
namespace
{
using routine_test::sameBits;

constexpr std::uint32_t lcgMultiplier = 663608941u;

// Steps a multiplicative generator modulo 2^32, one multiplication per state. From state 1 the
// first step gives 663608941; shifted right by 9 that is 1296111, and 1296111 / 4194304 - 1 is
// about -0.690983, the first uniform value.
struct ReplayedGenerator
{
    std::uint32_t state = 1; // the state at program load

    std::uint32_t next()
    {
        state = (std::uint32_t) ((std::uint64_t) state * lcgMultiplier % 0x100000000ull);
        return state;
    }

    // The 23 high bits as a fraction of [-1, 1): exact in a float.
    float uniform() { return (float) ((long double) (next() >> 9) / 4194304.0L - 1.0L); }

    float gaussian (int terms)
    {
        // Each result uses up m states, so a request for 300 terms moves the sequence exactly as
        // far as one for 255.
        const int m = std::min (terms, 255);
        std::int64_t sum = 0;
        for (int k = 0; k < m; ++k)
            sum += next() >> 9;
        // A uniform value on [-1, 1) has variance 1/3, so a sum of m of them has m/3, and the
        // factor sqrt (3 / m) brings it back to 1. The 2^-22 undoes the integer scaling. Keeping
        // the sum in integers until here means that the adding itself cannot round.
        const float scale = std::sqrt (3.0f / (float) m) * 0x1p-22f;
        return (float) (sum - (std::int64_t) m * 4194304) * scale;
    }

    std::vector<float> uniforms (int n)
    {
        std::vector<float> values ((size_t) n);
        for (auto& v : values)
            v = uniform();
        return values;
    }
};

ReplayedGenerator& uniformReplay()
{
    static ReplayedGenerator generator;
    return generator;
}

ReplayedGenerator& gaussianReplay()
{
    static ReplayedGenerator generator;
    return generator;
}

// An ASSERT here ends only this helper, not the calling test, which still goes on to its later
// draws. The sizes are compared first because the loop indexes both vectors.
void expectSameBits (const std::vector<float>& actual, const std::vector<float>& expected)
{
    ASSERT_EQ (actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i)
        ASSERT_TRUE (sameBits (actual[i], expected[i])) << "value " << i << ": " << actual[i] << " vs " << expected[i];
}

std::vector<float> drawUniform (int n)
{
    std::vector<float> values ((size_t) n);
    noiseUniform (values.data(), n);
    return values;
}

std::vector<float> drawGaussian (int n, int terms)
{
    std::vector<float> values ((size_t) n);
    noiseGaussian (values.data(), n, terms);
    return values;
}

std::vector<float> replayGaussian (int n, int terms)
{
    std::vector<float> values ((size_t) n);
    for (auto& v : values)
        v = gaussianReplay().gaussian (terms);
    return values;
}

// The library's exponential and Cauchy maps, on replayed uniform draws.
std::vector<float> exponentialOf (std::vector<float> u)
{
    // Moves [-1, 1) to [0, 1) before the logarithm: -0.690983 becomes 0.154509, whose negated
    // logarithm is 1.86751.
    for (auto& v : u)
        v = v * 0.5f + 0.5f;
    vectorLogFast (u.data(), (int) u.size());
    for (auto& v : u)
        v = -v;
    return u;
}

float cauchyOf (float x)
{
    if (std::fabs (x) <= 0.5f)
    {
        const float x2 = x * x;
        return (0.26903224f * x2 - 1.5839151f) * x / (x2 - 1.0083305f);
    }
    // Beyond 0.5 the identity tan (pi x / 2) = 1 / tan (pi (1 - x) / 2) lets the same fraction
    // serve upside down, on the distance to 1 or -1. The constant just above 1 keeps y from being
    // zero: x = -1 gives y of about -1.2e-7 and a large but finite result.
    const float y = (x > 0.0f ? 1.0000001f : -1.0000001f) - x;
    const float y2 = y * y;
    return (y2 - 1.0083305f) / ((0.26903224f * y2 - 1.5839151f) * y);
}
} // namespace

TEST (NoiseGenerators, ReplayFromTheLoadStateGivesTheDocumentedFirstValues)
{
    ReplayedGenerator fresh;
    const auto u = fresh.uniforms (3);
    EXPECT_NEAR (u[0], -0.690983f, 1e-6f);
    EXPECT_NEAR (u[1], 0.963477f, 1e-6f);
    EXPECT_NEAR (u[2], -0.297488f, 1e-6f);

    EXPECT_NEAR (ReplayedGenerator().gaussian (1), -1.19682f, 1e-5f);
    EXPECT_NEAR (exponentialOf ({ u[0] })[0], 1.86751f, 1e-5f);
    EXPECT_NEAR (cauchyOf (u[0]), -1.89575f, 1e-5f);
}

TEST (NoiseGenerators, UniformIsBitExactAgainstTheReplayAndContinuesAcrossCalls)
{
    // The two arguments may be evaluated in either order, which is harmless since each advances a
    // different state. The uneven lengths check that a call resumes exactly where the last one
    // stopped.
    for (const int n : { 3, 1, 1000, 17 })
        expectSameBits (drawUniform (n), uniformReplay().uniforms (n));

    const auto long_ = drawUniform (100000);
    for (const float v : long_)
        ASSERT_TRUE (v >= -1.0f && v < 1.0f) << v;
    expectSameBits (long_, uniformReplay().uniforms (100000));
}

TEST (NoiseGenerators, GaussianIsBitExactAgainstTheReplayWithTermsClampedTo255)
{
    // 254, 255 and 256 straddle the clamp. If the library took a 256th state per value, its
    // results would part from the replay.
    for (const int terms : { 1, 2, 3, 12, 254, 255, 256, 300, 100000 })
    {
        SCOPED_TRACE (terms);
        const auto drawn = drawGaussian (257, terms);
        expectSameBits (drawn, replayGaussian (257, terms));

        // Each of the m terms is at most 1 in size, so a result is at most m * sqrt (3 / m) = sqrt
        // (3 m), which is 6 for 12 terms.
        const float bound = std::sqrt (3.0f * (float) std::min (terms, 255));
        for (const float v : drawn)
            ASSERT_LE (std::fabs (v), bound);
    }
}

TEST (NoiseGenerators, GaussianHasZeroMeanAndUnitVariance)
{
    const int n = 200000;
    const auto drawn = drawGaussian (n, 12);
    expectSameBits (drawn, replayGaussian (n, 12));

    long double sum = 0, squares = 0;
    for (const float v : drawn)
    {
        sum += v;
        squares += (long double) v * v;
    }
    const long double mean = sum / n;
    // Which stretch of the sequence is measured depends on the tests run before, so the limits
    // leave room: the mean of 200000 values of unit variance strays by about 0.0022, and 0.01 is
    // over four times that.
    EXPECT_NEAR ((double) mean, 0.0, 0.01);
    EXPECT_NEAR ((double) (squares / n - mean * mean), 1.0, 0.02);
}

TEST (NoiseGenerators, GaussianWithoutTermsGivesNotANumberAndLeavesTheStateAlone)
{
    for (const int terms : { 0, -1, -1000 })
    {
        const auto drawn = drawGaussian (5, terms);
        for (const float v : drawn)
            EXPECT_TRUE (std::isnan (v));
    }

    // Nothing was consumed: the next values are the ones the replay holds next.
    expectSameBits (drawGaussian (4, 7), replayGaussian (4, 7));
}

TEST (NoiseGenerators, TheTwoGeneratorsAreIndependent)
{
    const auto before = drawUniform (10);
    expectSameBits (before, uniformReplay().uniforms (10));

    expectSameBits (drawGaussian (1000, 255), replayGaussian (1000, 255));
    expectSameBits (drawUniform (10), uniformReplay().uniforms (10));

    std::vector<float> scratch (500);
    noiseExponential (scratch.data(), 500);
    noiseCauchy (scratch.data(), 500);
    // The two calls above took 500 uniform states each, so the replay skips 1000. The Gaussian
    // comparison that follows shows that they took none from the other sequence.
    uniformReplay().uniforms (1000);
    expectSameBits (drawGaussian (10, 3), replayGaussian (10, 3));
}

TEST (NoiseGenerators, ExponentialAndCauchyMapTheUniformDraws)
{
    for (const int n : { 1, 2, 1000 })
    {
        std::vector<float> exponential ((size_t) n), cauchy ((size_t) n);
        noiseExponential (exponential.data(), n);
        // The replay must be read in the order of the library calls: the exponential's n values
        // come first in the sequence, then the Cauchy's.
        const auto uniformForExponential = uniformReplay().uniforms (n);
        noiseCauchy (cauchy.data(), n);
        const auto uniformForCauchy = uniformReplay().uniforms (n);

        expectSameBits (exponential, exponentialOf (uniformForExponential));

        std::vector<float> expectedCauchy ((size_t) n);
        for (int i = 0; i < n; ++i)
            expectedCauchy[(size_t) i] = cauchyOf (uniformForCauchy[(size_t) i]);
        expectSameBits (cauchy, expectedCauchy);

        // And they are what they claim: -ln of a uniform [0, 1) value, tan (pi x / 2).
        for (int i = 0; i < n; ++i)
        {
            const long double u = uniformForExponential[(size_t) i] * 0.5L + 0.5L;
            EXPECT_NEAR (exponential[(size_t) i], (double) -std::log (u), 2e-5 * (1.0 - std::log ((double) u)));

            const long double x = uniformForCauchy[(size_t) i];
            const long double tangent = std::tan (3.14159265358979323846L * x / 2);
            EXPECT_NEAR (cauchy[(size_t) i], (double) tangent, 2e-3 * (1.0 + std::fabs ((double) tangent)));
        }
    }
}

TEST (NoiseGenerators, EmptyCountsWriteNothingAndDrawNothing)
{
    float guard[2] = { 42.0f, 42.0f };
    for (const int n : { 0, -1 })
    {
        noiseUniform (guard, n);
        noiseGaussian (guard, n, 4);
        noiseExponential (guard, n);
        noiseCauchy (guard, n);
    }
    EXPECT_EQ (guard[0], 42.0f);
    EXPECT_EQ (guard[1], 42.0f);

    expectSameBits (drawUniform (3), uniformReplay().uniforms (3));
    expectSameBits (drawGaussian (3, 4), replayGaussian (3, 4));
}

TEST (NoiseGenerators, NothingAllocates)
{
    std::vector<float> out (256);
    long allocations = 0;
    {
        ScopedAllocationCounter counter;
        noiseUniform (out.data(), 256);
        noiseGaussian (out.data(), 256, 8);
        noiseExponential (out.data(), 256);
        noiseCauchy (out.data(), 256);
        allocations = counter.count();
    }
    EXPECT_EQ (allocations, 0);

    // Catches the replays up: three calls drew 768 uniform states, and the Gaussian call took 256
    // * 8 = 2048 of its own.
    uniformReplay().uniforms (3 * 256);
    replayGaussian (256, 8);
}

// Threads drawing at once must each get whole consecutive blocks of the sequence.
TEST (NoiseGenerators, ConcurrentCallsInterleaveWholeBlocks)
{
    constexpr int threadsPerGenerator = 4, blocksPerThread = 200, blockSize = 64, terms = 3;
    std::vector<std::vector<float>> uniformBlocks (threadsPerGenerator * blocksPerThread);
    std::vector<std::vector<float>> gaussianBlocks (threadsPerGenerator * blocksPerThread);

    // Sizing every block up front means that the threads only write floats into blocks of their
    // own and never resize a shared vector.
    for (auto* blocks : { &uniformBlocks, &gaussianBlocks })
        for (auto& block : *blocks)
            block.resize (blockSize);

    std::vector<std::thread> threads;
    for (int t = 0; t < threadsPerGenerator; ++t)
    {
        threads.emplace_back ([&, t]
                              {
            for (int b = 0; b < blocksPerThread; ++b)
                noiseUniform (uniformBlocks[(size_t) (t * blocksPerThread + b)].data(), blockSize); });
        threads.emplace_back ([&, t]
                              {
            for (int b = 0; b < blocksPerThread; ++b)
                noiseGaussian (gaussianBlocks[(size_t) (t * blocksPerThread + b)].data(), blockSize, terms); });
    }
    for (auto& thread : threads)
        thread.join();

    // The order in which threads get their turns is not fixed, so the replayed blocks are counted
    // in a map and each drawn block must use one up. Both sides hold 800 blocks, so a full match
    // means that none was lost or handed out twice. The replay advances over all blocks before the
    // first check and stays in step even when a check fails.
    auto expectWholeBlocks = [] (const std::vector<std::vector<float>>& drawn, auto replayBlock)
    {
        std::map<std::vector<float>, int> expected;
        for (size_t b = 0; b < drawn.size(); ++b)
            ++expected[replayBlock()];
        for (const auto& block : drawn)
        {
            const auto found = expected.find (block);
            ASSERT_TRUE (found != expected.end() && found->second > 0) << "a block is not a whole block of the sequence";
            --found->second;
        }
    };

    expectWholeBlocks (uniformBlocks, []
                       { return uniformReplay().uniforms (blockSize); });
    expectWholeBlocks (gaussianBlocks, []
                       { return replayGaussian (blockSize, terms); });
}

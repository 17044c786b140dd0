/*
 * Checks the FM operator by rendering it in blocks and comparing samples, integer phase output and
 * internal state with values worked out in the tests. A wrapper struct owns each operator and by
 * default runs warm-up blocks first, so the control ramps have finished before the measurement.
 * The warm-up also advances the phase, so sample-exact tests read the phase back afterwards, give
 * two operators the same history, or reset the phase before rendering.
 */
#include "dsp_routines/FmOperator.h"
#include "dsp_routines/SharedTables.h"

#include "OscillatorTestSupport.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace
{
using oscillator_test::mappedFrequency;
using oscillator_test::risingCrossingFrequency;

constexpr float fmSampleRate = 48000.0f;
constexpr double twoPi = 6.283185307179586;
constexpr int fmBlock = 64;

struct Operator
{
    Operator (float fA, float fB) { fmOperatorInit (op, fA, fB, fmSampleRate); }
    ~Operator() { fmOperatorFree (op); }

    // Warm-up blocks that complete the ramps, then count samples at steady controls.
    std::vector<float> render (int count, float pitch, float amplitude, float feedback, const std::int32_t* phaseMod = nullptr, int warmUpBlocks = 8)
    {
        // A count of 0 leaves this empty and the call then only runs the warm-up, which several
        // tests use to bring an operator to a known state.
        std::vector<float> out ((size_t) count);
        float warmUp[fmBlock];
        // Eight blocks of 64 make 512 discarded samples. No phase modulation is passed here, so
        // modulated and plain operators with equal controls leave the warm-up at the same phase.
        for (int i = 0; i < warmUpBlocks; ++i)
            fmOperatorRender (op, warmUp, fmBlock, 1.0f / fmBlock, pitch, amplitude, feedback, nullptr, false);
        for (int start = 0; start < count; start += fmBlock)
            fmOperatorRender (op, out.data() + start, std::min (fmBlock, count - start), 1.0f / fmBlock, pitch, amplitude, feedback,
                              phaseMod != nullptr ? phaseMod + start : nullptr, false);
        return out;
    }

    FmOperator op;
};
} // namespace

TEST (FmOperator, WithoutFeedbackItIsASixteenBitCosine)
{
    Operator op (100.0f, 5000.0f);
    op.render (0, 0.4f, 1.0f, 0.0f);
    const std::uint32_t phase = op.op.phase;
    const std::uint32_t increment = (std::uint32_t) op.op.increment;
    const auto out = op.render (4096, 0.4f, 1.0f, 0.0f, nullptr, 0);
    ASSERT_EQ (op.op.increment, (std::int32_t) increment) << "the increment has settled";

    const double fullScale = 16383.0 * 6.1020255e-05;
    for (size_t i = 0; i < out.size(); ++i)
    {
        const std::uint32_t p = phase + (std::uint32_t) i * increment;
        // The table is indexed by the top 15 bits of the phase: exact to 16 bits there.
        const double quantised = (double) ((std::int32_t) p >> 17) * 131072.0;
        ASSERT_NEAR (out[i], fullScale * std::cos (twoPi * quantised / 4294967296.0), 1.5 * 6.1020255e-05) << i;
        // Against the ideal cosine the bound covers the 3.1e-4 shortfall of fullScale, up to 2 pi
        // / 32768 = 1.9e-4 from the dropped phase bits, and half a step of rounding.
        ASSERT_NEAR (out[i], std::cos (twoPi * p / 4294967296.0), 5.5e-4) << i;
    }
}

TEST (FmOperator, HalfACycleReadsTheLastTableEntry)
{
    Operator op (100.0f, 5000.0f);
    op.render (0, 0.0f, 1.0f, 0.0f);
    // Half of the 2^32 cycle: shifted right by 17 it gives -16384, the index of largest magnitude.
    const std::int32_t halfCycle = INT32_MIN;
    fmOperatorResetPhase (op.op, 0.0f);
    float out = 0.0f;
    fmOperatorRender (op.op, &out, 1, 1.0f, 0.0f, 1.0f, 0.0f, &halfCycle, false);
    EXPECT_EQ (op.op.lastValue, -16382);
    EXPECT_FLOAT_EQ (out, -16382.0f * op.op.amplitude);
}

TEST (FmOperator, RenderedFrequencyFollowsThePitchMapping)
{
    for (const float pitch : { 0.0f, 0.3f, 0.7f, 1.0f })
    {
        Operator op (40.0f, 8000.0f);
        const double measured = risingCrossingFrequency (op.render (48000, pitch, 1.0f, 0.0f), fmSampleRate);
        EXPECT_NEAR (measured / mappedFrequency (40.0, 8000.0, pitch), 1.0, 6e-3) << pitch;
    }
}

TEST (FmOperator, FeedbackBendsTheWaveformWithoutChangingThePitch)
{
    Operator plain (440.0f, 440.0f), fed (440.0f, 440.0f), negative (440.0f, 440.0f);
    const auto pure = plain.render (4800, 0.5f, 1.0f, 0.0f);
    const auto bent = fed.render (4800, 0.5f, 1.0f, 1.0f);
    EXPECT_EQ (negative.render (4800, 0.5f, 1.0f, -3.0f), pure) << "feedback at or below 0 is none";

    float largest = 0.0f;
    for (size_t i = 0; i < pure.size(); ++i)
        largest = std::max (largest, std::fabs (bent[i] - pure[i]));
    EXPECT_GT (largest, 0.2f);
    EXPECT_NEAR (risingCrossingFrequency (bent, fmSampleRate), 440.0, 1.0);
}

TEST (FmOperator, PhaseModulationShiftsThePhase)
{
    Operator a (440.0f, 440.0f), b (440.0f, 440.0f);
    const std::vector<std::int32_t> halfCycle (4800, INT32_MIN);
    const auto plain = a.render (4800, 0.5f, 1.0f, 0.0f);
    const auto shifted = b.render (4800, 0.5f, 1.0f, 0.0f, halfCycle.data());
    // Half a cycle negates a cosine. Two output steps are allowed because the table's extremes are
    // 16383 and -16382, not mirrored values.
    for (size_t i = 0; i < plain.size(); ++i)
        ASSERT_NEAR (shifted[i], -plain[i], 2.0f * 6.1020255e-05f);
}

TEST (FmOperator, PhaseOutputPeaksNearTwoToThe31AtOneSixteenth)
{
    Operator op (440.0f, 440.0f);
    std::vector<std::int32_t> out (fmBlock);
    for (int i = 0; i < 8; ++i)
        fmOperatorRenderPhase (op.op, out.data(), fmBlock, 1.0f / fmBlock, 0.5f, 1.0f / 16.0f, 0.0f, nullptr, false);

    // The 1280 samples at 440 Hz span more than 11 cycles, enough to land close to a crest. Values
    // widen to 64 bits before abs, since the magnitude of INT32_MIN does not fit in 32.
    std::int64_t peak = 0;
    for (int i = 0; i < 20; ++i)
    {
        fmOperatorRenderPhase (op.op, out.data(), fmBlock, 1.0f / fmBlock, 0.5f, 1.0f / 16.0f, 0.0f, nullptr, false);
        for (const auto v : out)
            peak = std::max<std::int64_t> (peak, std::abs ((std::int64_t) v));
    }
    EXPECT_NEAR ((double) peak / 2147483648.0, 1.0, 2e-3);
}

TEST (FmOperator, AddModeSumsIntoTheOutput)
{
    Operator a (440.0f, 440.0f), b (440.0f, 440.0f);
    const auto plain = a.render (256, 0.5f, 0.5f, 0.3f);
    // Gives b the same eight warm-up blocks that a had, so phase and feedback memory match before
    // the summed render.
    b.render (0, 0.5f, 0.5f, 0.3f);
    std::vector<float> summed (256, 0.25f);
    for (int start = 0; start < 256; start += fmBlock)
        fmOperatorRender (b.op, summed.data() + start, fmBlock, 1.0f / fmBlock, 0.5f, 0.5f, 0.3f, nullptr, true);
    for (size_t i = 0; i < plain.size(); ++i)
        ASSERT_FLOAT_EQ (summed[i], plain[i] + 0.25f);
}

TEST (FmOperator, ResetRequestSetsThePhaseAndClearsTheFeedbackMemory)
{
    Operator op (440.0f, 440.0f);
    op.render (1000, 0.5f, 1.0f, 1.0f);
    // Two requests with no render between them: the later one has to win, since the check below
    // expects the value at phase 0.
    fmOperatorResetPhase (op.op, 0.3f);
    fmOperatorResetPhase (op.op, 0.0f);
    float out = 0.0f;
    fmOperatorRender (op.op, &out, 1, 1.0f, 0.5f, 1.0f, 1.0f, nullptr, false);
    EXPECT_EQ (op.op.lastValue, 16383) << "phase 0 and no feedback memory read entry 0";
}

TEST (FmOperator, OperatorsShareTheCosineTableAndReleaseIt)
{
    {
        Operator a (100.0f, 200.0f), b (100.0f, 200.0f);
        EXPECT_EQ (a.op.cosineTable, b.op.cosineTable);
        // The exact counts hold only while nothing else holds the table, so operators of other
        // tests must have been freed by now.
        EXPECT_EQ (sharedTableHolders (SharedTableId::cosine), 2);
    }
    EXPECT_EQ (sharedTableHolders (SharedTableId::cosine), 0);
    EXPECT_EQ (sharedTableSlot (SharedTableId::cosine).table, nullptr);
}

TEST (FmOperator, RenderDoesNotAllocate)
{
    Operator op (20.0f, 12000.0f);
    std::vector<float> out (512);
    std::vector<std::int32_t> phases (512, 777);
    // Starts counting only after the operator and both vectors exist, so just the reset and render
    // calls are covered.
    ScopedAllocationCounter counter;
    for (int blockIndex = 0; blockIndex < 10; ++blockIndex)
    {
        fmOperatorResetPhase (op.op, 0.5f);
        fmOperatorRender (op.op, out.data(), 512, 1.0f / 512, blockIndex / 10.0f, 0.8f, 0.5f, phases.data(), blockIndex % 2 == 0);
        fmOperatorRenderPhase (op.op, phases.data(), 512, 1.0f / 512, 0.2f, 0.5f, 0.1f, nullptr, false);
    }
    EXPECT_EQ (counter.count(), 0);
}

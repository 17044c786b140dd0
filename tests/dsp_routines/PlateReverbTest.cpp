/*
 * Checks the plate reverb from creation to output, reading its fields directly where no call
 * reports the value. Tests hold their reverb in an owning pointer, so a failed assertion that
 * leaves a test early still frees it. Sound runs one sample at a time: a process call takes the
 * input, and the left and right outputs are read after it. The allocation-failure test creates its
 * reverbs through an allocator steered by two file-level variables, which have to be set before
 * the creation they are meant for.
 */
#include "dsp_routines/PlateReverb.h"

#include "RoutineTestSupport.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{
// unique_ptr does not run its deleter on a null pointer, so the result of a failed creation can be
// held without reaching plateReverbDestroy.
struct Destroy
{
    void operator() (PlateReverb* r) const { plateReverbDestroy (r); }
};
using Reverb = std::unique_ptr<PlateReverb, Destroy>;

struct LineCase
{
    // A pointer to member, so that one loop can pick the line of a row out of any reverb.
    DelayLine PlateReverb::*line;
    double seconds;
    int samplesAtReference;
};

const LineCase lineCases[] = {
    { &PlateReverb::lineA, 0.004771345048889486, 142 },
    { &PlateReverb::lineB, 0.0035953092974026412, 107 },
    { &PlateReverb::lineC, 0.01273478713752898, 379 },
    { &PlateReverb::lineD, 0.009307482947481604, 277 },
    { &PlateReverb::lineE, 0.022579886428547427, 672 },
    { &PlateReverb::lineF, 0.14962534861059776, 4453 },
    { &PlateReverb::lineG, 0.060481838647894894, 1800 },
    { &PlateReverb::lineH, 0.12499579987231611, 3720 },
    { &PlateReverb::lineJ, 0.030509727495715868, 908 },
    { &PlateReverb::lineK, 0.14169550754342933, 4217 },
    { &PlateReverb::lineL, 0.08924431302711602, 2656 },
    { &PlateReverb::lineM, 0.10628003091293975, 3163 },
};

// The delay is what remains of the mask + 1 slots after the offset: line A at 48 kHz has mask 255
// and length 230, hence offset 26.
std::uint32_t lengthOf (const DelayLine& line) { return line.mask + 1 - line.offset; }

// Fails the allocation with the given 0-based number, counting across the calls.
int failAt = -1;
// Keeps counting until a test sets it back to 0; without that, failAt would no longer name a line
// of the next reverb.
int allocations = 0;
double* failingAllocator (std::int32_t count)
{
    return allocations++ == failAt ? nullptr : delayLineAllocateZeroed (count);
}
} // namespace

TEST (PlateReverb, LineLengthsAreTheirSecondsAtEveryRate)
{
    for (const double rate : { 29761.0, 48000.0, 96000.0, 441000.0, 768000.0 })
    {
        Reverb reverb (plateReverbCreate (rate));
        ASSERT_NE (reverb, nullptr);
        for (const auto& c : lineCases)
        {
            const DelayLine& line = (*reverb).*(c.line);
            const auto expected = (std::uint32_t) std::ceil (c.seconds * rate);
            EXPECT_EQ (lengthOf (line), expected) << rate << " " << c.seconds;
            // The slots must outnumber the delay but not exceed about twice its length: 230
            // samples may have 231 to 461 slots, and get 256.
            EXPECT_GT (line.mask + 1, expected);
            EXPECT_LE (line.mask + 1, 2 * expected + 1);
            // The seconds are whole sample counts over this rate, 142 / 29761 for line A, so
            // rounding up must not add a sample here.
            if (rate == 29761.0)
            {
                EXPECT_EQ (lengthOf (line), (std::uint32_t) c.samplesAtReference);
            }
        }
    }

    Reverb at48k (plateReverbCreate (48000.0));
    EXPECT_EQ (lengthOf (at48k->lineA), 230u);
    EXPECT_EQ (at48k->lineA.mask, 255u);

    Reverb above (plateReverbCreate (1.0e6));
    // A rate above 768000 is lowered to it. Line F then has ceil (0.149625 * 768000) = 114913
    // samples, where 1 MHz would have needed 149626.
    EXPECT_EQ (above->sampleRate, 768000.0);
    EXPECT_EQ (lengthOf (above->lineF), 114913u); // beyond a 16-bit index
}

TEST (PlateReverb, ImpulseReachesEachOutputAtItsFirstTap)
{
    for (const double rate : { 29761.0, 48000.0, 768000.0 })
    {
        Reverb reverb (plateReverbCreate (rate));
        // The input all-passes pass g x at once; both halves then write -decayDiffusion1 y into F and K.
        const double y = 0.75 * 0.75 * 0.625 * 0.625;
        // At 48 kHz this is ceil (429.02) = 430 samples, so the left output first sounds after
        // call 429; the right tap is 570 samples and sounds after call 569.
        const int leftTap = (int) std::ceil (0.008937871711300024 * rate); // K's first tap
        const int rightTap = (int) std::ceil (0.01186116057928161 * rate); // F's first tap

        int firstLeft = -1, firstRight = -1;
        double leftValue = 0, rightValue = 0;
        // The right tap is the longer one, so ten calls beyond it cover both arrivals and still
        // record one that is slightly late.
        for (int k = 0; k < rightTap + 10; ++k)
        {
            plateReverbProcess (reverb.get(), k == 0 ? 1.0 : 0.0);
            const double l = plateReverbOutputLeft (reverb.get()), r = plateReverbOutputRight (reverb.get());
            if (firstLeft < 0 && l != 0.0)
                firstLeft = k, leftValue = l;
            if (firstRight < 0 && r != 0.0)
                firstRight = k, rightValue = r;
        }

        // After call k the index is k + 1, and a tap of n samples reads the write made at k + 1 - n.
        EXPECT_EQ (firstLeft, leftTap - 1) << rate;
        EXPECT_EQ (firstRight, rightTap - 1) << rate;
        // y is 0.5625 * 0.390625 = 0.21973, which makes both first values about -0.15381.
        EXPECT_DOUBLE_EQ (leftValue, -0.7 * y);
        EXPECT_DOUBLE_EQ (rightValue, -0.7 * y);
    }
}

TEST (PlateReverb, DecaySetterClampsTheSecondDiffusion)
{
    Reverb reverb (plateReverbCreate (48000.0));
    EXPECT_EQ (reverb->decayDiffusion2, 0.5);
    // The expected values fit decay + 0.15 held within 0.25 to 0.5: 0.2 gives 0.35, 0.05 would
    // give 0.2 and is raised, 0.6 would give 0.75 and is lowered.
    for (const auto& [d, expected] : { std::pair { 0.2, 0.35 }, std::pair { 0.05, 0.25 }, std::pair { 0.6, 0.5 } })
    {
        plateReverbSetDecay (reverb.get(), d);
        EXPECT_EQ (reverb->decay, d);
        EXPECT_NEAR (reverb->decayDiffusion2, expected, 1e-15) << d;
    }

    plateReverbSetInputDiffusion1 (reverb.get(), 0.1);
    plateReverbSetInputDiffusion2 (reverb.get(), 0.2);
    plateReverbSetDecayDiffusion1 (reverb.get(), 0.3);
    plateReverbSetDamping (reverb.get(), 0.4);
    EXPECT_EQ (reverb->inputDiffusion1, 0.1);
    EXPECT_EQ (reverb->inputDiffusion2, 0.2);
    EXPECT_EQ (reverb->decayDiffusion1, 0.3);
    EXPECT_EQ (reverb->damping, 0.4);
}

TEST (PlateReverb, NoiseThenLongSilenceStaysFiniteAndFreeOfSubnormals)
{
    Reverb reverb (plateReverbCreate (29761.0));
    const auto noise = routine_test::randomFloats (29761, 5, -1e3f, 1e3f);
    double loudest = 0.0;
    bool clean = true;

    // One second of noise followed by 39 seconds of silence, long enough for decaying state to
    // sink towards the subnormal range.
    for (int k = 0; k < 29761 * 40; ++k)
    {
        plateReverbProcess (reverb.get(), k < 29761 ? noise[(size_t) k] : 0.0);
        const double l = plateReverbOutputLeft (reverb.get()), r = plateReverbOutputRight (reverb.get());
        // Once false the flag stays false, so a single bad sample fails the test. The low-pass
        // state is inspected too, since a subnormal inside the loop need not show at the outputs.
        clean = clean && std::isfinite (l) && std::isfinite (r) && std::fpclassify (l) != FP_SUBNORMAL
                && std::fpclassify (r) != FP_SUBNORMAL && std::fpclassify (reverb->lowpass1) != FP_SUBNORMAL;
        if (k > 29761 * 39)
            loudest = std::fmax (loudest, std::fabs (l) + std::fabs (r));
    }

    EXPECT_TRUE (clean);
    EXPECT_LT (loudest, 1e-3); // the tail has died away, 120 dB below the input
}

TEST (PlateReverb, FailedLineAllocationGivesNull)
{
    // The first, a middle and the last of the twelve allocations.
    for (const int which : { 0, 6, 11 })
    {
        failAt = which;
        allocations = 0;
        EXPECT_EQ (plateReverbCreateUsing (48000.0, failingAllocator), nullptr) << which;
        EXPECT_EQ (allocations, 12); // every line was attempted; what was made has been freed
    }

    failAt = -1;
    // The count carries on from 12 here, which does no harm because it can never equal -1.
    Reverb reverb (plateReverbCreateUsing (48000.0, failingAllocator));
    EXPECT_NE (reverb, nullptr);
}

TEST (PlateReverb, ProcessDoesNotAllocate)
{
    Reverb reverb (plateReverbCreate (96000.0));
    // Starts counting after creation, which does allocate. The 4096 calls go well past the first
    // taps at 859 and 1139 samples, so real output is summed.
    ScopedAllocationCounter counter;
    double sum = 0.0;
    for (int k = 0; k < 4096; ++k)
    {
        plateReverbProcess (reverb.get(), k == 0 ? 1.0 : 0.0);
        sum += plateReverbOutputLeft (reverb.get()) + plateReverbOutputRight (reverb.get());
    }
    EXPECT_EQ (counter.count(), 0);
    EXPECT_TRUE (std::isfinite (sum));
}

/*
 * Checks a low-frequency oscillator that blends between four shapes and can bend them with random
 * points. Setting the seed before prepare makes the points repeatable, and each test then sets
 * fields directly and reads the output through tick. Ticking moves the phase, and a wrap shifts
 * the histories of random points that the curves are built from. Phase offset, depth and the gain
 * ramp are checked through the fields they change as well as through the output.
 */
#include "engine/dsp/ZARMorphingLFO.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
constexpr float lfoSampleRate = 48000.0f;

// The seed has to be set before prepare, because prepare draws the random points. Two oscillators
// made with the same seed therefore start with identical histories.
ZARMorphingLFO makeLfo (juce::int64 seed = 42)
{
    ZARMorphingLFO lfo;
    lfo.random.setSeed (seed);
    lfo.prepare (lfoSampleRate, 512.0f);
    return lfo;
}

/** Output at a cycle position, reached by setting the phase and ticking 0 samples. */
float valueAt (ZARMorphingLFO& lfo, double phase)
{
    lfo.phase = phase;
    return lfo.tick (0.0);
}

float pureSine (double d) { return 0.5f + 0.5f * (float) std::sin (2.0 * juce::MathConstants<double>::pi * d); }
// Starts at 0.5, peaks at 1 a quarter of the way in and touches 0 at three quarters; at 0.4 it
// gives 1 - 2 * 0.15 = 0.7.
float pureTriangle (double d) { return d < 0.25 ? 0.5f + 2.0f * (float) d : d < 0.75 ? 1.0f - 2.0f * (float) (d - 0.25)
                                                                                     : 2.0f * (float) (d - 0.75); }
float pureRamp (double d) { return 1.0f - (float) d; }
// The midpoint belongs to the high half, which matters because 0.5 is one of the tested positions.
float pureSquare (double d) { return d <= 0.5 ? 1.0f : 0.0f; }

using ShapeFn = float (*) (double);
// The place in this array is the number given to fixedShape, so the order must not change.
constexpr ShapeFn shapes[] = { pureSine, pureTriangle, pureRamp, pureSquare };

const double cyclePositions[] = { 0.0, 0.1, 0.25, 0.4, 0.5, 0.6, 0.75, 0.9 };
} // namespace

TEST (ZARMorphingLFOTest, FixedShapesGiveThePureShapes)
{
    auto lfo = makeLfo();
    lfo.useFixedShape = true;

    for (int shape = 0; shape < 4; ++shape)
    {
        lfo.fixedShape = shape;

        for (auto d : cyclePositions)
            EXPECT_NEAR (valueAt (lfo, d), shapes[shape](d), 2.0e-6f) << "shape " << shape << " at " << d;
    }

    // A number outside 0 to 3 selects no shape and the output is zero.
    for (int invalid : { 4, 7, -1 })
    {
        lfo.fixedShape = invalid;
        EXPECT_EQ (valueAt (lfo, 0.3), 0.0f);
    }
}

TEST (ZARMorphingLFOTest, MorphBoundariesSelectSingleShapesInThirds)
{
    auto lfo = makeLfo();

    struct Boundary
    {
        float morph;
        int shape;
    };

    // The single shapes sit at 0, 1/3, 2/3 and 1, and a morph beyond 1 acts like 1.
    for (auto [morph, shape] : { Boundary { 0.0f, 0 }, Boundary { 0.33333334f, 1 }, Boundary { 0.6666667f, 2 },
                                 Boundary { 1.0f, 3 }, Boundary { 5.0f, 3 } })
    {
        lfo.morph = morph;

        for (auto d : cyclePositions)
            EXPECT_NEAR (valueAt (lfo, d), shapes[shape](d), 2.0e-6f) << "morph " << morph << " at " << d;
    }

    // Half way through the first third is an even mix of sine and triangle.
    lfo.morph = 1.0f / 6.0f;

    for (auto d : cyclePositions)
        EXPECT_NEAR (valueAt (lfo, d), 0.5f * (pureSine (d) + pureTriangle (d)), 1.0e-5f) << d;

    // 5/6 is midway between 2/3 and 1, so ramp and square count equally.
    lfo.morph = 5.0f / 6.0f;

    for (auto d : cyclePositions)
        EXPECT_NEAR (valueAt (lfo, d), 0.5f * (pureRamp (d) + pureSquare (d)), 1.0e-5f) << d;
}

TEST (ZARMorphingLFOTest, DepthScalesInvertsAndClips)
{
    auto lfo = makeLfo();
    lfo.useFixedShape = true;
    lfo.fixedShape = ZARMorphingLFO::ramp;

    const double d = 0.3;
    const auto v = pureRamp (d);

    // The ramp stands at v = 0.7 here. A negative depth turns the shape over, so -0.5 gives 0.5 -
    // 0.35 = 0.15. A depth of 2 would give 1.4 and is clipped to 1, and -3 ends at 0.
    for (auto [depth, expected] : { std::pair { 1.0f, v }, std::pair { 0.5f, 0.5f * v }, std::pair { 0.0f, 0.0f },
                                    std::pair { -1.0f, 1.0f - v }, std::pair { -0.5f, 0.5f - 0.5f * v },
                                    std::pair { 2.0f, 1.0f }, std::pair { -3.0f, 0.0f } })
    {
        lfo.depth = depth;
        EXPECT_NEAR (valueAt (lfo, d), expected, 1.0e-6f) << depth;
        // This field keeps the shape before depth is applied, so it is the same for each depth.
        EXPECT_FLOAT_EQ (lfo.lastShapeValue, v);
    }
}

TEST (ZARMorphingLFOTest, PreparedHistoriesHoldCappedRandomPoints)
{
    auto a = makeLfo (5);
    auto b = makeLfo (5);
    auto c = makeLfo (6);

    for (int i = 0; i < 3; ++i)
    {
        for (const auto* h : { &a.pointsA, &a.pointsB, &a.previousPointsA, &a.previousPointsB })
        {
            EXPECT_GE ((*h)[i], 0.0f);
            // The cap lies just under 1, so a point never reaches 1 itself.
            EXPECT_LE ((*h)[i], 0.99999988f);
        }

        EXPECT_EQ (a.pointsA[i], b.pointsA[i]);
        EXPECT_EQ (a.previousPointsB[i], b.previousPointsB[i]);
    }

    EXPECT_NE (a.pointsA.values, c.pointsA.values);
}

namespace
{
// Compares the current and previous points of both cycle halves, so a test notices when just one
// of the four histories moves.
void expectSameHistories (const ZARMorphingLFO& a, const ZARMorphingLFO& b)
{
    EXPECT_EQ (a.pointsA.values, b.pointsA.values);
    EXPECT_EQ (a.pointsB.values, b.pointsB.values);
    EXPECT_EQ (a.previousPointsA.values, b.previousPointsA.values);
    EXPECT_EQ (a.previousPointsB.values, b.previousPointsB.values);
}
} // namespace

TEST (ZARMorphingLFOTest, RandomPointsAdvanceOncePerWrap)
{
    auto lfo = makeLfo();
    // The reference shares the seed and is advanced by hand, so equal histories prove how many
    // times the ticking one has advanced.
    auto reference = makeLfo();
    lfo.rate = 2.0; // one cycle per 24000 samples

    // 23000 samples are 0.958 of a cycle, so a phase that began at zero has not wrapped yet.
    lfo.tick (23000.0);
    expectSameHistories (lfo, reference);

    // Crossing several cycles in one tick still advances only once.
    lfo.tick (24000.0 * 3.5);
    reference.advanceRandomPoints();
    expectSameHistories (lfo, reference);
    EXPECT_LT (lfo.phase, 1.0);
    EXPECT_GE (lfo.phase, 0.0);

    // Sample by sample over two more cycles: two advances.
    for (int i = 0; i < 48000; ++i)
        lfo.tick (1.0);

    reference.advanceRandomPoints();
    reference.advanceRandomPoints();
    expectSameHistories (lfo, reference);
}

TEST (ZARMorphingLFOTest, OnceSettledAnAdvanceMakesTheCurrentPointsThePreviousOnes)
{
    auto lfo = makeLfo();

    // The twelve points drawn by prepare are unrelated; two advances line the
    // histories up.
    lfo.advanceRandomPoints();
    lfo.advanceRandomPoints();

    // A full copy keeps the old points, since the advance overwrites them in place.
    const auto before = lfo;
    lfo.advanceRandomPoints();
    EXPECT_EQ (lfo.previousPointsA.values, before.pointsA.values);
    EXPECT_EQ (lfo.previousPointsB.values, before.pointsB.values);
    // The points move down by one place: the old second and third become the first and second, and
    // the third is drawn anew.
    EXPECT_EQ (lfo.pointsA[0], before.pointsA[1]);
    EXPECT_EQ (lfo.pointsA[1], before.pointsA[2]);
    EXPECT_NE (lfo.pointsA[2], before.pointsA[2]);
}

TEST (ZARMorphingLFOTest, PhaseOffsetStepsTheSegment)
{
    auto lfo = makeLfo();
    lfo.useFixedShape = true;
    lfo.fixedShape = ZARMorphingLFO::square;
    lfo.randomAmount = 1.0f;

    // The segment is 1 plus the whole part, rounded down, of phase and offset. With the phase at
    // 0.4, offset 0 gives 1, 0.7 gives 1.1 and so segment 2, and -0.5 gives -0.1 and so segment 0.
    for (auto [offset, segment] : { std::pair { 0.0, 1 }, std::pair { 0.7, 2 }, std::pair { -0.5, 0 } })
    {
        lfo.phaseOffset = offset;
        const auto value = valueAt (lfo, 0.4);
        EXPECT_EQ (lfo.segment, segment) << offset;

        // The fully random square reads the segment's point for its half of the cycle.
        auto d = 0.4 + offset;
        d -= std::floor (d);
        // The first half of the cycle reads one history and the second half the other. Offset -0.5
        // wraps to 0.9 and so reads pointsB[0].
        const auto expected = d <= 0.5 ? lfo.pointsA[segment] : lfo.pointsB[segment];
        EXPECT_FLOAT_EQ (value, expected) << offset;
    }

    // The pure shape sees only the wrapped position.
    lfo.randomAmount = 0.0f;
    lfo.phaseOffset = 0.7;
    EXPECT_EQ (valueAt (lfo, 0.4), 1.0f); // 1.1 wraps to 0.1
}

TEST (ZARMorphingLFOTest, RandomisedShapesStayInRangeAndPureShapesIgnorePoints)
{
    auto lfo = makeLfo (99);
    lfo.useFixedShape = true;

    for (int shape = 0; shape < 4; ++shape)
    {
        lfo.fixedShape = shape;

        for (float amount : { 0.25f, 1.0f })
        {
            lfo.randomAmount = amount;

            // The 200 steps cover one cycle from 0 to 0.995.
            for (int i = 0; i < 200; ++i)
            {
                const auto v = valueAt (lfo, i / 200.0);
                ASSERT_GE (v, 0.0f);
                ASSERT_LE (v, 1.0f);
            }
        }
    }

    // With no random amount, different points give identical output.
    auto other = makeLfo (1234);

    // The two oscillators have different seeds, so equal output proves that the points have no
    // influence at a random amount of zero. A morph of 0.5 lies between triangle and ramp, which
    // brings the blending in too.
    for (auto* l : { &lfo, &other })
    {
        l->useFixedShape = false;
        l->randomAmount = 0.0f;
        l->morph = 0.5f;
    }

    for (auto d : cyclePositions)
        EXPECT_EQ (valueAt (lfo, d), valueAt (other, d));
}

TEST (ZARMorphingLFOTest, RandomisedSineMeetsTheHistoryAtTheCycleEnds)
{
    auto lfo = makeLfo (3);
    lfo.useFixedShape = true;
    lfo.fixedShape = ZARMorphingLFO::sine;
    lfo.randomAmount = 1.0f;

    // At the cycle start the window is 0, so the curve passes through the point
    // between the previous halves: R = 0.5 B' + 0.5 A'.
    const auto v = valueAt (lfo, 0.0);
    // Index 1 is the segment in use when there is no phase offset. With R = 0.25 the expected
    // value below is 0.5 - 0.5 * sin(-pi / 2) = 1.
    const auto R = 0.5f * (lfo.previousPointsB[1] + lfo.previousPointsA[1]);
    EXPECT_NEAR (v, 0.5f - 0.5f * std::sin (juce::MathConstants<float>::twoPi * R - juce::MathConstants<float>::pi), 2.0e-3f);
}

TEST (ZARMorphingLFOTest, CopiedPointsAreSharedUntilEitherAdvances)
{
    auto a = makeLfo (1);
    auto b = makeLfo (2);
    b.copyRandomPointsFrom (a);
    EXPECT_EQ (a.pointsA.values, b.pointsA.values);
    EXPECT_EQ (a.previousPointsB.values, b.previousPointsB.values);
    EXPECT_EQ (a.segment, b.segment);

    // Advancing the copy must leave the source's points alone, so the two part from here on.
    b.advanceRandomPoints();
    EXPECT_NE (a.pointsA.values, b.pointsA.values);
}

// No seed is set here, so the points depend on the one each generator starts with, and two
// instances must not share it.
TEST (ZARMorphingLFOTest, DefaultConstructedInstancesDrawDifferentPoints)
{
    ZARMorphingLFO a, b;
    a.prepare (lfoSampleRate, 512.0f);
    b.prepare (lfoSampleRate, 512.0f);
    EXPECT_NE (a.pointsA.values, b.pointsA.values);
}

TEST (ZARMorphingLFOTest, GainRampRisesOverItsLengthThenStops)
{
    auto lfo = makeLfo();
    lfo.useFixedShape = true;
    lfo.fixedShape = ZARMorphingLFO::square;
    // At rate zero the phase stands still in the high half of the square, so the output is the
    // ramp's gain alone.
    lfo.rate = 0.0;
    lfo.gainRampLength = 100;
    lfo.gainRampActive = true;

    EXPECT_FLOAT_EQ (lfo.tick (25.0), 0.25f);
    // The counter goes from 25 to 49 because 24.5 is rounded to 24, and 49 / 100 is 0.49. The next
    // 60 samples would reach 109, past the length, so the gain is held at 1, the ramp ends and the
    // counter returns to zero.
    EXPECT_FLOAT_EQ (lfo.tick (24.5), 0.49f); // 24.5 rounds to even
    EXPECT_FLOAT_EQ (lfo.tick (60.0), 1.0f);
    EXPECT_FALSE (lfo.gainRampActive);
    EXPECT_EQ (lfo.gainRampCounter, 0);

    lfo.gainRampReversed = true;
    lfo.gainRampActive = true;
    // Reversed, the ramp falls from full gain: 1 - 30 / 100 = 0.7.
    EXPECT_FLOAT_EQ (lfo.tick (30.0), 0.7f);
}

TEST (ZARMorphingLFOTest, TickingDoesNotAllocate)
{
    auto lfo = makeLfo();
    auto other = makeLfo (7);
    // A rate of 40 gives a cycle of 1200 samples, so the 48000 ticks below wrap about 40 times and
    // the drawing of new points is counted as well.
    lfo.rate = 40.0;
    lfo.randomAmount = 0.5f;

    ScopedAllocationCounter counter;
    float sum = 0.0f;

    for (int i = 0; i < 48000; ++i)
    {
        // The morph sweeps from 0 to 0.999 every 1000 samples, so the blends between neighbouring
        // shapes are all run.
        lfo.morph = (float) (i % 1000) / 1000.0f;
        sum += lfo.tick (1.0);
    }

    lfo.advanceRandomPoints();
    other.copyRandomPointsFrom (lfo);

    EXPECT_EQ (counter.count(), 0);
    EXPECT_GT (sum, 0.0f);
}

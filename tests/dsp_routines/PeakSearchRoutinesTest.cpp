/*
 * Checks the peak, valley, sign-partition and sorted-search routines against hand-written tables
 * and, for the extrema and the search, slow reference loops over many lengths. Output arrays start
 * out filled with -1, which is neither a valid index nor a source value used here, so a write
 * beyond the returned count or into an array that should stay untouched shows up. The last test
 * runs all the routines under an allocation counter.
 */
#include "dsp_routines/PeakSearchRoutines.h"

#include "RoutineTestSupport.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

using namespace routine_test;

namespace
{

std::vector<std::int32_t> peaksOf (const std::vector<float>& v, bool valleys)
{
    // Two peaks, or two valleys, are never adjacent and the end positions do not count, so at most
    // size / 2 are found and one slot is left over as a guard.
    std::vector<std::int32_t> found (v.size() / 2 + 1, -1);
    const int count = valleys ? peakFindValleys (v.data(), found.data(), (int) v.size())
                              : peakFindPeaks (v.data(), found.data(), (int) v.size());
    EXPECT_EQ (found[(size_t) count], -1) << "wrote past its count";
    found.resize ((size_t) count);
    return found;
}
} // namespace

TEST (PeakSearchRoutines, ExtremaOfPlateausAndShortArrays)
{
    struct Case
    {
        std::vector<float> values;
        std::vector<std::int32_t> peaks, valleys;
    };
    // Neighbours on both sides are required, so a rising run has no extremum. On a plateau the
    // peak is the last sample and the valley the first: { 3, 3, 1, 1, 1, 2 } has its peak at 1 and
    // its valley at 2.
    const Case cases[] = {
        { { 1, 3, 3, 1 }, { 2 }, {} },
        { { 3, 1, 1, 3 }, {}, { 1 } },
        { { 0, 2, 0, 2, 0 }, { 1, 3 }, { 2 } },
        { { 3, 3, 1, 1, 1, 2 }, { 1 }, { 2 } },
        { { 1, 2, 3, 4 }, {}, {} },
        { { 1, 5 }, {}, {} },
        { { 5 }, {}, {} },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (peaksOf (c.values, false), c.peaks);
        EXPECT_EQ (peaksOf (c.values, true), c.valleys);
    }

    // Zero and negative lengths must return 0 before anything is written, so a single slot is
    // enough here.
    std::int32_t untouched = -1;
    const float values[] = { 0, 2, 0 };
    EXPECT_EQ (peakFindPeaks (values, &untouched, 0), 0);
    EXPECT_EQ (peakFindValleys (values, &untouched, -4), 0);
    EXPECT_EQ (untouched, -1);
}

TEST (PeakSearchRoutines, ExtremaAgreeWithBruteForceOnNoisyPlateaus)
{
    // Small integers give many plateaus; a maximum's neighbour is never a maximum, so the skip
    // after a hit loses nothing and the brute force can test every position.
    for (const int n : remainderLengths)
    {
        const auto v = randomIntegers (n, 33u + (unsigned) n, 0, 4);
        std::vector<std::int32_t> peaks, valleys;
        // Starts at 1 and stops at n - 2 so that both neighbours exist; lengths below 3 expect
        // empty lists.
        for (int j = 1; j + 1 < n; ++j)
        {
            const auto at = [&] (int i)
            { return v[(size_t) i]; };
            // The equality sits on the left for peaks and on the right for valleys. Swapping the
            // two would report the other end of each plateau.
            if (at (j) >= at (j - 1) && at (j) > at (j + 1))
                peaks.push_back (j);
            if (at (j - 1) > at (j) && at (j) <= at (j + 1))
                valleys.push_back (j);
        }
        EXPECT_EQ (peaksOf (v, false), peaks) << n;
        EXPECT_EQ (peaksOf (v, true), valleys) << n;
    }
}

TEST (PeakSearchRoutines, PartitionWritesTheSidesAndModesItIsGiven)
{
    const float src[] = { 10, 11, 12, 13, 14, 15 };
    // Only values above 0 count as positive. Zero, negative zero and NaN fail that comparison and
    // go to the negative side, which leaves positions 0 and 4 as positives.
    const float control[] = { 1, 0, -2, notANumber, 3, -0.0f };
    const std::vector<float> positiveValues { 10, 14 }, negativeValues { 11, 12, 13, 15 };
    const std::vector<std::int32_t> positiveIndices { 0, 4 }, negativeIndices { 1, 2, 3, 5 };

    struct Mode
    {
        // These four say which arrays are passed rather than null; the four below say which of
        // them must be written.
        bool posValues, negValues, posIndices, negIndices;
        bool expectPosValues, expectNegValues, expectPosIndices, expectNegIndices;
    };
    // A negative array is not written merely because it is passed. In the second and fourth rows
    // the missing negative values also stop the negative indices; in the third, values without
    // positive indices leave the negative indices alone.
    const Mode modes[] = {
        { true, true, true, true, true, true, true, true },
        { true, false, true, true, true, false, true, false },
        { true, true, false, true, true, true, false, false },
        { false, false, true, true, false, false, true, false },
        { false, true, true, true, false, false, true, true },
        // The mode is the positive side's; a missing negative array is simply not written.
        { true, true, true, false, true, true, true, false },
        { false, true, false, true, false, false, false, true },
    };

    for (const auto& mode : modes)
    {
        std::vector<float> posValues (6, -1.0f), negValues (6, -1.0f);
        std::vector<std::int32_t> posIndices (6, -1), negIndices (6, -1);
        // The returned count is 2 whichever arrays are passed.
        const int positives = partitionPositive (src, control, mode.posValues ? posValues.data() : nullptr, mode.negValues ? negValues.data() : nullptr,
                                                 mode.posIndices ? posIndices.data() : nullptr, mode.negIndices ? negIndices.data() : nullptr, 6);
        EXPECT_EQ (positives, 2);

        const auto firstOf = [] (const auto& v, size_t count)
        { return std::vector<typename std::decay_t<decltype (v)>::value_type> (v.begin(), v.begin() + (long) count); };
        EXPECT_EQ (firstOf (posValues, 2), mode.expectPosValues ? positiveValues : std::vector<float> (2, -1.0f));
        EXPECT_EQ (firstOf (negValues, 4), mode.expectNegValues ? negativeValues : std::vector<float> (4, -1.0f));
        EXPECT_EQ (firstOf (posIndices, 2), mode.expectPosIndices ? positiveIndices : std::vector<std::int32_t> (2, -1));
        EXPECT_EQ (firstOf (negIndices, 4), mode.expectNegIndices ? negativeIndices : std::vector<std::int32_t> (4, -1));
        // Two positives and four negatives fill slots 0 to 1 and 0 to 3, so the next slot of each
        // array must still hold -1.
        EXPECT_EQ (posValues[2], -1.0f);
        EXPECT_EQ (posIndices[2], -1);
        EXPECT_EQ (negValues[4], -1.0f);
        EXPECT_EQ (negIndices[4], -1);
    }

    // With no arrays at all the routine still counts the positives.
    EXPECT_EQ (partitionPositive (src, control, nullptr, nullptr, nullptr, nullptr, 6), 2);
    EXPECT_EQ (partitionPositive (src, control, nullptr, nullptr, nullptr, nullptr, 0), 0);
}

TEST (PeakSearchRoutines, SearchSortedFloorFindsTheLastElementNotAboveX)
{
    const float values[] = { 1, 2, 3 };
    EXPECT_EQ (searchSortedFloor (values, 2.5f, 3), 1);
    // A value below the first element, a NaN and an empty or negative length all give 0, so a
    // result of 0 alone does not prove that an element at or below x exists.
    EXPECT_EQ (searchSortedFloor (values, 0.0f, 3), 0);
    EXPECT_EQ (searchSortedFloor (values, 5.0f, 3), 2);
    EXPECT_EQ (searchSortedFloor (values, 3.0f, 3), 2);
    EXPECT_EQ (searchSortedFloor (values, notANumber, 3), 0);
    EXPECT_EQ (searchSortedFloor (values, 5.0f, 1), 0);
    EXPECT_EQ (searchSortedFloor (values, 5.0f, 0), 0);
    EXPECT_EQ (searchSortedFloor (values, 5.0f, -2), 0);

    for (const int n : remainderLengths)
    {
        // About three times as many elements as distinct values forces duplicates, for which the
        // last equal element is the right answer.
        auto v = randomIntegers (n, 44u + (unsigned) n, 0, n / 3 + 1);
        std::sort (v.begin(), v.end());
        // Half steps are exact in float, so x falls below, on, between and above the elements
        // without rounding blurring the equal case.
        for (float x = -1.0f; x <= (float) (n / 3 + 2); x += 0.5f)
        {
            int expected = 0;
            for (int i = 0; i < n; ++i)
                if (v[(size_t) i] <= x)
                    expected = i;
            ASSERT_EQ (searchSortedFloor (v.data(), x, n), expected) << "n " << n << " x " << x;
        }
    }
}

TEST (PeakSearchRoutines, NoRoutineAllocates)
{
    const auto v = randomFloats (100, 1u);
    const auto control = randomFloats (100, 2u);
    std::vector<float> values (100);
    std::vector<std::int32_t> indices (100), more (100);
    auto sorted = v;
    // The search needs ascending input. Sorting happens before the counter starts, so only the
    // routines are counted.
    std::sort (sorted.begin(), sorted.end());

    ScopedAllocationCounter counter;
    // The volatile sum keeps the calls from being optimised away. Both value outputs share one
    // array because its contents are not checked.
    volatile int sink = peakFindPeaks (v.data(), indices.data(), 100) + peakFindValleys (v.data(), indices.data(), 100)
                        + partitionPositive (v.data(), control.data(), values.data(), values.data(), indices.data(), more.data(), 100)
                        + searchSortedFloor (sorted.data(), 0.25f, 100);
    EXPECT_EQ (counter.count(), 0);
    (void) sink;
}

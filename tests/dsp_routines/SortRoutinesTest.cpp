/*
 * Tests two routines that sort floats in descending order and move an index array along with them.
 * sortDescendingWithIndex fills the indices itself, while sortQuickDescending rearranges the ones
 * it is given, within part of the array. expectSortedPermutation compares results with std::sort,
 * and further tests cover range limits, stack depth and allocations.
 */
#include "dsp_routines/SortRoutines.h"

#include "RoutineTestSupport.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <numeric>
#include <pthread.h>
#include <vector>

using namespace routine_test;

namespace
{
// The order of indices among equal values is left open: they only have to be a permutation that
// leads back to the right values.
void expectSortedPermutation (const std::vector<float>& input, const std::vector<float>& sorted, const std::vector<std::int32_t>& indices)
{
    auto expected = input;
    std::sort (expected.begin(), expected.end(), std::greater<float>());
    EXPECT_EQ (sorted, expected);

    auto seen = indices;
    std::sort (seen.begin(), seen.end());
    std::vector<std::int32_t> all (input.size());
    std::iota (all.begin(), all.end(), 0);
    EXPECT_EQ (seen, all) << "not a permutation";

    // indices[k] tells where sorted[k] stood in the input, not where input[k] went.
    for (size_t k = 0; k < sorted.size(); ++k)
        ASSERT_EQ (input[(size_t) indices[k]], sorted[k]) << k;
}
} // namespace

TEST (SortRoutines, SortsDescendingAndCarriesThePermutation)
{
    std::vector<float> values { 1, 3, 2 };
    // Starts at -1 to show that the routine doesn't rely on the indices it receives.
    std::vector<std::int32_t> indices (3, -1);
    sortDescendingWithIndex (values.data(), indices.data(), 3);
    EXPECT_EQ (values, (std::vector<float> { 3, 2, 1 }));
    // 3 came from position 1, 2 from position 2 and 1 from position 0.
    EXPECT_EQ (indices, (std::vector<std::int32_t> { 1, 2, 0 }));

    std::vector<float> two { 1, 2 };
    std::vector<std::int32_t> twoIndices (2);
    sortDescendingWithIndex (two.data(), twoIndices.data(), 2);
    EXPECT_EQ (two, (std::vector<float> { 2, 1 }));
    EXPECT_EQ (twoIndices, (std::vector<std::int32_t> { 1, 0 }));

    // Random values, many ties, and already ordered input either way.
    for (const int n : remainderLengths)
    {
        for (const int shape : { 0, 1, 2, 3 })
        {
            SCOPED_TRACE (::testing::Message() << "n " << n << " shape " << shape);
            // The seed depends on n, so a failing length can be repeated by itself.
            auto input = shape == 1 ? randomIntegers (n, 55u + (unsigned) n, 0, 3) : randomFloats (n, 56u + (unsigned) n);
            if (shape == 2)
                std::sort (input.begin(), input.end());
            if (shape == 3)
                std::sort (input.begin(), input.end(), std::greater<float>());

            auto sorted = input;
            std::vector<std::int32_t> permutation ((size_t) n, -1);
            sortDescendingWithIndex (sorted.data(), permutation.data(), n);
            expectSortedPermutation (input, sorted, permutation);
        }
    }
}

TEST (SortRoutines, QuickSortTouchesOnlyItsRange)
{
    std::vector<float> values { 9, 1, 5, 3, 7, 0 };
    std::vector<std::int32_t> indices { 10, 11, 12, 13, 14, 15 };
    // The arguments 4 and 1 cover positions 1 to 4: 1, 5, 3, 7 become 7, 5, 3, 1, while 9 and 0
    // stay. The indices start at 10 to show that they are carried along and not renumbered.
    sortQuickDescending (values.data(), indices.data(), 4, 1);
    EXPECT_EQ (values, (std::vector<float> { 9, 7, 5, 3, 1, 0 }));
    EXPECT_EQ (indices, (std::vector<std::int32_t> { 10, 14, 12, 13, 11, 15 }));

    sortQuickDescending (values.data(), indices.data(), 2, 2);
    sortQuickDescending (values.data(), indices.data(), 1, 3);
    EXPECT_EQ (values, (std::vector<float> { 9, 7, 5, 3, 1, 0 }));

    std::int32_t untouched = 7;
    float one = 1.0f;
    // A count of 0 must not even write the first index.
    sortDescendingWithIndex (&one, &untouched, 0);
    EXPECT_EQ (untouched, 7);
}

TEST (SortRoutines, AscendingInputSortsOnASmallStack)
{
    // Ascending input makes every partition split off a single element; the sort must still
    // recurse only into the smaller part, or this depth would overrun a 128 KiB stack.
    struct Job
    {
        std::vector<float> values;
        std::vector<std::int32_t> indices;
    };
    constexpr int n = 20000;
    Job job { std::vector<float> (n), std::vector<std::int32_t> (n) };
    // Floats represent whole numbers up to 2^24 exactly, so these values are distinct and can be
    // compared for equality.
    for (int i = 0; i < n; ++i)
        job.values[(size_t) i] = (float) i;

    pthread_attr_t attributes;
    pthread_attr_init (&attributes);
    // 131072 bytes shared by 20000 nested calls would leave about 6.5 bytes for each. The size has
    // to be set before the thread is created.
    pthread_attr_setstacksize (&attributes, 128 * 1024);
    pthread_t thread;
    // Without captures the lambda converts to the plain function pointer that pthread_create
    // expects.
    const auto run = [] (void* argument) -> void*
    {
        auto* j = static_cast<Job*> (argument);
        sortDescendingWithIndex (j->values.data(), j->indices.data(), (int) j->values.size());
        return nullptr;
    };
    ASSERT_EQ (pthread_create (&thread, &attributes, run, &job), 0);
    // job lives on this test's stack, so the thread must finish before the results are read or the
    // test returns.
    pthread_join (thread, nullptr);
    pthread_attr_destroy (&attributes);

    for (int k = 0; k < n; ++k)
    {
        ASSERT_EQ (job.values[(size_t) k], (float) (n - 1 - k));
        // Each value equals its starting position, so the index has to match the value: both run
        // from 19999 down to 0.
        ASSERT_EQ (job.indices[(size_t) k], n - 1 - k);
    }
}

TEST (SortRoutines, NoRoutineAllocates)
{
    auto values = randomFloats (500, 3u);
    std::vector<std::int32_t> indices (500);

    // The counter starts once the arrays exist, so only the two sorts are measured.
    ScopedAllocationCounter counter;
    sortDescendingWithIndex (values.data(), indices.data(), 500);
    sortQuickDescending (values.data(), indices.data(), 400, 100);
    EXPECT_EQ (counter.count(), 0);
}

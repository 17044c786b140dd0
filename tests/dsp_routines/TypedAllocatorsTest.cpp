/*
 * Fills float, integer and double blocks to their last element, frees them along with a null
 * pointer, and expects null for negative counts.
 */
#include "dsp_routines/TypedAllocators.h"

#include <gtest/gtest.h>

#include <cstdint>

TEST (TypedAllocators, BlocksHoldTheirElementsAndNegativeCountsFail)
{
    float* floats = allocFloatArray (1000);
    std::int32_t* ints = allocIntArray (1000);
    double* doubles = allocDoubleArray (1000);
    ASSERT_NE (floats, nullptr);
    ASSERT_NE (ints, nullptr);
    ASSERT_NE (doubles, nullptr);

    for (int i = 0; i < 1000; ++i)
    {
        floats[i] = (float) i;
        ints[i] = -i;
        doubles[i] = i * 0.5;
    }
    // The last float and integer cancel, 999 - 999, leaving doubles[2], which is 2 * 0.5 = 1.
    EXPECT_EQ (floats[999] + (float) ints[999] + (float) doubles[2], 1.0f);

    allocFree (floats);
    allocFree (ints);
    allocFree (doubles);
    allocFree (nullptr);

    EXPECT_EQ (allocFloatArray (-1), nullptr);
    EXPECT_EQ (allocIntArray (INT32_MIN), nullptr);
    EXPECT_EQ (allocDoubleArray (-5), nullptr);
}

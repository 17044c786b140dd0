/*
 * Checks a table of eight pairs of tiny offsets, handed out one pair per block, and the index that
 * cycles through them.
 */
#include "dsp_routines/DenormalPairTable.h"

#include <gtest/gtest.h>

TEST (DenormalPairTable, ValuesAlternateBetweenTheirTwoRanges)
{
    DenormalPairTable table;
    denormalPairTableInit (table);
    EXPECT_EQ (table.pairIndex, 0);

    for (int k = 0; k < 16; k += 2)
    {
        EXPECT_GE (table.values[k], 1e-15f);
        EXPECT_LT (table.values[k], 1.5e-15f);
        EXPECT_GT (table.values[k + 1], -4e-16f);
        EXPECT_LE (table.values[k + 1], 1e-16f);
    }
}

TEST (DenormalPairTable, PairsCycleBackAfterEightBlocks)
{
    DenormalPairTable table;
    denormalPairTableInit (table);

    for (int block = 0; block < 16; ++block)
    {
        // pairIndex counts floats, not pairs, so it advances by two. After block 7 it goes from 14
        // to 16, and 16 & 14 brings it back to 0.
        const int k = (block % 8) * 2;
        const FloatPair pair = denormalPairTableNext (table);
        EXPECT_EQ (pair.first, table.values[k]);
        EXPECT_EQ (pair.second, table.values[k + 1]);
        EXPECT_EQ (table.pairIndex, (k + 2) & 14);
    }
    EXPECT_EQ (table.pairIndex, 0);
}

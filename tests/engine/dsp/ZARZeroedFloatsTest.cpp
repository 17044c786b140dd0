#include "engine/dsp/ZARZeroedFloats.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

TEST (ZARZeroedFloats, ComesZeroedAgainAfterUseAndMovesItsMemory)
{
    ZARZeroedFloats floats;
    EXPECT_TRUE (floats.empty());

    for (int round = 0; round < 2; ++round)
    {
        floats.allocate (1 << 20);
        ASSERT_EQ (floats.size(), (size_t) 1 << 20);
        EXPECT_TRUE (std::all_of (floats.data(), floats.data() + floats.size(), [] (float x)
                                  { return x == 0.0f; }));
        std::fill (floats.data(), floats.data() + floats.size(), 1.0f);
    }

    auto* memory = floats.data();
    ZARZeroedFloats moved (std::move (floats));
    EXPECT_EQ (moved.data(), memory);
    EXPECT_TRUE (floats.empty());
    EXPECT_EQ (moved[12345], 1.0f);

    moved.release();
    EXPECT_TRUE (moved.empty());
    EXPECT_EQ (moved.data(), nullptr);
}

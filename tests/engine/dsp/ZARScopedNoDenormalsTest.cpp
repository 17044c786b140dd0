#include "engine/dsp/ZARScopedNoDenormals.h"

#include <gtest/gtest.h>

#if JUCE_USE_SSE_INTRINSICS
#include <xmmintrin.h>

namespace
{
constexpr unsigned int flushBits = 0x8040;

// Puts the register's flush bits as asked for the test and back as they were after it.
struct RegisterState
{
    explicit RegisterState (bool flushing)
    {
        _mm_setcsr (flushing ? (saved | flushBits) : (saved & ~flushBits));
    }

    ~RegisterState() { _mm_setcsr (saved); }

    const unsigned int saved = _mm_getcsr();
};

TEST (ZARScopedNoDenormals, FlushesInsideAndRestoresTheRegisterAfter)
{
    const RegisterState off (false);
    const auto before = _mm_getcsr();
    {
        const ZARScopedNoDenormals guard;
        EXPECT_EQ (_mm_getcsr() & flushBits, flushBits);

        // Nested, as the engine's guard sits inside the plug-in's: flushing stays on when it ends.
        {
            const ZARScopedNoDenormals inner;
            EXPECT_EQ (_mm_getcsr() & flushBits, flushBits);
        }
        EXPECT_EQ (_mm_getcsr() & flushBits, flushBits);
    }
    EXPECT_EQ (_mm_getcsr(), before);
}

TEST (ZARScopedNoDenormals, LeavesFlushingOnThatWasOnBefore)
{
    const RegisterState on (true);
    {
        const ZARScopedNoDenormals guard;
        EXPECT_EQ (_mm_getcsr() & flushBits, flushBits);
    }
    EXPECT_EQ (_mm_getcsr() & flushBits, flushBits);
}
} // namespace
#endif

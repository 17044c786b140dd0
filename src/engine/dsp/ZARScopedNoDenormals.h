#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#if JUCE_USE_SSE_INTRINSICS
#include <xmmintrin.h>

/** As juce::ScopedNoDenormals, but writes the control register only when flushing is not on yet. Nested
    inside the plug-in's own guard, as the engine's is, it costs one read rather than two writes. */
class ZARScopedNoDenormals
{
public:
    ZARScopedNoDenormals() noexcept
        : previous (_mm_getcsr())
    {
        if ((previous & mask) != mask)
            _mm_setcsr (previous | mask);
    }

    ~ZARScopedNoDenormals()
    {
        if ((previous & mask) != mask)
            _mm_setcsr (previous);
    }

    ZARScopedNoDenormals (const ZARScopedNoDenormals&) = delete;
    ZARScopedNoDenormals& operator= (const ZARScopedNoDenormals&) = delete;

private:
    static constexpr unsigned int mask = 0x8040; // flush to zero, denormals are zero
    const unsigned int previous;
};
#else
// Elsewhere the framework's guard, which always writes.
class ZARScopedNoDenormals : private juce::ScopedNoDenormals
{
};
#endif

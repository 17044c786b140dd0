/*
 * Copies a voice picture field by field into relaxed atomics and back out, touching just the
 * entries below the voice count.
 */
#include "engine/ZARAtomicVoiceDisplayState.h"

#include <algorithm>

// An atomic that fell back to a lock could make the audio thread wait for a reader.
static_assert (std::atomic<float>::is_always_lock_free && std::atomic<unsigned>::is_always_lock_free);

void ZARAtomicVoiceDisplayState::store (const ZARVoiceDisplayState& state) noexcept
{
    constexpr auto relaxed = std::memory_order_relaxed;
    const auto n = std::min (state.count, (unsigned) ZARVoiceDisplayState::maxVoices);

    for (size_t i = 0; i < n; ++i)
    {
        leftFrequency[i].store (state.leftFrequency[i], relaxed);
        rightFrequency[i].store (state.rightFrequency[i], relaxed);
        level[i].store (state.level[i], relaxed);
        side[i].store (state.side[i], relaxed);
    }

    depth.store (state.depth, relaxed);
    // Being last gives no ordering under relaxed stores: a reader may pair the new count with
    // older entries.
    count.store (n, relaxed);
}

ZARVoiceDisplayState ZARAtomicVoiceDisplayState::load() const noexcept
{
    constexpr auto relaxed = std::memory_order_relaxed;
    ZARVoiceDisplayState state;
    // The limit keeps the loop inside the arrays.
    state.count = std::min (count.load (relaxed), (unsigned) ZARVoiceDisplayState::maxVoices);

    for (size_t i = 0; i < state.count; ++i)
    {
        state.leftFrequency[i] = leftFrequency[i].load (relaxed);
        state.rightFrequency[i] = rightFrequency[i].load (relaxed);
        state.level[i] = level[i].load (relaxed);
        state.side[i] = side[i].load (relaxed);
    }

    state.depth = depth.load (relaxed);
    return state;
}

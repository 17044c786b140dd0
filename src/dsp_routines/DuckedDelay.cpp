/*
 * Delays a block at the current length, then overwrites or blends parts of it with the dry input
 * while a length change runs. A requested length is only recorded; processing picks it up when
 * idle, then fades out, refills and fades in. Gain, state and countdown persist in the struct, so
 * a change may span many blocks. Init must come before processing.
 */
#include "DuckedDelay.h"

#include "BlockFilters.h"
#include "TypedAllocators.h"
#include "VectorRoutines.h"

#include <cstring>

namespace
{
enum DuckState
{
    idle = 0,
    fadingOut = 1,
    refilling = 2,
    fadingIn = 3,
};

// Linear crossfade over samples from to from + n. The gain moves before it is used and stays in
// delay, so a fade split across blocks continues seamlessly.
inline void fade (DuckedDelay& delay, const float* in, float* out, int from, int n, float direction)
{
    for (int i = from; i < from + n; ++i)
    {
        delay.duckGain += direction * delay.duckStep;
        const float g = delay.duckGain;
        out[i] = g * out[i] + (1.0f - g) * delay.dryGain * in[i];
    }
}
} // namespace

void duckedDelayInit (DuckedDelay& delay, int maxLength, float sampleRate, float dryGain)
{
    delay.capacity = maxLength > 1 ? maxLength : 1;
    delay.buffer = allocFloatArray (delay.capacity);

    // With zero capacity, every later length request clamps to 0.
    if (delay.buffer == nullptr)
        delay.capacity = 0;
    else
        std::memset (delay.buffer, 0, (size_t) delay.capacity * sizeof (float));

    delay.writePosition = delay.length = delay.requestedLength = delay.pendingLength = 0;
    delay.duckState = idle;
    delay.countdown = 0;
    delay.duckGain = 1.0f;
    const float fadeSamples = sampleRate * 0.02f;
    // The upper bound keeps the cast within int32 range. At 48000 Hz the fade takes 960 samples,
    // each moving the gain by 1/960.
    delay.fadeLength = fadeSamples > 1.0f ? (fadeSamples < 2.0e9f ? (std::int32_t) fadeSamples : 2000000000) : 1;
    delay.duckStep = 1.0f / (float) delay.fadeLength;
    delay.dryGain = dryGain;
}

void duckedDelayFree (DuckedDelay& delay)
{
    allocFree (delay.buffer);
    delay.buffer = nullptr;
    delay.capacity = 0;
    delay.length = delay.requestedLength = 0;
}

void duckedDelaySetLength (DuckedDelay& delay, int length)
{
    delay.requestedLength = length > 0 ? (length < delay.capacity ? length : delay.capacity) : 0;
}

void duckedDelayProcess (DuckedDelay& delay, const float* in, float* out, int count)
{
    if (count <= 0)
        return;

    // Renders the whole block at the old length; the steps below still read in, so out must not
    // have overwritten it.
    delayBlockProcess (out, in, count, delay.buffer, &delay.writePosition, delay.length);

    if (delay.length == delay.requestedLength && delay.duckState == idle)
        return;

    int i = 0;
    for (;;)
    {
        const int left = count - i;

        if (delay.duckState == idle)
        {
            delay.pendingLength = delay.requestedLength;
            delay.countdown = delay.fadeLength;
            // Clears rounding error left by the previous fade-in.
            delay.duckGain = 1.0f;
            delay.duckState = fadingOut;
            continue;
        }

        const int n = delay.countdown < left ? delay.countdown : left;
        // Strict: a phase ending exactly at the block's end switches state in the next call, with
        // n = 0.
        const bool ends = delay.countdown < left;

        if (delay.duckState == refilling)
        {
            // The ring holds stale samples until it has taken pendingLength new ones.
            vectorCopy (out + i, in + i, n);
            vectorScale (out + i, delay.dryGain, n);
        }
        else
        {
            fade (delay, in, out, i, n, delay.duckState == fadingOut ? -1.0f : 1.0f);
        }

        i += n;

        if (! ends)
        {
            delay.countdown -= n;
            return;
        }

        if (delay.duckState == fadingOut)
        {
            delay.length = delay.pendingLength;
            // The rest of this block was rendered at the old length, so it stays dry too. With
            // count 64, i 20 and pendingLength 100, countdown is 144: 44 now, 100 in later blocks.
            delay.countdown = delay.pendingLength + (count - i);
            delay.duckState = refilling;
        }
        else if (delay.duckState == refilling)
        {
            delay.countdown = delay.fadeLength;
            delay.duckState = fadingIn;
        }
        else
        {
            delay.duckState = idle; // the rest of the block keeps the delayed signal
            return;
        }
    }
}

/*
 * Resamples a buffer by stepping a 32.32 position through it and weighting ten neighbouring
 * samples with the table row for the position's fraction. The buffer must be prepared exactly once
 * before reading, because the reader's four-sample offset relies on the delay and the 16 extra
 * samples added there. Position and rate persist in the sampler between blocks, so a negative
 * start continues where the last block ended.
 */
#include "SincSampler.h"

#include "BlockFilters.h"
#include "ProcessorConventions.h"
#include "SharedTables.h"

#include <algorithm>

namespace
{
constexpr double fixedOne = 4294967296.0; // 2^32: one sample in 32.32
constexpr int prepareOrder = 16;

// Symmetric 17-tap lifts of the high band, one per rate range; centre tap last.
constexpr float liftAbove47500[9] = { 0.0028f, -0.0119f, 0.0322f, -0.0709f, 0.1375f, -0.2544f, 0.4384f, -0.6334f, 1.7224f };
// Either set sums to about 1.003 over its 17 taps, so low frequencies keep their level.
constexpr float liftBelow47500[9] = { 0.0074f, -0.0251f, 0.0561f, -0.1067f, 0.1849f, -0.3117f, 0.5023f, -0.7006f, 1.7897f };

int stop (SincSampler& sampler, float* out, int left, std::int64_t rateStep, int result, std::int64_t restart)
{
    std::fill (out, out + left, 0.0f);
    // The rate advances as if the block had played on, so a ramp that changes direction during the
    // silence is noticed below.
    sampler.rate += (std::int64_t) left * rateStep;

    // A stopped reader waits at its end; a rate in the other direction plays again.
    if (result == samplerStoppedBeforeStart ? sampler.rate > 0 : sampler.rate < 0)
        sampler.position = restart;

    return result;
}
} // namespace

void samplerInit (SincSampler& sampler)
{
    sampler.sincTable = sharedTableAcquireSinc();
    sampler.position = 0;
    sampler.rate = (std::int64_t) fixedOne;
}

void samplerFree (SincSampler& sampler)
{
    if (sampler.sincTable != nullptr)
        sharedTableRelease (SharedTableId::sinc);

    sampler.sincTable = nullptr;
}

void samplerPrepareBuffer (SincSampler&, float* buffer, int length, int loopLength, float sampleRate)
{
    if (length < 0)
        return;

    const int n = std::min (length, loopLength);
    if (n < 1)
    {
        std::fill (buffer + length, buffer + length + 16, 0.0f);
    }
    else
    {
        // Loops shorter than 16 samples repeat: with length 100 and loop 6, samples 94 to 99 are
        // copied, then 94 again.
        int source = length - n;
        for (int j = 0; j < 16; ++j)
        {
            buffer[length + j] = buffer[source];
            if (++source == length)
                source -= n;
        }
    }

    const float* half = sampleRate > 47500.0f ? liftAbove47500 : liftBelow47500;
    float taps[prepareOrder + 1];
    for (int k = 0; k <= 8; ++k)
        taps[k] = taps[prepareOrder - k] = half[k];

    float history[prepareOrder] {};
    filterFirFloat (buffer, length + 16, taps, prepareOrder, history);
}

int samplerRead (SincSampler& sampler, float* out, const float* buffer, int count, float ramp, float rate, int length, int start,
                 float loopLength)
{
    if (length < 0)
        length = 0;

    if (start >= 0)
    {
        // Four samples on: with the preparation's 8-sample delay and the table's centre near tap 4,
        // the first output is the unprepared buffer's sample start.
        sampler.position = ((std::int64_t) std::min (start, length) + 4) << 32;
        // A restart takes the target rate at once, so its first block does not glide from the old
        // rate.
        sampler.rate = truncateToInt64 ((double) rate * fixedOne);
    }

    const std::int64_t end = (std::int64_t) length << 32;
    const std::int64_t loop = std::min (truncateToInt64 ((double) loopLength * fixedOne), end);
    // The limit carries the same offset of 4 as the start position. Length 100 with loop 30 gives
    // a limit of 104 and a loop start of 74.
    const std::int64_t limit = end + ((std::int64_t) 4 << 32);
    const std::int64_t loopStart = limit - loop;

    // A restart has already been stored here, so a call with no samples can be used to seek.
    if (count <= 0)
        return samplerPlaying;

    ramp = blockRamp (ramp, count);
    const std::int64_t rateStep = truncateToInt64 (((float) ((double) rate * fixedOne) - (float) sampler.rate) * ramp);
    const float* table = sampler.sincTable;

    for (int i = 0; i < count; ++i)
    {
        // As unsigned, a negative position is huge, so one comparison catches both ends.
        if ((std::uint64_t) sampler.position >= (std::uint64_t) limit)
        {
            if (sampler.position < 0)
                return stop (sampler, out + i, count - i, rateStep, samplerStoppedBeforeStart, 0);

            // One step below the limit is the last playable position, from which a negative rate
            // can run backwards.
            if (loop <= 0)
                return stop (sampler, out + i, count - i, rateStep, samplerStoppedAtEnd, limit - 1);

            sampler.position -= loop;
            // A step longer than the loop can still be past the limit. With limit 104 and loop 2,
            // position 109 becomes 107, then 3 % 2 + 102 = 103.
            if (sampler.position >= limit)
                sampler.position = (sampler.position - limit) % loop + loopStart;
        }

        // The top 11 bits of the fraction pick one of 2048 phases: a fraction of 0.5 gives phase
        // 1024.
        const float* phase = table + ((std::uint32_t) sampler.position >> 21) * 10;
        // The whole part is at most length + 3, so the ten taps end at length + 12, inside the
        // appended samples.
        const float* x = buffer + (sampler.position >> 32);
        float sum = 0.0f;
        for (int t = 0; t < 10; ++t)
            sum += phase[t] * x[t];

        out[i] = sum;
        sampler.position += sampler.rate;
        sampler.rate += rateStep;
    }

    return samplerPlaying;
}

#include "engine/dsp/ZARDiffuserStage.h"

#include <algorithm>
#include <cmath>

namespace
{
int nextPowerOfTwo (int n) noexcept
{
    auto v = (uint32_t) std::max (1, n) - 1u;
    v |= v >> 1;
    v |= v >> 2;
    v |= v >> 4;
    v |= v >> 8;
    v |= v >> 16;
    return (int) (v + 1u);
}

// Rows are mutually orthogonal; row 1 sums every lane, so each input
// reaches every output.
constexpr float signs[8][8] = {
    { -1, +1, +1, -1, +1, -1, +1, -1 },
    { +1, +1, +1, +1, +1, +1, +1, +1 },
    { +1, +1, -1, -1, -1, -1, +1, +1 },
    { -1, +1, -1, +1, -1, +1, +1, -1 },
    { -1, +1, +1, -1, -1, +1, -1, +1 },
    { +1, +1, +1, +1, -1, -1, -1, -1 },
    { +1, +1, -1, -1, +1, +1, -1, -1 },
    { -1, +1, -1, +1, +1, -1, -1, +1 },
};
} // namespace

void ZARDiffuserStage::allocateLines (const float lengths[numLanes])
{
    size_t total = 0;
    bool sameSizes = ! storage.empty();

    for (int i = 0; i < numLanes; ++i)
    {
        const auto length = nextPowerOfTwo ((int) std::ceil (lengths[i]));
        sameSizes = sameSizes && length == lineLength[i];
        lineLength[i] = length;
        lineMask[i] = length - 1;
        total += (size_t) length;
    }

    // A re-prepare at the same rate can come from the audio thread (a node back from bypass): keep the
    // memory and let the owner's reset clear it, instead of allocating and zeroing it twice.
    if (sameSizes && storage.size() == total)
    {
        std::fill (std::begin (writeIndex), std::end (writeIndex), 0);
        return;
    }

    storage.allocate (total);
    written = 0;

    auto* start = storage.data();

    for (int i = 0; i < numLanes; ++i)
    {
        lineStart[i] = start;
        start += lineLength[i];
        writeIndex[i] = 0;
    }
}

void ZARDiffuserStage::clear() noexcept
{
    for (int i = 0; i < numLanes && lineStart[i] != nullptr; ++i)
        std::fill (lineStart[i], lineStart[i] + std::min (written, lineLength[i]), 0.0f);

    std::fill (std::begin (writeIndex), std::end (writeIndex), 0);
    written = 0;
}

void ZARDiffuserStage::process (float lanes[numLanes], float scale) noexcept
{
    for (int i = 0; i < numLanes; ++i)
        delays[i] = ratios[i] * scale;

    for (int i = 0; i < numLanes; ++i)
    {
        lineStart[i][writeIndex[i]] = lanes[i];
        writeIndex[i] = (writeIndex[i] + 1) & lineMask[i];
    }

    if (written < (1 << 30))
        ++written;

    // A delay of one reads the sample just written; below that is not possible.
    for (int i = 0; i < numLanes; ++i)
    {
        const auto readPosition = (float) writeIndex[i] - std::max (1.0f, delays[i]);
        const auto k = (int) std::floor (readPosition);
        const auto frac = readPosition - (float) k;
        const auto* line = lineStart[i];
        delays[i] = (1.0f - frac) * line[k & lineMask[i]] + frac * line[(k + 1) & lineMask[i]];
    }

    for (int r = 0; r < numLanes; ++r)
    {
        float sum = 0.0f;

        for (int j = 0; j < numLanes; ++j)
            sum += signs[r][j] * delays[j];

        lanes[r] = mixGain * sum;
    }
}

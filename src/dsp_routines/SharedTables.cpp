/*
 * Builds lookup tables on demand and shares each one between its holders by counting them. The
 * typed acquisitions choose an element type, a size and a builder, then go through one template
 * that builds a missing table and counts the caller in; release counts it out. Table pointer and
 * count change together under the slot's lock, so start-up must have created the locks before the
 * first call.
 */
#include "SharedTables.h"

#include "ConversionRoutines.h"
#include "NoiseGenerator.h"
#include "NoiseGenerators.h"
#include "PolynomialEvaluation.h"
#include "SignalGenerators.h"
#include "VectorRoutines.h"
#include "WindowFunctions.h"

#include <cmath>
#include <new>
#include <vector>

namespace
{
template <typename Element, typename Build>
Element* acquire (SharedTableId id, int size, std::int32_t& instance, Build&& build)
{
    auto& slot = sharedTableSlot (id);
    const std::lock_guard<std::mutex> hold (*slot.lock);

    if (slot.table == nullptr)
    {
        auto* table = static_cast<Element*> (::operator new ((std::size_t) size * sizeof (Element)));
        build (table);
        slot.table = table;
    }

    // The count before the increment serves as the instance number: the first holder gets 0, the
    // second 1. It is no unique identifier, since after a release the next holder can receive a
    // number still in use.
    instance = slot.holders;
    ++slot.holders;
    return static_cast<Element*> (slot.table);
}

void buildSincTable (float* table)
{
    constexpr int n = sharedSincTableSize;
    std::vector<float> work ((std::size_t) n);
    float* w = work.data();

    // A Kaiser window shaped by 1 - 0.9 of a second, flatter one: a gentler roll-off at the ends.
    vectorFill (table, 1.0f, n);
    windowKaiser (w, n, 0.7);
    vectorMultiplyAdd (table, w, -0.9f, n);
    windowKaiser (w, n, 9.0);
    vectorMultiply (w, table, n);

    // From here w carries the finished window, so table is free to serve as scratch for the sinc.
    windowSinc (table, n, 3.8125);
    vectorMultiply (w, table, n);
    vectorScale (w, 7.602131f, n);

    // Interleave so that the ten taps of one phase sit next to each other for the reader.
    for (int tap = 0; tap < sharedSincTaps; ++tap)
    {
        float* row = w + tap * sharedSincPhases;
        // A larger phase must read the prototype further back, hence the reversal. Phase 1 of tap
        // 3 lands at table[13] and comes from w[3 * 2048 + 2046] = w[8190].
        vectorReverse (row, sharedSincPhases);
        copyStrided (table, row, sharedSincPhases, sharedSincTaps, tap);
    }
}

void buildNoiseTable (float* table)
{
    noiseUniform (table, sharedNoiseTableSize);

    NoiseGenerator filter;
    noiseInit (filter);
    noisePinkFilter (filter, table, sharedNoiseTableSize);

    // Far below hearing, yet large enough to keep recursive filter states out of denormals.
    vectorScale (table, 3.0000001e-15f, sharedNoiseTableSize);
}

void buildCosineTable (std::int16_t* table)
{
    // The added 0.5 rounds positive values to nearest, but the cast then cuts toward zero: the
    // table runs from 16383 at k = 0 to -16382 at k = 16384.
    for (int k = 0; k < sharedCosineTableSize; ++k)
        table[k] = (std::int16_t) (std::cos ((float) k * 0.0001917476f) * 16383.0f + 0.5f);
}

void buildBlepTable (float* table)
{
    // P (0) is about 1 and P (1) about 0: the correction fades out over the two samples by a jump.
    static constexpr float residual[8] = { 0.99986f, -2.97566f, -0.2393f, 7.83529f, -3.25094f, -11.51283f, 13.50376f, -4.36023f };

    // The ends are 0.5 / 4096 and 4095.5 / 4096, the centres of the first and last cells.
    generateLinear (table, sharedBlepTableSize, 0.00012207031f, 0.9998779f);
    hornerEvalFloat (table, sharedBlepTableSize, residual, 7);
    vectorScale (table, 2147483648.0f, sharedBlepTableSize);
}

bool isNoiseTable (SharedTableId id) { return id == SharedTableId::svfNoise || id == SharedTableId::ladderNoise; }
} // namespace

const float* sharedTableAcquireSinc()
{
    std::int32_t unused = 0;
    return acquire<float> (SharedTableId::sinc, sharedSincTableSize, unused, buildSincTable);
}

const float* sharedTableAcquireNoise (SharedTableId which, std::int32_t& instance)
{
    // A refused id takes no holder and leaves instance untouched, so it must not be released.
    if (! isNoiseTable (which))
        return nullptr;

    return acquire<float> (which, sharedNoiseTableSize, instance, buildNoiseTable);
}

const std::int16_t* sharedTableAcquireCosine (std::int32_t& instance)
{
    return acquire<std::int16_t> (SharedTableId::cosine, sharedCosineTableSize, instance, buildCosineTable);
}

const float* sharedTableAcquireBlep (std::int32_t& instance)
{
    return acquire<float> (SharedTableId::blepResidual, sharedBlepTableSize, instance, buildBlepTable);
}

void sharedTableRelease (SharedTableId id) noexcept
{
    auto& slot = sharedTableSlot (id);
    const std::lock_guard<std::mutex> hold (*slot.lock);

    // Tested before the decrement, so a count of 1 means the caller is the last holder. Each
    // release must match one successful acquisition.
    if (slot.holders < 2 && slot.table != nullptr)
    {
        ::operator delete (slot.table);
        slot.table = nullptr;
    }

    --slot.holders;
}

// Instance 1 gives 2531 and instance 2 gives 5062 - 4096 = 966. The factor is odd, so 4096
// consecutive instances get distinct offsets.
std::int32_t sharedTableNoiseOffset (std::int32_t instance) { return (std::int32_t) (((std::uint32_t) instance * 2531u) & 4095u); }

std::int32_t sharedTableHolders (SharedTableId id)
{
    auto& slot = sharedTableSlot (id);
    const std::lock_guard<std::mutex> hold (*slot.lock);
    return slot.holders;
}

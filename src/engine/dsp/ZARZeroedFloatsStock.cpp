/*
 * Keeps float arrays for reuse through two thread-local variables, which a Scope sets and its
 * destructor restores, so scopes can nest. ZARZeroedFloats calls takeFresh when it allocates and
 * keep when it releases. Both act on the calling thread's current stock and return false when the
 * caller has to map or unmap memory itself.
 */
#include "engine/dsp/ZARZeroedFloatsStock.h"

#include <utility>

namespace
{
thread_local ZARZeroedFloatsStock* currentStock = nullptr;
thread_local ZARZeroedFloatsStock::Use currentUse = ZARZeroedFloatsStock::Use::fill;
} // namespace

ZARZeroedFloatsStock::ZARZeroedFloatsStock()
{
    fresh.reserve (capacity);
    spent.reserve (capacity);
}

ZARZeroedFloatsStock::~ZARZeroedFloatsStock()
{
    // The arrays go back to the system, not into whatever stock this thread may have current.
    auto* outer = std::exchange (currentStock, nullptr);
    fresh.clear();
    spent.clear();
    currentStock = outer;
}

ZARZeroedFloatsStock::Scope::Scope (ZARZeroedFloatsStock* stock, Use use) noexcept
    : outerStock (currentStock)
    , outerUse (currentUse)
    , changed (stock != nullptr)
{
    if (changed)
    {
        currentStock = stock;
        currentUse = use;
    }
}

ZARZeroedFloatsStock::Scope::~Scope()
{
    if (changed)
    {
        currentStock = outerStock;
        currentUse = outerUse;
    }
}

bool ZARZeroedFloatsStock::takeFresh (size_t count, ZARZeroedFloats& destination) noexcept
{
    if (currentStock == nullptr || currentUse != Use::draw)
        return false;

    auto& arrays = currentStock->fresh;
    for (auto& array : arrays)
    {
        if (array.size() == count)
        {
            // Swapped to the end so that the removal shifts nothing; pop_back then destroys an
            // emptied array, which has nothing to release.
            std::swap (array, arrays.back());
            destination = std::move (arrays.back());
            arrays.pop_back();
            return true;
        }
    }
    return false;
}

bool ZARZeroedFloatsStock::keep (ZARZeroedFloats& array) noexcept
{
    if (currentStock == nullptr)
        return false;

    auto& arrays = currentUse == Use::fill ? currentStock->fresh : currentStock->spent;
    // Refusing when full keeps push_back from reallocating.
    if (arrays.size() >= arrays.capacity())
        return false;

    arrays.push_back (std::move (array));
    return true;
}

#pragma once

#include "engine/dsp/ZARZeroedFloats.h"

#include <cstddef>
#include <vector>

/** Arrays made ahead on a thread that may wait, for a prepare on one that must not (a change of rate asked
    of the audio thread). While a Scope lives on a thread, the arrays that thread lets go of stay in the
    stock instead of being unmapped, and, when drawing, the arrays it allocates are taken from the stock
    when it holds one of that size. Neither maps nor unmaps memory nor touches a new page then: the owner
    frees the stock later, on a thread that may wait.

    Fixed capacity, reserved at construction: keeping and taking never allocate. */
class ZARZeroedFloatsStock
{
public:
    static constexpr size_t capacity = 64;

    enum class Use
    {
        fill, // arrays let go of become fresh stock; allocations map new memory
        draw  // allocations take fresh stock of their size; arrays let go of are kept as spent
    };

    ZARZeroedFloatsStock();
    ~ZARZeroedFloatsStock();

    ZARZeroedFloatsStock (const ZARZeroedFloatsStock&) = delete;
    ZARZeroedFloatsStock& operator= (const ZARZeroedFloatsStock&) = delete;

    /** Makes a stock current on this thread for its lifetime; a null stock leaves the thread as it was. */
    class Scope
    {
    public:
        Scope (ZARZeroedFloatsStock* stock, Use use) noexcept;
        ~Scope();
        Scope (const Scope&) = delete;
        Scope& operator= (const Scope&) = delete;

    private:
        ZARZeroedFloatsStock* outerStock;
        Use outerUse;
        bool changed;
    };

    size_t numFresh() const noexcept { return fresh.size(); }
    size_t numSpent() const noexcept { return spent.size(); }

    /** For ZARZeroedFloats: a fresh array of exactly count floats moved into destination, from the stock
        this thread draws on; false when there is none. */
    static bool takeFresh (size_t count, ZARZeroedFloats& destination) noexcept;

    /** For ZARZeroedFloats: moves the array into this thread's stock; false when no stock is current or
        it is full, and the caller unmaps it itself. */
    static bool keep (ZARZeroedFloats& array) noexcept;

    /** What the arrays were made for (a sample rate, say), and the chain of stocks that prepares are done
        with (see ZARZeroedFloatsHandOver). */
    double madeFor = 0.0;
    ZARZeroedFloatsStock* next = nullptr;

private:
    std::vector<ZARZeroedFloats> fresh, spent;
};

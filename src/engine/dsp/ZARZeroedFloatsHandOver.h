#pragma once

#include "engine/dsp/ZARZeroedFloatsStock.h"

#include <atomic>
#include <memory>

/** Carries a stock of arrays built on a loading thread to the next prepare, wherever that runs, and the
    stock back, with the arrays the prepare let go of, to be freed on a thread that may wait. The preparing
    side takes and gives back with single atomic operations: it never waits and never frees. */
class ZARZeroedFloatsHandOver
{
public:
    ZARZeroedFloatsHandOver() = default;
    ~ZARZeroedFloatsHandOver();

    ZARZeroedFloatsHandOver (const ZARZeroedFloatsHandOver&) = delete;
    ZARZeroedFloatsHandOver& operator= (const ZARZeroedFloatsHandOver&) = delete;

    /** Loading thread: leaves the stock, made for the given purpose, for the next prepare for it. An
        earlier stock no prepare took is freed here, and so is what earlier prepares gave back. Not
        real-time safe. */
    void offer (std::unique_ptr<ZARZeroedFloatsStock> stock, double madeFor);

    /** Preparing thread: the stock left for this purpose, or null; one made for another stays offered.
        The caller gives a stock back with giveBack. */
    ZARZeroedFloatsStock* take (double wantedFor) noexcept;

    /** Preparing thread: returns a taken stock, which now holds what the prepare let go of. */
    void giveBack (ZARZeroedFloatsStock* stock) noexcept;

    /** Any thread that may wait: frees what prepares gave back. */
    void freeGivenBack();

    /** Nothing waits to be taken or freed. */
    bool isIdle() const noexcept { return offered.load() == nullptr && givenBack.load() == nullptr; }

private:
    std::atomic<ZARZeroedFloatsStock*> offered { nullptr };
    // A stack pushed by preparing threads and emptied whole by freeGivenBack, so no node is ever popped
    // while another thread reads it.
    std::atomic<ZARZeroedFloatsStock*> givenBack { nullptr };
};

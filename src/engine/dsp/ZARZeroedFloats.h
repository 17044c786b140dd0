#pragma once

#include <cstddef>

/** An array of floats that the operating system hands over zeroed and
    resident: fresh mapped pages, all of them in memory when allocate
    returns. The audio thread that later fills a flanger's megabytes of delay
    lines thus takes no page fault (each costs microseconds, ten and more in a
    virtual machine), and preparing them costs no clearing pass of our own.
    Large arrays ask for huge pages where the system offers them. Child
    processes do not inherit the pages, so starting one never makes them
    copy-on-write.

    Move-only; allocation throws std::bad_alloc when the system refuses. */
class ZARZeroedFloats
{
public:
    ZARZeroedFloats() = default;
    ~ZARZeroedFloats();

    ZARZeroedFloats (ZARZeroedFloats&& other) noexcept;
    ZARZeroedFloats& operator= (ZARZeroedFloats&& other) noexcept;
    ZARZeroedFloats (const ZARZeroedFloats&) = delete;
    ZARZeroedFloats& operator= (const ZARZeroedFloats&) = delete;

    /** While one lives on a thread, what that thread allocates is left to come in page by page on first
        use. For a prepare on the audio thread itself (a preset that changes the oversampling), where making
        tens of megabytes resident at once would stall one block for milliseconds. */
    class PagesOnFirstUse
    {
    public:
        PagesOnFirstUse() noexcept;
        ~PagesOnFirstUse();
        PagesOnFirstUse (const PagesOnFirstUse&) = delete;
        PagesOnFirstUse& operator= (const PagesOnFirstUse&) = delete;

    private:
        bool outer;
    };

    /** Replaces the contents with count zeroed floats, resident on return (unless a PagesOnFirstUse lives on
        this thread); not real-time safe, except when a stock drawn on this thread holds an array of that size
        (see ZARZeroedFloatsStock). */
    void allocate (size_t count);
    void release() noexcept;

    float* data() noexcept { return floats; }
    const float* data() const noexcept { return floats; }
    float& operator[] (size_t index) noexcept { return floats[index]; }
    float operator[] (size_t index) const noexcept { return floats[index]; }
    size_t size() const noexcept { return count; }
    bool empty() const noexcept { return count == 0; }

private:
    float* floats = nullptr;
    size_t count = 0;
};

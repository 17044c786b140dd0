#pragma once

#include <cstddef>

/** An array of floats that the operating system hands over zeroed: fresh
    mapped pages, which cost nothing until they are first touched. Preparing a
    flanger's megabytes of delay lines thus costs neither a clearing pass nor
    the page faults of one; the pages are faulted in as the lines fill. Child
    processes do not inherit them, so starting one never makes the lines'
    pages copy-on-write.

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

    /** Replaces the contents with count zeroed floats; not real-time safe. */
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

/*
 * Moves blocks of floats between a writer and a reader through circular storage, whole or not at
 * all. A write or read works out in 64 bits where its own position would end, refuses if that
 * would cross the other side, copies in one piece or in two around the storage's end, and only
 * then stores the new position. A peek copies the same way but stores nothing.
 */
#include "SampleRing.h"

#include <algorithm>
#include <new>

namespace
{
void copySamples (float* destination, const float* source, std::int32_t count)
{
    if (count > 0)
        std::copy (source, source + count, destination);
}
} // namespace

SampleRing& ringInit (SampleRing& ring, std::int32_t capacity)
{
    ring.data = nullptr;
    ring.size = 0;
    ring.writePos.store (0, std::memory_order_relaxed);
    ring.readPos.store (0, std::memory_order_relaxed);

    // INT32_MAX is refused because capacity + 1 would overflow.
    if (capacity <= 0 || capacity == INT32_MAX)
        return ring;

    try
    {
        ring.data = new float[(std::size_t) capacity + 1]();
        // Set only once the allocation has succeeded, so a failure leaves size 0.
        ring.size = capacity + 1;
    }
    catch (const std::bad_alloc&)
    {
        ring.data = nullptr;
    }

    return ring;
}

void ringRelease (SampleRing& ring)
{
    if (ring.data != nullptr)
        delete[] ring.data;
}

void ringReset (SampleRing& ring)
{
    ring.writePos.store (0, std::memory_order_relaxed);
    ring.readPos.store (0, std::memory_order_relaxed);

    if (ring.data != nullptr)
        std::fill (ring.data, ring.data + ring.size, 0.0f);
}

bool ringWrite (SampleRing& ring, const float* source, std::int32_t count)
{
    if (count < 0)
        return false;

    const std::int32_t size = ring.size;
    const std::int32_t w = ring.writePos.load (std::memory_order_relaxed);
    const std::int32_t r = ring.readPos.load (std::memory_order_acquire);
    const std::int64_t end = (std::int64_t) w + count;

    if (end < size)
    {
        // Ending on the reader would look like an empty ring, so equality is refused too: with
        // size 5, w = 1 and r = 3, one sample fits but two would end at 3.
        if (w < r && r <= end)
            return false;

        copySamples (ring.data + w, source, count);
        ring.writePos.store ((std::int32_t) end, std::memory_order_release);
        return true;
    }

    const std::int64_t wrappedEnd = end - size;
    // A wrapping write needs the reader at or behind w and must stop short of it: with size 5, w =
    // 3 and r = 1, two samples end at 0, while three would end at 1 and are refused.
    if (r <= wrappedEnd || r > w)
        return false;

    copySamples (ring.data + w, source, size - w);
    copySamples (ring.data, source + (size - w), (std::int32_t) wrappedEnd);
    ring.writePos.store ((std::int32_t) wrappedEnd, std::memory_order_release);
    return true;
}

bool ringRead (SampleRing& ring, float* destination, std::int32_t count)
{
    if (count < 0)
        return false;

    const std::int32_t size = ring.size;
    const std::int32_t r = ring.readPos.load (std::memory_order_relaxed);
    const std::int32_t w = ring.writePos.load (std::memory_order_acquire);
    const std::int64_t end = (std::int64_t) r + count;

    if (end < size)
    {
        // Ending on the writer is allowed here: it empties the ring.
        if (r <= w && w < end)
            return false;

        copySamples (destination, ring.data + r, count);
        ring.readPos.store ((std::int32_t) end, std::memory_order_release);
        return true;
    }

    const std::int64_t wrappedEnd = end - size;
    // Unread samples wrap only while w is below r; otherwise they stop before the storage's end.
    if (w < wrappedEnd || w >= r)
        return false;

    copySamples (destination, ring.data + r, size - r);
    copySamples (destination + (size - r), ring.data, (std::int32_t) wrappedEnd);
    ring.readPos.store ((std::int32_t) wrappedEnd, std::memory_order_release);
    return true;
}

bool ringPeek (SampleRing& ring, float* destination, std::int32_t count, std::int32_t offset)
{
    if (count < 0)
        return false;

    const std::int32_t size = ring.size;
    const std::int32_t r = ring.readPos.load (std::memory_order_relaxed);
    const std::int32_t w = ring.writePos.load (std::memory_order_acquire);
    std::int64_t start = (std::int64_t) r + offset;

    // One correction either way: a look back before index 0, or ahead past the storage's end.
    if (start < 0)
        start += size;
    else if (start >= size)
        start -= size;

    // Also turns away a ring of size 0 before the modulo below divides by it.
    if (start < 0 || start >= size)
        return false;

    // The span [start, start + count) around the ring must not contain the writer's position.
    const std::int64_t writerDistance = ((std::int64_t) w - start + size) % size;
    // With size 5, r = 3, w = 1 and offset -1, start is 2 and the distance 4: one sample already
    // read plus the three unread.
    if (writerDistance < count)
        return false;

    const std::int32_t first = (std::int32_t) std::min<std::int64_t> (count, size - start);
    copySamples (destination, ring.data + start, first);
    copySamples (destination + first, ring.data, count - first);
    return true;
}

std::int32_t ringReadable (const SampleRing& ring)
{
    const std::int32_t readable = ring.writePos.load (std::memory_order_acquire) - ring.readPos.load (std::memory_order_acquire);
    return readable < 0 ? readable + ring.size : readable;
}

std::int32_t ringWritable (const SampleRing& ring)
{
    // The extra 1 is the element kept free: size 5 with equal positions gives -1 + 5 = 4.
    const std::int32_t writable = ring.readPos.load (std::memory_order_acquire) - ring.writePos.load (std::memory_order_acquire) - 1;
    return writable < 0 ? writable + ring.size : writable;
}

#pragma once

#include <atomic>
#include <cstdint>

// A bounded ring of floats for one writer and one reader, which may run on two threads: each
// side moves only its own position and publishes it with a release store, and reads the other's
// with an acquire load, so the samples a side sees counted are also the samples it copies. No
// lock, no allocation after ringInit. One element always stays free: equal positions mean empty.
struct SampleRing
{
    float* data = nullptr;                 // size elements, owned (array new / array delete)
    std::atomic<std::int32_t> writePos {}; // next element to write
    std::atomic<std::int32_t> readPos {};  // next element to read
    std::int32_t size = 0;                 // capacity + 1
};

/** Allocates capacity + 1 zeroed elements. A capacity of 0 or less, or a failed allocation,
    leaves an empty ring (null storage, size 0) that refuses every write and read. Not real-time
    safe. Returns the ring. */
SampleRing& ringInit (SampleRing& ring, std::int32_t capacity);
/** Deletes the storage; the fields are left as they are. */
void ringRelease (SampleRing& ring);
/** Empties the ring and zeroes its storage; neither side may run meanwhile. */
void ringReset (SampleRing& ring);

/** Appends count samples when count <= ringWritable, else changes nothing and returns false. */
bool ringWrite (SampleRing& ring, const float* source, std::int32_t count);
/** Takes count samples when count <= ringReadable, else changes nothing and returns false. */
bool ringRead (SampleRing& ring, float* destination, std::int32_t count);
/** Copies count samples from offset past the read position without taking them; a negative
    offset looks back at samples already read (unless the writer has reached them). False when
    the write position lies inside the span, or readPos + offset lies outside -size .. 2 size - 1.
    Reader side only. */
bool ringPeek (SampleRing& ring, float* destination, std::int32_t count, std::int32_t offset);

/** Samples ready to read. */
std::int32_t ringReadable (const SampleRing& ring);
/** Room to write; always size - 1 - ringReadable (so -1 for an empty record). */
std::int32_t ringWritable (const SampleRing& ring);

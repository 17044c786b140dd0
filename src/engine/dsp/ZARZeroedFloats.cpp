#include "engine/dsp/ZARZeroedFloats.h"

#include "engine/dsp/ZARZeroedFloatsStock.h"

#include <cerrno>
#include <cstdint>
#include <new>
#include <utility>

#if defined(_WIN32)
#include <windows.h>
#else
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace
{
thread_local bool pagesOnFirstUse = false;

#if ! defined(_WIN32)
constexpr size_t hugePageBytes = (size_t) 2 << 20;

size_t pageBytes() noexcept
{
    static const auto bytes = (size_t) sysconf (_SC_PAGESIZE);
    return bytes;
}

// A child process the host starts (a window opening runs one on Linux) would otherwise share these pages
// copy-on-write: each line's next write would copy its pages one by one on the audio thread, flushing the
// address space on every processor each time, a whole block's time and more.
void keepOutOfChildProcesses ([[maybe_unused]] void* pages, [[maybe_unused]] size_t bytes) noexcept
{
#if defined(MADV_DONTFORK)
    madvise (pages, bytes, MADV_DONTFORK);
#endif
}

// Huge pages need an aligned start: a large array is mapped with room to spare and trimmed to a boundary.
// Pages left to come in on first use stay small: a huge one would be zeroed whole by the write that faults it.
void* mapAligned (size_t bytes, bool huge) noexcept
{
    const auto spare = huge && bytes >= hugePageBytes ? hugePageBytes : 0;
    auto* mapped = mmap (nullptr, bytes + spare, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);

    if (mapped == MAP_FAILED)
        return nullptr;

    if (spare == 0)
        return mapped;

    const auto base = (uintptr_t) mapped;
    const auto start = (base + hugePageBytes - 1) & ~(uintptr_t) (hugePageBytes - 1);
    const auto end = start + ((bytes + pageBytes() - 1) & ~(pageBytes() - 1));

    if (start > base)
        munmap (mapped, start - base);

    if (base + bytes + spare > end)
        munmap ((void*) end, base + bytes + spare - end);

#if defined(MADV_HUGEPAGE)
    // Fewer pages to fault in, and fewer translations for the lines' scattered taps.
    madvise ((void*) start, bytes, MADV_HUGEPAGE);
#endif
    return (void*) start;
}

// One request for the whole range is far cheaper than a fault per page; kernels before 5.14 lack it and
// get a write per page instead. False when the system has no memory for the pages.
bool makeResident (void* pages, size_t bytes) noexcept
{
#if defined(MADV_POPULATE_WRITE)
    if (madvise (pages, bytes, MADV_POPULATE_WRITE) == 0)
        return true;

    // Only an older kernel's refusal of the advice itself is worth the slow way.
    if (errno != EINVAL)
        return false;
#endif

    auto* bytesToTouch = static_cast<volatile char*> (pages);

    for (size_t i = 0; i < bytes; i += pageBytes())
        bytesToTouch[i] = 0;

    return true;
}
#endif

// Mapped directly rather than through calloc: the allocator may hand back recycled heap memory that it then
// has to clear, which is the cost this class exists to avoid.
void* mapZeroedPages (size_t bytes) noexcept
{
#if defined(_WIN32)
    auto* pages = static_cast<volatile char*> (VirtualAlloc (nullptr, bytes, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));

    if (pages != nullptr && ! pagesOnFirstUse)
        for (size_t i = 0; i < bytes; i += 4096)
            pages[i] = 0;

    return (void*) pages;
#else
    auto* pages = mapAligned (bytes, ! pagesOnFirstUse);

    if (pages == nullptr)
        return nullptr;

    keepOutOfChildProcesses (pages, bytes);

    if (! pagesOnFirstUse && ! makeResident (pages, bytes))
    {
        munmap (pages, bytes);
        return nullptr;
    }

    return pages;
#endif
}

void unmapPages (void* pages, size_t bytes) noexcept
{
#if defined(_WIN32)
    (void) bytes;
    VirtualFree (pages, 0, MEM_RELEASE);
#else
    munmap (pages, bytes);
#endif
}
} // namespace

ZARZeroedFloats::PagesOnFirstUse::PagesOnFirstUse() noexcept
    : outer (std::exchange (pagesOnFirstUse, true))
{
}

ZARZeroedFloats::PagesOnFirstUse::~PagesOnFirstUse()
{
    pagesOnFirstUse = outer;
}

ZARZeroedFloats::~ZARZeroedFloats()
{
    release();
}

ZARZeroedFloats::ZARZeroedFloats (ZARZeroedFloats&& other) noexcept
    : floats (std::exchange (other.floats, nullptr))
    , count (std::exchange (other.count, 0))
{
}

ZARZeroedFloats& ZARZeroedFloats::operator= (ZARZeroedFloats&& other) noexcept
{
    if (this != &other)
    {
        release();
        floats = std::exchange (other.floats, nullptr);
        count = std::exchange (other.count, 0);
    }

    return *this;
}

void ZARZeroedFloats::allocate (size_t newCount)
{
    release();

    if (newCount == 0 || ZARZeroedFloatsStock::takeFresh (newCount, *this))
        return;

    auto* pages = mapZeroedPages (newCount * sizeof (float));

    if (pages == nullptr)
        throw std::bad_alloc();

    floats = static_cast<float*> (pages);
    count = newCount;
}

void ZARZeroedFloats::release() noexcept
{
    if (floats != nullptr && ZARZeroedFloatsStock::keep (*this))
        return;

    if (floats != nullptr)
        unmapPages (floats, count * sizeof (float));

    floats = nullptr;
    count = 0;
}

#include "engine/dsp/ZARZeroedFloats.h"

#include <new>
#include <utility>

#if defined(_WIN32)
#include <windows.h>
#else
#include <sys/mman.h>
#endif

namespace
{
// A child process the host starts (a window opening runs one on Linux) would otherwise share these pages
// copy-on-write: each line's next write would copy its pages one by one on the audio thread, flushing the
// address space on every processor each time, a whole block's time and more.
[[maybe_unused]] void keepOutOfChildProcesses ([[maybe_unused]] void* pages, [[maybe_unused]] size_t bytes) noexcept
{
#if defined(MADV_DONTFORK)
    madvise (pages, bytes, MADV_DONTFORK);
#endif
}

// Mapped directly rather than through calloc: the allocator may hand back recycled heap memory that it then
// has to clear, which is the cost this class exists to avoid.
void* mapZeroedPages (size_t bytes) noexcept
{
#if defined(_WIN32)
    return VirtualAlloc (nullptr, bytes, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
#else
    auto* pages = mmap (nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (pages == MAP_FAILED)
        return nullptr;

    keepOutOfChildProcesses (pages, bytes);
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

    if (newCount == 0)
        return;

    auto* pages = mapZeroedPages (newCount * sizeof (float));

    if (pages == nullptr)
        throw std::bad_alloc();

    floats = static_cast<float*> (pages);
    count = newCount;
}

void ZARZeroedFloats::release() noexcept
{
    if (floats != nullptr)
        unmapPages (floats, count * sizeof (float));

    floats = nullptr;
    count = 0;
}

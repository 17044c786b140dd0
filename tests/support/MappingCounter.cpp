/*
 * Keeps a per-thread tally of mmap and munmap calls by defining both functions and passing each
 * call on to the kernel. A counter arms its thread and notes the tally at its start, so count() is
 * a difference.
 */
#include "MappingCounter.h"

#if defined(__linux__) && ! defined(__SANITIZE_ADDRESS__) && ! defined(__SANITIZE_THREAD__)
#include <sys/mman.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace
{
// Plain thread_locals: reading them neither allocates nor maps.
thread_local bool countingMappings = false;
thread_local long mappingCalls = 0;
} // namespace

ScopedMappingCounter::ScopedMappingCounter() noexcept
    : startCount (mappingCalls)
    , wasArmed (countingMappings)
{
    countingMappings = true;
}

ScopedMappingCounter::~ScopedMappingCounter()
{
    // Restores the earlier setting, so an outer counter goes on counting after an inner one ends.
    countingMappings = wasArmed;
}

long ScopedMappingCounter::count() const noexcept
{
    return mappingCalls - startCount;
}

#if defined(__linux__) && ! defined(__SANITIZE_ADDRESS__) && ! defined(__SANITIZE_THREAD__)
// The system calls themselves, as the C library's wrappers make them.
extern "C" void* mmap (void* address, size_t length, int protection, int flags, int fd, off_t offset)
{
    if (countingMappings)
        ++mappingCalls;
    // On failure syscall() sets errno and returns -1, which the cast turns into MAP_FAILED.
    return (void*) syscall (SYS_mmap, address, length, protection, flags, fd, offset);
}

extern "C" int munmap (void* address, size_t length)
{
    if (countingMappings)
        ++mappingCalls;
    return (int) syscall (SYS_munmap, address, length);
}
#endif

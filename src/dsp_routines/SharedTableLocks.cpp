#include "SharedTableLocks.h"

#include <cstdlib>

#if defined(VELOXEN_SHARED_TABLE_LOCK_TRACE)
#include <cstdio>
#endif

namespace
{
SharedTableSlot slots[sharedTableCount];

// Test builds only: appends one line per lock creation and deletion to the file named by the
// environment, so a test can see the order in which loading and unloading run them.
void traceLockEvent ([[maybe_unused]] const char* event, [[maybe_unused]] SharedTableId id) noexcept
{
#if defined(VELOXEN_SHARED_TABLE_LOCK_TRACE)
    static constexpr const char* tableNames[sharedTableCount] = { "sinc", "svfNoise", "ladderNoise", "cosine", "blepResidual" };

    if (const char* path = std::getenv ("VELOXEN_SHARED_TABLE_LOCK_TRACE"); path != nullptr && path[0] != '\0')
    {
        if (std::FILE* file = std::fopen (path, "a"))
        {
            std::fprintf (file, "%s %s\n", event, tableNames[(int) id]);
            std::fclose (file);
        }
    }
#endif
}

void destroyLock (SharedTableId id) noexcept
{
    auto& slot = slots[(int) id];
    delete slot.lock;
    slot.lock = nullptr;
    traceLockEvent ("destroy", id);
}

using CleanUp = void (*)() noexcept;
constexpr CleanUp cleanUps[sharedTableCount] = { sincTableLockDestroy, svfNoiseLockDestroy, ladderNoiseLockDestroy,
                                                 cosineTableLockDestroy, blepTableLockDestroy };

// The only code of the library that runs in a loaded plug-in. The library's objects are linked
// into the modules whole, so this initialiser is never dropped although nothing refers to it.
[[maybe_unused]] const int startupResult = sharedTablesStartup();
} // namespace

SharedTableSlot& sharedTableSlot (SharedTableId id) { return slots[(int) id]; }

int sharedTablesStartup()
{
    int result = 0;

    for (int i = 0; i < sharedTableCount; ++i)
    {
        if (slots[i].lock == nullptr)
            slots[i].lock = new std::mutex;

        traceLockEvent ("create", (SharedTableId) i);
        result = std::atexit (cleanUps[i]);
    }

    return result;
}

void sincTableLockDestroy() noexcept { destroyLock (SharedTableId::sinc); }
void svfNoiseLockDestroy() noexcept { destroyLock (SharedTableId::svfNoise); }
void ladderNoiseLockDestroy() noexcept { destroyLock (SharedTableId::ladderNoise); }
void cosineTableLockDestroy() noexcept { destroyLock (SharedTableId::cosine); }
void blepTableLockDestroy() noexcept { destroyLock (SharedTableId::blepResidual); }

#pragma once

#include <cstdint>
#include <mutex>

// The five process-wide table slots that the stateful processors share, and their locks. The
// locks are created by sharedTablesStartup, which runs when the module holding the routine
// library is loaded, and deleted by the five exit clean-ups it registers (the run-time calls them
// in reverse order at exit or unload). A table still held at exit is not freed.

enum class SharedTableId : int
{
    sinc = 0,     // windowed-sinc phase table of the sample reader
    svfNoise,     // noise table of the state-variable filters
    ladderNoise,  // noise table of the ladder filters
    cosine,       // 16-bit half-cycle cosine of the FM operator
    blepResidual, // step residual of the step-corrected oscillator
};

inline constexpr int sharedTableCount = 5;

struct SharedTableSlot
{
    std::mutex* lock = nullptr; // created at start-up, deleted at exit
    void* table = nullptr;      // null while nobody holds the table
    std::int32_t holders = 0;   // before an acquisition: the new holder's instance number
};

SharedTableSlot& sharedTableSlot (SharedTableId id);

/** Creates the five locks in table order, registering each one's clean-up with atexit; 0 when
    the last registration succeeded. Runs once, from this library's static initialiser. */
int sharedTablesStartup();

void sincTableLockDestroy() noexcept;
void svfNoiseLockDestroy() noexcept;
void ladderNoiseLockDestroy() noexcept;
void cosineTableLockDestroy() noexcept;
void blepTableLockDestroy() noexcept;

#pragma once

#include "SharedTableLocks.h"

#include <cstdint>

// The contents of the five shared tables, built by the first holder and freed by the last. Each
// acquisition and release runs under its table's lock, so records of one kind may be created
// and destroyed from several threads; readers index a table without a lock for as long as they
// hold it. The acquisitions allocate (not real-time safe) and throw only on out-of-memory.

inline constexpr int sharedSincPhases = 2048;
inline constexpr int sharedSincTaps = 10;
inline constexpr int sharedSincTableSize = sharedSincPhases * sharedSincTaps;
inline constexpr int sharedNoiseTableSize = 4096;
inline constexpr int sharedCosineTableSize = 16385;
inline constexpr int sharedBlepTableSize = 4096;

/** Entry (phase k, tap r) at k * 10 + r: 7.602131 times a Kaiser-windowed sinc of 3.8125 zero
    crossings each side, read backwards within each tap's row of 2048 phases. */
const float* sharedTableAcquireSinc();

/** Pink noise scaled to about 3e-15, for svfNoise or ladderNoise (any other id gives null).
    Each build draws new random values. instance receives the holder count before this
    acquisition, which places the holder's read offset (sharedTableNoiseOffset). */
const float* sharedTableAcquireNoise (SharedTableId which, std::int32_t& instance);

/** 16383 cos (pi k / 16384) rounded toward zero, k = 0 .. 16384: half a cycle. */
const std::int16_t* sharedTableAcquireCosine (std::int32_t& instance);

/** The step residual 2^31 P ((i + 0.5) / 4096): falls from about 2^31 to 0 across two samples. */
const float* sharedTableAcquireBlep (std::int32_t& instance);

/** Drops one holder; the last one frees the table (the next acquisition builds it again). */
void sharedTableRelease (SharedTableId id) noexcept;

/** (instance * 2531) & 4095: spreads the holders of one noise table over it. */
std::int32_t sharedTableNoiseOffset (std::int32_t instance);

/** The present holder count, read under the table's lock. */
std::int32_t sharedTableHolders (SharedTableId id);

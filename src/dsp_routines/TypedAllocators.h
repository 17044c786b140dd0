#pragma once

#include <cstdint>

// Uninitialised heap blocks of count elements (malloc alignment), released with allocFree. A
// negative count or a failed request gives null; the byte size is computed in 64 bits, so no
// count can wrap into a small block.

float* allocFloatArray (std::int32_t count);
std::int32_t* allocIntArray (std::int32_t count);
double* allocDoubleArray (std::int32_t count);

/** Releases a block from the allocators above; null is ignored. */
void allocFree (void* block);

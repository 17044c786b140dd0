#pragma once

#include <cstdint>

// Descending quicksort that carries a permutation. Not stable; sorts in place without
// allocating. Recursion depth stays logarithmic, though already ordered input still costs
// quadratic time (the pivot is the range's first element).

/** Sorts values[0 .. count - 1] from largest to smallest and fills indices so that indices[k]
    is the input position of the k-th largest value. */
void sortDescendingWithIndex (float* values, std::int32_t* indices, int count);

/** Sorts values[lo .. hi] (inclusive) from largest to smallest, applying every swap to
    indices[lo .. hi] as well. Note the upper bound comes before the lower one. */
void sortQuickDescending (float* values, std::int32_t* indices, int hi, int lo);

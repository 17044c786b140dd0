#pragma once

#include <cstdint>

// Local extremum finders, a sign partition and a binary search over caller-owned float arrays.
// Nothing allocates or keeps state.

/** Writes the indices of local maxima (values[j] >= values[j - 1] and values[j] > values[j + 1],
    so a plateau reports its last element) and returns how many; the element after a hit is
    skipped. indices needs room for count / 2 entries. Returns 0 when count < 3. */
int peakFindPeaks (const float* values, std::int32_t* indices, int count);
/** The mirror of peakFindPeaks for minima; a flat valley reports its first element. */
int peakFindValleys (const float* values, std::int32_t* indices, int count);

/** Splits src by the sign of control: control[i] > 0 goes to the positive side, everything
    else (zero and not-a-number included) to the negative side, both in input order. Values and
    indices are written when posValues and posIndices are both given, values only when only
    posValues is, else indices only; the negative side is written in the same way, and only
    when negValues is given. A null output is never written. Returns the positive count. */
int partitionPositive (const float* src, const float* control, float* posValues, float* negValues,
                       std::int32_t* posIndices, std::int32_t* negIndices, int count);

/** Index of the last element of an ascending array that is not greater than x; 0 when x is
    below values[0], is not-a-number, or count <= 1. */
int searchSortedFloor (const float* values, float x, int count);

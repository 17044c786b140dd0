#include "dsp_routines/SortRoutines.h"

#include <utility>

namespace
{
void swapEntries (float* values, std::int32_t* indices, int i, int j)
{
    std::swap (values[i], values[j]);
    std::swap (indices[i], indices[j]);
}

// Hoare partition around values[lo]; returns the right cursor where the cursors crossed, so
// [lo, j] holds nothing smaller than [j + 1, hi]. Each cursor stops on an element the other
// has just swapped in, so neither runs past the range.
int partitionDescending (float* values, std::int32_t* indices, int hi, int lo)
{
    const float pivot = values[lo];
    int i = lo - 1;
    int j = hi + 1;

    for (;;)
    {
        do
            --j;
        while (values[j] < pivot);

        do
            ++i;
        while (values[i] > pivot);

        if (i >= j)
            return j;

        swapEntries (values, indices, i, j);
    }
}
} // namespace

void sortQuickDescending (float* values, std::int32_t* indices, int hi, int lo)
{
    while (hi - lo > 1)
    {
        const int j = partitionDescending (values, indices, hi, lo);

        // The two parts never touch, so their order of sorting changes nothing; recursing into
        // the smaller one keeps the depth logarithmic even when the pivot splits off one element.
        if (j - lo < hi - j)
        {
            sortQuickDescending (values, indices, j, lo);
            lo = j + 1;
        }
        else
        {
            sortQuickDescending (values, indices, hi, j + 1);
            hi = j;
        }
    }

    if (hi - lo == 1 && values[hi] > values[lo])
        swapEntries (values, indices, hi, lo);
}

void sortDescendingWithIndex (float* values, std::int32_t* indices, int count)
{
    for (int i = 0; i < count; ++i)
        indices[i] = i;

    if (count > 1)
        sortQuickDescending (values, indices, count - 1, 0);
}

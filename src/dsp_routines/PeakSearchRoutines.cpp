#include "dsp_routines/PeakSearchRoutines.h"

int peakFindPeaks (const float* values, std::int32_t* indices, int count)
{
    int found = 0;
    int j = 1;

    while (j < count - 1)
    {
        if (values[j] >= values[j - 1] && values[j] > values[j + 1])
        {
            indices[found++] = j;
            j += 2; // the next element falls from this one, so it cannot be a maximum
        }
        else
        {
            ++j;
        }
    }

    return found;
}

int peakFindValleys (const float* values, std::int32_t* indices, int count)
{
    int found = 0;
    int j = 1;

    while (j < count - 1)
    {
        if (values[j - 1] > values[j] && values[j] <= values[j + 1])
        {
            indices[found++] = j;
            j += 2;
        }
        else
        {
            ++j;
        }
    }

    return found;
}

int partitionPositive (const float* src, const float* control, float* posValues, float* negValues,
                       std::int32_t* posIndices, std::int32_t* negIndices, int count)
{
    const bool writeValues = posValues != nullptr;
    const bool writeIndices = posValues == nullptr || posIndices != nullptr;
    const bool writeNegative = negValues != nullptr;
    int positives = 0;
    int negatives = 0;

    // Each output is also checked on its own: the mode is chosen from the positive side, and a
    // caller may leave out an array of the negative side that the mode would write.
    for (int i = 0; i < count; ++i)
    {
        if (control[i] > 0.0f)
        {
            if (writeValues)
                posValues[positives] = src[i];
            if (writeIndices && posIndices != nullptr)
                posIndices[positives] = i;
            ++positives;
        }
        else if (writeNegative)
        {
            if (writeValues)
                negValues[negatives] = src[i];
            if (writeIndices && negIndices != nullptr)
                negIndices[negatives] = i;
            ++negatives;
        }
    }

    return positives;
}

int searchSortedFloor (const float* values, float x, int count)
{
    int result = 0;
    unsigned int remaining = count > 0 ? (unsigned int) count : 0u;

    while (remaining > 1)
    {
        const unsigned int half = remaining / 2;

        if (x >= values[result + (int) half])
            result += (int) half;

        remaining -= half;
    }

    return result;
}

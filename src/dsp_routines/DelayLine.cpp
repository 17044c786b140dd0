/*
 * Ring buffers in which the caller owns the moving index and each line holds only its mask and
 * read offsets. Init chooses the size and main offset, and must succeed before a read or write,
 * since those use the buffer unchecked. Writes and reads then add an offset to the index and mask
 * the sum.
 */
#include "DelayLine.h"

#include <cstdlib>

namespace
{

inline std::uint32_t at (const DelayLine& line, int index, std::uint32_t slot) { return ((std::uint32_t) index + slot) & line.mask; }

inline std::uint32_t slotValue (const DelayLine& line, unsigned slot)
{
    // A slot above 3 falls back to the main offset.
    return slot == 0 ? line.offset : (slot <= 3 ? line.taps[slot - 1] : line.offset);
}
} // namespace

double* delayLineAllocateZeroed (std::int32_t count)
{
    return count > 0 ? static_cast<double*> (std::calloc ((size_t) count, sizeof (double))) : nullptr;
}

int delayLineInit (DelayLine& line, int length) { return delayLineInitUsing (line, length, delayLineAllocateZeroed); }

int delayLineInitUsing (DelayLine& line, int length, DelayLineAllocator allocate)
{
    line.mask = 0;
    line.offset = 0;
    line.taps[0] = line.taps[1] = line.taps[2] = 0;
    line.buffer = nullptr;

    if (length < 0 || length > (1 << 30))
        return 0;

    // Length 4 gives size 8, mask 7 and offset 4, so index i reads (i + 4) & 7, the sample written
    // four steps before. Length 0 gives one entry and mask 0, so a returned 0 alone does not mean
    // failure; the null buffer does.
    std::uint32_t size = 1;
    if (length > 0)
        while (size <= (std::uint32_t) length)
            size *= 2;

    line.buffer = allocate ((std::int32_t) size);
    if (line.buffer == nullptr)
        return 0;

    line.mask = size - 1;
    line.offset = size - (std::uint32_t) length;
    return (int) line.mask;
}

void delayLineFree (DelayLine& line)
{
    std::free (line.buffer);
    // Makes a repeated free harmless.
    line.buffer = nullptr;
}

void delayLineWrite (DelayLine& line, int index, double v) { line.buffer[at (line, index, 0)] = v; }

double delayLineWriteRead (DelayLine& line, int index, double v)
{
    delayLineWrite (line, index, v);
    return line.buffer[at (line, index, line.offset)];
}

double delayLineReadTap (const DelayLine& line, unsigned slot, int index) { return line.buffer[at (line, index, slotValue (line, slot))]; }

std::uint32_t delayLineSetTap (DelayLine& line, unsigned slot, unsigned length)
{
    // With mask 7, length 3 gives 5. A slot above 3 stores nothing, yet the value is still
    // returned.
    const std::uint32_t value = line.mask - length + 1u; // wraps modulo 2^32 like the index
    if (slot == 0)
        line.offset = value;
    else if (slot <= 3)
        line.taps[slot - 1] = value;
    return value;
}

double delayLineAllpass (DelayLine& line, int index, double g, double x)
{
    // Read before the write, unlike delayLineWriteRead: a line initialised with length 0 yields
    // the previous write here.
    const double e = line.buffer[at (line, index, line.offset)];
    const double v = x - e * g;
    delayLineWrite (line, index, v);
    return e + v * g;
}

double smoothOnePole (double* state, double coefficient, double target)
{
    *state += (target - *state) * coefficient;
    return *state;
}

// NaN fails both comparisons and is returned unchanged.
double mathClamp (double x, double low, double high) { return x < low ? low : (x > high ? high : x); }

#pragma once

#include <cstdint>

// Power-of-two delay lines of doubles addressed by a write index shared with other lines: writing
// at index i stores into buffer[i & mask], and a read slot s at index i returns buffer[(i + s) &
// mask], the sample written (size - s) writes earlier. Masks, slots and the index are 32-bit, so a
// line holds its exact length at any sample rate a caller can reach. Reads and writes neither
// lock nor allocate.
struct DelayLine
{
    double* buffer = nullptr; // zero-filled, mask + 1 doubles
    std::uint32_t mask = 0;
    std::uint32_t offset = 0; // the main read slot: size - length
    std::uint32_t taps[3] {}; // extra read slots
};

/** Returns a zero-filled block of count doubles that std::free releases, or null. The seam
    through which tests make an allocation fail. */
using DelayLineAllocator = double* (*) (std::int32_t count);

/** The allocator delayLineInit uses: std::calloc. */
double* delayLineAllocateZeroed (std::int32_t count);

/** Allocates the smallest power of two strictly above length (1 for length 0; not real-time
    safe) and returns the mask; on failure (or a length beyond 2^30) returns 0 with a null buffer. */
int delayLineInit (DelayLine& line, int length);
int delayLineInitUsing (DelayLine& line, int length, DelayLineAllocator allocate);
void delayLineFree (DelayLine& line);

void delayLineWrite (DelayLine& line, int index, double v);
/** Writes v, then reads through the main slot: a zero-length line returns v. */
double delayLineWriteRead (DelayLine& line, int index, double v);
/** Slot 0 reads through the main offset, 1 to 3 through the taps. */
double delayLineReadTap (const DelayLine& line, unsigned slot, int index);
/** Sets slot 1 to 3 (0: the main offset) to read the sample written length writes before;
    returns the slot value. */
std::uint32_t delayLineSetTap (DelayLine& line, unsigned slot, unsigned length);
/** e = main read; v = x - g e, written; returns e + g v. */
double delayLineAllpass (DelayLine& line, int index, double g, double x);

/** state += (target - state) coefficient; returns the new state. */
double smoothOnePole (double* state, double coefficient, double target);
double mathClamp (double x, double low, double high);

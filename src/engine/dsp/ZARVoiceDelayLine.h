#pragma once

#include "engine/dsp/ZARZeroedFloats.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

/** One power-of-two delay line of a flanger voice with a four-point cubic
    (Catmull-Rom) read. The owner keeps the common write index.

    Clearing is O(1): the line counts the samples written since it was
    cleared and reads anything older as zero. A voice is retuned on every
    sequencer step, and wiping megabytes of memory there would stall the
    audio thread. */
class ZARVoiceDelayLine
{
public:
    /** Not real-time safe. Leaves the line empty; the memory comes zeroed and
        resident from the system. The line starts offset floats into
        its memory (see ZARVeloxenVoice::lineStagger). */
    void allocate (int newSize, int offset = 0)
    {
        // A re-prepare at the same rate can come from the audio thread (a node coming back from bypass):
        // keep the memory, and let the write count clear the line as it does on a retune.
        if (newSize == size && offset == start && samples.size() == (size_t) (newSize + offset))
        {
            clear();
            return;
        }

        samples.allocate ((size_t) (newSize + offset));
        data = samples.data() + offset;
        start = offset;
        size = newSize;
        mask = newSize - 1;
        written = 0;
    }

    void release()
    {
        samples.release();
        data = nullptr;
        start = 0;
        size = 0;
        mask = -1;
        written = 0;
    }

    void clear() noexcept { written = 0; }

    void write (int index, float x) noexcept
    {
        data[(size_t) index] = x;
        written = written < size ? written + 1 : size;
    }

    void add (int index, float x) noexcept { data[(size_t) index] += x; }

    /** Reads delaySamples (at least 1) behind writeIndex; longer delays wrap
        inside the line. Integer and fraction are split before any sum, so the
        fraction keeps full precision at any write position. */
    float read (int writeIndex, float delaySamples) const noexcept
    {
        auto d = delaySamples;

        if (! (d < (float) size))
            d = std::isfinite (d) ? std::fmod (d, (float) size) : 1.0f;

        const auto whole = (int) d;
        const auto frac = d - (float) whole;

        int i;
        float t;

        if (frac > 0.0f)
        {
            i = writeIndex - whole - 1;
            t = 1.0f - frac;
        }
        else
        {
            i = writeIndex - whole;
            t = 0.0f;
        }

        float a, b, c, e;

        // The four taps lie whole-2 .. whole+2 samples back.
        if (whole >= 2 && whole + 2 < written)
        {
            a = data[(size_t) ((i - 1) & mask)];
            b = data[(size_t) (i & mask)];
            c = data[(size_t) ((i + 1) & mask)];
            e = data[(size_t) ((i + 2) & mask)];
        }
        else
        {
            a = tap (writeIndex, i - 1);
            b = tap (writeIndex, i);
            c = tap (writeIndex, i + 1);
            e = tap (writeIndex, i + 2);
        }

        // Horner's form, as the voice kernel sums it: the three coefficients
        // add up to c - b, since the curve meets c at t = 1.
        const auto c1 = 0.5f * (c - a);
        const auto c3 = 1.5f * (b - c) + 0.5f * (e - a);
        const auto c2 = (c - b) - c1 - c3;
        return b + t * (c1 + t * (c2 + t * c3));
    }

    /** Raw access for an owner that writes and reads several lines side by
        side; it reports its writes through markWritten. */
    float* getData() noexcept { return data; }

    void markWritten (int count) noexcept { written = std::min (size, written + count); }

    int getSize() const noexcept { return size; }
    int getMask() const noexcept { return mask; }

    /** Entries written since the last clear, at most the size. */
    int getWrittenCount() const noexcept { return written; }

private:
    // Anything older than what the line holds reads as zero.
    float tap (int writeIndex, int index) const noexcept
    {
        index &= mask;
        return ((writeIndex - index) & mask) < written ? data[(size_t) index] : 0.0f;
    }

    ZARZeroedFloats samples;
    float* data = nullptr; // the line's first entry, start floats into samples
    int start = 0;
    int size = 0;
    int mask = -1;
    int written = 0;
};

#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>

// One value per block from the audio thread to an editor display. When the reader falls behind the
// oldest values are dropped, so the display always shows the newest ones. One writer, one reader.
class ZARDisplayFifo
{
public:
    // Message thread or the node's prepare: holds one second of blocks at the most.
    void prepare (double sampleRate);

    // The host's prepare: storage for a prepare at up to this rate, which then keeps it (a prepare asked of
    // the audio thread at a higher oversampling allocates nothing). Not real-time safe.
    void reserve (double highestSampleRate);

    // Audio thread; allocates nothing.
    void push (float value) noexcept;

    // Message thread: the oldest value not yet read, false when there is none.
    bool pop (float& value) noexcept;

    int getCapacity() const noexcept { return capacity; }
    int getNumReady() const noexcept { return numReady.load(); }
    int getNumWritten() const noexcept { return numWritten; }

private:
    int capacity = 0;
    int numChannels = 1;
    std::atomic<int> numReady { 0 };
    // Each side owns one index; the other side only reads it (the writer moves the reader's on when
    // it overwrites the oldest value), so both are atomics.
    std::atomic<int> writeIndex { 0 };
    std::atomic<int> readIndex { 0 };
    int numWritten = 0;
    juce::AudioBuffer<float> buffer;
};

#include "engine/ZARDisplayFifo.h"

void ZARDisplayFifo::prepare (double sampleRate)
{
    capacity = juce::jmax (0, (int) sampleRate);
    numChannels = 1;
    // A re-prepare at the same rate (after a bypass, on the audio thread) keeps the storage.
    buffer.setSize (numChannels, capacity, false, true, true);
    buffer.clear();
    writeIndex = 0;
    numReady = 0;
    readIndex = 0;
    numWritten = 0;
}

void ZARDisplayFifo::reserve (double highestSampleRate)
{
    const auto highestCapacity = juce::jmax (0, (int) highestSampleRate);
    if (highestCapacity <= buffer.getNumSamples())
        return;

    buffer.setSize (numChannels, highestCapacity, false, true, true);
    // Written once here, so the system hands over every page now: a large block comes zeroed but not yet
    // in memory, and the audio thread's prepare clears it.
    for (int channel = 0; channel < numChannels; ++channel)
        juce::FloatVectorOperations::clear (buffer.getWritePointer (channel), highestCapacity);
}

void ZARDisplayFifo::push (float value) noexcept
{
    if (capacity <= 0)
        return;

    // Release stores, not full fences: the count's exchange below publishes both indexes to the reader.
    auto index = writeIndex.load (std::memory_order_relaxed);
    buffer.setSample (0, index, value);
    index = index + 1 < capacity ? index + 1 : 0;
    writeIndex.store (index, std::memory_order_release);

    if (index == readIndex.load())
        readIndex.store (index + 1 < capacity ? index + 1 : 0, std::memory_order_release);

    auto ready = numReady.load();
    while (! numReady.compare_exchange_weak (ready, juce::jmin (capacity, ready + 1)))
    {
    }
    numWritten = juce::jmin (capacity, numWritten + 1);
}

bool ZARDisplayFifo::pop (float& value) noexcept
{
    auto ready = numReady.load();
    if (ready <= 0 || capacity <= 0)
        return false;

    const auto index = ((writeIndex.load() - ready) % capacity + capacity) % capacity;
    value = buffer.getSample (0, index);

    while (ready > 0 && ! numReady.compare_exchange_weak (ready, ready - 1))
    {
    }
    readIndex = (readIndex.load() + 1) % capacity;
    return true;
}

/*
 * Loads an audio file whole into a float buffer and can convert that buffer to another rate.
 * load() picks a reader, takes the channel count, length and rate from it, then has
 * readIntoMemory() fill the buffer; resample() later swaps in a converted one. The left and right
 * pointers that players use aim into this buffer, so each swap is followed by pointAtBuffer(). The
 * file path alone is guarded by a lock.
 */
#include "engine/samples/ZARInMemorySample.h"

#include "engine/samples/ZARResampler.h"

#include <cmath>
#include <limits>

ZARInMemorySample::ZARInMemorySample (juce::AudioFormatManager& formatManagerToUse)
    : formatManager (formatManagerToUse)
{
}

ZARInMemorySample::~ZARInMemorySample() = default;

juce::File ZARInMemorySample::getFile() const
{
    // Pairs with the lock load() holds while assigning; the returned copy is made before it is
    // released.
    const juce::SpinLock::ScopedLockType scope (fileLock);
    return file;
}

// Must run after each replacement of the buffer, or the pointers would still aim at the old
// storage. Mono gives right the same address as left; no channels gives null for both.
void ZARInMemorySample::pointAtBuffer()
{
    left = numChannels > 0 ? audio.getReadPointer (0) : nullptr;
    right = numChannels > 1 ? audio.getReadPointer (1) : left;
}

int ZARInMemorySample::load (const juce::String& path)
{
    // Cleared before the first check, so each early return leaves the sample marked as not loaded.
    loaded = false;

    if (path.isEmpty() || ! juce::File::isAbsolutePath (path) || ! juce::File (path).exists())
        return missingFile;

    const juce::File candidate (path);
    if (formatManager.findFormatForFileExtension (candidate.getFileExtension()) == nullptr)
        return unknownExtension;

    {
        const juce::SpinLock::ScopedLockType scope (fileLock);
        // Set before opening is tried, so getFile() names this file even when the result is one of
        // the unreadable codes.
        file = candidate;
    }

    std::unique_ptr<juce::AudioFormatReader> newReader;
    // Several formats may claim the same file, so a failed attempt moves on to the next one.
    for (int i = 0; i < formatManager.getNumKnownFormats() && newReader == nullptr; ++i)
    {
        auto* format = formatManager.getKnownFormat (i);
        if (! format->canHandleFile (candidate))
            continue;

        // Each attempt gets a fresh stream. It is released to the format with the delete flag set,
        // so a failed attempt disposes of it and a reader that opens owns it.
        auto stream = std::make_unique<juce::FileInputStream> (candidate);
        if (stream->openedOk())
            newReader.reset (format->createReaderFor (stream.release(), true));
    }

    // A reader claiming more frames than an int counts cannot be held; treat it as unreadable.
    if (newReader != nullptr
        && (newReader->numChannels == 0 || newReader->lengthInSamples < 0
            || newReader->lengthInSamples > std::numeric_limits<int>::max()))
        newReader.reset();

    if (newReader == nullptr)
        return candidate.hasWriteAccess() ? unreadableWritable : unreadableReadOnly;

    // From here on the old audio is replaced. Channel count and length must be set before
    // readIntoMemory(), which sizes its buffer by them, and loaded turns true last, once the
    // pointers are set.
    reader = std::move (newReader);
    numChannels = (int) reader->numChannels;
    length = (int) reader->lengthInSamples;
    sampleRate = reader->sampleRate;
    readIntoMemory();
    loaded = true;
    return loadedOk;
}

void ZARInMemorySample::readIntoMemory()
{
    juce::AudioBuffer<float> incoming (numChannels, length);
    incoming.clear();
    if (reader != nullptr && length > 0)
        reader->read (&incoming, 0, length, 0, true, true);

    audio = std::move (incoming);
    pointAtBuffer();
}

void ZARInMemorySample::resample (float newSampleRate)
{
    if (! loaded || length <= 0 || (double) newSampleRate == sampleRate || newSampleRate <= 0.0f)
        return;

    // Rounds up so that a last partial frame is kept: 1001 frames from 48000 to 24000 give 500.5,
    // hence 501.
    const auto newLength = (int) std::ceil ((float) length * (newSampleRate / (float) sampleRate));
    if (newLength <= 0)
        return;

    const ZARResampler resampler (sampleRate, (double) newSampleRate);
    // Keeps the channel count, but only the first two channels are converted; further ones stay at
    // the silence written by clear(). The members change only after both have succeeded.
    juce::AudioBuffer<float> converted (numChannels, newLength);
    converted.clear();
    for (int channel = 0; channel < juce::jmin (2, numChannels); ++channel)
        if (! resampler.process (audio.getReadPointer (channel), length, converted.getWritePointer (channel), newLength))
            return; // keep the sample as it was rather than half converted

    audio = std::move (converted);
    sampleRate = (double) newSampleRate;
    length = newLength;
    pointAtBuffer();
}

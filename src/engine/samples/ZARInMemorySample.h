#pragma once

#include "engine/samples/ZARSampleBase.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>

// A sample file read whole into memory through the instance's audio format manager. Loading and
// resampling allocate: message thread or prepare only.
class ZARInMemorySample : public ZARSampleBase
{
public:
    enum LoadResult
    {
        loadedOk = 0,
        unreadableReadOnly = 1, // no registered format opened it, and the file cannot be written
        missingFile = 2,        // empty path, or nothing there
        unknownExtension = 3,   // no registered format claims the extension
        unreadableWritable = 4  // no registered format opened it; the file can be written
    };

    explicit ZARInMemorySample (juce::AudioFormatManager& formatManager);
    ~ZARInMemorySample() override;

    // On failure isLoaded() turns false; the previous audio stays in memory until another file opens.
    int load (const juce::String& path);

    // Converts the first two channels to the new rate; nothing when unloaded, empty, already there, or the rate is not positive.
    void resample (float newSampleRate);

    void readIntoMemory() override;

    juce::File getFile() const;

private:
    void pointAtBuffer();

    juce::AudioFormatManager& formatManager;
    juce::File file;
    mutable juce::SpinLock fileLock;
    std::unique_ptr<juce::AudioFormatReader> reader;
    juce::AudioBuffer<float> audio;

    JUCE_DECLARE_NON_COPYABLE (ZARInMemorySample)
};

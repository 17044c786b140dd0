#pragma once

#include "engine/ZARSampleBase.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>

// A sample file read whole into memory through the instance's audio format manager; the first two
// channels are kept. Loading and resampling allocate: message thread only.
class ZARInMemorySample : public ZARSampleBase
{
public:
    enum LoadResult
    {
        loadedOk = 0,
        notAFile = 1,     // the path names a folder
        missingFile = 2,  // empty path, or nothing there
        unreadable = 3,   // no registered format reads it
        tooLong = 4       // more frames than an int counts
    };

    explicit ZARInMemorySample (juce::AudioFormatManager& formatManager);
    ~ZARInMemorySample() override;

    // On any failure the sample is left empty, whatever it held before.
    int load (const juce::File& file);

    // Converts every channel to the new rate; nothing when unloaded, empty, already there, or the rate is not positive.
    void resample (float newSampleRate);

    const juce::File& getFile() const noexcept { return file; }

private:
    void unload();
    void pointAtBuffer();

    juce::AudioFormatManager& formatManager;
    std::unique_ptr<juce::AudioFormatReader> reader;
    juce::AudioBuffer<float> audio;
    juce::File file;

    JUCE_DECLARE_NON_COPYABLE (ZARInMemorySample)
};

#pragma once

#include "engine/samples/ZARCipherStreamInput.h"

#include <juce_audio_formats/juce_audio_formats.h>

// A framework format whose files are read through the byte-transforming stream; read-only.
template <typename InnerFormat>
class ZARProtectedAudioFormat : public juce::AudioFormat
{
public:
    ZARProtectedAudioFormat (const juce::String& formatName, const juce::StringArray& extensions)
        : juce::AudioFormat (formatName, extensions)
    {
    }

    bool canDoStereo() override { return true; }
    bool canDoMono() override { return true; }
    bool isCompressed() override { return false; }
    juce::StringArray getQualityOptions() override { return {}; }

    // A reader that opens owns its stream whatever the flag says, so the wrapper takes the source over
    // only then; on failure the source is deleted only when the caller asked for that.
    juce::AudioFormatReader* createReaderFor (juce::InputStream* sourceStream, bool deleteStreamIfOpeningFails) override
    {
        if (sourceStream == nullptr)
            return nullptr;

        auto wrapper = std::make_unique<ZARCipherStreamInput> (sourceStream, false);
        if (auto* reader = inner.createReaderFor (wrapper.get(), false))
        {
            wrapper.release()->setOwnsSource (true);
            return reader;
        }

        wrapper.reset();
        if (deleteStreamIfOpeningFails)
            delete sourceStream;
        return nullptr;
    }

    juce::MemoryMappedAudioFormatReader* createMemoryMappedReader (const juce::File&) override { return nullptr; }
    juce::MemoryMappedAudioFormatReader* createMemoryMappedReader (juce::FileInputStream*) override { return nullptr; }

    juce::AudioFormatWriter* createWriterFor (juce::OutputStream*, double, unsigned int, int,
                                              const juce::StringPairArray&, int) override
    {
        return nullptr;
    }

private:
    InnerFormat inner;
};

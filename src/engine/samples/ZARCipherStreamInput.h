#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

// Reads a stream whose bytes were XORed with a fixed value, undoing it as it reads. This only keeps
// the maker's sample files from opening as plain audio; the key ships in every copy, so it hides
// nothing from anyone who looks.
class ZARCipherStreamInput : public juce::InputStream
{
public:
    static constexpr std::uint8_t byteKey = 0xA7;

    ZARCipherStreamInput (juce::InputStream* sourceStream, bool deleteSourceWhenDestroyed);
    ~ZARCipherStreamInput() override;

    juce::int64 getTotalLength() override { return source->getTotalLength(); }
    bool isExhausted() override { return source->isExhausted(); }
    juce::int64 getPosition() override { return source->getPosition(); }
    bool setPosition (juce::int64 newPosition) override { return source->setPosition (newPosition); }
    int read (void* destBuffer, int maxBytesToRead) override;

    void setOwnsSource (bool shouldOwn) noexcept { ownsSource = shouldOwn; }

    // The same XOR applies both ways.
    static void transform (void* data, size_t numBytes) noexcept;

private:
    bool ownsSource;
    juce::InputStream* source;

    JUCE_DECLARE_NON_COPYABLE (ZARCipherStreamInput)
};

/*
 * Undoes a one-byte XOR on data read from another stream. Each read goes to the source first, then
 * transform() changes the bytes that arrived. The key does not depend on the position, so seeking
 * needs no extra state.
 */
#include "engine/samples/ZARCipherStreamInput.h"

ZARCipherStreamInput::ZARCipherStreamInput (juce::InputStream* sourceStream, bool deleteSourceWhenDestroyed)
    : ownsSource (deleteSourceWhenDestroyed)
    , source (sourceStream)
{
    jassert (source != nullptr);
}

ZARCipherStreamInput::~ZARCipherStreamInput()
{
    // The flag is looked at only now, so setOwnsSource() can hand the source over after
    // construction.
    if (ownsSource)
        delete source;
}

int ZARCipherStreamInput::read (void* destBuffer, int maxBytesToRead)
{
    const auto bytesRead = source->read (destBuffer, maxBytesToRead);
    // A negative count must not reach the cast, where it would become a huge size_t.
    if (bytesRead > 0)
        transform (destBuffer, (size_t) bytesRead);
    return bytesRead;
}

void ZARCipherStreamInput::transform (void* data, size_t numBytes) noexcept
{
    auto* bytes = static_cast<std::uint8_t*> (data);
    for (size_t i = 0; i < numBytes; ++i)
        bytes[i] ^= byteKey;
}

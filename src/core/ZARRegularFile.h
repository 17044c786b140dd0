#pragma once

#include <juce_core/juce_core.h>

// Reads files named by anyone: only a regular file (a link to one is fine) is read, and only up to a size.
// A FIFO would block the reader and a device would never end, so neither is opened for reading at all.
class ZARRegularFile
{
public:
    // The whole file into destination, or false with the reason. Never blocks on a special file.
    static bool read (const juce::File& file, size_t maximumBytes, juce::MemoryBlock& destination, juce::String& error);

    // The file as UTF-8 text; empty when it cannot be read as read() allows.
    static juce::String readText (const juce::File& file, size_t maximumBytes);
};

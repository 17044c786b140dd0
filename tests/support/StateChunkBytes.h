#pragma once

#include "plugin/ZARStateChunk.h"

#include <juce_core/juce_core.h>

// A chunk around any bytes of text, laid out as the plug-in's own are, for feeding a load what a host would.
inline juce::MemoryBlock chunkAroundBytes (const juce::MemoryBlock& text)
{
    juce::MemoryBlock chunk;
    {
        juce::MemoryOutputStream out (chunk, false);
        out.writeInt ((int) ZARStateChunk::magic);
        out.writeInt ((int) text.getSize());
        out.write (text.getData(), text.getSize());
        out.writeByte (0);
    }
    return chunk;
}

inline juce::MemoryBlock chunkAround (const juce::String& text)
{
    return chunkAroundBytes (juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8()));
}

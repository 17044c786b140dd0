#pragma once

#include "core/ZARProcessorAccess.h"

#include <juce_data_structures/juce_data_structures.h>

#include <memory>

// The host's state chunk: "VC2!", the 32-bit length of the XML text, the preset tree with the session
// tree and the loaded preset's file fields as one line of XML, and a closing 0 byte.
class ZARStateChunk : public ZARProcessorAccess
{
public:
    explicit ZARStateChunk (ZARProcessorInterface* processorInterface)
        : ZARProcessorAccess (processorInterface) {}

    void save (juce::MemoryBlock& destination);

    // A chunk that is not ours, or is damaged, changes nothing and leaves one warning in the log.
    void restore (const void* data, int sizeInBytes);

    // The chunk's document, or null with the reason when the bytes are not a readable chunk of ours.
    static std::unique_ptr<juce::XmlElement> parse (const void* data, int sizeInBytes, juce::String& error);

    static constexpr juce::uint32 magic = 0x21324356; // "VC2!"
    static constexpr int headerSize = 8;

private:
    void restoreSession (const juce::XmlElement* sessionXml);
};

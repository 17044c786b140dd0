#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <memory>

// The one reader of XML that comes from outside: state chunks, preset, sub-preset and settings files.
// None of our formats has a DTD, text content or entities beyond the five predefined ones and character
// references, so a document that declares a DTD is refused before anything is built, and text between
// elements is checked but not kept. The reader walks the text once, without recursion, and builds the
// tree as it goes: its cost is linear in the input, and nothing it refuses has been handed to anyone.
class ZARXmlReader
{
public:
    struct Limits
    {
        size_t maximumBytes;
        int maximumDepth;
        int maximumAttributeLength; // characters of a value after its escapes are read
        int maximumNodes;           // elements and attributes together
        int maximumAttributesPerElement;
        int maximumNames; // distinct element and attribute names: each one stays in the process-wide name pool
        int maximumNameLength;
    };

    // Every document we read. A saved state is a few kilobytes with fewer than a hundred elements; a path
    // or a name is at most a few thousand characters. The depth leaves the recursive tree copies and
    // destructors of the framework far from the end of any stack.
    static constexpr Limits documentLimits { 16u * 1024u * 1024u, 64, 65536, 100000, 1024, 4096, 256 };

    // What a load keeps for the next save (a node's state, a session tree), measured as it would be written.
    // Two kept parts and what a save adds to them (defaults, lock entries, the preset record) fit a
    // document with room to spare, so whatever a load keeps saves into a state that loads again. A node's state sits three levels down in a saved state
    // (root, "App_State", "Node_Properties"), so its own depth may be three less than a document's.
    static constexpr Limits keptPartLimits { 2u * 1024u * 1024u, 61, 65536, 10000, 512, 1500, 256 };

    // Null with the reason when the text is refused. The text is UTF-8 without a closing 0 byte.
    static std::unique_ptr<juce::XmlElement> parse (const char* text, size_t numBytes, const Limits& limits, juce::String& error);
    static std::unique_ptr<juce::XmlElement> parse (const juce::String& text, const Limits& limits, juce::String& error);

    // Reads a file that must be a regular file no larger than the limit, then parses it.
    static std::unique_ptr<juce::XmlElement> parseFile (const juce::File& file, const Limits& limits, juce::String& error);

    // Whether a text set as an attribute value is written in a form that reads back within the limits:
    // names and paths from the file system may hold what no document of ours can.
    static bool isWritableValue (const juce::String& value, const Limits& limits);

    // Whether the element, written the way we write states, reads back within the limits.
    static bool readsBackWithin (const juce::XmlElement& element, const Limits& limits, juce::String& error);
    static bool readsBackWithin (const juce::ValueTree& tree, const Limits& limits, juce::String& error);
};

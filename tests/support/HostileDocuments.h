#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <vector>

// Documents that someone else wrote: each small enough to read here, built to break a reader that
// trusts them. The same shapes are wrapped as a state chunk, a preset and a sub-preset.
namespace HostileDocuments
{
inline juce::String repeat (const juce::String& piece, int times)
{
    juce::MemoryOutputStream out;
    for (int i = 0; i < times; ++i)
        out << piece;
    return out.toString();
}

// Where the hostile part sits: at the root, or inside the node's state where a load keeps it.
struct Shape
{
    juce::String root; // "Veloxen" for a state or preset, "ZARVeloxenNode" for a sub-preset
    bool subPreset;

    // A document of this shape whose node state holds the given attributes and child markup.
    juce::String withNodeState (const juce::String& attributes, const juce::String& children) const
    {
        return with (attributes, children, chain(), {}, {});
    }

    // The same with the given connections, more "Meta" attributes, and markup after the state's sections.
    juce::String with (const juce::String& attributes, const juce::String& children, const juce::String& connections,
                       const juce::String& metaAttributes, const juce::String& trailer) const
    {
        if (subPreset)
            return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><" + root + "><Meta PRODUCT_ID=\"veloxen\" VERSION=\"1.0.4\"" + metaAttributes + "/><Node_Properties"
                   + attributes + ">" + children + "</Node_Properties><Parameters/>" + trailer + "</" + root + ">";
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><" + root + "><Meta VERSION=\"1.0.4\"" + metaAttributes + "/><App_State><Node_Properties><ZARVeloxenNode_Main"
               + attributes + ">" + children + "</ZARVeloxenNode_Main></Node_Properties><Connections>" + connections + "</Connections></App_State>" + trailer
               + "</" + root + ">";
    }

    // Input through the effect to output, in stereo, as the plug-in saves it.
    static juce::String chain()
    {
        return juce::String ("<Connection SourceNode=\"AudioInputNode\" SourceChannel=\"0\" DestinationNode=\"ZARVeloxenNode_Main\" DestinationChannel=\"AudioIn0\"/>")
               + "<Connection SourceNode=\"AudioInputNode\" SourceChannel=\"1\" DestinationNode=\"ZARVeloxenNode_Main\" DestinationChannel=\"AudioIn1\"/>"
               + "<Connection SourceNode=\"ZARVeloxenNode_Main\" SourceChannel=\"AudioOut0\" DestinationNode=\"AudioOutputNode\" DestinationChannel=\"0\"/>"
               + "<Connection SourceNode=\"ZARVeloxenNode_Main\" SourceChannel=\"AudioOut1\" DestinationNode=\"AudioOutputNode\" DestinationChannel=\"1\"/>";
    }
};

// A UTF-16 surrogate written as UTF-8 (the bytes ED A0 80): no character, and nothing our writer can write.
inline juce::String surrogate()
{
    return juce::String::fromUTF8 ("\xed\xa0\x80");
}

struct Document
{
    const char* name;
    std::function<juce::String (const Shape&)> text;
    bool accepted;               // loads (and then saves a state that loads again); otherwise refused, nothing changed
    bool wholeStateOnly = false; // about the sections only a state or preset has: no sub-preset or settings case
};

// Levels nested inside the node's state: in a saved state the node sits three levels below the root,
// so the deepest node state that still saves into a loadable state has 61 levels, the node itself included.
inline juce::String nested (int levels)
{
    return repeat ("<n>", levels) + repeat ("</n>", levels);
}

inline std::vector<Document> table()
{
    std::vector<Document> documents {
        // An entity that refers to itself: a recursive expander never ends.
        { "DtdSelfReference", [] (const Shape& s)
          { return "<?xml version=\"1.0\"?><!DOCTYPE " + s.root + " [<!ENTITY a \"&a;\">]><" + s.root + " x=\"&a;\"/>"; },
          false },
        // An entity that names a file: a reader that follows it reads any path, here one without end.
        { "DtdSystemDevZero", [] (const Shape& s)
          { return "<!DOCTYPE " + s.root + " [<!ENTITY z SYSTEM \"/dev/zero\">]>" + s.withNodeState (" x=\"&z;\"", {}); },
          false },
        // Closing tags hidden in a comment or CDATA bring a character count back down before the nesting.
        { "DepthBypassWithComment40000", [] (const Shape& s)
          { return s.withNodeState ({}, "<!--" + repeat ("</n>", 40000) + "-->" + nested (40000)); },
          false },
        { "DepthBypassWithCdata40000", [] (const Shape& s)
          { return s.withNodeState ({}, "<![CDATA[" + repeat ("</n>", 40000) + "]]>" + nested (40000)); },
          false },
        // A node state one level too deep to be saved into a state that loads again.
        { "NodeStateOneLevelTooDeep", [] (const Shape& s)
          { return s.withNodeState ({}, nested (61)); },
          false },
        { "DeepestNodeStateThatSaves", [] (const Shape& s)
          { return s.withNodeState ({}, nested (60)); },
          true },
        // 400,000 escapes: copying the value for each one costs the square of their number.
        { "EscapesInOneAttribute400000", [] (const Shape& s)
          { return s.withNodeState (" x=\"" + repeat ("&amp;", 400000) + "\"", {}); },
          false },
        { "EscapesAcrossTheNodeState400000", [] (const Shape& s)
          {
              juce::String attributes;
              for (int i = 0; i < 8; ++i)
                  attributes << " e" << i << "=\"" << repeat ("&amp;", 50000) << "\"";
              return s.withNodeState (attributes, {});
          },
          true },
        { "ManyDistinctNames", [] (const Shape& s)
          {
              juce::MemoryOutputStream children;
              for (int i = 0; i < 20000; ++i)
                  children << "<k" << i << "/>";
              return s.withNodeState ({}, children.toString());
          },
          false },
        { "UnknownEntity", [] (const Shape& s)
          { return s.withNodeState (" x=\"&nbsp;\"", {}); },
          false },
        { "ZeroCharacterReference", [] (const Shape& s)
          { return s.withNodeState (" x=\"a&#0;b\"", {}); },
          false },
        { "ForeignDocument", [] (const Shape&)
          { return juce::String ("<html><body onload=\"x\"/></html>"); },
          false },
        // A relative preset path at the attribute limit: made absolute at load it no longer fits, and the
        // next save would be refused.
        { "LongRelativePresetPath", [] (const Shape& s)
          { return s.with (" fixture=\"LongRelativePresetPath\"", "<n><n/></n>", Shape::chain(), {},
                           "<session_preset_meta preset_file_path=\"" + repeat ("a", 65536) + "\"/>"); },
          true },
        { "SurrogateInMetaUuid", [] (const Shape& s)
          { return s.with ({}, {}, Shape::chain(), " UUID=\"a" + surrogate() + "\"", {}); },
          false },
        // The graph left without a path from input through the effect to output is silent.
        { "EmptyConnections", [] (const Shape& s)
          { return "<" + s.root + "><App_State><Connections/></App_State></" + s.root + ">"; },
          false, true },
        { "ForeignConnections", [] (const Shape& s)
          { return s.with (" fixture=\"ForeignConnections\"", {},
                           "<Connection SourceNode=\"Elsewhere\" SourceChannel=\"0\" DestinationNode=\"Nowhere\" DestinationChannel=\"AudioIn0\"/>"
                           "<Connection SourceNode=\"ZARVeloxenNode_Main\" SourceChannel=\"AudioOut0\" DestinationNode=\"Mystery\" DestinationChannel=\"0\"/>",
                           {}, {}); },
          false, true },
        // Read as a bool, and saved as the bool it was read as; without connections nothing else rewrites it.
        { "HostileBypassed", [] (const Shape& s)
          { return s.withNodeState (" Bypassed=\"2 of them\" fixture=\"HostileBypassed\"", "<n><n/></n>").replace ("<Connections>" + Shape::chain() + "</Connections>", {}); },
          true },
    };
    for (const auto* field : { "preset_file_name", "preset_file_uid", "preset_file_path", "preset_file_pack" })
        documents.push_back ({ field, [field] (const Shape& s)
                               { return s.with ({}, {}, Shape::chain(), {}, "<session_preset_meta " + juce::String (field) + "=\"a" + surrogate() + "\"/>"); },
                               false });
    return documents;
}
} // namespace HostileDocuments

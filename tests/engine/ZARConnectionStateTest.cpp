/*
 * Runs a table of connection sections through carriesInputThroughEffect and compares each answer
 * with the expected one.
 */
#include "engine/ZARConnectionState.h"

#include <gtest/gtest.h>

namespace
{
juce::ValueTree connection (const juce::String& source, const juce::String& sourceChannel, const juce::String& destination, const juce::String& destinationChannel)
{
    juce::ValueTree child ("Connection");
    child.setProperty ("SourceNode", source, nullptr);
    child.setProperty ("SourceChannel", sourceChannel, nullptr);
    child.setProperty ("DestinationNode", destination, nullptr);
    child.setProperty ("DestinationChannel", destinationChannel, nullptr);
    return child;
}

// Several cases use these four. A copied juce::ValueTree still refers to the same underlying node,
// so they are not attached to a section directly.
const auto inLeft = connection ("AudioInputNode", "0", "ZARVeloxenNode_Main", "AudioIn0");
const auto inRight = connection ("AudioInputNode", "1", "ZARVeloxenNode_Main", "AudioIn1");
const auto outLeft = connection ("ZARVeloxenNode_Main", "AudioOut0", "AudioOutputNode", "0");
const auto outRight = connection ("ZARVeloxenNode_Main", "AudioOut1", "AudioOutputNode", "1");
} // namespace

// Only a section that takes the input through the effect to the output keeps the plug-in audible.
TEST (ZARConnectionState, CarriesInputThroughEffectOnlyAlongTheWholeChain)
{
    struct Case
    {
        const char* name;
        std::vector<juce::ValueTree> children;
        bool carries;
    };
    // One channel all the way through is enough: inLeft with outLeft carries the input. Half a
    // chain does not, nor does a direct link from input to output. An entry with an unknown node,
    // port, channel or type counts for nothing, so beside it outLeft is only half a chain and the
    // answer is false.
    const Case cases[] = {
        { "stereo chain as saved", { inLeft, inRight, outLeft, outRight }, true },
        { "left channel only", { inLeft, outLeft }, true },
        { "none", {}, false },
        { "into the effect only", { inLeft, inRight }, false },
        { "out of the effect only", { outLeft, outRight }, false },
        { "input straight to output", { connection ("AudioInputNode", "0", "AudioOutputNode", "0") }, false },
        { "unknown nodes", { connection ("Elsewhere", "0", "ZARVeloxenNode_Main", "AudioIn0"), connection ("ZARVeloxenNode_Main", "AudioOut0", "Nowhere", "0") }, false },
        { "unknown ports", { connection ("AudioInputNode", "0", "ZARVeloxenNode_Main", "AudioIn7"), outLeft }, false },
        { "past the stereo channels", { connection ("AudioInputNode", "2", "ZARVeloxenNode_Main", "AudioIn0"), outLeft }, false },
        { "MIDI only", { connection ("MidiInputNode", "4096", "ZARVeloxenNode_Main", "MidiChannelIndex"), connection ("ZARVeloxenNode_Main", "MidiChannelIndex", "MidiOutputNode", "4096") }, false },
        { "another type of entry", { juce::ValueTree ("Connection2").createCopy(), outLeft }, false },
    };
    for (const auto& c : cases)
    {
        juce::ValueTree section ("Connections");
        // Each child is copied because a tree node can have only one parent, while inLeft and
        // outLeft appear in several cases.
        for (const auto& child : c.children)
            section.appendChild (child.createCopy(), nullptr);
        // The name is printed on failure, since all cases share this one line.
        EXPECT_EQ (ZARConnectionState::carriesInputThroughEffect (section), c.carries) << c.name;
    }
}

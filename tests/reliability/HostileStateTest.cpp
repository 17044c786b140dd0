/*
 * Wraps the text of each table entry in a chunk, loads it into a newly created plug-in instance
 * and hands the result to AfterLoad, whose checks run in a fixed order: parameters, audio, then
 * the saved state. Each test supplies callbacks for reading a parameter and processing a block, so
 * both interfaces share the same checks. For VST3, Vst3HostState first splits the host's state so
 * that only the plug-in's own chunk is swapped; VST2 takes the chunk directly.
 */
#include "plugin/ZARStateChunk.h"
#include "reliability/ReliabilityHarness.h"
#include "support/StateChunkBytes.h"
#include "support/HostedPlugin.h"
#include "support/HostileDocuments.h"

#include <gtest/gtest.h>

// A project from someone else: each hostile document arrives as the state chunk of the built plug-in,
// through the VST3 host and through the VST2 interface. The load ends (or is refused) in bounded time,
// every parameter stays in range, the audio stays finite and audible, and what is saved next loads again.
namespace
{
// A hang guard, not a speed goal: the reproducers took from 2 to 40 seconds, or never ended.
constexpr double stateLoadBoundMs = 10000.0;
// Instances are prepared with this size and the test buffers are allocated with it, so the two
// must stay equal.
constexpr int hostileStateBlockSize = 256;

const HostileDocuments::Shape stateShape { "Veloxen", false };

// What our own load makes of a saved chunk: the document, or null when it would be refused.
std::unique_ptr<juce::XmlElement> ownLoadOf (const juce::MemoryBlock& chunk, juce::String& error)
{
    return ZARStateChunk::parse (chunk.getData(), (int) chunk.getSize(), error);
}

// JUCE's VST3 host keeps our chunk inside its own state, followed by the wrapper's trailer.
struct Vst3HostState
{
    // Leaves chunk and trailer empty when the state has no IComponent or its bytes are too short
    // or inconsistent, so a non-empty chunk also proves that xml and its IComponent child exist.
    explicit Vst3HostState (juce::AudioPluginInstance& instance)
    {
        juce::MemoryBlock state;
        instance.getStateInformation (state);
        xml = juce::AudioProcessor::getXmlFromBinary (state.getData(), (int) state.getSize());
        juce::MemoryBlock component;
        if (xml != nullptr && xml->getChildByName ("IComponent") != nullptr)
            component.fromBase64Encoding (xml->getChildByName ("IComponent")->getAllSubText());
        if (component.getSize() > 9)
        {
            // The length stored at offset 4 leaves out 9 bytes of framing. A stored 1000 gives a
            // chunk of 1009 bytes, and a component of 1050 bytes then leaves a trailer of 41. The
            // cast comes before the addition so that, with a 64-bit size_t, a huge length cannot
            // wrap round to a small one.
            const auto chunkSize = (size_t) juce::ByteOrder::littleEndianInt (static_cast<const char*> (component.getData()) + 4) + 9;
            if (chunkSize <= component.getSize())
            {
                chunk.replaceAll (component.getData(), chunkSize);
                trailer.replaceAll (static_cast<const char*> (component.getData()) + chunkSize, component.getSize() - chunkSize);
            }
        }
    }

    // Call this only after checking that chunk is not empty, since xml and IComponent are used
    // here without a null check. It edits a deep copy, so this object can build further states.
    juce::MemoryBlock withChunk (const juce::MemoryBlock& ours) const
    {
        auto component = ours;
        component.append (trailer.getData(), trailer.getSize());
        auto copy = std::make_unique<juce::XmlElement> (*xml);
        // addTextElement appends, so without this the old base64 would stay in front of the new
        // text.
        copy->getChildByName ("IComponent")->deleteAllTextElements();
        copy->getChildByName ("IComponent")->addTextElement (component.toBase64Encoding());
        juce::MemoryBlock state;
        juce::AudioProcessor::copyXmlToBinary (*copy, state);
        return state;
    }

    std::unique_ptr<juce::XmlElement> xml;
    // The chunk includes its framing bytes; the trailer is whatever followed them, and withChunk
    // puts it back unchanged.
    juce::MemoryBlock chunk, trailer;
};

// The checks every document gets, whichever way it arrived.
struct AfterLoad
{
    // Borrowed from the document table and used only to label failures.
    const char* name;

    void checkParameters (const std::function<float (int)>& valueOf, int count) const
    {
        for (int i = 0; i < count; ++i)
        {
            const auto value = valueOf (i);
            EXPECT_TRUE (std::isfinite (value) && value >= 0.0f && value <= 1.0f) << name << ": parameter " << i << " is " << value;
        }
    }

    // Noise in; the output must be finite throughout and audible within a while.
    void checkAudio (const std::function<void (juce::AudioBuffer<float>&)>& process) const
    {
        // One buffer serves as input and output: the process callback must leave its result in it,
        // and fresh noise overwrites that before the next block.
        juce::AudioBuffer<float> buffer (2, hostileStateBlockSize);
        juce::Random random (3);
        long nonFinite = 0;
        const auto audible = HostedPlugin::producesSoundWithin (5000, [&]
                                                                {
                                                                   Reliability::fillNoise (buffer, random);
                                                                   process (buffer);
                                                                   // A new report per block ties audibility to a block
                                                                   // that is itself finite, while nonFinite adds up
                                                                   // over the blocks. If the first block holds 3 bad
                                                                   // samples and the second is good, audible is true
                                                                   // but the total of 3 still fails the last check.
                                                                   Reliability::OutputReport report;
                                                                   report.add (buffer, hostileStateBlockSize);
                                                                   nonFinite += report.nonFinite;
                                                                   return report.nonFinite == 0 && report.peak > 0.0f; });
        EXPECT_TRUE (audible) << name << ": no sound after the load";
        EXPECT_EQ (nonFinite, 0) << name;
    }

    // What the plug-in saves now loads again; a kept document keeps its node state.
    void checkSave (const juce::MemoryBlock& saved, bool accepted, const juce::String& marker) const
    {
        juce::String error;
        const auto reloaded = ownLoadOf (saved, error);
        // A failed ASSERT returns from checkSave only; the calling test goes on to its next
        // document.
        ASSERT_NE (reloaded, nullptr) << name << ": the saved state is refused: " << error;
        // Single-line output keeps nested tags adjacent; the default layout puts line breaks
        // between them, and a marker such as three nested n tags would never match.
        const auto text = reloaded->toString (juce::XmlElement::TextFormat().singleLine());
        if (marker.isNotEmpty())
        {
            // Works both ways: an accepted document must show its marker, and a refused one must
            // not have left it in the state.
            EXPECT_EQ (text.contains (marker), accepted) << name;
        }
    }
};

// Covers only the work done before load returns, not anything the plug-in puts off until later.
double stateMillisecondsFor (const std::function<void()>& load)
{
    const auto start = juce::Time::getMillisecondCounterHiRes();
    load();
    return juce::Time::getMillisecondCounterHiRes() - start;
}

// What shows that an accepted document's node state was kept.
juce::String markerOf (const juce::String& name)
{
    // Markers are compared with serialised XML, so an ampersand in the value has to appear here in
    // its escaped form.
    if (name == "EscapesAcrossTheNodeState400000")
        return "e7=\"&amp;&amp;";
    if (name == "DeepestNodeStateThatSaves")
        return "<n><n><n>";
    if (name == "HostileBypassed")
        return "Bypassed=\"1\"";
    // The default also serves refused documents, where checkSave expects it to be absent.
    return "<n>";
}
} // namespace

TEST (ReliabilityHostHostileState, DocumentsThroughTheVst3Host)
{
    for (const auto& document : HostileDocuments::table())
    {
        juce::String error;
        // A new instance per document keeps one load from influencing the next.
        auto instance = HostedPlugin::loadBuiltVst3 (48000.0, hostileStateBlockSize, error);
        ASSERT_NE (instance, nullptr) << error;
        instance->prepareToPlay (48000.0, hostileStateBlockSize);

        // Must be taken before the hostile load, because its xml and trailer are the envelope for
        // the hostile chunk.
        const Vst3HostState original (*instance);
        ASSERT_GT (original.chunk.getSize(), 0u);
        const auto hostile = original.withChunk (chunkAround (document.text (stateShape)));

        const auto ms = stateMillisecondsFor ([&]
                                              { instance->setStateInformation (hostile.getData(), (int) hostile.getSize()); });
        EXPECT_LT (ms, stateLoadBoundMs) << document.name;
        ::testing::Test::RecordProperty (juce::String ("load_ms_" + juce::String (document.name)).toStdString(), (int) std::ceil (ms));

        const AfterLoad check { document.name };
        const auto& parameters = instance->getParameters();
        check.checkParameters ([&] (int i)
                               { return parameters[i]->getValue(); },
                               parameters.size());
        juce::MidiBuffer midi;
        check.checkAudio ([&] (juce::AudioBuffer<float>& buffer)
                          { instance->processBlock (buffer, midi); });
        // Reads the state again after the audio has run, and passes on the chunk without the
        // host's trailer.
        check.checkSave (Vst3HostState (*instance).chunk, document.accepted, markerOf (document.name));
        instance->releaseResources();
    }
}

TEST (ReliabilityHostHostileState, DocumentsThroughTheVst2Interface)
{
    // Declared outside the loop because the effects run code from this module, which has to stay
    // loaded until the last one is closed.
    HostedPlugin::LoadedVst2 module (VELOXEN_VST2_MODULE);
    ASSERT_NE (module.handle, nullptr) << dlerror();

    for (const auto& document : HostileDocuments::table())
    {
        AEffect* effect = module.createStartedEffect (48000.0f, hostileStateBlockSize);
        ASSERT_NE (effect, nullptr);

        const auto hostile = chunkAround (document.text (stateShape));
        // Index 0 selects the whole bank rather than a single program; the value argument carries
        // the size in bytes.
        const auto ms = stateMillisecondsFor ([&]
                                              { effect->dispatcher (effect, effSetChunk, 0, (VstIntPtr) hostile.getSize(), const_cast<void*> (hostile.getData()), 0.0f); });
        EXPECT_LT (ms, stateLoadBoundMs) << document.name;
        ::testing::Test::RecordProperty (juce::String ("load_ms_" + juce::String (document.name)).toStdString(), (int) std::ceil (ms));

        const AfterLoad check { document.name };
        check.checkParameters ([&] (int i)
                               { return effect->getParameter (effect, i); },
                               effect->numParams);

        juce::AudioBuffer<float> out (2, hostileStateBlockSize);
        check.checkAudio ([&] (juce::AudioBuffer<float>& buffer)
                          {
                              // Two pointers each way, so this fits effects with at most two
                              // inputs and two outputs.
                              float* inputs[] = { buffer.getWritePointer (0), buffer.getWritePointer (1) };
                              float* outputs[] = { out.getWritePointer (0), out.getWritePointer (1) };
                              effect->processReplacing (effect, inputs, outputs, hostileStateBlockSize);
                              // checkAudio inspects the buffer it passed in, so the separate
                              // output is copied back there.
                              buffer.makeCopyOf (out); });

        void* data = nullptr;
        const auto size = effect->dispatcher (effect, effGetChunk, 0, 0, &data, 0.0f);
        ASSERT_TRUE (data != nullptr && size > 0) << document.name;
        // The plug-in owns the memory behind data; MemoryBlock takes its own copy before the
        // effect is called again.
        check.checkSave (juce::MemoryBlock (data, (size_t) size), document.accepted, markerOf (document.name));

        // Processing is switched off before closing; effClose destroys the effect, so the pointer
        // must not be used afterwards.
        effect->dispatcher (effect, effMainsChanged, 0, 0, nullptr, 0.0f);
        effect->dispatcher (effect, effClose, 0, 0, nullptr, 0.0f);
    }
}

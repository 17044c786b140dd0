/*
 * Loads the built plug-in modules the way a host does and checks them from outside, through JUCE's
 * VST3 hosting in one test and through the raw VST 2.4 C interface in another. Both follow the
 * same path: load, compare identity and parameters with ZARVeloxenNode's table, prepare, then
 * render blocks until sound comes out. The rendering step is a lambda passed to
 * HostedPlugin::producesSoundWithin, which reports whether its block held any sound. The last test
 * creates no plug-in instance and looks up exported symbols alone.
 */
#include "engine/ZARVeloxenNode.h"
#include "support/HostedPlugin.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

namespace
{
// The phase restarts at 0 on each call, so every block filled this way is identical. Channel 1
// runs 7 samples ahead of channel 0, which keeps the two distinguishable: at i = 0 channel 0 holds
// 0 and channel 1 holds 0.5 * sin (0.35), about 0.17.
void fillWithSine (juce::AudioBuffer<float>& buffer)
{
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample (ch, i, 0.5f * std::sin (0.05f * (float) (i + 7 * ch)));
}
} // namespace

TEST (PluginHost, LoadsTheBuiltVst3AndPassesAudio)
{
    const auto bundle = HostedPlugin::builtVst3Bundle();
    // A VST3 plug-in on Linux is a folder with the binary inside, hence isDirectory and not
    // existsAsFile.
    ASSERT_TRUE (bundle.isDirectory()) << bundle.getFullPathName();

    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> descriptions;
    format.findAllTypesForFile (descriptions, bundle.getFullPathName());
    // Has to be an ASSERT, because descriptions[0] is read next and would not exist after an empty
    // scan.
    ASSERT_EQ (descriptions.size(), 1);

    const auto& description = *descriptions[0];
    EXPECT_EQ (description.name, "Veloxen");
    EXPECT_EQ (description.manufacturerName, "Tarnwick");
    EXPECT_EQ (description.version, "1.0.4");
    EXPECT_TRUE (description.category.contains ("Modulation")) << description.category;
    EXPECT_FALSE (description.isInstrument);

    juce::String error;
    // On failure the returned pointer is null and the reason is in error, which the next line
    // prints.
    auto instance = format.createInstanceFromDescription (description, 44100.0, 512, error);
    ASSERT_NE (instance, nullptr) << error;

    const auto& parameters = instance->getParameters();
    // At least, not exactly: the wrapper may append a bypass parameter of its own. The ASSERT also
    // guards the indexing in the loop below.
    ASSERT_GE (parameters.size(), ZARVeloxenNode::numParameters);
    for (int i = 0; i < ZARVeloxenNode::numParameters; ++i)
        EXPECT_EQ (parameters[i]->getName (128), ZARVeloxenNode::getParameterInfo (i).hostName) << i;
    // Beyond the table there may only be the wrapper's own bypass switch.
    for (int i = ZARVeloxenNode::numParameters; i < parameters.size(); ++i)
        EXPECT_TRUE (parameters[i]->getName (128).containsIgnoreCase ("bypass")) << parameters[i]->getName (128);

    EXPECT_EQ (instance->getBusCount (true), 1);
    EXPECT_EQ (instance->getBusCount (false), 1);
    EXPECT_EQ (instance->getChannelCountOfBus (true, 0), 2);
    EXPECT_EQ (instance->getChannelCountOfBus (false, 0), 2);
    EXPECT_FALSE (instance->acceptsMidi());

    // Must come before processBlock, with a block size no smaller than the 512 samples rendered
    // below.
    instance->prepareToPlay (44100.0, 512);
    // The comparison further down subtracts input from output at the same index, so a delayed but
    // otherwise unchanged signal would count as a difference there.
    EXPECT_EQ (instance->getLatencySamples(), 0);

    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    bool allFinite = true;
    EXPECT_TRUE (HostedPlugin::producesSoundWithin (5000, [&]
                                                    {
                                          // processBlock works in place, so the input has to be
                                          // written afresh for each attempt.
                                          fillWithSine (buffer);
                                          instance->processBlock (buffer, midi);
                                          for (int ch = 0; ch < 2; ++ch)
                                              for (int i = 0; i < 512; ++i)
                                                  allFinite = allFinite && std::isfinite (buffer.getSample (ch, i));
                                          // One non-zero sample is enough. allFinite is kept
                                          // outside the lambda, so a bad sample in any attempt,
                                          // silent or not, still fails the test afterwards.
                                          return buffer.getMagnitude (0, 512) > 0.0f; }));
    EXPECT_TRUE (allFinite);

    // The default state flanges: once the voices have faded in, the output is no longer the input.
    float difference = 0.0f;
    // 40 blocks of 512 are 20480 samples, about 0.46 s at 44100 Hz. The largest difference over
    // all of them is kept, so early blocks that still match the input do no harm.
    for (int block = 0; block < 40; ++block)
    {
        fillWithSine (buffer);
        // A deep copy, taken before processBlock overwrites the buffer with its output.
        const juce::AudioBuffer<float> input (buffer);
        instance->processBlock (buffer, midi);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 512; ++i)
                difference = std::max (difference, std::abs (buffer.getSample (ch, i) - input.getSample (ch, i)));
    }
    EXPECT_GT (difference, 0.05f);
    instance->releaseResources();
}

// A small VST 2.4 host over the plain C interface: JUCE 7's own VST2 hosting over these headers
// writes past the speaker-arrangement array, so it is not used here.
TEST (PluginHost, LoadsTheBuiltVst2AndPassesAudio)
{
    HostedPlugin::LoadedVst2 module (VELOXEN_VST2_MODULE);
    ASSERT_NE (module.handle, nullptr) << dlerror();
    EXPECT_TRUE (juce::File (VELOXEN_VST2_MODULE).getFileName() == "Veloxen.so");

    AEffect* effect = module.createEffect();
    ASSERT_NE (effect, nullptr);
    EXPECT_EQ (effect->magic, 0x56737450);
    EXPECT_EQ (effect->numParams, ZARVeloxenNode::numParameters);
    EXPECT_EQ (effect->numInputs, 2);
    EXPECT_EQ (effect->numOutputs, 2);
    // Hosts use this number to find the plug-in again when they reload a session, so it has to
    // stay the same between releases.
    EXPECT_EQ (effect->uniqueID, 0x564c584e /* 'VLXN' */);
    // One byte for each part of 1.0.4: (1 << 16) + (0 << 8) + 4 = 0x10004.
    EXPECT_EQ (effect->version, 0x10004);

    // Opens the instance before anything else is asked of it; effClose at the end is its
    // counterpart.
    effect->dispatcher (effect, effOpen, 0, 0, nullptr, 0.0f);

    char text[256] = {};
    effect->dispatcher (effect, effGetEffectName, 0, 0, text, 0.0f);
    EXPECT_STREQ (text, "Veloxen");
    effect->dispatcher (effect, effGetVendorString, 0, 0, text, 0.0f);
    EXPECT_STREQ (text, "Tarnwick");
    EXPECT_EQ (effect->dispatcher (effect, effGetVendorVersion, 0, 0, nullptr, 0.0f), 0x10004);
    EXPECT_EQ (effect->dispatcher (effect, effGetPlugCategory, 0, 0, nullptr, 0.0f), (VstIntPtr) kPlugCategEffect);

    for (int i = 0; i < ZARVeloxenNode::numParameters; ++i)
    {
        // Cleared for each parameter so that nothing of the previous name can remain behind a
        // shorter one.
        std::fill (std::begin (text), std::end (text), 0);
        effect->dispatcher (effect, effGetParamName, i, 0, text, 0.0f);
        // A prefix is enough, since VST2 allows parameter names little room and a long name may
        // arrive cut.
        EXPECT_TRUE (ZARVeloxenNode::getParameterInfo (i).hostName.startsWith (text)) << i << " " << text;
    }

    // The rate travels in the float argument and the block size in the integer one. Both are set
    // before effMainsChanged with 1 switches processing on.
    effect->dispatcher (effect, effSetSampleRate, 0, 0, nullptr, 48000.0f);
    effect->dispatcher (effect, effSetBlockSize, 0, 256, nullptr, 0.0f);
    effect->dispatcher (effect, effMainsChanged, 0, 1, nullptr, 0.0f);
    EXPECT_EQ (effect->initialDelay, 0);

    juce::AudioBuffer<float> in (2, 256), out (2, 256);
    // processReplacing takes one pointer per channel. The pointers stay valid because neither
    // buffer is resized, and with separate input and output the sine is not overwritten as it is
    // in the VST3 test.
    float* inputs[] = { in.getWritePointer (0), in.getWritePointer (1) };
    float* outputs[] = { out.getWritePointer (0), out.getWritePointer (1) };
    bool allFinite = true;
    EXPECT_TRUE (HostedPlugin::producesSoundWithin (5000, [&]
                                                    {
                                          fillWithSine (in);
                                          float peak = 0.0f;
                                          // The plug-in writes through the raw pointers, so read them back the same way.
                                          for (auto* channel : outputs)
                                              std::fill (channel, channel + 256, 0.0f);
                                          // Since the outputs were zeroed just before, a call that
                                          // writes nothing leaves peak at 0 and counts as silence,
                                          // not as the sound of an earlier block.
                                          effect->processReplacing (effect, inputs, outputs, 256);
                                          for (auto* channel : outputs)
                                              for (int i = 0; i < 256; ++i)
                                              {
                                                  allFinite = allFinite && std::isfinite (channel[i]);
                                                  peak = std::max (peak, std::abs (channel[i]));
                                              }
                                          return peak > 0.0f; }));
    EXPECT_TRUE (allFinite);

    // Processing is switched off before the instance is closed. effClose ends the instance, so
    // effect must not be used after it.
    effect->dispatcher (effect, effMainsChanged, 0, 0, nullptr, 0.0f);
    effect->dispatcher (effect, effClose, 0, 0, nullptr, 0.0f);
}

// Each module carries only its own wrapper: a host that scans both folders must not find a VST3 factory
// in the VST2 module or a VST2 entry in the VST3 one.
TEST (PluginHost, EachModuleExportsOnlyItsOwnEntryPoints)
{
    const std::vector<const char*> vst3EntryPoints { "GetPluginFactory", "ModuleEntry", "ModuleExit" };
    const std::vector<const char*> vst2EntryPoints { "VSTPluginMain" };

    struct Module
    {
        // The two lists are references, so the vectors above must outlive every Module; here they
        // are locals of the same test.
        const char* path;
        const std::vector<const char*>& own;
        const std::vector<const char*>& foreign;
    };
    for (const auto& m : { Module { VELOXEN_VST2_MODULE, vst2EntryPoints, vst3EntryPoints },
                           Module { VELOXEN_VST3_BINARY, vst3EntryPoints, vst2EntryPoints } })
    {
        // No effect is created from it, which is why the same loader also serves the VST3 binary.
        HostedPlugin::LoadedVst2 module (m.path); // a plain shared-object loader
        ASSERT_NE (module.handle, nullptr) << dlerror();
        for (auto* symbol : m.own)
            EXPECT_NE (dlsym (module.handle, symbol), nullptr) << m.path << " lacks " << symbol;
        // dlsym searches the libraries a module depends on as well as the module, so a foreign
        // entry point that came in through a linked library would fail here too.
        for (auto* symbol : m.foreign)
            EXPECT_EQ (dlsym (module.handle, symbol), nullptr) << m.path << " exports " << symbol;
    }
}

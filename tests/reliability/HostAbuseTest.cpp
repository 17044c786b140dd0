/*
 * Drives the built plug-ins as a host would, instead of using the processor class directly: two
 * tests go through a loaded VST3 instance, one through the function pointers of a VST2 effect.
 * They cover the choice of bus layout, latency together with bypass, and whether the input arrays
 * stay intact. The order of calls matters: layouts are settled before prepareToPlay, blocks are
 * processed only after it, and each test stops the plug-in at the end.
 */
#include "support/BusLayouts.h"
#include "support/HostedPlugin.h"

#include <gtest/gtest.h>

namespace
{
using Set = juce::AudioChannelSet;

} // namespace

// A host offers layouts before it starts the stream: only mono or stereo into stereo is taken, and after
// the refusals the default can be set again.
TEST (ReliabilityHost, BusLayoutsThroughTheVst3Host)
{
    juce::String error;
    auto instance = HostedPlugin::loadBuiltVst3 (48000.0, 256, error);
    ASSERT_NE (instance, nullptr) << error;

    struct Case
    {
        Set input, output;
        bool accepted;
    };
    // The refusals separate the reasons: mono into mono fails on the output alone, 5.1 into stereo
    // on the input alone, and quadraphonic both ways shows that matching sides are not enough.
    const Case cases[] = {
        { Set::mono(), Set::stereo(), true },
        { Set::stereo(), Set::stereo(), true },
        { Set::stereo(), Set::mono(), false },
        { Set::mono(), Set::mono(), false },
        { Set::create5point1(), Set::stereo(), false },
        { Set::stereo(), Set::create5point1(), false },
        { Set::quadraphonic(), Set::quadraphonic(), false },
    };
    for (const auto& c : cases)
        EXPECT_EQ (instance->checkBusesLayoutSupported (layoutOf (c.input, c.output)), c.accepted)
            << c.input.getDescription() << " -> " << c.output.getDescription();

    // Mono goes in first so that the return to stereo is a real change: the input count moves from
    // 1 to 2. The refused 5.1 layout between them must not prevent that.
    ASSERT_TRUE (instance->setBusesLayout (layoutOf (Set::mono(), Set::stereo())));
    EXPECT_EQ (instance->getTotalNumInputChannels(), 1);
    EXPECT_FALSE (instance->setBusesLayout (layoutOf (Set::create5point1(), Set::create5point1())));
    ASSERT_TRUE (instance->setBusesLayout (layoutOf (Set::stereo(), Set::stereo())));
    EXPECT_EQ (instance->getTotalNumInputChannels(), 2);
    EXPECT_EQ (instance->getTotalNumOutputChannels(), 2);

    // The restored default plays.
    instance->prepareToPlay (48000.0, 256);
    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    EXPECT_TRUE (HostedPlugin::producesSoundWithin (5000, [&]
                                                    {
                                                        // processBlock works in place, so the buffer holds
                                                        // the previous output by now and the sine has to be
                                                        // written again before each call.
                                                        for (int channel = 0; channel < 2; ++channel)
                                                            for (int i = 0; i < 256; ++i)
                                                                buffer.setSample (channel, i, std::sin (0.03f * (float) i));
                                                        instance->processBlock (buffer, midi);
                                                        return buffer.getMagnitude (0, 256) > 0.0f; }));
    instance->releaseResources();
}

// Through the host at 1x: the reported latency (none) is the delay the audio shows, and the host's bypass
// switch hands the input through unchanged.
TEST (ReliabilityHost, LatencyAndBypassThroughTheVst3Host)
{
    constexpr int blockSize = 256;
    juce::String error;
    auto instance = HostedPlugin::loadBuiltVst3 (44100.0, blockSize, error);
    ASSERT_NE (instance, nullptr) << error;
    instance->prepareToPlay (44100.0, blockSize);
    // Zero latency is what lets the loop at the end compare input and output at the same index,
    // without an offset.
    EXPECT_EQ (instance->getLatencySamples(), 0);

    auto* bypass = instance->getBypassParameter();
    ASSERT_NE (bypass, nullptr);
    bypass->setValueNotifyingHost (1.0f);

    juce::AudioBuffer<float> buffer (2, blockSize), input (2, blockSize);
    juce::MidiBuffer midi;
    juce::Random random (12);
    bool heard = false;
    // Output in this phase only has to be non-zero; the exact comparison starts with the ten
    // blocks after it.
    EXPECT_TRUE (HostedPlugin::producesSoundWithin (5000, [&]
                                                    {
                                                        for (int channel = 0; channel < 2; ++channel)
                                                            for (int i = 0; i < blockSize; ++i)
                                                                input.setSample (channel, i, random.nextFloat() - 0.5f);
                                                        buffer.makeCopyOf (input);
                                                        instance->processBlock (buffer, midi);
                                                        heard = buffer.getMagnitude (0, blockSize) > 0.0f;
                                                        return heard; }));
    for (int block = 0; block < 10; ++block)
    {
        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < blockSize; ++i)
                input.setSample (channel, i, random.nextFloat() - 0.5f);
        // The block is overwritten by its own output, so input keeps the original samples for the
        // comparison.
        buffer.makeCopyOf (input);
        instance->processBlock (buffer, midi);
        // Exact equality is intended: bypass has to hand over the same floats, and even a gain of
        // 0.999 would fail here.
        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < blockSize; ++i)
                ASSERT_EQ (buffer.getSample (channel, i), input.getSample (channel, i)) << block << " " << channel << " " << i;
    }
    instance->releaseResources();
}

// A VST2 host hands separate input and output arrays; the plug-in writes only to the outputs.
TEST (ReliabilityHost, SeparateInputBuffersAreLeftUntouched)
{
    constexpr int blockSize = 128;
    // The effect's code lives in this loaded module, so the module object has to outlive the
    // effect.
    HostedPlugin::LoadedVst2 module (VELOXEN_VST2_MODULE);
    ASSERT_NE (module.handle, nullptr) << dlerror();
    AEffect* effect = module.createStartedEffect (48000.0f, blockSize);
    ASSERT_NE (effect, nullptr);

    juce::AudioBuffer<float> in (2, blockSize), reference (2, blockSize), out (2, blockSize);
    // These pointers are taken once and used for all 200 blocks, which holds as long as neither in
    // nor out is resized.
    float* inputs[] = { in.getWritePointer (0), in.getWritePointer (1) };
    float* outputs[] = { out.getWritePointer (0), out.getWritePointer (1) };
    juce::Random random (13);
    for (int block = 0; block < 200; ++block)
    {
        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < blockSize; ++i)
                in.setSample (channel, i, random.nextFloat() - 0.5f);
        // The copy has to be made before the call, since in itself is what might change. The
        // contents of out are not examined.
        reference.makeCopyOf (in);
        effect->processReplacing (effect, inputs, outputs, blockSize);
        // memcmp compares bits, so even 0.0 turned into -0.0 would count as a write to the input.
        for (int channel = 0; channel < 2; ++channel)
            ASSERT_EQ (std::memcmp (inputs[channel], reference.getReadPointer (channel), sizeof (float) * blockSize), 0)
                << "block " << block << " channel " << channel;
    }

    // The value 0 switches processing off before the effect is closed; after effClose the pointer
    // must not be used again.
    effect->dispatcher (effect, effMainsChanged, 0, 0, nullptr, 0.0f);
    effect->dispatcher (effect, effClose, 0, 0, nullptr, 0.0f);
}

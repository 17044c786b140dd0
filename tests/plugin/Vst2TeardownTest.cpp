#include "engine/ZARVeloxenNode.h"
#include "support/HostedPlugin.h"
#include "support/LogTail.h"

#include <gtest/gtest.h>

// A VST2 host's session end: each instance is opened, plays, has its parameters moved from the host's
// thread and is closed. Whatever the instance posted to its message thread before it went must find
// nothing of it afterwards, and say nothing about it in the log.
TEST (PluginHost, Vst2InstancesEndWithoutCallsAfterDeletion)
{
    LogTail tail;
    {
        HostedPlugin::LoadedVst2 module (VELOXEN_VST2_MODULE);
        ASSERT_NE (module.handle, nullptr) << dlerror();

        constexpr int blockSize = 256;
        juce::AudioBuffer<float> in (2, blockSize), out (2, blockSize);
        float* inputs[] = { in.getWritePointer (0), in.getWritePointer (1) };
        float* outputs[] = { out.getWritePointer (0), out.getWritePointer (1) };
        juce::Random random (67);

        for (int instance = 0; instance < 4; ++instance)
        {
            AEffect* effect = module.createStartedEffect (48000.0f, blockSize);
            ASSERT_NE (effect, nullptr);

            for (int block = 0; block < 20; ++block)
            {
                for (int i = 0; i < ZARVeloxenNode::numParameters; ++i)
                    effect->setParameter (effect, i, random.nextFloat());
                for (int channel = 0; channel < 2; ++channel)
                    for (int i = 0; i < blockSize; ++i)
                        in.setSample (channel, i, random.nextFloat() - 0.5f);
                effect->processReplacing (effect, inputs, outputs, blockSize);
            }

            // A host saves the session and restores it (undo, a preset) right before the end.
            void* data = nullptr;
            const auto size = effect->dispatcher (effect, effGetChunk, 0, 0, &data, 0.0f);
            ASSERT_GT (size, 0);
            const juce::MemoryBlock chunk (data, (size_t) size);
            effect->dispatcher (effect, effSetChunk, 0, (VstIntPtr) chunk.getSize(), const_cast<void*> (chunk.getData()), 0.0f);

            effect->dispatcher (effect, effMainsChanged, 0, 0, nullptr, 0.0f);
            effect->dispatcher (effect, effClose, 0, 0, nullptr, 0.0f);
        }

        // The plug-in's own message thread runs what the instances left queued.
        juce::Thread::sleep (1000);
    }

    EXPECT_EQ (tail.count ("ERROR"), 0) << tail.text();
    EXPECT_EQ (tail.count ("attempted list call after deletion"), 0);
}

#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <pluginterfaces/vst2.x/aeffectx.h>

#include <dlfcn.h>
#include <memory>

// The built plug-ins as a host loads them: the VST3 bundle through JUCE's hosting, the VST2 module over
// its plain C interface.
namespace HostedPlugin
{
inline juce::File builtVst3Bundle()
{
    // The binary sits in Veloxen.vst3/Contents/<architecture>/.
    return juce::File (VELOXEN_VST3_BINARY).getParentDirectory().getParentDirectory().getParentDirectory();
}

inline std::unique_ptr<juce::PluginDescription> describeBuiltVst3()
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> descriptions;
    format.findAllTypesForFile (descriptions, builtVst3Bundle().getFullPathName());
    if (descriptions.size() != 1)
        return nullptr;
    return std::make_unique<juce::PluginDescription> (*descriptions[0]);
}

inline std::unique_ptr<juce::AudioPluginInstance> loadBuiltVst3 (double sampleRate, int blockSize, juce::String& error)
{
    const auto description = describeBuiltVst3();
    if (description == nullptr)
    {
        error = "no single plug-in in " + builtVst3Bundle().getFullPathName();
        return nullptr;
    }
    juce::VST3PluginFormat format;
    return format.createInstanceFromDescription (*description, sampleRate, blockSize, error);
}

// The plug-in finishes preparing its graph on its own message thread: keep feeding blocks until sound
// comes out, as a host's stream would, and give up after a generous while.
template <typename ProcessOneBlock>
bool producesSoundWithin (int milliseconds, ProcessOneBlock&& processOneBlock)
{
    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;
    while (juce::Time::getMillisecondCounter() < deadline)
    {
        if (processOneBlock())
            return true;
        juce::Thread::sleep (5);
    }
    return false;
}

inline VstIntPtr vst2HostCallback (AEffect*, int opcode, int, VstIntPtr, void*, float)
{
    return opcode == audioMasterVersion ? 2400 : 0;
}

struct LoadedVst2
{
    explicit LoadedVst2 (const char* path)
        : handle (dlopen (path, RTLD_NOW | RTLD_LOCAL)) {}
    ~LoadedVst2()
    {
        if (handle != nullptr)
            dlclose (handle);
    }

    AEffect* createEffect() const
    {
        using MainFunction = AEffect* (*) (audioMasterCallback);
        auto main = reinterpret_cast<MainFunction> (dlsym (handle, "VSTPluginMain"));
        return main != nullptr ? main (vst2HostCallback) : nullptr;
    }

    // As a host starts an effect before its first block: opened, told the rate and block size, switched on.
    AEffect* createStartedEffect (float sampleRate, int blockSize) const
    {
        auto* effect = createEffect();
        if (effect != nullptr)
        {
            effect->dispatcher (effect, effOpen, 0, 0, nullptr, 0.0f);
            effect->dispatcher (effect, effSetSampleRate, 0, 0, nullptr, sampleRate);
            effect->dispatcher (effect, effSetBlockSize, 0, blockSize, nullptr, 0.0f);
            effect->dispatcher (effect, effMainsChanged, 0, 1, nullptr, 0.0f);
        }
        return effect;
    }

    void* handle;
};
} // namespace HostedPlugin

/*
 * Puts one interface over the VST3 and VST2 builds of the plug-in, so the same test steps can
 * drive either. create() loads and starts the chosen format, or returns null when that yields no
 * instance; state, parameters and audio then go through the virtual methods. The VST3 side unwraps
 * and rewraps the chunk inside JUCE's XML state, while the VST2 side passes it straight to the
 * effect's dispatcher. Both are ready to process from construction on, and restart() keeps the
 * rate and block size given then.
 */
#pragma once

#include "support/HostedPlugin.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

// One built plug-in instance as a host drives it, the same calls for either format: our state chunk in and
// out, host parameters, and blocks of audio.
class HostedInstance
{
public:
    enum class Format
    {
        vst3,
        vst2
    };

    static std::unique_ptr<HostedInstance> create (Format format, double sampleRate, int blockSize);

    virtual ~HostedInstance() = default;

    // The plug-in's own chunk ("VC2!", length, XML, 0), without what the format's wrapper adds around it.
    virtual juce::MemoryBlock getChunk() = 0;
    virtual void setChunk (const juce::MemoryBlock& chunk) = 0;

    virtual int getNumParameters() const = 0;
    virtual float getParameter (int index) = 0;
    // As automation: the value reaches the plug-in by the next block at the latest.
    virtual void setParameter (int index, float value) = 0;

    // In place, stereo.
    virtual void process (juce::AudioBuffer<float>& buffer) = 0;
    // Stops and starts the stream at the same rate and block size.
    virtual void restart() = 0;
};

namespace HostedInstanceDetail
{
class Vst3 : public HostedInstance
{
public:
    Vst3 (std::unique_ptr<juce::AudioPluginInstance> pluginToUse, double rate, int block)
        : plugin (std::move (pluginToUse))
        , sampleRate (rate)
        , blockSize (block)
    {
        plugin->prepareToPlay (sampleRate, blockSize);
    }

    ~Vst3() override { plugin->releaseResources(); }

    juce::MemoryBlock getChunk() override
    {
        juce::MemoryBlock hostState;
        plugin->getStateInformation (hostState);
        const auto component = componentStateOf (hostState);
        const auto size = chunkSizeOf (component);
        // Cuts off the wrapper's trailer behind the chunk; an empty block means that no complete
        // chunk was found.
        return size > 0 ? juce::MemoryBlock (component.getData(), size) : juce::MemoryBlock();
    }

    // The host state is the XML of JUCE's hosting around the component state, which is our chunk followed
    // by the wrapper's own trailer; the trailer is found from the end, so a chunk of another length fits.
    void setChunk (const juce::MemoryBlock& chunk) override
    {
        // Starts from the current state, so that everything in the XML except the component's text
        // goes back unchanged.
        juce::MemoryBlock hostState;
        plugin->getStateInformation (hostState);
        auto xml = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize());
        if (xml == nullptr)
            return;
        auto* component = xml->getChildByName ("IComponent");
        if (component == nullptr)
            return;

        const auto current = componentStateOf (hostState);
        const auto size = chunkSizeOf (current);
        juce::MemoryBlock replaced (chunk);
        // Carries the current trailer over behind the new chunk: with a 309-byte component whose
        // chunk takes 209, the last 100 bytes are appended.
        replaced.append (static_cast<const char*> (current.getData()) + size, current.getSize() - size);

        // Adding text appends a child element, so the old text has to go first or a reader would
        // get both encodings joined.
        component->deleteAllTextElements();
        component->addTextElement (replaced.toBase64Encoding());
        juce::MemoryBlock newState;
        juce::AudioProcessor::copyXmlToBinary (*xml, newState);
        plugin->setStateInformation (newState.getData(), (int) newState.getSize());
    }

    int getNumParameters() const override { return plugin->getParameters().size(); }
    float getParameter (int index) override { return plugin->getParameters()[index]->getValue(); }
    // setValue() takes the normalised value and, unlike setValueNotifyingHost(), does not tell the
    // parameter's listeners.
    void setParameter (int index, float value) override { plugin->getParameters()[index]->setValue (value); }

    void process (juce::AudioBuffer<float>& buffer) override
    {
        juce::MidiBuffer midi;
        plugin->processBlock (buffer, midi);
    }

    void restart() override
    {
        plugin->releaseResources();
        plugin->prepareToPlay (sampleRate, blockSize);
    }

private:
    // Gives an empty block when the XML or its IComponent element is missing, which chunkSizeOf()
    // then reports as 0.
    static juce::MemoryBlock componentStateOf (const juce::MemoryBlock& hostState)
    {
        juce::MemoryBlock component;
        if (auto xml = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize()))
            if (auto* element = xml->getChildByName ("IComponent"))
                component.fromBase64Encoding (element->getAllSubText());
        return component;
    }

    static size_t chunkSizeOf (const juce::MemoryBlock& component)
    {
        // Nine bytes is the smallest chunk, one with no XML, so the length field at bytes 4 to 7
        // can be read below.
        if (component.getSize() < 9)
            return 0;
        // The stored length covers the XML alone; the 9 adds the four-byte tag, the length field
        // itself and the closing zero. A length of 200 gives 209.
        const auto size = (size_t) juce::ByteOrder::littleEndianInt (static_cast<const char*> (component.getData()) + 4) + 9;
        // A length that reaches past the data counts as no chunk, which keeps callers from copying
        // or skipping beyond its end.
        return size <= component.getSize() ? size : 0;
    }

    std::unique_ptr<juce::AudioPluginInstance> plugin;
    double sampleRate;
    int blockSize;
};

class Vst2 : public HostedInstance
{
public:
    Vst2 (double rate, int block)
        : module (VELOXEN_VST2_MODULE)
        , effect (module.createStartedEffect ((float) rate, block))
        , output (2, block)
    {
    }

    ~Vst2() override
    {
        if (effect == nullptr)
            return;
        // Processing is switched off before the effect is closed. effClose makes the effect free
        // itself, so it has to be the last call through the pointer.
        dispatch (effMainsChanged, 0);
        dispatch (effClose);
    }

    // A constructor cannot return null, so create() asks here; the calls above and below use the
    // effect without checking it.
    bool isLoaded() const { return effect != nullptr; }

    juce::MemoryBlock getChunk() override
    {
        void* data = nullptr;
        // Index 0 asks for the whole bank rather than one program. The effect keeps ownership of
        // the memory it points data at, hence the copy on return.
        const auto size = effect->dispatcher (effect, effGetChunk, 0, 0, &data, 0.0f);
        return data != nullptr && size > 0 ? juce::MemoryBlock (data, (size_t) size) : juce::MemoryBlock();
    }

    void setChunk (const juce::MemoryBlock& chunk) override
    {
        effect->dispatcher (effect, effSetChunk, 0, (VstIntPtr) chunk.getSize(), const_cast<void*> (chunk.getData()), 0.0f);
    }

    int getNumParameters() const override { return effect->numParams; }
    float getParameter (int index) override { return effect->getParameter (effect, index); }
    void setParameter (int index, float value) override { effect->setParameter (effect, index, value); }

    // VST2 hands separate input and output arrays.
    void process (juce::AudioBuffer<float>& buffer) override
    {
        float* inputs[] = { buffer.getWritePointer (0), buffer.getWritePointer (1) };
        float* outputs[] = { output.getWritePointer (0), output.getWritePointer (1) };
        effect->processReplacing (effect, inputs, outputs, buffer.getNumSamples());
        // Copies the result back, because callers expect it in the buffer they passed. That buffer
        // may hold no more samples than the block size output was allocated with.
        for (int channel = 0; channel < 2; ++channel)
            buffer.copyFrom (channel, 0, outputs[channel], buffer.getNumSamples());
    }

    void restart() override
    {
        dispatch (effMainsChanged, 0);
        dispatch (effMainsChanged, 1);
    }

private:
    void dispatch (int opcode, VstIntPtr value = 0) { effect->dispatcher (effect, opcode, 0, value, nullptr, 0.0f); }

    // Declared before effect because members are initialised in this order and the effect comes
    // from the module. The module is also unloaded only after the destructor body has closed the
    // effect.
    HostedPlugin::LoadedVst2 module;
    AEffect* effect = nullptr;
    juce::AudioBuffer<float> output;
};
} // namespace HostedInstanceDetail

inline std::unique_ptr<HostedInstance> HostedInstance::create (Format format, double sampleRate, int blockSize)
{
    if (format == Format::vst3)
    {
        juce::String error;
        auto plugin = HostedPlugin::loadBuiltVst3 (sampleRate, blockSize, error);
        return plugin != nullptr ? std::make_unique<HostedInstanceDetail::Vst3> (std::move (plugin), sampleRate, blockSize) : nullptr;
    }

    auto instance = std::make_unique<HostedInstanceDetail::Vst2> (sampleRate, blockSize);
    // When the effect did not load, the instance is destroyed on return, which is the case the
    // destructor's null check covers.
    return instance->isLoaded() ? std::move (instance) : nullptr;
}

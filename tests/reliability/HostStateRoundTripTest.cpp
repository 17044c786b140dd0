/*
 * Saves the plug-in's state, loads it back and saves it again, expecting identical bytes from both
 * the VST3 and the VST2 build. Each test takes the same parameter cases, opens a fresh instance
 * per case and loads the first save both into that instance and into a newly opened one. The VST3
 * path needs one processed block between setting the parameters and saving, while the VST2 path
 * saves straight after setting them.
 */
#include "engine/ZARVeloxenNode.h"
#include "support/HostedPlugin.h"

#include <gtest/gtest.h>

#include <functional>

// Hosts compare a plug-in's state to decide whether a project changed: getting the state, setting it and
// getting it again must give the same bytes on the very first round, through both built plug-ins.
namespace
{
struct StateCase
{
    const char* name;
    // The normalised value to give parameter i; nothing means the parameter keeps its default.
    std::function<std::optional<float> (int)> valueFor;
};

// A value between two steps of a stepped parameter's default mapping, off the midpoint so that no
// rounding rule decides it.
std::optional<float> betweenSteps (int index)
{
    const auto info = ZARVeloxenNode::getParameterInfo (index);
    const auto& range = info.mappings.getReference (info.defaultMapping).range;
    // An interval of zero marks a range without steps, so there is nothing to fall between and the
    // parameter keeps its default.
    if (range.interval <= 0.0)
        return std::nullopt;
    const auto steps = (int) ((range.end - range.start) / range.interval);
    // The integer division picks a whole step near the middle, and 0.37 moves off it. With a range
    // of 0 to 4 and interval 1, steps is 4 and the result is (2 + 0.37) / 4 = 0.5925; with a
    // single step it is 0.37.
    return (float) ((steps / 2 + 0.37) / steps);
}

std::vector<StateCase> stateCases()
{
    // The random case seeds a new generator with 55 + index for each parameter, so a value depends
    // only on the index and repeats on every run and for both formats.
    return {
        { "default", [] (int)
          { return std::optional<float> {}; } },
        { "random", [] (int index)
          { return std::optional<float> (juce::Random (55 + index).nextFloat()); } },
        { "stepped between steps", betweenSteps },
    };
}

juce::MemoryBlock hostStateOf (juce::AudioPluginInstance& instance)
{
    juce::MemoryBlock state;
    instance.getStateInformation (state);
    return state;
}

std::unique_ptr<juce::AudioPluginInstance> loadPreparedVst3()
{
    juce::String error;
    auto instance = HostedPlugin::loadBuiltVst3 (48000.0, 256, error);
    // ASSERT_NE returns without a value and would not compile in this function, so a failed load
    // is recorded here and null goes back to the caller, who has to check for it.
    EXPECT_NE (instance, nullptr) << error;
    if (instance != nullptr)
        instance->prepareToPlay (48000.0, 256);
    return instance;
}

// The hosted parameters reach the plug-in with the next block, as automation does.
void processOneBlock (juce::AudioPluginInstance& instance)
{
    juce::AudioBuffer<float> buffer (2, 256);
    buffer.clear();
    juce::MidiBuffer midi;
    instance.processBlock (buffer, midi);
}

//==============================================================================
struct Vst2Chunk
{
    static juce::MemoryBlock get (AEffect* effect)
    {
        void* data = nullptr;
        const auto size = effect->dispatcher (effect, effGetChunk, 0, 0, &data, 0.0f);
        // MemoryBlock copies the bytes, so the result does not depend on how long the effect keeps
        // its own chunk. A null pointer or a size of zero or less gives an empty block, which the
        // tests reject on the first save.
        return data != nullptr && size > 0 ? juce::MemoryBlock (data, (size_t) size) : juce::MemoryBlock();
    }

    static void set (AEffect* effect, const juce::MemoryBlock& chunk)
    {
        // The byte count travels in the value argument and the bytes in the pointer argument. The
        // cast is needed because the dispatcher takes a non-const pointer.
        effect->dispatcher (effect, effSetChunk, 0, (VstIntPtr) chunk.getSize(), const_cast<void*> (chunk.getData()), 0.0f);
    }
};
} // namespace

TEST (ReliabilityHostState, Vst3StateIsAFixedPointFromTheFirstSave)
{
    for (const auto& c : stateCases())
    {
        auto instance = loadPreparedVst3();
        ASSERT_NE (instance, nullptr);
        const auto& parameters = instance->getParameters();
        for (int i = 0; i < ZARVeloxenNode::numParameters; ++i)
            if (const auto value = c.valueFor (i))
                parameters[i]->setValue (*value);
        processOneBlock (*instance);

        const auto saved = hostStateOf (*instance);
        ASSERT_GT (saved.getSize(), 0u) << c.name;
        // No block is processed between loading and saving again, so the state has to be complete
        // as soon as this call returns.
        instance->setStateInformation (saved.getData(), (int) saved.getSize());
        EXPECT_EQ (hostStateOf (*instance), saved) << c.name << ": the same instance";

        // A project reopened: a new instance given the saved state saves it unchanged.
        auto reopened = loadPreparedVst3();
        ASSERT_NE (reopened, nullptr);
        reopened->setStateInformation (saved.getData(), (int) saved.getSize());
        EXPECT_EQ (hostStateOf (*reopened), saved) << c.name << ": a new instance";

        // Equal bytes would not show whether the parameters the host sees followed the loaded
        // state, so their values are compared as well.
        for (int i = 0; i < ZARVeloxenNode::numParameters; ++i)
            EXPECT_EQ (reopened->getParameters()[i]->getValue(), parameters[i]->getValue()) << c.name << " " << i;

        reopened->releaseResources();
        instance->releaseResources();
    }
}

TEST (ReliabilityHostState, Vst2ChunkIsAFixedPointFromTheFirstSave)
{
    HostedPlugin::LoadedVst2 module (VELOXEN_VST2_MODULE);
    ASSERT_NE (module.handle, nullptr) << dlerror();

    const auto open = [&module]
    {
        // Each effect gets effOpen before anything else is asked of it. A failed creation is
        // returned as null for the caller to assert on.
        auto* effect = module.createEffect();
        if (effect != nullptr)
            effect->dispatcher (effect, effOpen, 0, 0, nullptr, 0.0f);
        return effect;
    };
    const auto close = [] (AEffect* effect)
    { effect->dispatcher (effect, effClose, 0, 0, nullptr, 0.0f); };

    for (const auto& c : stateCases())
    {
        auto* effect = open();
        ASSERT_NE (effect, nullptr);
        for (int i = 0; i < ZARVeloxenNode::numParameters; ++i)
            if (const auto value = c.valueFor (i))
                effect->setParameter (effect, i, *value);

        const auto saved = Vst2Chunk::get (effect);
        ASSERT_GT (saved.getSize(), 0u) << c.name;
        Vst2Chunk::set (effect, saved);
        EXPECT_EQ (Vst2Chunk::get (effect), saved) << c.name << ": the same instance";

        auto* reopened = open();
        ASSERT_NE (reopened, nullptr);
        Vst2Chunk::set (reopened, saved);
        EXPECT_EQ (Vst2Chunk::get (reopened), saved) << c.name << ": a new instance";
        for (int i = 0; i < ZARVeloxenNode::numParameters; ++i)
            EXPECT_EQ (reopened->getParameter (reopened, i), effect->getParameter (effect, i)) << c.name << " " << i;

        // Both effects are closed before the next case opens its own, and while the module that
        // holds their code is still loaded.
        close (reopened);
        close (effect);
    }
}

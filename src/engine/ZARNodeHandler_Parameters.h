#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <atomic>
#include <vector>

class ZARParameter;
class ZARProcessorNodeBase;

// Binds a node's host parameters to numbered slots, follows the node's mapping properties and hands
// the audio thread ramped values. Does not own the parameters.
class ZARNodeHandler_Parameters : public juce::ValueTree::Listener
{
public:
    static constexpr int maxSlots = 64;

    ZARNodeHandler_Parameters (ZARProcessorNodeBase& owner, int numSlots);
    ~ZARNodeHandler_Parameters() override;

    void setParameter (int slot, ZARParameter* parameter);
    // Read for every slot in every block, so kept where the caller can inline it.
    ZARParameter* getParameter (int slot) const { return juce::isPositiveAndBelow (slot, getNumSlots()) ? parameters[(size_t) slot] : nullptr; }
    int getNumSlots() const { return (int) parameters.size(); }

    // Audio thread: moves the slot's ramp on by numSamples and returns its plain value.
    float getRampedValue (int slot, ZARParameter* parameter, bool store, int numSamples);

    // One host block in node samples. The quotient is taken in single precision on purpose: the ramp
    // then ends a sample early rather than late whenever the float quotient rounds down.
    static int computeRampLength (int hostBlockSize, double hostSampleRate, double nodeSampleRate);

    // Gives every bound parameter's ramp one host block and puts it at the parameter's value.
    void prepareRamps (double nodeSampleRate);

    // Connection changes forget every slot's modulation.
    void clearModulatedMask() noexcept { modulatedMask = 0; }
    bool isModulated (int slot) const { return ((modulatedMask.load() >> slot) & 1u) != 0; }

    float getLastValue (int slot) const { return lastValues[(size_t) slot]; }
    // Audio thread: the read-out took the parameter's new normalised value over for the slot.
    void takeValue (int slot, float normalised) noexcept
    {
        modulationOffsets[(size_t) slot] = 0.0f;
        lastValues[(size_t) slot] = normalised;
    }
    float getModulationOffset (int slot) const { return modulationOffsets[(size_t) slot]; }

    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;

private:
    std::vector<ZARParameter*> parameters;
    std::vector<float> lastValues;
    std::vector<float> modulationOffsets;
    // Read by the audio thread's read-out, cleared on the message thread.
    std::atomic<juce::uint64> modulatedMask { 0 };
    std::vector<float> slotValues;
    std::vector<std::vector<float>> voiceModulations;
    ZARProcessorNodeBase& node;
    juce::Random random;

    JUCE_DECLARE_NON_COPYABLE (ZARNodeHandler_Parameters)
};

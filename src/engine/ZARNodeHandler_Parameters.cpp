/*
 * Keeps a node's parameters in numbered slots and turns their ramps into values in mapping units.
 * prepareRamps() sets how long a ramp lasts at the node's rate, and getRampedValue() then moves it
 * on by the samples processed. The chosen mapping is mirrored as a property of the node's state:
 * setParameter() writes it, and the listener applies later changes to the parameter.
 */
#include "engine/ZARNodeHandler_Parameters.h"

#include "core/ZARProcessorInterface.h"
#include "engine/ZARProcessorNodeBase.h"
#include "parameters/ZARParameter.h"

#include <cmath>

// The other arrays take their size from parameters, so that member must be initialised before
// them.
ZARNodeHandler_Parameters::ZARNodeHandler_Parameters (ZARProcessorNodeBase& owner, int numSlots)
    : parameters ((size_t) juce::jlimit (0, maxSlots, numSlots), nullptr)
    , lastValues (parameters.size(), 0.0f)
    , modulationOffsets (parameters.size(), 0.0f)
    , slotValues (parameters.size(), 0.0f)
    , voiceModulations (parameters.size())
    , node (owner)
{
    node.getState().addListener (this);
}

ZARNodeHandler_Parameters::~ZARNodeHandler_Parameters()
{
    // The state keeps a bare pointer to this listener, so the node's state must still exist here.
    node.getState().removeListener (this);
}

void ZARNodeHandler_Parameters::setParameter (int slot, ZARParameter* parameter)
{
    if (! juce::isPositiveAndBelow (slot, getNumSlots()))
        return;

    // A slot's new occupant starts unmodulated, and so does a slot emptied with null.
    modulatedMask &= ~(juce::uint64 (1) << slot);
    parameters[(size_t) slot] = parameter;

    if (parameter != nullptr && parameter->getNumMappings() >= 2 && parameter->getInfo().currentMappingProperty.isValid())
        node.getState().setProperty (parameter->getInfo().currentMappingProperty, parameter->getCurrentMappingIndex(), nullptr);
}

// Every call advances the ramp, even with store false, so a second call for the same samples would
// move it twice. The parameter must not be null.
float ZARNodeHandler_Parameters::getRampedValue (int slot, ZARParameter* parameter, bool store, int numSamples)
{
    const auto value = juce::jlimit (0.0f, 1.0f, parameter->advanceRamp (numSamples));

    if (store)
    {
        modulationOffsets[(size_t) slot] = 0.0f;
        // Stored normalised, 0 to 1, whereas the return value is converted and snapped to the
        // mapping's range.
        lastValues[(size_t) slot] = value;
    }

    const auto& range = parameter->getCurrentMapping().range;
    return (float) range.snapToLegalValue (range.convertFrom0to1 ((double) value));
}

// Expresses the host block's duration in node samples, fraction dropped: 750 samples at 48000 Hz
// last 0.015625 s, which gives 1500 at 96000 Hz. Written as negated comparisons, the rate checks
// also turn NaN away.
int ZARNodeHandler_Parameters::computeRampLength (int hostBlockSize, double hostSampleRate, double nodeSampleRate)
{
    if (hostBlockSize <= 0 || ! (hostSampleRate > 0.0) || ! (nodeSampleRate > 0.0))
        return 0;

    const auto hostBlockSeconds = (float) hostBlockSize / (float) hostSampleRate;
    return (int) std::floor ((double) hostBlockSeconds * nodeSampleRate);
}

void ZARNodeHandler_Parameters::prepareRamps (double nodeSampleRate)
{
    auto* processorInterface = node.getProcessorInterface();
    auto* hostProcessor = processorInterface != nullptr ? processorInterface->getAudioProcessor() : nullptr;
    const auto length = hostProcessor != nullptr
                            ? computeRampLength (hostProcessor->getBlockSize(), hostProcessor->getSampleRate(), nodeSampleRate)
                            : 0;

    for (auto* parameter : parameters)
    {
        if (parameter == nullptr)
            continue;

        parameter->setRampLength (length);
        parameter->alignRamp();
    }
}

void ZARNodeHandler_Parameters::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property)
{
    auto& state = node.getState();
    // Changes in child trees arrive here too, and so does a property's removal, which would
    // otherwise read as mapping 0.
    if (tree != state || ! state.hasProperty (property))
        return;

    // No early exit: every slot whose parameter uses this property follows the change.
    for (auto* parameter : parameters)
    {
        if (parameter == nullptr || parameter->getInfo().currentMappingProperty != property)
            continue;

        // The block processing holds this lock for the whole block: the mapping never changes mid-block.
        const juce::ScopedLock lock (node.getCallbackLock());
        parameter->setCurrentMappingSkipModel ((int) state.getProperty (property));
    }
}

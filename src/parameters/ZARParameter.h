#pragma once

#include "core/ZARProcessorAccess.h"
#include "parameters/ZARParameterInfo.h"
#include "parameters/ZARParameterRamp.h"
#include "parameters/ZARSafeListenerList.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <cstring>
#include <memory>

// One host-automatable parameter of the effect node. The value, the changed flag and the ramp are
// atomics: the message and automation threads write them while the audio thread reads them.
class ZARParameter : public juce::AudioProcessorParameterWithID,
                     public ZARProcessorAccess
{
public:
    // Notifications carry the parameter's ID only; listeners read what they need from the parameter.
    // They always arrive on the message thread.
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void parameterValueChanged (const juce::String& parameterID) = 0;
        virtual void mappingSkipModelChanged (const juce::String&) {}
        virtual void modulatorConnectionChanged (const juce::String&, int /*modulatorSlot*/) {}
        virtual void lockStateChanged (const juce::String&) {}
    };

    // What a switch between related mappings converts from.
    struct MappingMemory
    {
        ZARParameter* owner = nullptr;
        juce::String lastMappingType;
        float lastValue = 0.0f;
    };

    ZARParameter (const ZARParameterInfo& parameterInfo, ZARProcessorInterface* processorInterface);
    ~ZARParameter() override;

    float getValue() const override { return normalisedValue.load(); }
    void setValue (float newValue) override;
    float getDefaultValue() const override;
    int getNumSteps() const override;
    bool isDiscrete() const override { return false; }
    bool isBoolean() const override { return false; }
    bool isAutomatable() const override { return true; }
    juce::String getText (float normalised, int maximumStringLength) const override;
    float getValueForText (const juce::String& text) const override;

    void setValueIgnoringListener (float normalised, Listener* listenerToSkip);
    void setPlainValue (float plain);
    void setPlainValueNotifyingHost (float plain);

    // A value read back from a saved state: the plain value as saved (clamped and snapped into the current
    // mapping) and kept exactly, so the next save writes the same number; and the normalised value saved
    // with it while that still denotes the same plain value, else the plain value's own.
    struct RestoredValue
    {
        float normalised = 0.0f;
        float plain = 0.0f;
    };
    RestoredValue valueForRestore (double savedPlain, double savedNormalised) const;
    // As setValue, but with the plain value given rather than worked out from the normalised one.
    void setRestoredValue (const RestoredValue& value);

    // Audio thread, once per block: moves the ramp on and returns its value in the current mapping's units.
    // Most blocks find the ramp at rest: the mapping's curve and snap run again only once the value or the
    // mapping moved. Compared by bits, so even a signed zero maps exactly as it would afresh.
    float advanceSmoothing (int numSamples)
    {
        const auto normalised = ramp.advance (numSamples);
        const auto mappingIndex = currentMapping.load();

        if (std::memcmp (&normalised, &smoothed.normalised, sizeof (float)) != 0 || mappingIndex != smoothed.mapping)
            mapSmoothed (normalised, mappingIndex);

        return smoothed.plain;
    }
    // Audio thread: the same move of the ramp, returning its normalised value.
    float advanceRamp (int numSamples) { return ramp.advance (numSamples); }
    void setRampLength (int numSteps) { ramp.setLength (numSteps); }
    // Puts the ramp at the present value with no steps left.
    void alignRamp() { ramp.align (normalisedValue.load()); }

    void setCurrentMappingSkipModel (int mappingIndex);

    void sendModulatorConnectionChangedMessage (int modulatorSlot);
    void sendLockStateChangedMessage();

    using juce::AudioProcessorParameter::addListener;
    using juce::AudioProcessorParameter::removeListener;
    void addListener (Listener* listener) { listeners.add (listener); }
    void removeListener (Listener* listener) { listeners.remove (listener); }

    static bool isConvertibleMappingType (const juce::String& typeName);

    int getNodeParameterIndex() const { return nodeParameterIndex; }
    const ZARParameterInfo& getInfo() const { return info; }
    const ZARParameterMapping& getCurrentMapping() const { return getMapping (currentMapping.load()); }
    const ZARParameterMapping& getMapping (int index) const { return info.mappings.getReference (index); }
    int getCurrentMappingIndex() const { return currentMapping.load(); }
    int getNumMappings() const { return info.mappings.size(); }
    float getPlainValue() const { return plainValue.load(); }
    const MappingMemory& getMappingMemory() const { return *mappingMemory; }

    const int nodeParameterIndex;
    std::atomic<float> plainValue { 0.0f };
    std::atomic<float> normalisedValue { 0.0f };
    std::atomic<int> currentMapping { 0 };
    const ZARParameterInfo info;
    // Set by every value change; the effect node clears it when it takes the value over.
    std::atomic<bool> changed { true };
    // Set by the editor on Frequency and ModRate: their mapping switches then convert between units.
    std::atomic<bool> convertOnMappingChange { false };

private:
    static float normalise (const ZARParameterMapping& mapping, double plain);
    static double denormalise (const ZARParameterMapping& mapping, double normalised);
    static float snap (const ZARParameterMapping& mapping, double plain);

    void store (float normalised, float plain, Listener* listenerToSkip);
    void mapSmoothed (float normalised, int mappingIndex);
    float convertBetweenMappings (float previousPlain, const juce::String& previousType, const ZARParameterMapping& next, float normalised) const;

    template <typename Callback>
    void notify (Listener* listenerToSkip, Callback&& callback)
    {
        listeners.callExcludingOnMessageThread (listenerToSkip, std::forward<Callback> (callback));
    }

    ZARParameterRamp ramp;

    // The last value advanceSmoothing() mapped; the advancing thread's own.
    struct SmoothedValue
    {
        float normalised = -1.0f;
        int mapping = -1;
        float plain = 0.0f;
    };
    SmoothedValue smoothed;

    ZARSafeListenerList<Listener> listeners;
    std::unique_ptr<MappingMemory> mappingMemory;

    JUCE_DECLARE_NON_COPYABLE (ZARParameter)
};

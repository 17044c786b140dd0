/*
 * Holds one parameter's value in two forms, the host's 0 to 1 position and the plain value in the
 * units of the current mapping. Host, editor and restore paths all end in store(), which writes
 * both forms, sets the ramp's target and tells the listeners. Most conversions go through
 * normalise(), denormalise() and snap() with a given mapping. Switching the mapping either keeps
 * the position or converts the plain value between units, and then sends the result down the same
 * path.
 */
#include "parameters/ZARParameter.h"

#include "core/ZARLifecycleJournal.h"
#include "core/ZARProcessorInterface.h"
#include "engine/dsp/ZARMusicalTime.h"
#include "engine/dsp/ZARVeloxenLaws.h"
#include "constants/ZARAccidentalGlyphs.h"

#include <cmath>

ZARParameter::ZARParameter (const ZARParameterInfo& parameterInfo, ZARProcessorInterface* processorInterface)
    : juce::AudioProcessorParameterWithID (juce::ParameterID { parameterInfo.parameterID, parameterInfo.versionHint }, parameterInfo.hostName)
    , ZARProcessorAccess (processorInterface)
    , nodeParameterIndex (parameterInfo.parameterIndex)
    , info (parameterInfo)
    , mappingMemory (std::make_unique<MappingMemory> (MappingMemory { this, {}, 0.0f }))
{
    // A parameter built from the empty row would have no mapping to index.
    jassert (! info.mappings.isEmpty());
    // Has to come before getCurrentMapping(). The clamp keeps a default index beyond the list from
    // reaching it.
    currentMapping = juce::jlimit (0, info.mappings.size() - 1, info.defaultMapping);
    const auto& mapping = getCurrentMapping();
    plainValue = mapping.defaultValue;
    normalisedValue = normalise (mapping, mapping.defaultValue);
    ZARLifecycleJournal::record ("+ZARParameter");
}

ZARParameter::~ZARParameter()
{
    ZARLifecycleJournal::record ("-ZARParameter");
}

// Pins plain values outside the range to its ends: on a linear 0 to 10 range, 5 gives 0.5 and 12
// gives 1.
float ZARParameter::normalise (const ZARParameterMapping& mapping, double plain)
{
    return (float) juce::jlimit (0.0, 1.0, mapping.range.convertTo0to1 (plain));
}

double ZARParameter::denormalise (const ZARParameterMapping& mapping, double normalised)
{
    return mapping.range.convertFrom0to1 (juce::jlimit (0.0, 1.0, normalised));
}

// On a 0 to 10 range with interval 1, 3.4 becomes 3.
float ZARParameter::snap (const ZARParameterMapping& mapping, double plain)
{
    return (float) mapping.range.snapToLegalValue (plain);
}

void ZARParameter::setValue (float newValue)
{
    setValueIgnoringListener (newValue, nullptr);
}

float ZARParameter::getDefaultValue() const
{
    const auto& mapping = getCurrentMapping();
    return normalise (mapping, mapping.defaultValue);
}

int ZARParameter::getNumSteps() const
{
    const auto& range = getCurrentMapping().range;
    // Counts both ends, hence the extra one: 0 to 10 in steps of 0.5 gives 20 + 1 = 21. Without an
    // interval the largest int is returned, which is how JUCE marks a continuous parameter.
    if (range.interval > 0.0)
        return (int) ((range.end - range.start) / range.interval) + 1;
    return 2147483647;
}

juce::String ZARParameter::getText (float normalised, int) const
{
    // The host gets plain characters; only the editor draws the accidental glyphs.
    const auto& mapping = getCurrentMapping();
    return replaceAccidentalGlyphs (mapping.valueToText ((float) denormalise (mapping, normalised), true));
}

float ZARParameter::getValueForText (const juce::String& text) const
{
    const auto& mapping = getCurrentMapping();
    // Snaps before normalising, so typed text lands on a legal step: with interval 1 on a linear 0
    // to 10 range, a parsed 3.4 becomes 3 and returns 0.3.
    return normalise (mapping, snap (mapping, mapping.textToValue (text)));
}

void ZARParameter::setValueIgnoringListener (float normalised, Listener* listenerToSkip)
{
    // A host's NaN has no position on the range: the value stays where it was. Nothing is logged, as
    // automation may arrive on the audio thread.
    if (std::isnan (normalised))
        return;

    const auto& mapping = getCurrentMapping();
    // Only the plain form is snapped; the position is kept as the host sent it. On a linear 0 to
    // 10 range with interval 1, 0.34 is stored as 0.34 beside a plain 3.
    store (normalised, snap (mapping, denormalise (mapping, normalised)), listenerToSkip);
}

// Works out the pair without storing it; setRestoredValue() does that. On a linear 0 to 10 range
// with interval 1, a saved plain 3 with position 0.34 comes back as 0.34, since 3.4 snaps to 3.
// With position 0.5, which means 5, the position is derived from the plain value instead, giving
// 0.3. A NaN position fails the range test and is derived as well.
ZARParameter::RestoredValue ZARParameter::valueForRestore (double savedPlain, double savedNormalised) const
{
    const auto& mapping = getCurrentMapping();
    const auto& range = mapping.range;
    const auto plain = snap (mapping, juce::jlimit (range.start, range.end, savedPlain));

    // The host's own normalised value comes back whenever it still means the saved plain value: a stepped
    // value between two steps, or one the units round, is then restored as the host left it.
    if (savedNormalised >= 0.0 && savedNormalised <= 1.0 && snap (mapping, denormalise (mapping, (float) savedNormalised)) == plain)
        return { (float) savedNormalised, plain };

    return { normalise (mapping, plain), plain };
}

void ZARParameter::setRestoredValue (const RestoredValue& value)
{
    // Bypasses snapping, which would otherwise be done again on a pair that already belongs
    // together.
    store (value.normalised, value.plain, nullptr);
}

void ZARParameter::store (float normalised, float plain, Listener* listenerToSkip)
{
    // Both forms and the ramp target are written before the listeners are called. They are given
    // only the id, so one that reads the value back must find the new one.
    normalisedValue = normalised;
    plainValue = plain;
    ramp.setTarget (normalised);

    notify (listenerToSkip, [id = paramID] (Listener& l)
            { l.parameterValueChanged (id); });
    changed = true;
}

void ZARParameter::setPlainValue (float plain)
{
    // Goes through the 0 to 1 form, so a plain value outside the range ends up at its nearest end.
    setValueIgnoringListener (normalise (getCurrentMapping(), plain), nullptr);
}

void ZARParameter::setPlainValueNotifyingHost (float plain)
{
    setPlainValue (plain);
    // The value is stored first, so a host that reads the parameter during this call gets the new
    // one. This reaches JUCE's own listeners; store() has already told this class's listeners.
    sendValueChangedMessageToListeners (normalise (getCurrentMapping(), plain));
}

// Writes only the smoothed triple: position, mapping and snapped plain value. The stored value
// stays put and no listener is called. The mapping index comes from the caller and need not be the
// current one.
void ZARParameter::mapSmoothed (float normalised, int mappingIndex)
{
    const auto& mapping = getMapping (mappingIndex);
    smoothed = { normalised, mappingIndex, snap (mapping, denormalise (mapping, normalised)) };
}

void ZARParameter::sendModulatorConnectionChangedMessage (int modulatorSlot)
{
    notify (nullptr, [id = paramID, modulatorSlot] (Listener& l)
            { l.modulatorConnectionChanged (id, modulatorSlot); });
    changed = true;
}

// Unlike the modulator message above, this leaves the changed flag as it was.
void ZARParameter::sendLockStateChangedMessage()
{
    notify (nullptr, [id = paramID] (Listener& l)
            { l.lockStateChanged (id); });
}

bool ZARParameter::isConvertibleMappingType (const juce::String& typeName)
{
    static const juce::StringArray convertible { "Hz", "Time", "SyncRate", "SyncRateWhole", "SyncRateDotted",
                                                 "SyncRateTriplet", "SyncRateInverted", "SyncRateZeroStart",
                                                 "NoteNameToMidiNote", "SyncRateZeroStartFree", "SyncRateWholeInverted",
                                                 "SyncRateDottedInverted", "SyncRateTripletInverted" };
    // The second argument turns off case folding, so "hz" does not match "Hz".
    return convertible.contains (typeName, false);
}

// Switches the units the value is read in. With conversion off, the position is kept: 0.5 goes
// from 5 on a linear 0 to 10 range to 50 on 0 to 100. With it on, the plain value is translated
// when the type name differs from the remembered one.
void ZARParameter::setCurrentMappingSkipModel (int mappingIndex)
{
    mappingIndex = juce::jlimit (0, info.mappings.size() - 1, mappingIndex);
    const auto& next = getMapping (mappingIndex);
    const auto nextType = next.typeName.toString();

    // Choosing the current mapping again only refreshes the remembered type; no value, listener or
    // ramp is touched.
    if (mappingIndex == currentMapping.load())
    {
        mappingMemory->lastMappingType = nextType;
        return;
    }

    // Must change before any value is set below, because setPlainValueNotifyingHost() normalises
    // and snaps with the current mapping.
    currentMapping = mappingIndex;
    notify (nullptr, [id = paramID] (Listener& l)
            { l.mappingSkipModelChanged (id); });

    const auto normalised = getValue();
    auto& memory = *mappingMemory;

    if (! convertOnMappingChange.load())
    {
        const auto value = snap (next, denormalise (next, normalised));
        setPlainValueNotifyingHost (value);
        memory.lastMappingType = nextType;
        memory.lastValue = value;
    }
    else
    {
        // This is still in the old mapping's units, as nothing in this method has stored a value
        // yet.
        const auto previousPlain = plainValue.load();
        const auto previousType = memory.lastMappingType;
        memory.lastValue = previousPlain;

        if (previousType.isEmpty())
        {
            // Nothing known yet about the units the value is in: only remember where we are.
            memory.lastMappingType = nextType;
            memory.lastValue = snap (next, previousPlain);
        }
        else if (previousType != nextType)
        {
            const auto value = convertBetweenMappings (previousPlain, previousType, next, normalised);
            setPlainValueNotifyingHost (value);
            memory.lastMappingType = nextType;
            memory.lastValue = value;
        }
    }

    // Comes after any store() above, since that sets the ramp's target.
    alignRamp();
}

// Frequency and tempo types meet through a period: 2 Hz is matched to a division as 1 / 2 = 0.5.
// Notes are found from a frequency, so a time is inverted first. If either type is not
// convertible, or neither is Time or Hz, the position is carried over instead.
float ZARParameter::convertBetweenMappings (float previousPlain, const juce::String& previousType, const ZARParameterMapping& next, float normalised) const
{
    const auto nextType = next.typeName.toString();
    if (! isConvertibleMappingType (previousType) || ! isConvertibleMappingType (nextType))
        return snap (next, denormalise (next, normalised));

    auto* services = getProcessorInterface();
    // With no processor to ask, tempo types are worked out at 120 bpm, where a beat lasts 0.5
    // seconds.
    const auto bpm = services != nullptr ? services->getHostBpm() : 120.0f;
    // A juce::Identifier must not be empty; the check above has already turned away names not in
    // the list.
    const juce::Identifier previousId { previousType };

    double value = 0.0;
    if (nextType == "Time")
        value = ZARMusicalTime::convert (previousPlain, previousId, bpm);
    else if (previousType == "Time")
        value = nextType == "NoteNameToMidiNote" ? ZARVeloxenLaws::frequencyToNote (1.0f / previousPlain)
                                                 : (float) ZARMusicalTime::findNearestDivision (previousPlain, nextType, bpm);
    else if (nextType == "Hz")
        value = 1.0 / ZARMusicalTime::convert (previousPlain, previousId, bpm);
    else if (previousType == "Hz")
        value = nextType == "NoteNameToMidiNote" ? ZARVeloxenLaws::frequencyToNote (previousPlain)
                                                 : (float) ZARMusicalTime::findNearestDivision (1.0f / previousPlain, nextType, bpm);
    else
        value = denormalise (next, normalised);

    // Converted values seldom fall on a step of the new mapping, so the result is made legal there
    // before it is returned.
    return snap (next, value);
}

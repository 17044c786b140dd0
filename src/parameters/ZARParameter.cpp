#include "parameters/ZARParameter.h"

#include "core/ZARLifecycleJournal.h"

ZARParameter::ZARParameter (const ZARParameterInfo& parameterInfo, ZARProcessorInterface* processorInterface)
    : juce::AudioProcessorParameterWithID (juce::ParameterID { parameterInfo.parameterID, parameterInfo.versionHint }, parameterInfo.hostName),
      ZARProcessorAccess (processorInterface),
      info (parameterInfo)
{
    jassert (! info.mappings.empty());
    currentMapping = juce::jlimit (0, (int) info.mappings.size() - 1, info.defaultMapping);
    const auto& mapping = getCurrentMapping();
    plainValue = (float) mapping.range.snapToLegalValue (mapping.defaultValue);
    normalisedValue = (float) juce::jlimit (0.0, 1.0, mapping.range.convertTo0to1 (plainValue.load()));
    ZARLifecycleJournal::record ("+ZARParameter");
}

ZARParameter::~ZARParameter()
{
    ZARLifecycleJournal::record ("-ZARParameter");
}

void ZARParameter::setValue (float newValue)
{
    const auto& mapping = getCurrentMapping();
    normalisedValue = newValue;
    plainValue = (float) mapping.range.snapToLegalValue (mapping.range.convertFrom0to1 (juce::jlimit (0.0, 1.0, (double) newValue)));
    changed = true;
}

float ZARParameter::getDefaultValue() const
{
    const auto& mapping = getCurrentMapping();
    return (float) juce::jlimit (0.0, 1.0, mapping.range.convertTo0to1 (mapping.defaultValue));
}

int ZARParameter::getNumSteps() const
{
    const auto& range = getCurrentMapping().range;
    if (range.interval > 0.0)
        return (int) ((range.end - range.start) / range.interval) + 1;
    return 2147483647;
}

juce::String ZARParameter::getText (float normalised, int) const
{
    const auto& mapping = getCurrentMapping();
    const auto plain = mapping.range.snapToLegalValue (mapping.range.convertFrom0to1 (juce::jlimit (0.0, 1.0, (double) normalised)));
    return mapping.valueToText ? mapping.valueToText (plain, true) : juce::String (plain, 2);
}

float ZARParameter::getValueForText (const juce::String& text) const
{
    const auto& mapping = getCurrentMapping();
    const auto plain = mapping.textToValue ? mapping.textToValue (text) : text.getDoubleValue();
    return (float) juce::jlimit (0.0, 1.0, mapping.range.convertTo0to1 (mapping.range.snapToLegalValue (plain)));
}

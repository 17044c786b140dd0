#pragma once

#include "parameters/ZARParameterCustomCurve_Hz.h"
#include "parameters/ZARParameterInfo.h"
#include "parameters/ZARTextToValue_Decibel.h"
#include "parameters/ZARTextToValue_Generic.h"
#include "parameters/ZARTextToValue_GenericSigned.h"
#include "parameters/ZARTextToValue_Hz.h"
#include "parameters/ZARTextToValue_LFOShapes.h"
#include "parameters/ZARTextToValue_NoteNameToMidiNote.h"
#include "parameters/ZARTextToValue_Percent.h"
#include "parameters/ZARTextToValue_PercentScaled.h"
#include "parameters/ZARTextToValue_ScaleDegrees.h"
#include "parameters/ZARTextToValue_SyncRateInverted.h"

// Rows shaped like the effect node's, built here so the parameter model is tested on its own terms,
// with the real converters and the hertz curve.
namespace ZARParameterTestRows
{
template <typename Converter>
ZARParameterMapping mapping (const char* type, float start, float end, float interval, float defaultValue, bool hertzCurve = false)
{
    ZARParameterMapping m;
    m.typeName = type;
    m.rangeStart = start;
    m.rangeEnd = end;
    m.rangeInterval = interval;
    m.rangeShape = hertzCurve ? 3.0f : 1.0f;
    m.defaultValue = defaultValue;
    if (hertzCurve)
    {
        const ZARParameterCustomCurve_Hz curve (3.0f);
        m.range = juce::NormalisableRange<double> (start, end, curve.from0to1(), curve.to0to1());
    }
    else
    {
        m.range = juce::NormalisableRange<double> (start, end, interval);
    }
    m.valueToText = Converter (m.range);
    m.textToValue = Converter (m.range);
    return m;
}

inline ZARParameterInfo row (int index, const char* propertyName, std::initializer_list<ZARParameterMapping> mappings, int defaultMapping = 0)
{
    ZARParameterInfo info;
    info.propertyName = propertyName;
    info.name = info.hostName = propertyName;
    info.parameterID = juce::String ("ZARVeloxenNode_Main_") + propertyName;
    info.nodeId = 3;
    info.parameterIndex = index;
    info.versionHint = 5;
    info.modulatable = true;
    info.defaultMapping = defaultMapping;
    info.hasSeveralMappings = mappings.size() > 1;
    if (info.hasSeveralMappings)
        info.currentMappingProperty = juce::String (propertyName) + "CurrentMapping";
    for (const auto& m : mappings)
        info.mappings.add (m);
    return info;
}

inline ZARParameterInfo inputGain() { return row (0, "InputGain", { mapping<ZARTextToValue_Decibel> ("Decibel", -60.0f, 12.0f, 0.0f, 0.0f) }); }
inline ZARParameterInfo dryWet() { return row (2, "DryWet", { mapping<ZARTextToValue_Percent> ("Percent", 0.0f, 1.0f, 0.0f, 0.5f) }); }
inline ZARParameterInfo numVoices() { return row (3, "NumVoices", { mapping<ZARTextToValue_Generic> ("Generic", 1.0f, 8.0f, 1.0f, 2.0f) }); }

inline ZARParameterInfo frequency()
{
    return row (5, "Frequency", { mapping<ZARTextToValue_Hz> ("Hz", 20.0f, 20000.0f, 0.0f, 650.0f, true), mapping<ZARTextToValue_NoteNameToMidiNote> ("NoteNameToMidiNote", 0.0f, 127.0f, 1.0f, 72.0f) }, 0);
}

inline ZARParameterInfo pitchOffset()
{
    return row (6, "PitchOffset", { mapping<ZARTextToValue_ScaleDegrees> ("ScaleDegrees", -28.0f, 28.0f, 1.0f, 0.0f), mapping<ZARTextToValue_GenericSigned> ("GenericSigned", -48.0f, 48.0f, 1.0f, 0.0f) }, 1);
}

inline ZARParameterInfo modRate()
{
    return row (8, "ModRate", { mapping<ZARTextToValue_Hz> ("Hz", 0.01f, 20.0f, 0.0f, 0.25f, true), mapping<ZARTextToValue_SyncRateInverted> ("SyncRateInverted", 0.0f, 27.0f, 1.0f, 7.0f) }, 1);
}

inline ZARParameterInfo modShape()
{
    return row (9, "ModShape", { mapping<ZARTextToValue_PercentScaled> ("PercentScaled", 0.0f, 1.0f, 0.0f, 0.0f), mapping<ZARTextToValue_LFOShapes> ("LFOShapes", 0.0f, 3.0f, 1.0f, 0.0f) }, 1);
}
} // namespace ZARParameterTestRows

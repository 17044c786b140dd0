#include "constants/ZARConstants.h"
#include "engine/ZARVeloxenNode.h"
#include "parameters/ZARParameterCustomCurve_Hz.h"
#include "parameters/ZARTextToValue_Decibel.h"
#include "parameters/ZARTextToValue_Degrees.h"
#include "parameters/ZARTextToValue_Generic.h"
#include "parameters/ZARTextToValue_GenericSigned.h"
#include "parameters/ZARTextToValue_Hz.h"
#include "parameters/ZARTextToValue_LFOShapes.h"
#include "parameters/ZARTextToValue_NoteNameToMidiNote.h"
#include "parameters/ZARTextToValue_Percent.h"
#include "parameters/ZARTextToValue_PercentScaled.h"
#include "parameters/ZARTextToValue_ScaleDegrees.h"
#include "parameters/ZARTextToValue_SyncRateInverted.h"
#include "parameters/ZARTextToValue_SyncRateZeroStartFree.h"

namespace
{
struct MappingRow
{
    const char* type;
    float start, end, interval, shape, defaultValue;
};

struct ParameterRow
{
    const char* propertyName;
    const char* name;
    bool modulatable;
    int numMappings;
    MappingRow mappings[2];
    int defaultMapping;
    const juce::Identifier* currentMappingProperty;
};

namespace props = ZARVeloxenNodeProperties;

// The 17 host parameters in host order. Mappings: type, start, end, interval, shape, default.
// A shape other than 1 is the exponent of the hertz curve.
const ParameterRow parameterRows[] {
    { "InputGain", "Input", true, 1, { { "Decibel", -60.0f, 12.0f, 0.0f, 1.0f, 0.0f } }, 0, nullptr },
    { "OutputGain", "Output", true, 1, { { "Decibel", -60.0f, 12.0f, 0.0f, 1.0f, 0.0f } }, 0, nullptr },
    { "DryWet", "Dry Wet", true, 1, { { "Percent", 0.0f, 1.0f, 0.0f, 1.0f, 0.5f } }, 0, nullptr },
    { "NumVoices", "Voices", false, 1, { { "Generic", 1.0f, 8.0f, 1.0f, 1.0f, 2.0f } }, 0, nullptr },
    { "VoiceSpread", "Span", true, 1, { { "Percent", -1.0f, 1.0f, 0.0f, 1.0f, 0.0f } }, 0, nullptr },
    { "Frequency", "Frequency", true, 2, { { "Hz", 20.0f, 20000.0f, 0.0f, 3.0f, 650.0f }, { "NoteNameToMidiNote", 0.0f, 127.0f, 1.0f, 1.0f, 72.0f } }, 0, &props::frequencyCurrentMapping },
    { "PitchOffset", "Pitch", true, 2, { { "ScaleDegrees", -28.0f, 28.0f, 1.0f, 1.0f, 0.0f }, { "GenericSigned", -48.0f, 48.0f, 1.0f, 1.0f, 0.0f } }, 1, &props::pitchOffsetCurrentMapping },
    { "ModDepth", "Mod Depth", true, 1, { { "Percent", -1.0f, 1.0f, 0.0f, 1.0f, 0.5f } }, 0, nullptr },
    { "ModRate", "Rate", true, 2, { { "Hz", 0.01f, 20.0f, 0.0f, 3.0f, 0.25f }, { "SyncRateInverted", 0.0f, 27.0f, 1.0f, 1.0f, 7.0f } }, 1, &props::modRateCurrentMapping },
    { "ModShape", "Shape", true, 2, { { "PercentScaled", 0.0f, 1.0f, 0.0f, 1.0f, 0.0f }, { "LFOShapes", 0.0f, 3.0f, 1.0f, 1.0f, 0.0f } }, 1, &props::modShapeCurrentMapping },
    { "ModRandomize", "Randomize", true, 1, { { "Percent", 0.0f, 1.0f, 0.0f, 1.0f, 0.0f } }, 0, nullptr },
    { "ModPhaseOffset", "Offset", true, 1, { { "Degrees", -0.5f, 0.5f, 0.0f, 1.0f, 0.0f } }, 0, nullptr },
    { "WidthAmount", "Stereo", true, 1, { { "Percent", -1.0f, 1.0f, 0.0f, 1.0f, 0.0f } }, 0, nullptr },
    { "FeedbackNorm", "Feedback", true, 1, { { "Percent", 0.0f, 1.0f, 0.0f, 1.0f, 0.5f } }, 0, nullptr },
    { "DampingAmount", "Damping", true, 1, { { "Percent", 0.0f, 1.0f, 0.0f, 1.0f, 0.0f } }, 0, nullptr },
    { "NoteRate", "Note Rate", true, 1, { { "SyncRateZeroStartFree", 0.0f, 24.0f, 1.0f, 1.0f, 0.0f } }, 0, nullptr },
    { "RootNote", "Scale Root", false, 1, { { "NoteNameToMidiNote", 0.0f, 11.0f, 1.0f, 1.0f, 0.0f } }, 0, nullptr },
};

static_assert (std::size (parameterRows) == ZARVeloxenNode::numParameters);

// Each function gets its own converter object, built from its own copy of the range.
template <typename Converter>
void installConverters (ZARParameterMapping& mapping)
{
    mapping.valueToText = Converter (mapping.range);
    mapping.textToValue = Converter (mapping.range);
}

using ConverterInstaller = void (*) (ZARParameterMapping&);

ConverterInstaller findConverterInstaller (const juce::String& type)
{
    static const std::pair<const char*, ConverterInstaller> installers[] {
        { "Decibel", installConverters<ZARTextToValue_Decibel> },
        { "Percent", installConverters<ZARTextToValue_Percent> },
        { "PercentScaled", installConverters<ZARTextToValue_PercentScaled> },
        { "Degrees", installConverters<ZARTextToValue_Degrees> },
        { "Generic", installConverters<ZARTextToValue_Generic> },
        { "GenericSigned", installConverters<ZARTextToValue_GenericSigned> },
        { "Hz", installConverters<ZARTextToValue_Hz> },
        { "NoteNameToMidiNote", installConverters<ZARTextToValue_NoteNameToMidiNote> },
        { "ScaleDegrees", installConverters<ZARTextToValue_ScaleDegrees> },
        { "LFOShapes", installConverters<ZARTextToValue_LFOShapes> },
        { "SyncRateZeroStartFree", installConverters<ZARTextToValue_SyncRateZeroStartFree> },
        { "SyncRateInverted", installConverters<ZARTextToValue_SyncRateInverted> },
    };

    for (const auto& [name, installer] : installers)
        if (type == name)
            return installer;

    jassertfalse;
    return nullptr;
}

ZARParameterMapping buildMapping (const MappingRow& row)
{
    ZARParameterMapping mapping;
    mapping.typeName = row.type;
    mapping.rangeStart = row.start;
    mapping.rangeEnd = row.end;
    mapping.rangeInterval = row.interval;
    mapping.rangeShape = row.shape;
    mapping.defaultValue = row.defaultValue;

    if (mapping.typeName == ZARConverterTypeIds::Hz)
    {
        // The curve only lends its two functions; the range keeps interval 0 and skew 1.
        const ZARParameterCustomCurve_Hz curve (row.shape);
        mapping.range = juce::NormalisableRange<double> (row.start, row.end, curve.from0to1(), curve.to0to1());
    }
    else
    {
        mapping.range = juce::NormalisableRange<double> (row.start, row.end, row.interval, 1.0);
    }

    if (auto installer = findConverterInstaller (row.type))
        installer (mapping);

    return mapping;
}
} // namespace

ZARParameterInfo ZARVeloxenNode::getParameterInfo (int index)
{
    ZARParameterInfo info;

    if (! juce::isPositiveAndBelow (index, numParameters))
        return info;

    const auto& row = parameterRows[index];
    info.name = row.name;
    info.hostName = row.name;
    info.propertyName = row.propertyName;
    info.parameterID = "ZARVeloxenNode_Main_" + info.propertyName;
    info.nodeId = 3;
    info.parameterIndex = index;
    info.versionHint = 5;
    info.modulatable = row.modulatable;

    // Each kind needs its own prefix: a bare slot number would give all five kinds of a slot one
    // property, shared by every parameter, and a name XML readers refuse.
    if (row.modulatable)
        for (size_t kind = 0; kind < info.modulationPropertyPrefixes.size(); ++kind)
            info.modulationPropertyPrefixes[kind] = info.propertyName + ZARModulationPropertySuffixes[(int) kind];

    if (row.numMappings > 1)
    {
        info.hasSeveralMappings = true;
        info.defaultMapping = row.defaultMapping;
        info.currentMappingProperty = *row.currentMappingProperty;
    }

    for (int i = 0; i < row.numMappings; ++i)
        info.mappings.add (buildMapping (row.mappings[i]));

    return info;
}

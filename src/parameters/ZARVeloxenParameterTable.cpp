#include "parameters/ZARVeloxenParameterTable.h"

#include "constants/ZARConstants.h"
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
// Each function gets its own converter object, built from its own copy of the range.
template <typename Converter>
void installConverters (ZARParameterMapping& mapping)
{
    mapping.valueToText = Converter (mapping.range);
    mapping.textToValue = Converter (mapping.range);
}

using ConverterInstaller = void (*) (ZARParameterMapping&);

// In the order of ZARConverterKind.
constexpr ConverterInstaller converterInstallers[] {
    installConverters<ZARTextToValue_Decibel>,
    installConverters<ZARTextToValue_Percent>,
    installConverters<ZARTextToValue_PercentScaled>,
    installConverters<ZARTextToValue_Degrees>,
    installConverters<ZARTextToValue_Generic>,
    installConverters<ZARTextToValue_GenericSigned>,
    installConverters<ZARTextToValue_Hz>,
    installConverters<ZARTextToValue_NoteNameToMidiNote>,
    installConverters<ZARTextToValue_ScaleDegrees>,
    installConverters<ZARTextToValue_LFOShapes>,
    installConverters<ZARTextToValue_SyncRateZeroStartFree>,
    installConverters<ZARTextToValue_SyncRateInverted>,
};

static_assert (std::size (converterInstallers) == ZARConverterKindNames.size());

ZARParameterMapping buildMapping (const ZARVeloxenMappingRow& row)
{
    ZARParameterMapping mapping;
    const auto kind = (size_t) row.converter;
    mapping.typeName = juce::String (ZARConverterKindNames[kind].data(), ZARConverterKindNames[kind].size());
    mapping.rangeStart = row.start;
    mapping.rangeEnd = row.end;
    mapping.rangeInterval = row.interval;
    mapping.rangeShape = row.shape;
    mapping.defaultValue = row.defaultValue;

    if (row.converter == ZARConverterKind::Hz)
    {
        // The curve only lends its two functions; the range keeps interval 0 and skew 1.
        const ZARParameterCustomCurve_Hz curve (row.shape);
        mapping.range = juce::NormalisableRange<double> (row.start, row.end, curve.from0to1(), curve.to0to1());
    }
    else
    {
        mapping.range = juce::NormalisableRange<double> (row.start, row.end, row.interval, 1.0);
    }

    converterInstallers[kind](mapping);

    return mapping;
}
} // namespace

ZARParameterInfo makeVeloxenParameterInfo (int index)
{
    ZARParameterInfo info;

    if (! juce::isPositiveAndBelow (index, ZARVeloxenNumParameters))
        return info;

    const auto& row = ZARVeloxenParameterRows[(size_t) index];
    info.name = juce::String (row.name.data(), row.name.size());
    info.hostName = info.name;
    info.propertyName = juce::String (row.propertyName.data(), row.propertyName.size());
    info.parameterID = ZARVeloxenParameterIDs[index];
    info.nodeId = 3;
    info.parameterIndex = index;
    info.versionHint = 5;
    info.modulatable = row.modulatable;

    // Each kind needs its own prefix: a bare slot number would give all five kinds of a slot one
    // property, shared by every parameter, and a name XML readers refuse.
    if (row.modulatable)
        for (size_t kind = 0; kind < info.modulationPropertyPrefixes.size(); ++kind)
            info.modulationPropertyPrefixes[kind] = info.propertyName + ZARModulationPropertySuffixes[(int) kind];

    // Only a parameter with a choice of mappings keeps the choice in a property.
    jassert ((row.numMappings > 1) == (row.currentMappingProperty != nullptr));

    if (row.numMappings > 1)
    {
        info.hasSeveralMappings = true;
        info.defaultMapping = row.defaultMapping;
        info.currentMappingProperty = *row.currentMappingProperty;
    }

    for (int i = 0; i < row.numMappings; ++i)
        info.mappings.add (buildMapping (row.mappings[(size_t) i]));

    return info;
}

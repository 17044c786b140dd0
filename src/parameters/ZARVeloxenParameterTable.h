#pragma once

#include "constants/ZARConstants.h"
#include "parameters/ZARParameterInfo.h"

#include <array>
#include <string_view>

// The effect node's 17 parameters in host order: the one place of their identity. The node's slots,
// the host IDs, the parameter rows and the converters of every mapping are all read from here.

// A parameter's index in host order and in the node's value slots.
enum ZARVeloxenParameterSlot : int
{
    inputGainSlot = 0,
    outputGainSlot,
    dryWetSlot,
    numVoicesSlot,
    voiceSpreadSlot,
    frequencySlot,
    pitchOffsetSlot,
    modDepthSlot,
    modRateSlot,
    modShapeSlot,
    modRandomizeSlot,
    modPhaseOffsetSlot,
    widthSlot,
    feedbackSlot,
    dampingSlot,
    noteRateSlot,
    rootNoteSlot
};

// The text/value converter of a mapping; its name is the mapping's type name.
enum class ZARConverterKind : int
{
    Decibel,
    Percent,
    PercentScaled,
    Degrees,
    Generic,
    GenericSigned,
    Hz,
    NoteNameToMidiNote,
    ScaleDegrees,
    LFOShapes,
    SyncRateZeroStartFree,
    SyncRateInverted
};

inline constexpr std::array<std::string_view, 12> ZARConverterKindNames {
    "Decibel", "Percent", "PercentScaled", "Degrees", "Generic", "GenericSigned", "Hz", "NoteNameToMidiNote", "ScaleDegrees", "LFOShapes", "SyncRateZeroStartFree", "SyncRateInverted"
};

struct ZARVeloxenMappingRow
{
    ZARConverterKind converter;
    float start, end, interval, shape, defaultValue; // a shape other than 1 is the exponent of the hertz curve
};

struct ZARVeloxenParameterRow
{
    ZARVeloxenParameterSlot slot;
    std::string_view propertyName; // the host ID is the node type name, "_", and this
    std::string_view name;
    bool modulatable;
    int numMappings;
    std::array<ZARVeloxenMappingRow, 2> mappings;
    int defaultMapping;
    const juce::Identifier* currentMappingProperty;
};

namespace ZARVeloxenParameterTableDetail
{
using K = ZARConverterKind;
namespace props = ZARVeloxenNodeProperties;

inline constexpr std::array<ZARVeloxenParameterRow, 17> rows { {
    { inputGainSlot, "InputGain", "Input", true, 1, { { { K::Decibel, -60.0f, 12.0f, 0.0f, 1.0f, 0.0f } } }, 0, nullptr },
    { outputGainSlot, "OutputGain", "Output", true, 1, { { { K::Decibel, -60.0f, 12.0f, 0.0f, 1.0f, 0.0f } } }, 0, nullptr },
    { dryWetSlot, "DryWet", "Dry Wet", true, 1, { { { K::Percent, 0.0f, 1.0f, 0.0f, 1.0f, 0.5f } } }, 0, nullptr },
    { numVoicesSlot, "NumVoices", "Voices", false, 1, { { { K::Generic, 1.0f, 8.0f, 1.0f, 1.0f, 2.0f } } }, 0, nullptr },
    { voiceSpreadSlot, "VoiceSpread", "Span", true, 1, { { { K::Percent, -1.0f, 1.0f, 0.0f, 1.0f, 0.0f } } }, 0, nullptr },
    { frequencySlot, "Frequency", "Frequency", true, 2, { { { K::Hz, 20.0f, 20000.0f, 0.0f, 3.0f, 650.0f }, { K::NoteNameToMidiNote, 0.0f, 127.0f, 1.0f, 1.0f, 72.0f } } }, 0, &props::frequencyCurrentMapping },
    { pitchOffsetSlot, "PitchOffset", "Pitch", true, 2, { { { K::ScaleDegrees, -28.0f, 28.0f, 1.0f, 1.0f, 0.0f }, { K::GenericSigned, -48.0f, 48.0f, 1.0f, 1.0f, 0.0f } } }, 1, &props::pitchOffsetCurrentMapping },
    { modDepthSlot, "ModDepth", "Mod Depth", true, 1, { { { K::Percent, -1.0f, 1.0f, 0.0f, 1.0f, 0.5f } } }, 0, nullptr },
    { modRateSlot, "ModRate", "Rate", true, 2, { { { K::Hz, 0.01f, 20.0f, 0.0f, 3.0f, 0.25f }, { K::SyncRateInverted, 0.0f, 27.0f, 1.0f, 1.0f, 7.0f } } }, 1, &props::modRateCurrentMapping },
    { modShapeSlot, "ModShape", "Shape", true, 2, { { { K::PercentScaled, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f }, { K::LFOShapes, 0.0f, 3.0f, 1.0f, 1.0f, 0.0f } } }, 1, &props::modShapeCurrentMapping },
    { modRandomizeSlot, "ModRandomize", "Randomize", true, 1, { { { K::Percent, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f } } }, 0, nullptr },
    { modPhaseOffsetSlot, "ModPhaseOffset", "Offset", true, 1, { { { K::Degrees, -0.5f, 0.5f, 0.0f, 1.0f, 0.0f } } }, 0, nullptr },
    { widthSlot, "WidthAmount", "Stereo", true, 1, { { { K::Percent, -1.0f, 1.0f, 0.0f, 1.0f, 0.0f } } }, 0, nullptr },
    { feedbackSlot, "FeedbackNorm", "Feedback", true, 1, { { { K::Percent, 0.0f, 1.0f, 0.0f, 1.0f, 0.5f } } }, 0, nullptr },
    { dampingSlot, "DampingAmount", "Damping", true, 1, { { { K::Percent, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f } } }, 0, nullptr },
    { noteRateSlot, "NoteRate", "Note Rate", true, 1, { { { K::SyncRateZeroStartFree, 0.0f, 24.0f, 1.0f, 1.0f, 0.0f } } }, 0, nullptr },
    { rootNoteSlot, "RootNote", "Scale Root", false, 1, { { { K::NoteNameToMidiNote, 0.0f, 11.0f, 1.0f, 1.0f, 0.0f } } }, 0, nullptr },
} };

consteval bool rowsAreWellFormed()
{
    for (size_t i = 0; i < rows.size(); ++i)
    {
        const auto& row = rows[i];
        if ((size_t) row.slot != i || row.numMappings < 1 || row.numMappings > 2)
            return false;
        if (row.defaultMapping < 0 || row.defaultMapping >= row.numMappings)
            return false;
        for (int m = 0; m < row.numMappings; ++m)
            if ((size_t) row.mappings[(size_t) m].converter >= ZARConverterKindNames.size())
                return false;
    }
    return true;
}
static_assert (rowsAreWellFormed(), "each row sits at its slot's index with one or two known mappings");
} // namespace ZARVeloxenParameterTableDetail

inline constexpr const auto& ZARVeloxenParameterRows = ZARVeloxenParameterTableDetail::rows;
inline constexpr int ZARVeloxenNumParameters = (int) ZARVeloxenParameterRows.size();

// The 17 host parameter IDs in host order: node type name, underscore, property name.
inline const juce::StringArray ZARVeloxenParameterIDs = []
{
    juce::StringArray ids;
    for (const auto& row : ZARVeloxenParameterRows)
        ids.add (ZARVeloxenNodeTypeName + "_" + juce::String (row.propertyName.data(), row.propertyName.size()));
    return ids;
}();

// The parameter info the node hands out for a slot; an empty info outside 0..16.
ZARParameterInfo makeVeloxenParameterInfo (int index);

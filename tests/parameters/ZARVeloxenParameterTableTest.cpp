/*
 * Checks the parameter records that ZARVeloxenNode::getParameterInfo builds against numbers and
 * texts written out by hand. Two parameterised suites walk those lists, one entry per mapping and
 * one per parameter, and each test fetches its own record, so the tests share no state and can run
 * in any order. The plain tests after them cover what a list cannot show: the hertz curve, indexes
 * outside the table, independence of two records, and the round trip from value to text and back.
 * A deliberate change to the table therefore needs the matching row changed here too.
 */
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "constants/ZARConstants.h"
#include "engine/ZARVeloxenNode.h"

namespace
{
// Only the round-trip loop at the end follows this count. The two row lists spell out parameters 0
// to 16, and index 17 is tested as outside the table, so a new parameter needs edits in those
// places as well.
constexpr int numRows = ZARVeloxenNode::numParameters;

// A null identifier becomes an empty string, which lets a row write "" for a parameter that has no
// current-mapping property.
juce::String propertyOf (const juce::Identifier& id)
{
    return id.isNull() ? juce::String() : id.toString();
}

// ---------------------------------------------------------------------------------------------
// Every mapping: type, start, end, interval, shape, default.
struct MappingExpectation
{
    // The row in the parameter table, then the position in that row's list of mappings; both count
    // from 0.
    int parameter, mapping;
    const char* type;
    // Compared for exact equality, so a bound that a float cannot hold has to be written as the
    // nearest float. An interval of 0 means a continuous range, anything above 0 a stepped one.
    double start, end, interval;
    float shape, defaultValue;
};

// GoogleTest finds this by argument-dependent lookup and uses it to name the failing row, so it
// has to stay in the namespace of the struct. It indexes the ID table unchecked: a row's parameter
// must be a valid index.
std::ostream& operator<< (std::ostream& os, const MappingExpectation& e)
{
    return os << ZARVeloxenParameterIDs[e.parameter] << " mapping " << e.mapping;
}

class ParameterTableMapping : public testing::TestWithParam<MappingExpectation>
{
};

TEST_P (ParameterTableMapping, HasTheRowsNumbersAndALinearRange)
{
    const auto& e = GetParam();
    const auto info = ZARVeloxenNode::getParameterInfo (e.parameter);
    // Has to stop the test, not just record a failure: getReference below needs an index that
    // exists.
    ASSERT_GT (info.mappings.size(), e.mapping);
    const auto& m = info.mappings.getReference (e.mapping);

    EXPECT_EQ (m.typeName.toString(), e.type);
    EXPECT_EQ (m.range.start, e.start);
    EXPECT_EQ (m.range.end, e.end);
    EXPECT_EQ (m.range.interval, e.interval);
    // Holds for the hertz mappings too. Their curve comes from the range's own conversion
    // functions, not from JUCE's skew, which is why the midpoint is tested separately below.
    EXPECT_EQ (m.range.skew, 1.0);
    EXPECT_FALSE (m.range.symmetricSkew);
    // The mapping keeps its bounds a second time as floats. Widened to double they must equal the
    // range exactly, so the two copies cannot drift apart.
    EXPECT_EQ ((double) m.rangeStart, m.range.start);
    EXPECT_EQ ((double) m.rangeEnd, m.range.end);
    EXPECT_EQ ((double) m.rangeInterval, m.range.interval);
    EXPECT_EQ (m.rangeShape, e.shape);
    EXPECT_EQ (m.defaultValue, e.defaultValue);
    EXPECT_TRUE (m.valueToText);
    EXPECT_TRUE (m.textToValue);

    // Only the hertz curve moves the middle of the range off the middle of the travel.
    const auto middle = m.range.convertFrom0to1 (0.5);

    // For 20 to 20000 the curve puts the middle near 632, well under the limit of 2002, while a
    // linear range would give 10010. For the 0.01 to 20 range it is about 0.62 against a limit of
    // about 2.
    if (std::string (e.type) == "Hz")
        EXPECT_LT (middle, (e.start + e.end) * 0.1);
    else
        EXPECT_NEAR (middle, (e.start + e.end) / 2.0, 1.0e-9);
}

// Parameters 5, 6, 8 and 9 have two mappings and so two entries each. A mapping missing from this
// list is not noticed here; the count in the per-parameter suite catches one added to the table.
INSTANTIATE_TEST_SUITE_P (AllRows, ParameterTableMapping, testing::Values (MappingExpectation { 0, 0, "Decibel", -60, 12, 0, 1, 0 }, MappingExpectation { 1, 0, "Decibel", -60, 12, 0, 1, 0 }, MappingExpectation { 2, 0, "Percent", 0, 1, 0, 1, 0.5f }, MappingExpectation { 3, 0, "Generic", 1, 8, 1, 1, 2 }, MappingExpectation { 4, 0, "Percent", -1, 1, 0, 1, 0 }, MappingExpectation { 5, 0, "Hz", 20, 20000, 0, 3, 650 }, MappingExpectation { 5, 1, "NoteNameToMidiNote", 0, 127, 1, 1, 72 }, MappingExpectation { 6, 0, "ScaleDegrees", -28, 28, 1, 1, 0 }, MappingExpectation { 6, 1, "GenericSigned", -48, 48, 1, 1, 0 }, MappingExpectation { 7, 0, "Percent", -1, 1, 0, 1, 0.5f }, MappingExpectation { 8, 0, "Hz", 0.009999999776482582, 20, 0, 3, 0.25f }, // nearest float to 0.01
                                                                           MappingExpectation { 8, 1, "SyncRateInverted", 0, 27, 1, 1, 7 }, MappingExpectation { 9, 0, "PercentScaled", 0, 1, 0, 1, 0 }, MappingExpectation { 9, 1, "LFOShapes", 0, 3, 1, 1, 0 }, MappingExpectation { 10, 0, "Percent", 0, 1, 0, 1, 0 }, MappingExpectation { 11, 0, "Degrees", -0.5, 0.5, 0, 1, 0 }, MappingExpectation { 12, 0, "Percent", -1, 1, 0, 1, 0 }, MappingExpectation { 13, 0, "Percent", 0, 1, 0, 1, 0.5f }, MappingExpectation { 14, 0, "Percent", 0, 1, 0, 1, 0 }, MappingExpectation { 15, 0, "SyncRateZeroStartFree", 0, 24, 1, 1, 0 }, MappingExpectation { 16, 0, "NoteNameToMidiNote", 0, 11, 1, 1, 0 }));

// ---------------------------------------------------------------------------------------------
// What a host shows for a fresh instance: default mapping, its default as text and as 0..1.
struct DefaultExpectation
{
    int parameter;
    const char* name;
    bool modulatable;
    // The default mapping is an index into the parameter's mappings and need not be 0: Pitch, Rate
    // and Shape start on their second one.
    int numMappings, defaultMapping;
    const char* currentMappingProperty;
    std::string hostText; // UTF-8
    // Where the default sits in the default mapping's range, from 0 to 1. Mod Depth has 0.5 in -1
    // to 1, which gives 1.5 / 2 = 0.75.
    double normalised;
};

std::ostream& operator<< (std::ostream& os, const DefaultExpectation& e)
{
    return os << ZARVeloxenParameterIDs[e.parameter];
}

class ParameterTableRow : public testing::TestWithParam<DefaultExpectation>
{
};

TEST_P (ParameterTableRow, DescribesTheParameter)
{
    const auto& e = GetParam();
    const auto info = ZARVeloxenNode::getParameterInfo (e.parameter);

    EXPECT_EQ (info.name, e.name);
    EXPECT_EQ (info.hostName, info.name);
    EXPECT_EQ (info.parameterID, ZARVeloxenParameterIDs[e.parameter]);
    // Ties the ID to the property name: renaming the property changes the ID as well.
    EXPECT_EQ (info.parameterID, "ZARVeloxenNode_Main_" + info.propertyName);
    EXPECT_EQ (info.nodeId, 3);
    EXPECT_EQ (info.parameterIndex, e.parameter);
    EXPECT_EQ (info.versionHint, 5);
    EXPECT_EQ (info.modulatable, e.modulatable);
    EXPECT_EQ (info.modulationChannelBase, -1);

    // Modulatable rows name their five modulation properties after themselves, the others have none.
    for (size_t kind = 0; kind < info.modulationPropertyPrefixes.size(); ++kind)
        EXPECT_EQ (info.modulationPropertyPrefixes[kind],
                   e.modulatable ? info.propertyName + ZARModulationPropertySuffixes[(int) kind] : juce::String());

    EXPECT_TRUE (info.modulationSlotNames.empty());
    EXPECT_EQ (info.mappings.size(), e.numMappings);
    // The flag has to agree with the number of mappings, as callers may read either one.
    EXPECT_EQ (info.hasSeveralMappings, e.numMappings == 2);
    EXPECT_EQ (info.defaultMapping, e.defaultMapping);
    EXPECT_EQ (propertyOf (info.currentMappingProperty), e.currentMappingProperty);
}

TEST_P (ParameterTableRow, DefaultShowsAndNormalisesAsExpected)
{
    const auto& e = GetParam();
    const auto info = ZARVeloxenNode::getParameterInfo (e.parameter);
    // Guards the getReference below, and fails the test if the default mapping points outside the
    // list.
    ASSERT_TRUE (juce::isPositiveAndBelow (info.defaultMapping, info.mappings.size()));
    const auto& m = info.mappings.getReference (info.defaultMapping);

    // toStdString yields UTF-8, so the degree sign in the Offset row compares byte for byte.
    EXPECT_EQ (m.valueToText (m.defaultValue, true).toStdString(), e.hostText);
    EXPECT_NEAR (m.range.convertTo0to1 (m.defaultValue), e.normalised, 1.0e-5);
}

// The Frequency value is the inverse of the hertz curve: 630 / 19980 * 999 + 1 = 32.5, whose log10
// is about 1.512, and a third of that is about 0.504.
INSTANTIATE_TEST_SUITE_P (AllRows, ParameterTableRow, testing::Values (DefaultExpectation { 0, "Input", true, 1, 0, "", "0.0 dB", 60.0 / 72.0 }, DefaultExpectation { 1, "Output", true, 1, 0, "", "0.0 dB", 60.0 / 72.0 }, DefaultExpectation { 2, "Dry Wet", true, 1, 0, "", "50%", 0.5 }, DefaultExpectation { 3, "Voices", false, 1, 0, "", "2", 1.0 / 7.0 }, DefaultExpectation { 4, "Span", true, 1, 0, "", "0%", 0.5 }, DefaultExpectation { 5, "Frequency", true, 2, 0, "FrequencyCurrentMapping", "650 Hz", std::log10 (630.0 / 19980.0 * 999.0 + 1.0) / 3.0 }, DefaultExpectation { 6, "Pitch", true, 2, 1, "PitchOffsetCurrentMapping", "0", 0.5 }, DefaultExpectation { 7, "Mod Depth", true, 1, 0, "", "50%", 0.75 }, DefaultExpectation { 8, "Rate", true, 2, 1, "ModRateCurrentMapping", "2 Bar", 7.0 / 27.0 }, DefaultExpectation { 9, "Shape", true, 2, 1, "ModShapeCurrentMapping", "Sine", 0.0 }, DefaultExpectation { 10, "Randomize", true, 1, 0, "", "0%", 0.0 }, DefaultExpectation { 11, "Offset", true, 1, 0, "", "0°", 0.5 }, DefaultExpectation { 12, "Stereo", true, 1, 0, "", "0%", 0.5 }, DefaultExpectation { 13, "Feedback", true, 1, 0, "", "50%", 0.5 }, DefaultExpectation { 14, "Damping", true, 1, 0, "", "0%", 0.0 }, DefaultExpectation { 15, "Note Rate", true, 1, 0, "", "Free", 0.0 }, DefaultExpectation { 16, "Scale Root", false, 1, 0, "", "C-2", 0.0 }));

// The mappings a switch selects show their own defaults.
TEST (ParameterTable, AlternativeMappingsShowTheirDefaults)
{
    struct Case
    {
        int parameter, mapping;
        std::string text;
    };

    // These are the mappings of the two-mapping parameters that are not their default, so the
    // per-parameter suite does not see their texts.
    for (const auto& c : { Case { 5, 1, "C4" }, Case { 6, 0, "Root" }, Case { 8, 0, "0.25 Hz" }, Case { 9, 0, "0%" } })
    {
        // Held by value: the record is a temporary that is gone after this statement, and a
        // reference into it would dangle.
        const auto m = ZARVeloxenNode::getParameterInfo (c.parameter).mappings[c.mapping];
        EXPECT_EQ (m.valueToText (m.defaultValue, true).toStdString(), c.text) << c.parameter;
    }
}

// ---------------------------------------------------------------------------------------------
TEST (ParameterTable, HertzMappingsFollowTheExponentialCurve)
{
    // The curve is start + length * (1000^x - 1) / 999, which meets the start at x = 0 and the end
    // at x = 1. At 0.5 the power is about 31.62, giving roughly 632.5 Hz.
    const auto frequency = ZARVeloxenNode::getParameterInfo (5).mappings[0].range;
    EXPECT_NEAR (frequency.convertFrom0to1 (0.5), 20.0 + 19980.0 * (std::sqrt (1000.0) - 1.0) / 999.0, 0.01);
    EXPECT_NEAR (frequency.convertTo0to1 (650.0), 0.504, 1.0e-3);
    EXPECT_NEAR (frequency.convertFrom0to1 (1.0), 20000.0, 0.01);

    const auto rate = ZARVeloxenNode::getParameterInfo (8).mappings[0].range;
    EXPECT_NEAR (rate.convertFrom0to1 (0.5), 0.623, 1.0e-3);
    // The inverse of the same curve: 0.24 / 19.99 * 999 + 1 is about 12.99, so 0.25 Hz sits near
    // 0.371.
    EXPECT_NEAR (rate.convertTo0to1 (0.25), std::log10 ((0.25 - 0.01) / 19.99 * 999.0 + 1.0) / 3.0, 1.0e-5);
}

TEST (ParameterTable, IndexesOutsideTheTableGiveTheEmptyRecord)
{
    // -1 and 17 are the direct neighbours of the valid indexes; the other two lie far outside,
    // down to the smallest int.
    for (const int index : { -1, 17, 1000, std::numeric_limits<int>::min() })
    {
        const auto info = ZARVeloxenNode::getParameterInfo (index);
        EXPECT_TRUE (info.name.isEmpty() && info.hostName.isEmpty() && info.parameterID.isEmpty() && info.propertyName.isEmpty());
        EXPECT_EQ (info.nodeId, 0);
        // The same index as the real first row, so it cannot tell an empty record apart. The empty
        // ID or the version hint of 0 can.
        EXPECT_EQ (info.parameterIndex, 0);
        EXPECT_EQ (info.versionHint, 0);
        // Points at a mapping that does not exist here, as the list is empty; callers must check
        // its size before using this index.
        EXPECT_EQ (info.defaultMapping, 0);
        EXPECT_EQ (info.modulationChannelBase, -1);
        EXPECT_FALSE (info.modulatable);
        EXPECT_FALSE (info.hasSeveralMappings);
        EXPECT_TRUE (info.currentMappingProperty.isNull());
        EXPECT_TRUE (info.mappings.isEmpty());
        EXPECT_TRUE (info.modulationSlotNames.empty());
    }
}

TEST (ParameterTable, EachCallBuildsAnIndependentRecord)
{
    auto first = ZARVeloxenNode::getParameterInfo (0);
    const auto second = ZARVeloxenNode::getParameterInfo (0);

    first.name = "changed";
    // Changes both a converter and a bound of the first record, since either could be shared
    // between records by mistake.
    first.mappings.getReference (0).valueToText = [] (float, bool)
    { return juce::String ("changed"); };
    first.mappings.getReference (0).range.end = 100.0;

    EXPECT_EQ (second.name, "Input");
    EXPECT_EQ (second.mappings[0].valueToText (0.0f, true), "0.0 dB");
    EXPECT_EQ (second.mappings[0].range.end, 12.0);
    // 40 lies above the range and is clamped to its end, 12. A converter that looked at the first
    // record's changed end of 100 would let 40 through.
    EXPECT_EQ (second.mappings[0].textToValue ("40"), 12.0f); // its converter kept its own range
}

// ---------------------------------------------------------------------------------------------
// The host text spells accidentals in ASCII; the converters read only that spelling.
juce::String asHostText (const juce::String& text)
{
    return text.replace (ZARGlyphs::sharp, "#").replace (ZARGlyphs::flat, "b");
}

// Typing back what a host shows lands on the same value: exactly for stepped mappings, and on a
// value that shows the same text for continuous ones.
TEST (ParameterTable, ShownTextReadsBackToTheSameStep)
{
    for (int index = 0; index < numRows; ++index)
    {
        const auto info = ZARVeloxenNode::getParameterInfo (index);

        for (int mappingIndex = 0; mappingIndex < info.mappings.size(); ++mappingIndex)
        {
            const auto& m = info.mappings.getReference (mappingIndex);
            // At or below its start a decibel mapping shows a text that cannot be read back, so
            // those points need their own expectation.
            const auto isFloor = [&] (float v)
            { return m.typeName.toString() == "Decibel" && v <= m.rangeStart; };

            for (int i = 0; i <= 100; ++i)
            {
                // Takes 101 evenly spaced points, both ends included, and snaps each to a value
                // the mapping can hold. For Voices, 10 % gives 1.7 and snaps to 2; several points
                // may land on the same step.
                const auto plain = (float) m.range.snapToLegalValue (m.range.convertFrom0to1 (i / 100.0));
                const auto text = asHostText (m.valueToText (plain, true));
                // Snapped like the original, so that stepped mappings can be compared for exact
                // equality.
                const auto back = (float) m.range.snapToLegalValue (m.textToValue (text));
                SCOPED_TRACE (info.parameterID + " mapping " + juce::String (mappingIndex) + " at " + juce::String (i) + "%: " + text);

                if (isFloor (plain))
                {
                    EXPECT_EQ (back, 0.0f); // the floor text has no number and reads as 0 dB
                    continue;
                }

                // Continuous values lose digits when shown, so the value read back may differ
                // slightly; there only the text has to come out the same.
                if (m.range.interval > 0.0)
                    EXPECT_EQ (back, plain);
                else
                    EXPECT_EQ (asHostText (m.valueToText (back, true)), text);
            }
        }
    }
}
} // namespace

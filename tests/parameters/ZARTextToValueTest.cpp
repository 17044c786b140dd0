/*
 * Checks the converters between parameter values and their texts with tables of literal cases. The
 * make function builds a converter class on a range and stores it behind two function objects, one
 * per direction, so cases for different classes share one type. TextCase rows go through
 * ValueToText, which compares strings exactly; ValueCase rows go through TextToValue, which allows
 * float rounding. Rows refer to the converters by reference, so those live at namespace scope and
 * outlast the tests. The tests at the end look at converter members directly.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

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
using Range = juce::NormalisableRange<double>;
using ToText = std::function<juce::String (float, bool)>;
using ToValue = std::function<float (const juce::String&)>;

// Converters on the ranges the parameter table gives them (and a few others the behaviour depends on).
struct Converter
{
    const char* label;
    ToText toText;
    ToValue toValue;
};

// C needs a constructor from a range and two call operators: value and unit flag to text, and text
// to value.
template <typename C>
Converter make (const char* label, double start, double end, double interval = 0.0)
{
    // The last argument is the skew; 1.0 keeps the range linear. An interval of 0 means that
    // values are continuous.
    const Range range (start, end, interval, 1.0);
    // Two separate converter objects are stored, so one direction cannot depend on state left by
    // the other.
    return { label, C (range), C (range) };
}

const Converter decibel = make<ZARTextToValue_Decibel> ("Decibel -60..12", -60, 12);
// Starts above the point where the floor follows the range, so -12 is shown as a number and not as
// minus infinity.
const Converter decibelShort = make<ZARTextToValue_Decibel> ("Decibel -12..12", -12, 12);
// The floor becomes -30, half a decibel above the range start, so the lowest stretch of the range
// is shown as minus infinity.
const Converter decibelFractional = make<ZARTextToValue_Decibel> ("Decibel -30.5..0", -30.5, 0);
const Converter percent = make<ZARTextToValue_Percent> ("Percent -1..1", -1, 1);
const Converter percentUnipolar = make<ZARTextToValue_Percent> ("Percent 0..1", 0, 1);
const Converter percentScaled = make<ZARTextToValue_PercentScaled> ("PercentScaled 0..1", 0, 1);
// A range that does not start at 0 tells a share of the span from a plain factor of 100: 3 is (3 -
// 2) / (6 - 2), which is 25%.
const Converter percentScaledOffset = make<ZARTextToValue_PercentScaled> ("PercentScaled 2..6", 2, 6);
// The value counts full turns: 0.25 * 360 is 90 degrees, and the ends are half a turn either way.
const Converter degrees = make<ZARTextToValue_Degrees> ("Degrees", -0.5, 0.5);
const Converter voices = make<ZARTextToValue_Generic> ("Generic 1..8", 1, 8, 1);
// Range 0 to 1 with interval 1 is what turns the generic converter into an On/Off switch.
const Converter onOff = make<ZARTextToValue_Generic> ("Generic 0..1 step 1", 0, 1, 1);
// A fractional interval brings decimals into the text, so 2.5 reads 2.50, while an interval of 1
// gives whole numbers.
const Converter halves = make<ZARTextToValue_Generic> ("Generic 0..4 step 0.5", 0, 4, 0.5);
const Converter semitones = make<ZARTextToValue_GenericSigned> ("GenericSigned -48..48", -48, 48, 1);
const Converter signedFine = make<ZARTextToValue_GenericSigned> ("GenericSigned -1..1", -1, 1);
const Converter hertz = make<ZARTextToValue_Hz> ("Hz 20..20000", 20, 20000);
// The start is a float literal widened to double, so the float 0.01f equals the start exactly and
// does not fall just beside it.
const Converter lfoHertz = make<ZARTextToValue_Hz> ("Hz 0.01..20", 0.01f, 20);
const Converter bipolarHertz = make<ZARTextToValue_Hz> ("Hz -100..100", -100, 100);
const Converter noteName = make<ZARTextToValue_NoteNameToMidiNote> ("Note 0..127", 0, 127, 1);
// Covers the lowest octave alone: C-2 is 0 and B-2 is 11, so a typed note needs octave -2 to be in
// range.
const Converter pitchClassConverter = make<ZARTextToValue_NoteNameToMidiNote> ("Note 0..11", 0, 11, 1);
// Seven steps make an octave, so the range spans four octaves each way.
const Converter scaleDegrees = make<ZARTextToValue_ScaleDegrees> ("ScaleDegrees -28..28", -28, 28, 1);
const Converter scaleDegreesUp = make<ZARTextToValue_ScaleDegrees> ("ScaleDegrees 0..28", 0, 28, 1);
const Converter shapesConverter = make<ZARTextToValue_LFOShapes> ("LFOShapes", 0, 3, 1);
// Position 0 is Free and the tempo names start at 1. The range ends at 24, before the names do, so
// the text side can show names that the value side clamps away.
const Converter noteRate = make<ZARTextToValue_SyncRateZeroStartFree> ("SyncRateZeroStartFree", 0, 24, 1);
// Runs through the same names backwards: name index = 31 - value, so 7 gives 24, "2 Bar", and 15
// gives 16, "1/4".
const Converter lfoRate = make<ZARTextToValue_SyncRateInverted> ("SyncRateInverted", 0, 27, 1);

struct TextCase
{
    // A reference, so a row must name a converter that outlives the tests, not a temporary.
    const Converter& converter;
    float value;
    bool withUnit;
    std::string expected; // UTF-8
};

// GoogleTest prints a failing row's parameter through this operator; without it the report would
// show raw bytes.
std::ostream& operator<< (std::ostream& os, const TextCase& c)
{
    return os << c.converter.label << " (" << c.value << (c.withUnit ? ", unit)" : ", bare)");
}

struct ValueCase
{
    const Converter& converter;
    std::string text; // UTF-8
    float expected;
};

std::ostream& operator<< (std::ostream& os, const ValueCase& c)
{
    return os << c.converter.label << " \"" << c.text << "\"";
}

// ---------------------------------------------------------------------------------------------
class ValueToText : public testing::TestWithParam<TextCase>
{
};

TEST_P (ValueToText, ShowsTheExpectedText)
{
    const auto& c = GetParam();
    // toStdString returns UTF-8, which is compared byte by byte with the literals here, so this
    // file must stay UTF-8 for the infinity, degree and sharp signs to match.
    EXPECT_EQ (c.converter.toText (c.value, c.withUnit).toStdString(), c.expected);
}

// The floor is compared with the unrounded value: -59.96 is above -60 and prints as -60.0, while
// -60 and the out-of-range -75 print as minus infinity. The unit flag decides about " dB" and
// leaves the number alone.
INSTANTIATE_TEST_SUITE_P (Decibel, ValueToText, testing::Values (TextCase { decibel, -60.0f, true, "-∞ dB" }, TextCase { decibel, -60.0f, false, "-∞" }, TextCase { decibel, -75.0f, true, "-∞ dB" }, TextCase { decibel, -59.96f, true, "-60.0 dB" }, TextCase { decibel, -0.04f, true, "0.0 dB" }, // only the decibel text drops the sign of a rounded zero
                                                                 TextCase { decibel, -0.05f, true, "-0.1 dB" },                                                                                                                                                                                      // -0.05f lies just below -0.05
                                                                 TextCase { decibel, 0.0f, false, "0.0" }, TextCase { decibel, 12.0f, true, "12.0 dB" }, TextCase { decibel, -6.25f, false, "-6.2" },                                                                                                // an exact half rounds to even, as printf does
                                                                 TextCase { decibelShort, -12.0f, true, "-12.0 dB" }, TextCase { decibelShort, -60.0f, true, "-∞ dB" },                                                                                                                              // the floor stays -60 on short ranges
                                                                 TextCase { decibelFractional, -29.96f, true, "-30.0 dB" }, TextCase { decibelFractional, -30.0f, true, "-∞ dB" }));                                                                                                                 // floor = start truncated toward zero

// The value is scaled first and rounded to a whole number afterwards: 0.125 becomes 12.5 and then
// 13, and -0.004 becomes -0.4 and then 0. For degrees, 0.125 * 360 is 45.
INSTANTIATE_TEST_SUITE_P (Percent, ValueToText, testing::Values (TextCase { percentUnipolar, 0.5f, true, "50%" }, TextCase { percent, -1.0f, true, "-100%" }, TextCase { percent, 1.0f, false, "100" }, TextCase { percent, 0.125f, true, "13%" }, // half away from zero
                                                                 TextCase { percent, -0.125f, true, "-13%" }, TextCase { percent, -0.004f, true, "0%" },                                                                                           // a rounded zero has no sign
                                                                 TextCase { percentScaled, 0.25f, true, "25%" }, TextCase { percentScaled, 1.0f, false, "100" }, TextCase { percentScaledOffset, 3.0f, true, "25%" }, TextCase { degrees, 0.25f, true, "90°" }, TextCase { degrees, -0.5f, true, "-180°" }, TextCase { degrees, 0.125f, false, "45" }));

// A switch rounds before it picks a word, so 0.4 is Off. The signed converter puts a plus before
// positive values and leaves zero bare, with the same choice of decimals: 12 on interval 1 gives
// +12, and 0.5 on a continuous range gives +0.50.
INSTANTIATE_TEST_SUITE_P (Generic, ValueToText, testing::Values (TextCase { voices, 2.0f, true, "2" }, TextCase { voices, 2.5f, true, "3" },                                                                                                                                                                                                                                                                // half away from zero
                                                                 TextCase { onOff, 1.0f, true, "On" }, TextCase { onOff, 0.0f, true, "Off" }, TextCase { onOff, 0.4f, false, "Off" }, TextCase { halves, 2.5f, true, "2.50" }, TextCase { semitones, 12.0f, true, "+12" }, TextCase { semitones, -12.0f, true, "-12" }, TextCase { semitones, 0.0f, true, "0" }, TextCase { semitones, -2.5f, true, "-3" }, // half away from zero
                                                                 TextCase { signedFine, 0.5f, true, "+0.50" }, TextCase { signedFine, -0.25f, false, "-0.25" }));

INSTANTIATE_TEST_SUITE_P (Hz, ValueToText, testing::Values (TextCase { lfoHertz, 0.25f, true, "0.25 Hz" }, TextCase { lfoHertz, 0.01f, true, "0.01 Hz" }, TextCase { hertz, 9.996f, true, "10.00 Hz" },                                                                                                                                                                                                                                                                                               // the branch is chosen before rounding
                                                            TextCase { hertz, 20.0f, true, "20.0 Hz" }, TextCase { hertz, 650.0f, true, "650 Hz" }, TextCase { hertz, 999.6f, true, "1000 Hz" }, TextCase { hertz, 1000.0f, true, "1.00 kHz" }, TextCase { hertz, 1500.0f, false, "1.50" }, TextCase { hertz, 12500.0f, true, "12.5 kHz" }, TextCase { hertz, 20000.0f, true, "20.0 kHz" }, TextCase { bipolarHertz, -0.0f, true, "0.00 Hz" }, TextCase { bipolarHertz, -1.0e-39f, true, "0.00 Hz" }, // denormals count as zero
                                                            TextCase { bipolarHertz, -55.0f, true, "-55.0 Hz" }));

// The note is the remainder by 12 and the octave is the quotient minus 2: 69 is 5 * 12 + 9, so A
// in octave 3, and 127 is 10 * 12 + 7, so G8. Values outside the range give an empty text instead
// of the nearest note.
INSTANTIATE_TEST_SUITE_P (NoteName, ValueToText, testing::Values (TextCase { noteName, 60.0f, true, "C3" }, TextCase { noteName, 61.0f, false, "C♯3" }, TextCase { noteName, 0.0f, true, "C-2" }, TextCase { noteName, 127.0f, true, "G8" }, TextCase { noteName, 128.0f, true, "" }, TextCase { noteName, -1.0f, true, "" }, TextCase { noteName, 69.4f, true, "A3" }, TextCase { noteName, 60.5f, true, "C♯3" }, // half away from zero
                                                                  TextCase { pitchClassConverter, 10.0f, true, "A♯-2" }));

// Degrees are counted from 0 but named from 1, so 2 is the 3rd and 20 the 21st. Multiples of 7 are
// named as octaves: 14 is 2 Oct. 30 is beyond the named degrees and shows its number. Rounding
// gives -1.5 as -1, the 2nd downwards, but 1.5 as 2, the 3rd upwards.
INSTANTIATE_TEST_SUITE_P (ScaleDegrees, ValueToText, testing::Values (TextCase { scaleDegrees, 0.0f, true, "Root" }, TextCase { scaleDegrees, 2.0f, true, "+3rd" }, TextCase { scaleDegrees, -7.0f, true, "-Oct" }, TextCase { scaleDegrees, 14.0f, false, "+2 Oct" }, TextCase { scaleDegrees, 20.0f, true, "+21st" }, TextCase { scaleDegrees, -28.0f, true, "-4 Oct" }, TextCase { scaleDegrees, 30.0f, true, "+30" }, TextCase { scaleDegrees, -0.5f, true, "Root" }, // halves round toward plus infinity
                                                                      TextCase { scaleDegrees, 1.5f, true, "+3rd" }, TextCase { scaleDegrees, -1.5f, true, "-2nd" }, TextCase { scaleDegreesUp, 4.0f, true, "5th" }));                                                                                                                                                                                                                                                    // no sign on a range that starts at 0

// The value is rounded to the nearest shape, 2.4 to 2 and 2.5 to 3. An index outside the shapes
// falls back to Sine and is not clamped, so 5 does not give Square.
INSTANTIATE_TEST_SUITE_P (Shapes, ValueToText, testing::Values (TextCase { shapesConverter, 0.0f, true, "Sine" }, TextCase { shapesConverter, 1.0f, true, "Triangle" }, TextCase { shapesConverter, 2.4f, true, "Ramp" }, TextCase { shapesConverter, 2.5f, true, "Square" }, TextCase { shapesConverter, 5.0f, true, "Sine" }, TextCase { shapesConverter, -1.0f, true, "Sine" }));

// Without the unit the text stops before "Bar" but keeps the space, and a triplet loses its T too,
// so "1 Bar T" and "1 Bar" both become "1 ". A negative note rate gives the first tempo name, not
// Free. The inverted rate rounds before it subtracts: 14.5 becomes 15 and 31 - 15 is 16, "1/4";
// subtracting first would give 16.5 and round to 17. Its limits work on the result: 35 gives -4,
// raised to 1, and -2 gives 33, lowered to 31.
INSTANTIATE_TEST_SUITE_P (TempoDivisions, ValueToText, testing::Values (TextCase { noteRate, 0.0f, true, "Free" }, TextCase { noteRate, 1.0f, true, "1/128" }, TextCase { noteRate, 16.0f, true, "1/4" }, TextCase { noteRate, 15.5f, true, "1/4" },                                                                                                                                            // half away from zero
                                                                        TextCase { noteRate, 20.0f, true, "1 Bar T" }, TextCase { noteRate, 20.0f, false, "1 " }, TextCase { noteRate, 22.0f, true, "1 Bar" }, TextCase { noteRate, 22.0f, false, "1 " }, TextCase { noteRate, 24.0f, true, "2 Bar" }, TextCase { noteRate, 24.0f, false, "2 " }, TextCase { noteRate, 40.0f, true, "32 Bar" }, // index limited to the 31 names
                                                                        TextCase { noteRate, -3.0f, true, "1/128" }, TextCase { lfoRate, 7.0f, true, "2 Bar" }, TextCase { lfoRate, 8.0f, false, "1.5 " }, TextCase { lfoRate, 15.0f, true, "1/4" }, TextCase { lfoRate, 14.5f, true, "1/4" }, TextCase { lfoRate, 27.0f, true, "1/64" }, TextCase { lfoRate, 35.0f, true, "1/128" }, TextCase { lfoRate, -2.0f, true, "32 Bar" }));

// ---------------------------------------------------------------------------------------------
class TextToValue : public testing::TestWithParam<ValueCase>
{
};

TEST_P (TextToValue, ReadsTheExpectedValue)
{
    const auto& c = GetParam();
    // The text is decoded as UTF-8 explicitly because the plain char pointer constructor of
    // juce::String is meant for ASCII, and some rows hold glyphs.
    EXPECT_FLOAT_EQ (c.converter.toValue (juce::String::fromUTF8 (c.text.c_str())), c.expected);
}

// A leading number is read, spaces before it are skipped and the rest is ignored; the result is
// then clamped, so 40 gives 12. Text without a number counts as 0 dB, which lies inside these
// ranges. Infinities clamp to the range ends, and NaN, which clamping by comparison could let
// through, gives 0.
INSTANTIATE_TEST_SUITE_P (Decibel, TextToValue, testing::Values (ValueCase { decibel, "-6 dB", -6.0f }, ValueCase { decibel, "  -6.5", -6.5f }, ValueCase { decibel, "abc", 0.0f }, ValueCase { decibel, "40", 12.0f }, ValueCase { decibel, "-100 dB", -60.0f }, ValueCase { decibel, "-∞ dB", 0.0f }, // the floor text has no leading number
                                                                 ValueCase { decibel, "inf", 12.0f }, ValueCase { decibel, "-inf", -60.0f }, ValueCase { decibel, "nan", 0.0f },                                                                                                                        // stays inside the range
                                                                 ValueCase { decibelShort, "abc", 0.0f }));

// The number is divided by 100 and then clamped, so 150% gives 1. The scaled form applies the
// share to the span: 50% on 2 to 6 is 2 + 0.5 * 4 = 4, and unreadable text counts as 0% and gives
// the start, 2. For degrees 720 / 360 is 2 turns, clamped to 0.5.
INSTANTIATE_TEST_SUITE_P (Percent, TextToValue, testing::Values (ValueCase { percentUnipolar, "50", 0.5f }, ValueCase { percentUnipolar, "150%", 1.0f }, ValueCase { percentUnipolar, "-20%", 0.0f }, ValueCase { percent, "-25%", -0.25f }, ValueCase { percent, "abc", 0.0f }, ValueCase { percentScaled, "120", 1.0f }, ValueCase { percentScaled, "25%", 0.25f }, ValueCase { percentScaled, "-5", 0.0f }, ValueCase { percentScaled, "nan", 0.0f }, ValueCase { percentScaledOffset, "50%", 4.0f }, ValueCase { percentScaledOffset, "abc", 2.0f }, ValueCase { degrees, "-90", -0.25f }, ValueCase { degrees, "90°", 0.25f }, ValueCase { degrees, "720", 0.5f }));

// On a switch the words are searched for inside the text without regard to case; a number still
// works there and is clamped, so 5 gives 1. Elsewhere unreadable text counts as 0, which the 1 to
// 8 range lifts to 1 and the -48 to 48 range leaves alone.
INSTANTIATE_TEST_SUITE_P (Generic, TextToValue, testing::Values (ValueCase { voices, "9", 8.0f }, ValueCase { voices, "4", 4.0f }, ValueCase { voices, "abc", 1.0f },  // 0, clamped
                                                                 ValueCase { voices, "on", 1.0f },                                                                     // words only count on a switch
                                                                 ValueCase { onOff, "on", 1.0f }, ValueCase { onOff, "OFF", 0.0f }, ValueCase { onOff, "Done", 1.0f }, // contains "on"
                                                                 ValueCase { onOff, "5", 1.0f }, ValueCase { semitones, "+12", 12.0f }, ValueCase { semitones, "-60", -48.0f }, ValueCase { semitones, "abc", 0.0f }));

// A k in either case after the number multiplies by 1000 before the clamp: 1.5k is 1500, while 50k
// is 50000 and is limited to 20000. Unreadable text counts as 0 and so lands on the range start,
// 20.
INSTANTIATE_TEST_SUITE_P (Hz, TextToValue, testing::Values (ValueCase { hertz, "1.5k", 1500.0f }, ValueCase { hertz, "1.5 kHz", 1500.0f }, ValueCase { hertz, "1.5 KHZ", 1500.0f }, ValueCase { hertz, "650 Hz", 650.0f }, ValueCase { hertz, "5", 20.0f }, ValueCase { hertz, "50k", 20000.0f }, ValueCase { hertz, "abc", 20.0f }, ValueCase { lfoHertz, "0.25 Hz", 0.25f }, ValueCase { lfoHertz, "0", 0.01f }));

// The value is (octave + 2) * 12 plus the note, with # adding one and b taking one away: c#3 is 5
// * 12 + 1 = 61, the same as Db3, and a4 is 6 * 12 + 9 = 81. Case and outer spaces do not matter,
// and a plus before the octave is accepted. Text that is no note name, such as H3 or 60, gives the
// range start. D3 is 62, a valid note but outside 0 to 11, so it gives 0 as well.
INSTANTIATE_TEST_SUITE_P (NoteName, TextToValue, testing::Values (ValueCase { noteName, "C3", 60.0f }, ValueCase { noteName, "c#3", 61.0f }, ValueCase { noteName, "Db3", 61.0f }, ValueCase { noteName, " a4 ", 81.0f }, ValueCase { noteName, "C-2", 0.0f }, ValueCase { noteName, "G8", 127.0f }, ValueCase { noteName, "G#8", 0.0f }, // 128: outside, gives the start
                                                                  ValueCase { noteName, "Cb-2", 0.0f },                                                                                                                                                                                                                                   // -1: outside, gives the start
                                                                  ValueCase { noteName, "C♯3", 0.0f },                                                                                                                                                                                                                                    // glyphs are not typed forms
                                                                  ValueCase { noteName, "C10", 0.0f },                                                                                                                                                                                                                                    // octaves have one digit
                                                                  ValueCase { noteName, "C+3", 60.0f }, ValueCase { noteName, "H3", 0.0f }, ValueCase { noteName, "60", 0.0f }, ValueCase { pitchClassConverter, "D-2", 2.0f }, ValueCase { pitchClassConverter, "B-2", 11.0f }, ValueCase { pitchClassConverter, "D3", 0.0f }));

// An ordinal is one more than its value, so 3rd gives 2 and -5th gives -4. An octave name
// multiplies by 7, with a missing count read as 1: -3 Oct is -21, and 5 oct is 35, clamped to 28.
// A bare number is taken as the value itself, without the shift by one and without snapping to the
// interval, so 0.5 stays 0.5.
INSTANTIATE_TEST_SUITE_P (ScaleDegrees, TextToValue, testing::Values (ValueCase { scaleDegrees, "3rd", 2.0f }, ValueCase { scaleDegrees, "+3rd", 2.0f }, ValueCase { scaleDegrees, "-5th", -4.0f }, ValueCase { scaleDegrees, "Root", 0.0f }, ValueCase { scaleDegrees, "Oct", 7.0f }, // octave names read as octaves
                                                                      ValueCase { scaleDegrees, "+Oct", 7.0f }, ValueCase { scaleDegrees, "-oct", -7.0f }, ValueCase { scaleDegrees, "2 Oct", 14.0f }, ValueCase { scaleDegrees, "-3 Oct", -21.0f }, ValueCase { scaleDegrees, "5 oct", 28.0f }, ValueCase { scaleDegreesUp, "-Oct", 0.0f }, ValueCase { scaleDegrees, "0.5", 0.5f }, ValueCase { scaleDegrees, "40", 28.0f }, ValueCase { scaleDegrees, "-40", -28.0f }));

// Shapes are recognised by words, regardless of case and of further text: saw and ramp both mean
// 2, pulse and square both mean 3. Digits are not read as an index, so "3" gives 0 like an unknown
// word.
INSTANTIATE_TEST_SUITE_P (Shapes, TextToValue, testing::Values (ValueCase { shapesConverter, "sine", 0.0f }, ValueCase { shapesConverter, "Triangle", 1.0f }, ValueCase { shapesConverter, "saw", 2.0f }, ValueCase { shapesConverter, "RAMP up", 2.0f }, ValueCase { shapesConverter, "Pulse", 3.0f }, ValueCase { shapesConverter, "square", 3.0f }, ValueCase { shapesConverter, "xyz", 0.0f }, ValueCase { shapesConverter, "3", 0.0f }));

// Names are matched without regard to case or spaces, so " 1 / 4 t " equals "1/4T". For the
// inverted rate the name's index is subtracted from 31: 1/4 is 16 and gives 15, and 1/128 is 1 and
// gives 30, past the end of the range at 27. "1/1 T" is accepted for the name shown as "1 Bar T",
// index 20, and gives 11. Unknown text gives 0 in both, which is Free on one and the longest
// division on the other.
INSTANTIATE_TEST_SUITE_P (TempoDivisions, TextToValue, testing::Values (ValueCase { noteRate, "Free", 0.0f }, ValueCase { noteRate, "FREE", 0.0f }, ValueCase { noteRate, "1/128", 1.0f }, ValueCase { noteRate, "1/4", 16.0f }, ValueCase { noteRate, "1 bar", 22.0f }, ValueCase { noteRate, "1/4T", 14.0f }, ValueCase { noteRate, " 1 / 4 t ", 14.0f }, ValueCase { noteRate, "32 Bar", 24.0f }, // 31, clamped
                                                                        ValueCase { noteRate, "xyz", 0.0f }, ValueCase { lfoRate, "1/4", 15.0f }, ValueCase { lfoRate, "8 bar", 3.0f }, ValueCase { lfoRate, "1/128", 30.0f },                                                                                                                                                                       // not clamped by the converter
                                                                        ValueCase { lfoRate, "1/1 T", 11.0f }, ValueCase { lfoRate, "xyz", 0.0f }));

// ---------------------------------------------------------------------------------------------
TEST (TextToValueMembers, DecibelFloorFollowsLowRangeStarts)
{
    struct Case
    {
        double start;
        float floor;
    };

    // The limit lies at -24: from there downwards the floor is the start truncated toward zero, so
    // -96.9 gives -96, while -23.9 is just above it and gets the fixed -60. The start is streamed
    // so that a failure names its row.
    for (const auto& c : { Case { -60.0, -60.0f }, Case { -30.5, -30.0f }, Case { -24.0, -24.0f },
                           Case { -23.9, -60.0f }, Case { -12.0, -60.0f }, Case { -96.9, -96.0f } })
        EXPECT_EQ (ZARTextToValue_Decibel (Range (c.start, 12.0)).floorDb, c.floor) << c.start;
}

TEST (TextToValueMembers, OnlyZeroToOneInStepsOfOneIsASwitch)
{
    // The following three ranges each break the switch rule in their own way: no interval, a
    // higher end, and a different start and end.
    EXPECT_TRUE (ZARTextToValue_Generic (Range (0.0, 1.0, 1.0)).isOnOff);
    EXPECT_FALSE (ZARTextToValue_Generic (Range (0.0, 1.0, 0.0)).isOnOff);
    EXPECT_FALSE (ZARTextToValue_Generic (Range (0.0, 2.0, 1.0)).isOnOff);
    EXPECT_FALSE (ZARTextToValue_Generic (Range (1.0, 8.0, 1.0)).isOnOff);
}

TEST (TextToValueMembers, ConverterKeepsItsOwnRangeCopy)
{
    Range range (-60.0, 12.0);
    const ZARTextToValue_Decibel converter (range);
    // Changed after construction on purpose: with a reference to this range the converter would
    // let 40 through, with its own copy it still clamps to 12.
    range.end = 100.0;
    EXPECT_FLOAT_EQ (converter (juce::String ("40")), 12.0f);
}
} // namespace

/*
 * Compares each help text with a full copy typed out in this table, then checks the layout the
 * texts share and the symbols they contain. Each row of helpTextCases ties the address of a
 * constant to its name, its expected UTF-8 text and its length in code points. The exact
 * comparison and the layout test both walk that table, so a new row is covered by both. The last
 * test instead builds fragments from ZARGlyphs constants, which ties the symbols in the texts to
 * those constants. Changing the wording of a help text means changing its row and its count here
 * too.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "constants/ZARHelpText.h"

namespace
{
struct HelpTextCase
{
    // Held as a pointer because FormOfTheTexts recognises particular texts by their address; a
    // copy of the string would break those comparisons.
    const juce::String* text;
    const char* name;
    std::string expected; // UTF-8, symbols typed as themselves
    // Written by hand as a second witness to the text: it is checked against the expected string
    // and against the constant. Line breaks and trailing spaces count too. "Root Note", two breaks
    // and a body of 26 characters make 37.
    size_t codePoints;
};

size_t countCodePoints (const std::string& utf8)
{
    size_t count = 0;

    // UTF-8 continuation bytes have the top bits 10, so masking with 0xC0 and skipping 0x80 counts
    // one byte per character. "0°" is the bytes 30 C2 B0; B0 is skipped and the count is 2.
    for (auto c : utf8)
        if (((unsigned char) c & 0xC0) != 0x80)
            ++count;

    return count;
}

// Fills the first two fields of a row from one word, the address of the constant and its spelling,
// so the name in a failure message cannot differ from the constant under test. It is undefined
// again right after the table.
#define ZAR_HELP(name) &ZARHelpText::name, #name

const std::vector<HelpTextCase>& helpTextCases()
{
    // A function-local static is built on the first call and then shared, so the returned
    // reference stays valid for the tests. Spaces before a break and breaks inside a sentence
    // belong to the expected text and must not be tidied. The private-use symbol is written as its
    // bytes EE 84 B1, which decode to U+E131; the space after the last escape also ends it, since
    // a hex escape takes in as many hex digits as follow.
    static const std::vector<HelpTextCase> cases {
        { ZAR_HELP (flangerFrequency), "Frequency\n\nSet the base pitch of the flanger's resonance.\n\nLower values produce a deeper tone with wider harmonic spacing. Higher values produce a brighter, more tightly spaced resonance.", 187 },
        { ZAR_HELP (flangerFrequencyTune), "Frequency Tune\n\nToggle between Hz and MIDI note modes for the Frequency control.", 80 },
        { ZAR_HELP (flangerPitch), "Pitch\n\nShift the pitch of the flanger up or down based on the currently selected scale.\n\nWith Chromatic scale selected, this is in semitones; otherwise, it will step through scale degrees in the current scale.", 209 },
        { ZAR_HELP (flangerVoices), "Voices\n\nSet the number of flanger voices.\n\nMore voices add harmonic density and enable richer chord stacking.", 109 },
        { ZAR_HELP (flangerSpan), "Span\n\nSpread each voice's pitch across musical intervals to create more complex resonances and chords.\n\nAt 0%, all voices share the same pitch. Increasing the value gradually stacks voices into fourths, fifths, and octaves. Negative values invert the interval order.", 266 },
        { ZAR_HELP (flangerVoicing), "Voicing\n\nLimit which notes the flanger voices can play.\n\n• Off: All notes in the current scale are available.\n• Intervals: Single notes or two-note intervals.\n• Triads: Three-note chords.\n• Extended: Four-note chords (7ths, 6ths, add9).\n• Penta.: Pentatonic scale notes only.", 275 },
        { ZAR_HELP (flangerFeedback), "Feedback\n\nControl how strongly the flanger resonates, creating harmonic peaks in the sound.\n\nHigher values create more pronounced, ringing tones that emphasize the harmonic character of the current style and can be pushed into resonator territory at extreme settings.", 267 },
        { ZAR_HELP (flangerStyle), "Style\n\nChoose the character of the flanger effect.\n\n• Classic: Traditional flanger with both even and odd harmonics.\n• Hollow: Inverted flanger with odd harmonics and saturation.\n• Vapor: A unique diffused flanger with smeared resonances.", 238 },
        { ZAR_HELP (flangerStereo), "Stereo\n\nControl the stereo width of the flanger voices.\n\nAt 0%, voices are centered. Increasing the value pans voices across the stereo field and adds subtle detuning between left and right for a wider image. Positive and negative values swap the left and right placement.", 272 },
        { ZAR_HELP (flangerDamping), "Damping\n\nRoll off high frequencies in the flanger's resonance.\n\nHigher values filter out harmonics for a warmer, darker tone. The filter partially tracks each voice's pitch, keeping the tonal character more consistent across the frequency range.", 245 },
        { ZAR_HELP (flangerNoteRate), "Note Rate\n\nSet the speed at which voices will change pitch in Scale mode, synced to your project's tempo.\n\nFaster rates create rapid arpeggios, while slower rates produce evolving harmonic progressions. At zero, voices snap instantly to new pitches. At other rates, voices crossfade smoothly between notes.", 306 },
        { ZAR_HELP (flangerScaleMode), "Scale Mode\n\nQuantize the flanger's pitch to notes in the current scale.\n\nVoices lock to musical pitches, creating arpeggiated harmonic movement and chord-like effects.", 167 },
        { ZAR_HELP (flangerRootNote), "Root Note\n\nSet the scale's root note.", 37 },
        { ZAR_HELP (flangerScaleType), "Scale Type\n\nChoose the musical scale used for pitch quantization.\n\nAll quantized pitches and voicing intervals are derived from the selected scale.", 147 },
        { ZAR_HELP (flangerScaleLock), "Scale Lock\n\nLock the scale settings between presets.\n\nWhen enabled, the root note and scale type will persist when loading new presets.", 135 },
        { ZAR_HELP (lfoModulationBypass), "Modulation Bypass", 17 },
        { ZAR_HELP (lfoStereoRandomize), "Stereo Randomize\n\nWhen active, separate randomization will be applied to each of the LFO's stereo channels, resulting in a wider effect.", 136 },
        { ZAR_HELP (lfoStereoOffset), "Stereo Offset\n\nSet the phase offset between the stereo outputs of the LFO.\n\nA phase shift of 0° will result in a mono signal, while a phase shift of ± 180° will produce perfectly out-of-phase waveforms. A 90° offset is often desired resulting in a \"quadrature\" phase.", 267 },
        { ZAR_HELP (panelInputGain), "Input Gain\n\nAdjust the gain being sent into the effect.", 55 },
        { ZAR_HELP (panelInputSendMode), "Input Send Mode\n\nWhen active, the Input gain will only affect the signal that is being sent into the effect, leaving the dry signal unaffected.\n\nTry combining this with automation or modulation to send only certain parts of your input through the effect.", 254 },
        { ZAR_HELP (panelDryWet), "Dry Wet\n\nAdjust the balance between the processed wet\nsignal and the unprocessed dry signal.", 92 },
        { ZAR_HELP (panelOutputGain), "Output Gain\n\nAdjust the gain at the very end of the effect's processing chain. This can be useful for compensating for gain changes or creative effects.", 152 },
        { ZAR_HELP (panelSoftClipLimiter), "Soft Clip Limiter\n\nEnable a soft clipping \"glue\" limiter that prevents output levels above 0 dB:\n\n• Off: The limiter is disabled.\n\n• Purple: Gentle limiting and saturation. This style is useful \n   for preventing overs while maintaining a smoother sound.\n\n• Orange: Punchy soft clipping. This style is great for more \n   aggressive sounds.", 339 },
        { ZAR_HELP (presetBarSavePreset), "Save Preset\n\nSave the current settings as a preset in the User folder.", 70 },
        { ZAR_HELP (presetBarRandomPreset), "Random Preset\n\nRandomly select a preset from the entire preset library.\n\n\xee\x84\xb1 Be sure to save your current preset before randomizing.", 130 },
        { ZAR_HELP (presetBarTooltipMode), "Tooltip Mode\n\nWhen active, hovering over a control will display its tooltip.", 76 },
        { ZAR_HELP (lfoRate), "LFO Rate\n\nAdjust the LFO Rate.", 30 },
        { ZAR_HELP (lfoRateSync), "Rate Sync\n\nEnable BPM sync for the LFO Rate.", 44 },
        { ZAR_HELP (lfoShape), "LFO Shape\n\nChoose from sine, triangle, downward ramp, or square LFO shapes.\n\nWith Snap off, these shapes can be continuously morphed.", 133 },
        { ZAR_HELP (lfoShapeSnap), "Shape Snap\n\nEnable snapping between LFO shapes.\n\nWhen disabled, the LFO shapes are continuously morphed.", 104 },
        { ZAR_HELP (lfoRandomize), "LFO Randomize\n\nAdjust the amount of LFO randomization.\n\nNote that each waveform randomizes in a unique way.", 107 },
        { ZAR_HELP (modulationViewConnections), "View Modulation Connections", 27 },
        { ZAR_HELP (modulationSlider), "Modulation Slider\n\nAdjust how much modulation is applied to the parameter by dragging the circular slider.\n\nRight-click to show options for bipolar modulation and update the modulation assignment.\n\nDrop another modulator onto this slider to modulate its depth.\n\nDepth modulation is the process of using a second modulator to affect the level of the first modulator. So, if you assign an LFO to a parameter and then drop a Macro onto the modulation slider, the Macro will now control how much modulation the LFO applies to the parameter.\n", 537 },
        { ZAR_HELP (modulationDepthSlider), "Depth Modulation Slider\n\nAdjust the amount of depth modulation being applied to the primary modulator by dragging the circular slider.\n\nDepth modulation is the process of using a second modulator to affect the level of the first modulator. So, if you assign an LFO to a parameter and then drop a Macro onto the modulation slider, the Macro will now control how much modulation the LFO applies to the parameter.\n\nTo adjust the original modulation as if there were no depth modulation assigned, hold down the shift key and drag the modulation slider.\n\nRight-click to show options for bipolar modulation and update the modulation assignment.", 638 },
    };
    return cases;
}

#undef ZAR_HELP
} // namespace

TEST (ZARHelpText, EveryTextExactlyAsWritten)
{
    // Stops the test if a row was dropped or added without updating the count; the loop alone
    // would not notice a missing row.
    ASSERT_EQ (helpTextCases().size(), 34u);

    for (const auto& c : helpTextCases())
    {
        // Checks the table against itself first, so that a typing slip in a row is told apart from
        // a changed help text.
        EXPECT_EQ (countCodePoints (c.expected), c.codePoints) << c.name << ": the expectation itself is off";
        // This compares the full UTF-8 text, so a symbol swapped for a similar-looking one fails
        // although the length stays the same.
        EXPECT_EQ (c.text->toStdString(), c.expected) << c.name;
        // JUCE counts characters, not bytes. lfoStereoOffset holds one ± and three ° of two bytes
        // each, so its 267 characters take 271 bytes, and a text read in the wrong encoding would
        // come out longer than its row says.
        EXPECT_EQ ((size_t) c.text->length(), c.codePoints) << c.name;
    }
}

// Title, blank line, body; only the short labels have no body, and only one text ends in a break.
TEST (ZARHelpText, FormOfTheTexts)
{
    for (const auto& c : helpTextCases())
    {
        const auto& text = *c.text;
        // These two texts are a lone label. The comparison is by address, so it holds for these
        // very constants whatever their wording.
        const bool shortLabel = c.text == &ZARHelpText::lfoModulationBypass
                                || c.text == &ZARHelpText::modulationViewConnections;

        // Works both ways: a label that gains a break fails, and so does a full text that loses
        // its breaks.
        EXPECT_EQ (text.contains ("\n"), ! shortLabel) << c.name;

        if (! shortLabel)
        {
            // An index of 0 would mean an empty title and -1 a missing blank line; both fail.
            EXPECT_GT (text.indexOf ("\n\n"), 0) << c.name;
            // The first break must be the one that opens the blank line. For "Frequency" both
            // searches give 9; a break within the title would make the first index the smaller
            // one.
            EXPECT_EQ (text.indexOf ("\n"), text.indexOf ("\n\n")) << c.name << ": title holds a break";
        }

        // The comparison again works both ways: modulationSlider must end in a break, and a break
        // at the end of another text fails.
        EXPECT_EQ (text.endsWith ("\n"), c.text == &ZARHelpText::modulationSlider) << c.name;
    }

    EXPECT_TRUE (ZARHelpText::modulationSlider.endsWith ("the parameter.\n"));
    // Together with the line above, this pins the ending to exactly one break.
    EXPECT_FALSE (ZARHelpText::modulationSlider.endsWith ("\n\n"));
    EXPECT_TRUE (ZARHelpText::modulationDepthSlider.endsWith ("modulation assignment."));
}

TEST (ZARHelpText, SymbolsAreTheGlyphConstants)
{
    // The wrapped lines of a bullet item keep a space before the break and start with the indent,
    // so that they line up under the text after the bullet. Both the space and the indent are part
    // of the match.
    EXPECT_TRUE (ZARHelpText::panelSoftClipLimiter.contains ("useful \n" + ZARGlyphs::indent + "for"));
    EXPECT_TRUE (ZARHelpText::panelSoftClipLimiter.contains ("more \n" + ZARGlyphs::indent + "aggressive"));
    // The space between ± and 180 belongs to the text, and the degree sign follows the number
    // directly.
    EXPECT_TRUE (ZARHelpText::lfoStereoOffset.contains (ZARGlyphs::plusMinus + " 180" + ZARGlyphs::degree));
    EXPECT_TRUE (ZARHelpText::presetBarRandomPreset.contains ("library.\n\n" + ZARGlyphs::privateUseE131 + " Be sure"));
    // Keeping just the bullets turns the length into a count of list items: Off, Intervals,
    // Triads, Extended and Penta. make 5.
    EXPECT_EQ (ZARHelpText::flangerVoicing.retainCharacters (ZARGlyphs::bullet).length(), 5);
    EXPECT_EQ (ZARHelpText::flangerStyle.retainCharacters (ZARGlyphs::bullet).length(), 3);
    EXPECT_EQ (ZARHelpText::panelSoftClipLimiter.retainCharacters (ZARGlyphs::bullet).length(), 3);
}

/*
 * Supplies the tooltip wording for the flanger view, scale picker, LFO panel, effect-panel frame,
 * preset bar and modulation controls as constant strings, with no logic of its own. Most are one
 * run of adjacent literals that the compiler merges before the juce::String is built; the ones
 * with symbols are concatenated during static initialisation. The literals stay ASCII, because
 * juce::String's plain char constructor expects that, so a new symbol belongs in ZARGlyphs. A
 * static object elsewhere that copies a text while being constructed needs this header included
 * above its own definition.
 */
#pragma once

#include <juce_core/juce_core.h>

#include "constants/ZARGlyphs.h"

// Tooltip texts: title, blank line, body. Each exists once (inline variables); those that carry a
// symbol are joined from the glyph constants, which this header includes first so they are
// initialised before these texts.
namespace ZARHelpText
{
// Flanger view.
inline const juce::String flangerFrequency {
    "Frequency\n\n"
    "Set the base pitch of the flanger's resonance.\n\n"
    "Lower values produce a deeper tone with wider harmonic spacing. Higher values produce a brighter, "
    "more tightly spaced resonance."
};

// Adjacent literals merge with nothing between them, so the two newlines ending the title literal
// are all that separates it from the body. Keep them when rewording a title.
inline const juce::String flangerFrequencyTune {
    "Frequency Tune\n\n"
    "Toggle between Hz and MIDI note modes for the Frequency control."
};

// Chromatic is not an entry of ZARScaleNames, so the word is spelled out here and does not follow
// changes to that table.
inline const juce::String flangerPitch {
    "Pitch\n\n"
    "Shift the pitch of the flanger up or down based on the currently selected scale.\n\n"
    "With Chromatic scale selected, this is in semitones; otherwise, it will step through scale degrees "
    "in the current scale."
};

// The chord stacking mentioned here is explained by the Span and Voicing texts; keep the three
// consistent when the wording of one changes.
inline const juce::String flangerVoices {
    "Voices\n\n"
    "Set the number of flanger voices.\n\n"
    "More voices add harmonic density and enable richer chord stacking."
};

// The percent sign is an ordinary character: the constructor does no formatting, so it must not be
// doubled. The space ending the "fourths, " literal is needed too, or the merged text would read
// "fourths,fifths".
inline const juce::String flangerSpan {
    "Span\n\n"
    "Spread each voice's pitch across musical intervals to create more complex resonances and chords.\n\n"
    "At 0%, all voices share the same pitch. Increasing the value gradually stacks voices into fourths, "
    "fifths, and octaves. Negative values invert the interval order."
};

// Built at run time, since the bullet is a juce::String and not a literal. Each item's literal
// starts with the space that follows its bullet, and all but the last end in one newline, giving
// five consecutive lines with no blank line after the final one. A new item placed at the end
// means adding a newline to the Penta. line.
inline const juce::String flangerVoicing = juce::String ("Voicing\n\n"
                                                         "Limit which notes the flanger voices can play.\n\n")
                                           + ZARGlyphs::bullet + " Off: All notes in the current scale are available.\n"
                                           + ZARGlyphs::bullet + " Intervals: Single notes or two-note intervals.\n"
                                           + ZARGlyphs::bullet + " Triads: Three-note chords.\n"
                                           + ZARGlyphs::bullet + " Extended: Four-note chords (7ths, 6ths, add9).\n"
                                           + ZARGlyphs::bullet + " Penta.: Pentatonic scale notes only.";

inline const juce::String flangerFeedback {
    "Feedback\n\n"
    "Control how strongly the flanger resonates, creating harmonic peaks in the sound.\n\n"
    "Higher values create more pronounced, ringing tones that emphasize the harmonic character of the "
    "current style and can be pushed into resonator territory at extreme settings."
};

// The three names repeat ZARFlangerStyleNames in the same order (index 0 Classic, 1 Hollow, 2
// Vapor) but are typed by hand. Renaming, adding or reordering a style there requires the same
// edit here.
inline const juce::String flangerStyle = juce::String ("Style\n\n"
                                                       "Choose the character of the flanger effect.\n\n")
                                         + ZARGlyphs::bullet + " Classic: Traditional flanger with both even and odd harmonics.\n"
                                         + ZARGlyphs::bullet + " Hollow: Inverted flanger with odd harmonics and saturation.\n"
                                         + ZARGlyphs::bullet + " Vapor: A unique diffused flanger with smeared resonances.";

// One paragraph is split over three literals purely for source width. Only the explicit newlines
// break the text, so the source can be rewrapped freely as long as one space remains at each join.
inline const juce::String flangerStereo {
    "Stereo\n\n"
    "Control the stereo width of the flanger voices.\n\n"
    "At 0%, voices are centered. Increasing the value pans voices across the stereo field and adds subtle "
    "detuning between left and right for a wider image. Positive and negative values swap the left and "
    "right placement."
};

inline const juce::String flangerDamping {
    "Damping\n\n"
    "Roll off high frequencies in the flanger's resonance.\n\n"
    "Higher values filter out harmonics for a warmer, darker tone. The filter partially tracks each "
    "voice's pitch, keeping the tonal character more consistent across the frequency range."
};

// Refers to Scale mode by name, so it depends on the title in flangerScaleMode. The zero case is
// described apart from the others because it snaps where the rest crossfade.
inline const juce::String flangerNoteRate {
    "Note Rate\n\n"
    "Set the speed at which voices will change pitch in Scale mode, synced to your project's tempo.\n\n"
    "Faster rates create rapid arpeggios, while slower rates produce evolving harmonic progressions. At "
    "zero, voices snap instantly to new pitches. At other rates, voices crossfade smoothly between notes."
};

// Describes the mode in which the Note Rate text applies; the scale it quantizes to is the one
// described by the root note and scale type texts further down.
inline const juce::String flangerScaleMode {
    "Scale Mode\n\n"
    "Quantize the flanger's pitch to notes in the current scale.\n\n"
    "Voices lock to musical pitches, creating arpeggiated harmonic movement and chord-like effects."
};

// The scale picker's own tooltips, until its owner gives it others.
inline const juce::String scalePickerRootNote {
    "Root Note\n\n"
    "Set the scale's root note."
};

// Worded without naming a use for the scale, so it fits whichever view holds the picker. The
// flanger's own version adds the part about pitch quantization.
inline const juce::String scalePickerScaleType {
    "Scale Type\n\n"
    "Choose the musical scale."
};

// The short default; flangerScaleLock spells out which settings persist. A change to what the lock
// covers affects both texts.
inline const juce::String scalePickerScaleLock {
    "Scale Lock\n\n"
    "Lock scale settings between presets."
};

// Scale picker of the flanger view; these replace the picker's own default tooltips.
inline const juce::String flangerRootNote {
    "Root Note\n\n"
    "Set the scale's root note."
};

// A separate object from scalePickerScaleType, not an extension of it: the shared title and
// opening words are duplicated, so editing the default leaves this one as it was.
inline const juce::String flangerScaleType {
    "Scale Type\n\n"
    "Choose the musical scale used for pitch quantization.\n\n"
    "All quantized pitches and voicing intervals are derived from the selected scale."
};

// Names the root note and scale type as the locked settings, matching the two texts above it.
inline const juce::String flangerScaleLock {
    "Scale Lock\n\n"
    "Lock the scale settings between presets.\n\n"
    "When enabled, the root note and scale type will persist when loading new presets."
};

// LFO panel.
inline const juce::String lfoModulationBypass { "Modulation Bypass" };

inline const juce::String lfoStereoRandomize {
    "Stereo Randomize\n\n"
    "When active, separate randomization will be applied to each of the LFO's stereo channels, resulting "
    "in a wider effect."
};

// The symbols fall in mid-sentence, so the spaces around them sit in the neighbouring literals.
// The pieces join to "A phase shift of 0° will result in a mono signal, while a phase shift of ±
// 180° will produce", with a space after the plus-minus sign and none before a degree sign.
inline const juce::String lfoStereoOffset = juce::String ("Stereo Offset\n\n"
                                                          "Set the phase offset between the stereo outputs of the LFO.\n\n"
                                                          "A phase shift of 0")
                                            + ZARGlyphs::degree + " will result in a mono signal, while a phase shift of "
                                            + ZARGlyphs::plusMinus + " 180"
                                            + ZARGlyphs::degree + " will produce perfectly out-of-phase waveforms. A 90"
                                            + ZARGlyphs::degree + " offset is often desired resulting in a \"quadrature\" phase.";

inline const juce::String lfoRate {
    "LFO Rate\n\n"
    "Adjust the LFO Rate."
};

inline const juce::String lfoRateSync {
    "Rate Sync\n\n"
    "Enable BPM sync for the LFO Rate."
};

// The four shapes are listed in words here and nowhere else in these texts. The last sentence
// relies on the Shape Snap control, whose text describes the same morphing from the other side.
inline const juce::String lfoShape {
    "LFO Shape\n\n"
    "Choose from sine, triangle, downward ramp, or square LFO shapes.\n\n"
    "With Snap off, these shapes can be continuously morphed."
};

inline const juce::String lfoShapeSnap {
    "Shape Snap\n\n"
    "Enable snapping between LFO shapes.\n\n"
    "When disabled, the LFO shapes are continuously morphed."
};

inline const juce::String lfoRandomize {
    "LFO Randomize\n\n"
    "Adjust the amount of LFO randomization.\n\n"
    "Note that each waveform randomizes in a unique way."
};

// Bottom row of the effect-panel frame.
inline const juce::String panelInputGain {
    "Input Gain\n\n"
    "Adjust the gain being sent into the effect."
};

// Contrasts with panelInputGain: the same gain is described there without saying what happens to
// the dry signal, and this text says when the dry signal is left alone.
inline const juce::String panelInputSendMode {
    "Input Send Mode\n\n"
    "When active, the Input gain will only affect the signal that is being sent into the effect, leaving "
    "the dry signal unaffected.\n\n"
    "Try combining this with automation or modulation to send only certain parts of your input through "
    "the effect."
};

// The single newline after "wet" is a fixed line break inside the sentence and also the only
// separator between "wet" and "signal". Replace it with a space, not with nothing, if the line is
// to wrap by itself.
inline const juce::String panelDryWet {
    "Dry Wet\n\n"
    "Adjust the balance between the processed wet\n"
    "signal and the unprocessed dry signal."
};

inline const juce::String panelOutputGain {
    "Output Gain\n\n"
    "Adjust the gain at the very end of the effect's processing chain. This can be useful for compensating "
    "for gain changes or creative effects."
};

// The wrapped lines keep the space before their break, as laid out for the tooltip width.
inline const juce::String panelSoftClipLimiter = juce::String ("Soft Clip Limiter\n\n"
                                                               "Enable a soft clipping \"glue\" limiter that prevents output levels above 0 dB:\n\n")
                                                 + ZARGlyphs::bullet + " Off: The limiter is disabled.\n\n"
                                                 + ZARGlyphs::bullet + " Purple: Gentle limiting and saturation. This style is useful \n"
                                                 + ZARGlyphs::indent + "for preventing overs while maintaining a smoother sound.\n\n"
                                                 + ZARGlyphs::bullet + " Orange: Punchy soft clipping. This style is great for more \n"
                                                 + ZARGlyphs::indent + "aggressive sounds.";

// Preset bar.
inline const juce::String presetBarSavePreset {
    "Save Preset\n\n"
    "Save the current settings as a preset in the User folder."
};

// The caution sign is a private-use code point with no standard meaning, so it shows properly only
// in a face that supplies it. Drawing this text in another font may give a missing-glyph box.
inline const juce::String presetBarRandomPreset = juce::String ("Random Preset\n\n"
                                                                "Randomly select a preset from the entire preset library.\n\n")
                                                  + ZARGlyphs::privateUseE131
                                                  + " Be sure to save your current preset before randomizing.";

inline const juce::String presetBarTooltipMode {
    "Tooltip Mode\n\n"
    "When active, hovering over a control will display its tooltip."
};

// Modulation controls of every knob container.
inline const juce::String modulationViewConnections { "View Modulation Connections" };

// The right-click sentence and the paragraph defining depth modulation appear word for word in
// modulationDepthSlider as well. They are separate copies, so a correction to either has to be
// made twice.
inline const juce::String modulationSlider {
    "Modulation Slider\n\n"
    "Adjust how much modulation is applied to the parameter by dragging the circular slider.\n\n"
    "Right-click to show options for bipolar modulation and update the modulation assignment.\n\n"
    "Drop another modulator onto this slider to modulate its depth.\n\n"
    "Depth modulation is the process of using a second modulator to affect the level of the first "
    "modulator. So, if you assign an LFO to a parameter and then drop a Macro onto the modulation slider, "
    "the Macro will now control how much modulation the LFO applies to the parameter.\n"
};

// Shown wording differs from modulationSlider in its subject: dragging here sets the amount
// applied to the primary modulator, not to the parameter. The shift-drag paragraph exists only in
// this text.
inline const juce::String modulationDepthSlider {
    "Depth Modulation Slider\n\n"
    "Adjust the amount of depth modulation being applied to the primary modulator by dragging the "
    "circular slider.\n\n"
    "Depth modulation is the process of using a second modulator to affect the level of the first "
    "modulator. So, if you assign an LFO to a parameter and then drop a Macro onto the modulation slider, "
    "the Macro will now control how much modulation the LFO applies to the parameter.\n\n"
    "To adjust the original modulation as if there were no depth modulation assigned, hold down the shift "
    "key and drag the modulation slider.\n\n"
    "Right-click to show options for bipolar modulation and update the modulation assignment."
};
} // namespace ZARHelpText

/*
 * Lays out and paints a strip of piano keys, some of them tinted. resized turns the width into two
 * lists of key rectangles with their pitch classes; paint draws the white list, then the black
 * one, and asks isNoteHighlighted which keys get the tint. The public scale, degrees, mode and
 * highlight switch are read only while painting. The strip is buffered to an image, so a change to
 * them shows only after a repaint.
 */
#include "ui/editor/ZARVeloxenKeyboard.h"

#include "ui/editor/ZARVeloxenDisplay.h"

#include <algorithm>

namespace
{
constexpr float keyboardCornerRadius = 7.0f;
// The voice display's note axis, so that a voice bar stands over its key.
constexpr float keyboardAxisMargin = ZARVeloxenDisplay::noteAxisMargin;
// Keys run past the axis at both ends to fill its margins: at a width of 654 a key is 5 wide, note
// -1 starts at 2 and note 129 at 652.
constexpr int firstNote = -3;
constexpr int lastNote = 129;
constexpr float blackKeyHeightRatio = 0.625f;
constexpr float keyCorner = 1.0f;
// Seven degree numbers (root … seventh) name the notes of every scale.
constexpr int numDegreeNames = 7;

constexpr juce::uint32 whiteKeyColour = 0xff6f788a;
constexpr juce::uint32 blackKeyColour = 0xff282c33;
constexpr juce::uint32 keyOutlineColour = 0xff1c1f24;
constexpr juce::uint8 whiteTintAlpha = 0x80;
constexpr juce::uint8 blackTintAlpha = 0x9f;
} // namespace

ZARVeloxenKeyboard::ZARVeloxenKeyboard (ZARProcessorInterface* processorInterface)
    : ZARComponent (processorInterface)
{
    scale.setRootAndScale (0, 0);
    shadow->setShadowEnabled (false, false);
    setBufferedToImage (true);
}

bool ZARVeloxenKeyboard::isBlackKey (int pitchClass) noexcept
{
    constexpr bool pattern[12] = { false, true, false, true, false, false, true, false, true, false, true, false };
    // The modulo lets resized ask for the neighbours of C and B: -1 reads as 11 and 12 as 0.
    return pattern[juce::negativeAwareModulo (pitchClass, 12)];
}

bool ZARVeloxenKeyboard::isNoteHighlighted (int pitchClass) const
{
    // Semitones above the root: with root 9, pitch class 0 gives -9, which wraps to 3.
    const auto r = (size_t) juce::negativeAwareModulo (pitchClass - scale.rootNote, 12);
    if (! scale.enabledNotes[r])
        return false;

    if (highlightedDegrees.empty())
        return true;

    const auto degree = scale.degreeOfSemitone[r];
    const auto numEnabled = (int) std::count (scale.enabledNotes.begin(), scale.enabledNotes.end(), true);
    // Degree numbers stay root … seventh whatever the number of notes, so a scale of fewer than seven
    // notes is matched against the degree names, not its note count (which would miss its upper notes).
    const auto modulus = juce::jmax (numDegreeNames, numEnabled);

    // Listed degrees wrap around the modulus: with five enabled notes it is 7, so -1 means degree
    // 6 and 7 means the root.
    return std::any_of (highlightedDegrees.begin(), highlightedDegrees.end(), [&] (int m)
                        { return juce::negativeAwareModulo (m, modulus) == degree; });
}

void ZARVeloxenKeyboard::resized()
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();

    outline.clear();
    // Only the bottom left corner is rounded.
    outline.addRoundedRectangle (0.0f, 0.0f, w, h, keyboardCornerRadius, keyboardCornerRadius, false, false, true, false);

    whiteKeys.clear();
    blackKeys.clear();
    // Without an area both lists stay empty and paint draws no keys.
    if (w <= 0.0f || h <= 0.0f)
        return;

    // The same step as in the voice display, whose bars stand half a step to the right of a key's
    // left edge here.
    const auto d = (w - 2.0f * keyboardAxisMargin) / 128.0f;

    for (int i = firstNote; i <= lastNote; ++i)
    {
        const auto p = juce::negativeAwareModulo (i, 12);
        const auto left = keyboardAxisMargin + (float) i * d;

        if (isBlackKey (p))
        {
            blackKeys.push_back ({ { left, 0.0f, d, blackKeyHeightRatio * (h - 0.5f) }, p });
            continue;
        }

        // White keys reach to the middle of their black neighbours.
        const auto l = isBlackKey (p - 1) ? left - d / 2.0f : left;
        // With a step of 5, C gains 2.5 on its right and is 7.5 wide, while D lies between two
        // black keys and is 10 wide.
        const auto r = isBlackKey (p + 1) ? left + d + d / 2.0f : left + d;
        whiteKeys.push_back ({ { l, 0.0f, r - l, h - 0.5f }, p });
    }
}

juce::Colour ZARVeloxenKeyboard::_tintColour() const noexcept
{
    // These are the first colours of the voice display's ramps and have to change with them. An
    // unknown mode falls back to the first, as it does there.
    switch (colourMode)
    {
        case 1:
            return juce::Colour (0xff3676d4);
        case 2:
            return juce::Colour (0xff9d55b6);
        default:
            return juce::Colour (0xff8d7aff);
    }
}

void ZARVeloxenKeyboard::paint (juce::Graphics& g)
{
    g.saveState();
    g.reduceClipRegion (outline);

    const auto tint = _tintColour();
    const auto drawKeys = [&] (const std::vector<Key>& keys, juce::Colour fill, juce::uint8 tintAlpha)
    {
        g.setColour (fill);
        for (const auto& key : keys)
            g.fillRoundedRectangle (key.bounds, keyCorner);

        if (showScaleHighlights)
        {
            // The tint is half transparent, so the key's own colour shows through; the outlines
            // come last and stay untinted.
            g.setColour (tint.withAlpha (tintAlpha));
            for (const auto& key : keys)
                if (isNoteHighlighted (key.pitchClass))
                    g.fillRoundedRectangle (key.bounds, keyCorner);
        }

        g.setColour (juce::Colour (keyOutlineColour));
        for (const auto& key : keys)
            g.drawRoundedRectangle (key.bounds, keyCorner, 1.0f);
    };

    // White keys reach under their black neighbours, so the black ones must be drawn after them.
    drawKeys (whiteKeys, juce::Colour (whiteKeyColour), whiteTintAlpha);
    drawKeys (blackKeys, juce::Colour (blackKeyColour), blackTintAlpha);

    g.restoreState();
}

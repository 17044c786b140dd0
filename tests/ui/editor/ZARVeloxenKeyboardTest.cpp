#include "constants/ZARNameTables.h"
#include "support/ZARStubProcessor.h"
#include "ui/editor/PaintProbes.h"
#include "ui/editor/ZARVeloxenKeyboard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

namespace
{
constexpr int keyboardWidth = 457;
constexpr int keyboardHeight = 19;
constexpr float d = 443.0f / 128.0f; // one semitone

constexpr juce::uint32 whiteKeyColour = 0xff6f788a;
constexpr juce::uint32 blackKeyColour = 0xff282c33;

const std::vector<int> flangerViewDegrees { 0, 1, 2, 3, 4, 5, 6 };

int positiveModulo (int value, int divisor)
{
    return ((value % divisor) + divisor) % divisor;
}

class ZARVeloxenKeyboardTest : public ::testing::Test
{
protected:
    void SetUp() override { keyboard.setSize (keyboardWidth, keyboardHeight); }

    void setScale (int root, int type, std::vector<int> degrees = {})
    {
        keyboard.scale.setRootAndScale (root, type);
        keyboard.highlightedDegrees = std::move (degrees);
    }

    // A pixel inside the key, clear of its outline and of the black keys over the white ones.
    static juce::Point<int> insideKey (const ZARVeloxenKeyboard::Key& key, bool black)
    {
        return { (int) std::ceil (key.bounds.getX() + 0.5f), black ? 5 : 15 };
    }

    // The key of note i (-3 … 129) in the list of its colour.
    const ZARVeloxenKeyboard::Key& keyOf (int note)
    {
        const auto black = ZARVeloxenKeyboard::isBlackKey (note);
        const auto& keys = black ? keyboard.getBlackKeys() : keyboard.getWhiteKeys();
        const auto cell = 7.0f + (float) note * d;
        const auto found = std::find_if (keys.begin(), keys.end(), [&] (const auto& key)
                                         { return key.bounds.getCentreX() > cell && key.bounds.getCentreX() < cell + d; });
        EXPECT_NE (found, keys.end()) << note;
        return *found;
    }

    ZARStubProcessor services;
    ZARVeloxenKeyboard keyboard { &services };
};

TEST_F (ZARVeloxenKeyboardTest, KeysLieOnTheVoiceDisplaysNoteAxis)
{
    EXPECT_EQ (keyboard.getWhiteKeys().size() + keyboard.getBlackKeys().size(), 133u);

    // A (69): a white key between two black ones reaches half a semitone into each.
    const auto& a = keyOf (69);
    EXPECT_EQ (a.pitchClass, 9);
    EXPECT_NEAR (a.bounds.getX(), 7.0f + 68.5f * d, 1.0e-3f);
    EXPECT_NEAR (a.bounds.getRight(), 7.0f + 70.5f * d, 1.0e-3f);
    EXPECT_NEAR (a.bounds.getHeight(), 18.5f, 1.0e-4f);
    // Its centre is where the voice display puts 440 Hz.
    EXPECT_NEAR (7.0f + 69.5f * d, a.bounds.getCentreX(), 1.0e-3f);

    // A# (70): one semitone wide, 0.625 of the key height.
    const auto& aSharp = keyOf (70);
    EXPECT_EQ (aSharp.pitchClass, 10);
    EXPECT_NEAR (aSharp.bounds.getX(), 7.0f + 70.0f * d, 1.0e-3f);
    EXPECT_NEAR (aSharp.bounds.getWidth(), d, 1.0e-4f);
    EXPECT_NEAR (aSharp.bounds.getHeight(), 0.625f * 18.5f, 1.0e-4f);

    // E (64) and F (65): white neighbours meet at the cell edge.
    EXPECT_NEAR (keyOf (64).bounds.getRight(), 7.0f + 65.0f * d, 1.0e-3f);
    EXPECT_NEAR (keyOf (65).bounds.getX(), 7.0f + 65.0f * d, 1.0e-3f);
}

TEST_F (ZARVeloxenKeyboardTest, KeysBeyondTheStripAreCutByTheClip)
{
    // Notes -3 … -1 and 128 … 129 reach past the edges.
    EXPECT_LT (keyOf (-3).bounds.getX(), 0.0f);
    EXPECT_GT (keyOf (129).bounds.getRight(), (float) keyboardWidth);

    const auto image = paintToImage (keyboard);
    // Drawn up to both edges (A at each end, cut through).
    EXPECT_EQ (image.getPixelAt (0, 2).getAlpha(), 255);
    EXPECT_TRUE (coloursClose (image.getPixelAt (keyboardWidth - 1, 15), juce::Colour (whiteKeyColour)));
    // Only the bottom-left corner is rounded.
    EXPECT_EQ (image.getPixelAt (0, keyboardHeight - 1).getAlpha(), 0);
    EXPECT_GT (image.getPixelAt (keyboardWidth - 1, keyboardHeight - 1).getAlpha(), 0);
}

TEST_F (ZARVeloxenKeyboardTest, NoKeyIsTintedWithHighlightingOff)
{
    setScale (0, ZARScaleNotes::chromatic);
    keyboard.showScaleHighlights = false;
    const auto image = paintToImage (keyboard);

    for (int note = 0; note < 128; ++note)
    {
        const auto black = ZARVeloxenKeyboard::isBlackKey (note);
        const auto p = insideKey (keyOf (note), black);
        EXPECT_TRUE (coloursClose (image.getPixelAt (p.x, p.y), juce::Colour (black ? blackKeyColour : whiteKeyColour))) << note;
    }
}

TEST_F (ZARVeloxenKeyboardTest, TintColourFollowsTheColourModeWithAFallback)
{
    setScale (0, ZARScaleNotes::chromatic);
    keyboard.showScaleHighlights = true;

    for (const auto& [mode, tint] : { std::pair { 0, 0xff8d7affu }, { 1, 0xff3676d4u }, { 2, 0xff9d55b6u }, { 7, 0xff8d7affu }, { -1, 0xff8d7affu } })
    {
        SCOPED_TRACE (mode);
        keyboard.colourMode = mode;
        const auto image = paintToImage (keyboard);
        const auto white = insideKey (keyOf (60), false);
        const auto black = insideKey (keyOf (61), true);
        EXPECT_TRUE (coloursClose (image.getPixelAt (white.x, white.y),
                                   juce::Colour (whiteKeyColour).overlaidWith (juce::Colour (tint).withAlpha ((juce::uint8) 0x80))));
        EXPECT_TRUE (coloursClose (image.getPixelAt (black.x, black.y),
                                   juce::Colour (blackKeyColour).overlaidWith (juce::Colour (tint).withAlpha ((juce::uint8) 0x9f))));
    }
}

TEST_F (ZARVeloxenKeyboardTest, EveryScaleTintsExactlyItsEnabledNotes)
{
    // The flanger view asks for degrees 0 … 6: every note of every scale, whatever its size.
    for (int type = -1; type < (int) ZARScaleNames.size(); ++type)
    {
        for (int root : { 0, 2, 7, 11 })
        {
            SCOPED_TRACE (juce::String (type) + " root " + juce::String (root));
            setScale (root, type, flangerViewDegrees);
            const auto pattern = ZARScaleNotes::getScalePattern (type);
            for (int p = 0; p < 12; ++p)
                EXPECT_EQ (keyboard.isNoteHighlighted (p), pattern[(size_t) positiveModulo (p - root, 12)]) << p;
        }
    }

    // An unknown scale type enables nothing.
    setScale (0, 40, flangerViewDegrees);
    for (int p = 0; p < 12; ++p)
        EXPECT_FALSE (keyboard.isNoteHighlighted (p));
}

TEST_F (ZARVeloxenKeyboardTest, PentatonicScaleIsTintedOnTheKeys)
{
    // Pentatonic Major on C: C D E G A. The sixth (A) has degree 5, which 0 … 6 modulo 5 never names.
    setScale (0, 9, flangerViewDegrees);
    keyboard.showScaleHighlights = true;
    const auto image = paintToImage (keyboard);
    const std::set<int> scale { 0, 2, 4, 7, 9 };

    for (int note = 48; note < 60; ++note)
    {
        const auto black = ZARVeloxenKeyboard::isBlackKey (note);
        const auto p = insideKey (keyOf (note), black);
        const auto base = juce::Colour (black ? blackKeyColour : whiteKeyColour);
        EXPECT_EQ (coloursClose (image.getPixelAt (p.x, p.y), base), scale.count (note % 12) == 0) << note;
    }
}

// The rule before the mend: some m of the list with m modulo the number of enabled notes equal to the degree.
bool countModuloRule (const ZARScaleNotes& scale, const std::vector<int>& degrees, int p)
{
    const auto r = (size_t) positiveModulo (p - scale.rootNote, 12);
    if (! scale.enabledNotes[r])
        return false;
    if (degrees.empty())
        return true;
    const auto n = (int) std::count (scale.enabledNotes.begin(), scale.enabledNotes.end(), true);
    return std::any_of (degrees.begin(), degrees.end(), [&] (int m)
                        { return positiveModulo (m, n) == scale.degreeOfSemitone[r]; });
}

TEST_F (ZARVeloxenKeyboardTest, SevenNoteAndChromaticScalesKeepTheirResults)
{
    const std::vector<std::vector<int>> lists { {}, { 0 }, { 0, 2, 4 }, { 7, 9 }, { -1, -8 }, { 11 }, flangerViewDegrees };
    for (int type : { ZARScaleNotes::chromatic, 0, 1, 3, 8, 17, 18 })
        for (int root : { 0, 5, 10 })
            for (const auto& degrees : lists)
            {
                setScale (root, type, degrees);
                for (int p = 0; p < 12; ++p)
                    EXPECT_EQ (keyboard.isNoteHighlighted (p), countModuloRule (keyboard.scale, degrees, p))
                        << "type " << type << " root " << root << " pitch " << p;
            }
}

TEST_F (ZARVeloxenKeyboardTest, FewerDegreesTintFewerNotes)
{
    // D major, degrees 0, 2, 4 (root, third, fifth): D, F#, A.
    setScale (2, 0, { 0, 2, 4 });
    std::set<int> tinted;
    for (int p = 0; p < 12; ++p)
        if (keyboard.isNoteHighlighted (p))
            tinted.insert (p);
    EXPECT_EQ (tinted, (std::set<int> { 2, 6, 9 }));

    // An empty list: every note of D major (D E F# G A B C#).
    setScale (2, 0);
    tinted.clear();
    for (int p = 0; p < 12; ++p)
        if (keyboard.isNoteHighlighted (p))
            tinted.insert (p);
    EXPECT_EQ (tinted, (std::set<int> { 2, 4, 6, 7, 9, 11, 1 }));
}

TEST_F (ZARVeloxenKeyboardTest, StartsInCMajorUntintedAndSurvivesAZeroSize)
{
    ZARVeloxenKeyboard fresh { &services };
    EXPECT_EQ (fresh.scale.rootNote, 0);
    EXPECT_EQ (fresh.scale.scaleType, 0);
    EXPECT_FALSE (fresh.showScaleHighlights);
    EXPECT_EQ (fresh.colourMode, 0);
    EXPECT_TRUE (fresh.getWhiteKeys().empty());
    EXPECT_NE (fresh.getCachedComponentImage(), nullptr); // buffered to an image

    fresh.setSize (0, keyboardHeight);
    EXPECT_TRUE (fresh.getWhiteKeys().empty());
    EXPECT_TRUE (isBlank (paintToImage (fresh)));
}
} // namespace

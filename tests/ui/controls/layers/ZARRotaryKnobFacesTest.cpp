/*
 * Renders the rotary knob faces into images and checks single pixels for pointer, texture and
 * gear. render() gives knob and face the same bounds, sets the value on the knob and paints the
 * face, which reads its value from that knob. The expected pointer position is worked out with
 * angleFor() and facePixelAt() from the numbers in faceCases. Checks against a known colour use a
 * tolerance for antialiasing; comparisons between two renderings are exact.
 */
#include "ui/controls/layers/ZARRotaryDarkSteelMiniKnob.h"
#include "ui/controls/layers/ZARRotaryGearKnob.h"
#include "ui/controls/layers/ZARRotaryLightSteelMiniKnob.h"
#include "ui/controls/layers/ZARRotaryMacroLargeKnob.h"
#include "ui/controls/layers/ZARRotaryMacroSmallKnob.h"

#include "ui/controls/layers/KnobLayerTestServices.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace
{
constexpr float facesPi = juce::MathConstants<float>::pi;
const juce::Colour pointerColour (0xffc9c9d2);

// Angles run clockwise from the top. p 0 gives 225 degrees, lower left; p 0.5 gives 360, straight
// up; p 1 gives 495, which is 135, lower right. The 90 degrees around straight down stay free.
float angleFor (float p) { return 5.0f * facesPi / 4.0f + p * 1.5f * facesPi; }

// toInt drops the fraction, which picks the pixel that contains the point: (23, 15.75) becomes
// (23, 15), the middle of the light steel pointer at p 0.5.
juce::Point<int> facePixelAt (juce::Point<float> centre, float radius, float angle)
{
    return ZARKnobLayerBase::pointOnCircle (centre, radius, angle).toInt();
}

struct FaceCase
{
    const char* name;
    juce::Rectangle<int> knobBounds;
    juce::Point<float> centre;
    float pointerOuter, pointerInner;
    // A function rather than a ready face, because the table exists before the fixture's knob that
    // a face needs.
    std::function<std::unique_ptr<ZARKnobLayerBase> (ZARParameterKnob&)> make;
};

// The centre appears again inside make and has to change together with it; the dark steel face
// takes no centre, so its row must match the one built into the class.
const FaceCase faceCases[] = {
    { "light steel", { 0, 0, 46, 46 }, { 23, 23 }, 9.0f, 5.5f, [] (auto& k)
      { return std::make_unique<ZARRotaryLightSteelMiniKnob> (k, juce::Point<float> (23, 23), 30.0f); } },
    { "dark steel", { 0, 0, 46, 46 }, { 23, 23 }, 9.0f, 5.5f, [] (auto& k)
      { return std::make_unique<ZARRotaryDarkSteelMiniKnob> (k); } },
    { "macro small", { 0, 0, 104, 90 }, { 52, 53 }, 17.0f, 13.5f, [] (auto& k)
      { return std::make_unique<ZARRotaryMacroSmallKnob> (k, juce::Point<float> (52, 53), 60.0f); } },
    { "macro large", { 0, 0, 158, 134 }, { 79, 78 }, 27.0f, 21.5f, [] (auto& k)
      { return std::make_unique<ZARRotaryMacroLargeKnob> (k, juce::Point<float> (79, 78), 92.0f); } },
    { "gear", { 0, 0, 110, 72 }, { 55, 42 }, 10.0f, 6.0f, [] (auto& k)
      { return std::make_unique<ZARRotaryGearKnob> (k, juce::Point<float> (55, 42), ZARRotaryGearKnob::makeGearOutline ({ 55, 42 })); } },
};

class RotaryFacesTest : public ::testing::Test
{
protected:
    RotaryFacesTest()
    {
        // With this range the knob's value is p itself.
        knob.setRange (0.0, 1.0);
    }

    juce::Image render (ZARKnobLayerBase& face, juce::Rectangle<int> bounds, float value)
    {
        knob.setBounds (bounds);
        face.setBounds (bounds);
        // No notification is needed: the face asks the knob for its value when it is painted.
        knob.setValue (value, juce::dontSendNotification);
        return paintToImage (face);
    }

    KnobLayerTestServices services;
    ZARKnobContainer container { &services };
    ZARParameterKnob& knob = container.getKnob();
};

TEST_F (RotaryFacesTest, PointerLiesOnTheAngleOfTheValueAtBothEndsAndTheMiddle)
{
    for (const auto& c : faceCases)
    {
        auto face = c.make (knob);
        for (const auto p : { 0.0f, 0.5f, 1.0f })
        {
            const auto image = render (*face, c.knobBounds, p);
            const auto angle = angleFor (p);
            const auto where = std::string (c.name) + " at p " + std::to_string (p);
            // Middle of the pointer and both of its end points (just inside the round caps).
            for (const auto r : { (c.pointerOuter + c.pointerInner) / 2.0f, c.pointerOuter - 0.3f, c.pointerInner + 0.3f })
            {
                const auto at = facePixelAt (c.centre, r, angle);
                EXPECT_TRUE (coloursClose (image.getPixelAt (at.x, at.y), pointerColour, 40)) << where << " r " << r;
            }
            // Half a turn away the pointer is not drawn.
            const auto away = facePixelAt (c.centre, (c.pointerOuter + c.pointerInner) / 2.0f, angle + facesPi);
            EXPECT_FALSE (coloursClose (image.getPixelAt (away.x, away.y), pointerColour, 40)) << where;
        }
    }
}

TEST_F (RotaryFacesTest, ValuesOutsideTheRangeNeverTurnThePointerPastItsEnds)
{
    auto face = faceCases[0].make (knob);
    knob.setBounds (0, 0, 46, 46);
    face->setBounds (0, 0, 46, 46);
    const auto atEnd = render (*face, { 0, 0, 46, 46 }, 1.0f);
    knob.setRange (0.0, 1.0);
    knob.setValue (7.0, juce::dontSendNotification); // clamped by the slider
    const auto beyond = paintToImage (*face);
    // 7.25 is the middle of the light steel pointer, (9 + 5.5) / 2.
    const auto tip = facePixelAt ({ 23, 23 }, 7.25f, angleFor (1.0f));
    EXPECT_EQ (atEnd.getPixelAt (tip.x, tip.y), beyond.getPixelAt (tip.x, tip.y));
}

TEST_F (RotaryFacesTest, TextureTurnsWithTheValue)
{
    for (const auto& c : faceCases)
    {
        auto face = c.make (knob);
        // Straight below the centre, inside every insert, where no pointer ever points.
        const auto sample = (c.centre + juce::Point<float> (0.0f, 5.0f)).toInt();
        const auto low = render (*face, c.knobBounds, 0.0f).getPixelAt (sample.x, sample.y);
        const auto middle = render (*face, c.knobBounds, 0.5f).getPixelAt (sample.x, sample.y);
        EXPECT_NE (low, middle) << c.name;
    }
}

TEST_F (RotaryFacesTest, LightAndDarkSteelDifferOnlyInsideTheConicInsert)
{
    ZARRotaryLightSteelMiniKnob light (knob, { 23, 23 }, 30.0f);
    ZARRotaryDarkSteelMiniKnob dark (knob);
    for (const auto p : { 0.0f, 0.3f, 1.0f })
    {
        const auto a = render (light, { 0, 0, 46, 46 }, p);
        const auto b = render (dark, { 0, 0, 46, 46 }, p);
        int differing = 0;
        for (int y = 0; y < 46; ++y)
            for (int x = 0; x < 46; ++x)
                if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                {
                    ++differing;
                    // The insert's clip disc has radius 10; antialiasing reaches one pixel further.
                    EXPECT_LE (juce::Point<float> (x + 0.5f, y + 0.5f).getDistanceFrom ({ 23, 23 }), 11.5f) << x << "," << y;
                }
        // The distance check runs for differing pixels alone, so two identical images would pass
        // without this line. A disc of radius 10 covers about 314 pixels, well above 100.
        EXPECT_GT (differing, 100);
    }
}

TEST_F (RotaryFacesTest, GearOutlineFillsItsSquareAndTurnsWithThePointer)
{
    const juce::Point<float> centre (55, 42);
    const auto outline = ZARRotaryGearKnob::makeGearOutline (centre);
    const auto bounds = outline.getBounds();
    EXPECT_NEAR (bounds.getX(), 39.0f, 0.01f);
    EXPECT_NEAR (bounds.getY(), 26.0f, 0.01f);
    EXPECT_NEAR (bounds.getWidth(), 32.0f, 0.01f);
    EXPECT_NEAR (bounds.getHeight(), 32.0f, 0.01f);

    // A notch sits at the top of the asset; a sixth of the range later the gear has turned by 45°,
    // which puts the solid part between two notches there.
    const juce::Point<float> notch (centre.x, centre.y - 15.4f);
    // The point lies 15.4 above the centre, just inside the outline's reach of 16; turned by pi /
    // 6, 30 degrees, it meets solid material.
    EXPECT_FALSE (outline.contains (notch));
    EXPECT_TRUE (outline.contains (centre + juce::Point<float> (0.0f, -15.4f).rotatedAboutOrigin (facesPi / 6.0f)));

    ZARRotaryGearKnob gear (knob, centre, outline);
    const juce::Rectangle<int> knobBounds (0, 0, 110, 72);
    // p 0.5 is angle 2 pi, a full turn, so the gear stands as its outline was made. p 1/6 is 1.5
    // pi, a quarter turn from there. The pixel read is (55, 26) both times.
    const auto asDrawn = render (gear, knobBounds, 0.5f).getPixelAt ((int) notch.x, (int) notch.y);
    const auto turned = render (gear, knobBounds, 1.0f / 6.0f).getPixelAt ((int) notch.x, (int) notch.y);
    // The gradient runs from (39, 26) to (71, 58). Projecting a point on that diagonal gives (dx +
    // dy) / 64, for the notch (16 + 0.6) / 64, about 0.26. The expected colour ignores the turn:
    // the gradient stays in place while the outline rotates.
    const juce::ColourGradient body (juce::Colour (0xff6c788c), centre.x - 16, centre.y - 16, juce::Colour (0xff0b0c0e), centre.x + 16, centre.y + 16, false);
    // Where the gear's body is, its gradient shows; in the notch it does not.
    const auto bodyColour = body.getColourAtPosition (((notch.x - (centre.x - 16)) + (notch.y - (centre.y - 16))) / 64.0);
    EXPECT_TRUE (coloursClose (turned, bodyColour, 12)) << turned.toDisplayString (true) << " vs " << bodyColour.toDisplayString (true);
    EXPECT_FALSE (coloursClose (asDrawn, bodyColour, 12)) << asDrawn.toDisplayString (true);
}

TEST_F (RotaryFacesTest, ShadowsAreRenderedOnceWhateverTheValue)
{
    ZARRotaryGearKnob gear (knob, { 55, 42 }, ZARRotaryGearKnob::makeGearOutline ({ 55, 42 }));
    for (const auto p : { 0.0f, 0.4f, 1.0f })
        render (gear, { 0, 0, 110, 72 }, p);
    // Three values were painted at the same bounds; a shadow drawn anew with each value would
    // count 3.
    EXPECT_EQ (gear.gearShadow.getRenderCount(), 1);
    EXPECT_EQ (gear.rimShadow.getRenderCount(), 1);
}
} // namespace

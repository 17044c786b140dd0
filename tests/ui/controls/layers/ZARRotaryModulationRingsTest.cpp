/*
 * Paints the ring layer of a knob into an image and checks single pixels by their place on the
 * dial, given as a proportion from 0 to 1. The fixture ties a container, its knob and a separate
 * ring layer to one set of test services; a test sets the connection and its properties there,
 * binds the knob, then paints or asks for the strokes. The last two tests paint nothing and count
 * repaints instead, to show which notices reach which rings. Value, connection and slot must be in
 * place before the paint, since a paint shows only the state at that moment.
 */
#include "ui/controls/layers/ZARRotaryModulationRings.h"

#include "ui/controls/layers/KnobLayerTestServices.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace
{
constexpr int ringsDryWet = 2; // modulatable, plain 0..1, so the proportion is the value
constexpr float ringsPi = juce::MathConstants<float>::pi;
using Kind = ZARModulationPropertyKind;

// Steel-mini geometry: ring radius 17.25, value track at 20.
const ZARRotaryModulationRings::Geometry steel { { 23, 23 }, 2.5f, 0.0f, 1.5f, 32.0f, 20.0f };
// Both radii are measured from the centre (23, 23); ringAt uses the first by default, and the
// track checks pass the second.
constexpr float ringRadius = 17.25f, trackRadius = 20.0f;

// Passed where the covered list is empty, so expectArc never compares against it.
const juce::Colour transparent (0x00000000);
const juce::Colour normalBright (0xff8d7aff), highlightedBright (0xfffbcb15), highlightedDark (0xffa78500), bypassedBright (0xffa6aec0);
const juce::Colour trackLight (0xffc9c9d2), trackDark (0xff6f788a);

// Maps a proportion to a clockwise angle from twelve o'clock, over a sweep of 270 degrees.
// Proportion 0 gives 225 degrees, 0.5 gives 360 (straight up) and 1 gives 495, which is 135 after
// a full turn.
float ringsAngleFor (float proportion) { return 5.0f * ringsPi / 4.0f + proportion * 1.5f * ringsPi; }

// Declaration order matters here: the container takes the address of the services, and the rings
// hold on to the container's knob, so each is built after what it uses and destroyed before it.
class RotaryRingsTest : public ::testing::Test
{
protected:
    RotaryRingsTest()
    {
        knob.setBounds (0, 0, 46, 46);
        rings.setBounds (0, 0, 46, 46);
        rings.setVisible (true);
    }

    // Stores the value before attaching, so the knob meets a parameter that already has it. The
    // slot comes last and picks which modulator's connection the rings show.
    void bind (float value, int slot = 0)
    {
        services.parameter (ringsDryWet).setValue (value);
        knob.attachToParameter (ringsDryWet);
        container.setModulatorSlot (slot);
    }

    // Reads the one pixel that contains the point at this proportion and radius. Rounding down is
    // right because pixel n covers n to n + 1, also for the fractional coordinates a circle gives.
    juce::Colour ringAt (const juce::Image& image, float proportion, float radius = ringRadius)
    {
        const auto p = ZARKnobLayerBase::pointOnCircle (steel.centre, radius, ringsAngleFor (proportion));
        return image.getPixelAt ((int) std::floor (p.x), (int) std::floor (p.y));
    }

    // Every ring pixel of the proportions in `covered` has `colour`, those of `clear` nothing.
    void expectArc (const juce::Image& image, std::initializer_list<float> covered, std::initializer_list<float> clear, juce::Colour colour, const std::string& where)
    {
        // The tolerance of 24 allows for antialiasing, as a thin curved stroke seldom fills a
        // sampled pixel exactly.
        for (const auto p : covered)
            EXPECT_TRUE (coloursClose (ringAt (image, p), colour, 24)) << where << " at " << p << ": " << ringAt (image, p).toDisplayString (true);
        // An alpha below 40 counts as empty, so a faint antialiased edge from a neighbouring
        // stroke does not fail the check.
        for (const auto p : clear)
            EXPECT_LT (ringAt (image, p).getAlpha(), 40) << where << " at " << p;
    }

    KnobLayerTestServices services;
    ZARKnobContainer container { &services };
    ZARParameterKnob& knob = container.getKnob();
    ZARRotaryModulationRings rings { knob, steel };
};

TEST_F (RotaryRingsTest, UnboundKnobShowsTheTrackSplitAtItsValueAndNoArc)
{
    // The connection and the slot are both present below; only the attached parameter is missing.
    // This shows that the arc needs the binding, while track and tick follow the knob's own value.
    knob.setRange (0.0, 1.0);
    knob.setValue (0.5, juce::dontSendNotification);
    container.setModulatorSlot (0);
    services.connect (ringsDryWet, 0);
    const auto image = paintToImage (rings);

    EXPECT_TRUE (coloursClose (ringAt (image, 0.3f, trackRadius), trackLight, 24));
    EXPECT_TRUE (coloursClose (ringAt (image, 0.7f, trackRadius), trackDark, 24));
    expectArc (image, {}, { 0.3f, 0.55f, 0.7f }, transparent, "unbound");
    // The tick at the value, straight up, between face and track.
    const auto tick = image.getPixelAt (23, 23 - 18); // the line's edge runs through this pixel
    EXPECT_TRUE (coloursClose (tick.withAlpha (1.0f), trackLight, 24)) << tick.toDisplayString (true);
    EXPECT_GT (tick.getAlpha(), 150);
}

// The lists point at arrays that live as long as the braced local table. Read them in place: a
// copy of a case that outlived the table would hold dangling lists.
struct AmountCase
{
    const char* name;
    float value, amount;
    bool bipolar;
    std::initializer_list<float> covered, clear;
};

TEST_F (RotaryRingsTest, ArcSweepFollowsAmountPolarityAndClamping)
{
    // The samples sit just inside and outside the expected ends. Value 0.5 with amount 0.25 covers
    // 0.5 to 0.75, so 0.73 is in and 0.78 out; bipolar covers 0.25 to 0.75. Value 0.9 would reach
    // 1.15 but stops at 1, so 1.04 must be clear.
    const AmountCase cases[] = {
        { "unipolar", 0.5f, 0.25f, false, { 0.52f, 0.62f, 0.73f }, { 0.45f, 0.78f } },
        { "bipolar", 0.5f, 0.25f, true, { 0.27f, 0.4f, 0.6f, 0.73f }, { 0.22f, 0.78f } },
        { "negative", 0.5f, -0.25f, false, { 0.27f, 0.4f, 0.48f }, { 0.22f, 0.55f } },
        { "clamped at the end", 0.9f, 0.25f, false, { 0.92f, 0.98f }, { 0.85f, 1.04f, 1.1f } },
    };
    services.connect (ringsDryWet, 0);
    for (const auto& c : cases)
    {
        // Both properties are written for every case, so the polarity of the one before does not
        // carry over.
        services.setModulationProperty (ringsDryWet, 0, Kind::amount, c.amount);
        services.setModulationProperty (ringsDryWet, 0, Kind::biPolar, c.bipolar);
        bind (c.value);
        expectArc (paintToImage (rings), c.covered, c.clear, normalBright, c.name);
    }
}

TEST_F (RotaryRingsTest, NoArcWithoutConnectionOrSlot)
{
    // The amount is set although nothing is connected, so a missing arc cannot be put down to a
    // zero amount.
    services.setModulationProperty (ringsDryWet, 0, Kind::amount, 0.25f);
    bind (0.5f, 0);
    expectArc (paintToImage (rings), {}, { 0.6f }, transparent, "not connected");

    services.connect (ringsDryWet, 0);
    container.setModulatorSlot (-1);
    expectArc (paintToImage (rings), {}, { 0.6f }, transparent, "slider unbound");
}

TEST_F (RotaryRingsTest, BypassAndHighlightChooseTheColour)
{
    services.connect (ringsDryWet, 0);
    services.setModulationProperty (ringsDryWet, 0, Kind::amount, 0.25f);
    bind (0.5f);

    expectArc (paintToImage (rings), { 0.6f }, {}, normalBright, "nothing shown");
    services.modulation().getHighlightState().setSelectedModulator (0);
    expectArc (paintToImage (rings), { 0.6f }, {}, highlightedBright, "shown");
    // Modulator 0 is still selected at this point, so the grey also proves that bypass wins over
    // the highlight.
    services.setModulationProperty (ringsDryWet, 0, Kind::bypass, true);
    expectArc (paintToImage (rings), { 0.6f }, {}, bypassedBright, "bypassed");
}

TEST_F (RotaryRingsTest, DepthModulationDrawsDepthArcsAndTicksAndOnlyFiniteStrokes)
{
    services.connect (ringsDryWet, 0, true);
    services.setModulationProperty (ringsDryWet, 0, Kind::amount, 0.2f);
    services.setModulationProperty (ringsDryWet, 0, Kind::depthRange, 0.1f);
    bind (0.5f);

    // No shown modulator: the depth case takes the highlighted pair.
    const auto image = paintToImage (rings);
    // The main arc runs from 0.5 to 0.7, value plus amount. The depth of 0.1 extends it to 0.8,
    // hence the dark samples at 0.74 and 0.78 and the clear one at 0.85.
    expectArc (image, { 0.55f, 0.65f }, {}, highlightedBright, "main arc");
    expectArc (image, { 0.74f, 0.78f }, { 0.85f }, highlightedDark, "depth arc");

    const auto strokes = rings.buildStrokes();
    // Main arc, depth arc, two ticks, two track arcs, the value tick.
    EXPECT_EQ (strokes.size(), 7u);
    int ticks = 0;
    for (const auto& s : strokes)
    {
        const auto b = s.path.getBounds();
        EXPECT_TRUE (std::isfinite (b.getX()) && std::isfinite (b.getY()) && std::isfinite (b.getRight()) && std::isfinite (b.getBottom()));
        // The depth ticks are recognised by their colour alone; the value tick has another one and
        // is not counted.
        ticks += s.colour == juce::Colour (0x801e1e1e) ? 1 : 0;
    }
    EXPECT_EQ (ticks, 2);

    services.setModulationProperty (ringsDryWet, 0, Kind::biPolar, true);
    // In order: the main arc, the depth arcs, the depth ticks, then the two track arcs with the
    // value tick, 10 strokes in all.
    EXPECT_EQ (rings.buildStrokes().size(), 1u + 2u + 4u + 3u); // bipolar: two depth arcs, two ticks per amount
}

TEST_F (RotaryRingsTest, BypassNoticeRepaintsOnlyForItsOwnParameterAndSlot)
{
    bind (0.5f, 1);
    auto& counter = *new RepaintCounter();
    rings.setCachedComponentImage (&counter); // owned by the rings
    // Installing the counter triggers a repaint itself, so the count starts again from zero.
    counter.count = 0;

    // Each of these two notices matches in one half only: first the right slot with another
    // parameter, then the right parameter with another slot.
    services.modulation().sendConnectionBypassChangedMessage (ringsDryWet + 1, 1);
    services.modulation().sendConnectionBypassChangedMessage (ringsDryWet, 0);
    EXPECT_EQ (counter.count, 0);
    services.modulation().sendConnectionBypassChangedMessage (ringsDryWet, 1);
    EXPECT_EQ (counter.count, 1);
}

TEST_F (RotaryRingsTest, HighlightChangeRepaintsOnlyRingsWhoseFlagFlips)
{
    bind (0.5f, 0);
    ZARKnobContainer other (&services);
    other.getKnob().attachToParameter (ringsDryWet);
    other.setModulatorSlot (1);
    ZARRotaryModulationRings otherRings (other.getKnob(), steel);
    // JUCE passes a repaint on to the cached image only while the component is visible, so without
    // this the second counter would stay at zero.
    otherRings.setVisible (true);

    auto& first = *new RepaintCounter();
    auto& second = *new RepaintCounter();
    rings.setCachedComponentImage (&first);
    otherRings.setCachedComponentImage (&second);
    first.count = second.count = 0;
    auto& highlight = services.modulation().getHighlightState();

    highlight.setSelectedModulator (0);
    EXPECT_EQ (first.count, 1);
    EXPECT_EQ (second.count, 0);
    EXPECT_TRUE (rings.isRingHighlighted());

    // Moving the selection from 0 to 1 flips both flags, so each of the two repaints once.
    highlight.setSelectedModulator (1);
    EXPECT_EQ (first.count, 2);
    EXPECT_EQ (second.count, 1);

    // Slot 2 belongs to neither. The second rings lose their highlight and repaint; the first were
    // already off and must stay quiet.
    highlight.setSelectedModulator (2);
    EXPECT_EQ (first.count, 2);
    EXPECT_EQ (second.count, 2);
}
} // namespace

#include "constants/ZARFonts.h"
#include "ui/kit/button_styles/StyleTestBench.h"
#include "ui/kit/button_styles/ZARBS_EngineTabs.h"

namespace
{
constexpr auto pillOff = ButtonState::off, pillOffHover = ButtonState::offHover, pillOn = ButtonState::on, pillOnHover = ButtonState::onHover,
               pillDown = ButtonState::down, pillDisabled = ButtonState::disabled, onDown = ButtonState::onDown;

// The middle of the 120 x 30 tab, where its centred text lies.
const juce::Rectangle<int> tabText { 40, 6, 40, 18 };

// Engine tab (24) on 120 x 30 and vertical pill (25) on 30 x 100. The tab's rim is sampled at the top
// middle (its gradient still at the top colour there), its body near the top and bottom rows.
const std::vector<PaintRow> engineTabAndPillTable {
    { 24, 120, 30, "HH", pillOff, { pixelAt (60, 0, 0xff434c5a), pixelAt (60, 29, 0xff434c5a), emptyAt (20, 15), inkIn (tabText, 0xffa6aec0) } },
    { 24, 120, 30, "HH", pillDown, { pixelAt (60, 0, 0xff434c5a), emptyAt (20, 15), inkIn (tabText, 0xffa6aec0) } },
    { 24, 120, 30, "HH", pillDisabled, { pixelAt (60, 0, 0xff434c5a), emptyAt (20, 15), inkIn (tabText, 0xffa6aec0) } },
    { 24, 120, 30, "HH", pillOffHover, { pixelAt (60, 0, 0xff6f788a), pixelAt (60, 29, 0xff434c5a), emptyAt (20, 15), inkIn (tabText, 0xffe4e4eb) } },
    { 24, 120, 30, "HH", pillOn, { pixelAt (60, 0, 0xff6f788a), pixelAt (20, 1, 0xff4e5765), pixelAt (20, 28, 0xff353d47), inkOver (tabText, 0xff414955, 0xffe4e4eb) } },
    { 24, 120, 30, "HH", pillOnHover, { pixelAt (60, 0, 0xff6f788a), pixelAt (20, 1, 0xff4e5765), pixelAt (20, 28, 0xff353d47), inkOver (tabText, 0xff414955, 0xffe4e4eb) } },

    // The pill's outline is its only state feedback; the text stays light.
    { 25, 30, 100, "HH", pillOff, { pixelAt (15, 0, 0xff4e5765), emptyAt (15, 20), inkIn ({ 8, 35, 14, 30 }, 0xffe4e4eb) } },
    { 25, 30, 100, "HH", pillOffHover, { pixelAt (15, 0, 0xff353d47), inkIn ({ 8, 35, 14, 30 }, 0xffe4e4eb) } },
    { 25, 30, 100, "HH", pillOn, { pixelAt (15, 0, 0xff8d7aff), inkIn ({ 8, 35, 14, 30 }, 0xffe4e4eb) } },
    { 25, 30, 100, "HH", pillOnHover, { pixelAt (15, 0, 0xffa68bfa), inkIn ({ 8, 35, 14, 30 }, 0xffe4e4eb) } },
    { 25, 30, 100, "HH", pillDisabled, { pixelAt (15, 0, 0xff4e5765) } },
    // A press previews the next state.
    { 25, 30, 100, "HH", pillDown, { pixelAt (15, 0, 0xffa68bfa), pixelAt (0, 50, 0xffa68bfa) }, {}, "press while off" },
    { 25, 30, 100, "HH", onDown, { pixelAt (15, 0, 0xff353d47), pixelAt (29, 50, 0xff353d47) }, {}, "press while on" },
    // A push button shows the on colour while hovered, whatever its toggle state.
    { 25, 30, 100, "HH", pillOffHover, { pixelAt (15, 0, 0xff8d7aff) }, [] (StyleTestBench& b)
      { b.button.setClickingTogglesState (false); },
      "no toggle" },
    { 25, 30, 100, "HH", pillOnHover, { pixelAt (15, 0, 0xff8d7aff) }, [] (StyleTestBench& b)
      { b.button.setClickingTogglesState (false); },
      "no toggle" },
};

TEST (EngineTabAndVerticalPillStyles, PaintTable)
{
    expectPaintRows (engineTabAndPillTable);
}

// The icon sits 15 pixels left of where the text starts, B = min(w, w/2 - T/3), with T the text's glyph
// width as JUCE 7 measures it.
TEST (EngineTabAndVerticalPillStyles, IconAndTextFollowTheMeasuredTextWidth)
{
    struct Case
    {
        const char* name;
        int w;
        juce::String text;
    };
    const Case cases[] {
        { "short text", 160, "HHHH" },
        { "no text: the icon left of the middle", 160, "" },
        { "text wider than the tab: B is negative", 60, juce::String::repeatedString ("H", 30) },
    };
    for (const auto& c : cases)
    {
        StyleTestBench bench (24, c.w, 30, c.text);
        giveIcon (bench.button.getStyle().firstIcon);
        const auto textW = measuredWidth (c.text, ZARFonts::uiFont12());
        const auto b = juce::jmin ((float) c.w, (float) c.w / 2.0f - textW / 3.0f);
        EXPECT_FLOAT_EQ (ZARBS_EngineTabs::textStartX (c.w, textW), b) << c.name;

        const auto image = bench.render (pillOff);
        // The 10 x 10 square spans B - 20 to B - 10; its centre column is clear of the text.
        const auto iconX = (int) std::floor (b - 15.0f);
        if (iconX >= 0)
        {
            expectRgbNear (image.getPixelAt (iconX, 15), 0xffa6aec0, std::string (c.name) + " icon");
            EXPECT_EQ (image.getPixelAt (iconX, 9).getAlpha(), 0) << c.name << " above the icon";
        }
        if (c.text.isEmpty())
            continue;

        if (b > 0.0f)
        {
            // Centred-left from B: the first glyph's side bearing is under a pixel or two.
            const auto from = (int) b - 3;
            const auto ink = inkBounds (image.getClippedImage ({ from, 6, c.w - 4 - from, 18 }));
            EXPECT_GE ((float) (from + ink.getX()), b - 1.0f) << c.name;
            EXPECT_LE ((float) (from + ink.getX()), b + 3.0f) << c.name;
        }
        else
        {
            // Starting left of the tab the text fills it from its left edge, and the icon is off it.
            const auto ink = inkBounds (image.getClippedImage ({ 2, 6, c.w - 4, 18 }));
            EXPECT_LE (ink.getX(), 2) << c.name;
            EXPECT_LT (b - 10.0f, 0.0f) << c.name;
        }
    }
}

TEST (EngineTabAndVerticalPillStyles, TabBeforeItsFirstResizeDrawsOnlyTextAndIcon)
{
    KitTestServices services;
    ZARButton button (&services);
    button.setBounds (0, 0, 120, 30);
    button.setButtonText ("HH");
    button.setToggleState (true, juce::dontSendNotification);
    ZARBS_EngineTabs style (button, &services);
    giveIcon (style.firstIcon);
    EXPECT_TRUE (style.outlinePath.isEmpty());

    auto image = makeCanvas (120, 30);
    {
        juce::Graphics g (image);
        style.paint (g, false, false);
    }
    EXPECT_EQ (image.getPixelAt (60, 0).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (100, 15).getAlpha(), 0);
    EXPECT_GT (countPixelsOtherThan (image, tabText, juce::Colour (0x00000000)), 0);
    const auto b = ZARBS_EngineTabs::textStartX (120, measuredWidth ("HH", ZARFonts::uiFont12()));
    expectRgbNear (image.getPixelAt ((int) std::floor (b - 15.0f), 15), 0xffe4e4eb, "icon");

    style.buttonResized();
    EXPECT_FALSE (style.outlinePath.isEmpty());
}

TEST (EngineTabAndVerticalPillStyles, PillTextReadsUpwardsAndIsCentred)
{
    // Inside the outline and clear of its rounded ends.
    const juce::Rectangle<int> inside { 5, 12, 20, 76 };
    StyleTestBench bench (25, 30, 100, "T");
    const auto ink = inkBounds (bench.render (pillOff).getClippedImage (inside));
    EXPECT_NEAR ((float) ink.getCentreY() + 12.0f, 50.0f, 2.0f);
    EXPECT_NEAR ((float) ink.getCentreX() + 5.0f, 15.0f, 2.0f);

    // Turned a quarter left, the bar of the T stands on the left, its stem points right.
    const auto image = bench.render (pillOff).getClippedImage (inside);
    const auto columnInk = [&image, &ink] (int x)
    { return countPixelsOtherThan (image, { x, ink.getY(), 1, ink.getHeight() }, juce::Colour (0x00000000)); };
    EXPECT_GT (columnInk (ink.getX()), 2 * columnInk (ink.getRight() - 1));

    StyleTestBench wide (25, 30, 100, "HHHH");
    const auto text = inkBounds (wide.render (pillOff).getClippedImage (inside));
    EXPECT_GT (text.getHeight(), 2 * text.getWidth());
}
} // namespace

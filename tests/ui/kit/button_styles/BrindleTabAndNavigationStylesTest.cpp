#include "ui/kit/button_styles/StyleTestBench.h"
#include "ui/kit/button_styles/ZARBSBrindle_InstrumentPowerButton.h"
#include "ui/kit/button_styles/ZARBSBrindle_LeftBarNavButton.h"
#include "ui/kit/button_styles/ZARBSBrindle_MBWidgetTab.h"

namespace
{
constexpr auto tabNavOff = ButtonState::off, tabNavOffHover = ButtonState::offHover, tabNavOn = ButtonState::on, tabNavOnHover = ButtonState::onHover,
               tabNavDown = ButtonState::down;

std::function<void (StyleTestBench&)> segmentAt (int position)
{
    return [position] (StyleTestBench& b)
    {
        withSquareIcon (b);
        b.style<ZARBSBrindle_MBWidgetTab>().tabPosition = position;
    };
}

void decorated (StyleTestBench& b)
{
    withSquareIcon (b);
    b.style<ZARBSBrindle_LeftBarNavButton>().plainMode = false;
}

void squareCornerPowerButton (StyleTestBench& b)
{
    withSquareIcon (b);
    b.style<ZARBSBrindle_InstrumentPowerButton>().roundTopLeft = false;
}

// The side-bar button's selected gradient at a point, alpha 0x80 at both ends.
juce::uint32 sideBarGradientAt (float x)
{
    return gradientAt (0x804e5765, { 0, 0 }, 0x80353d47, { 60, 0 }, { x, 0.5f }).getARGB();
}

juce::uint32 powerBoxAt (float x, float y)
{
    return gradientAt (0xff353d47, { 90, 22 }, 0xff282c33, { 0, 0 }, { x, y }).getARGB();
}

const std::vector<PaintRow> brindleTabAndNavigationTable {
    // Instrument tab (27), 80 x 40: the icon centred on (16, 15), dimmed only off and idle.
    { 27, 80, 40, "HH", tabNavOff, { pixelAt (16, 15, 0xffa6aec0), inkIn ({ 30, 8, 20, 16 }, 0xffa6aec0) }, withSquareIcon },
    { 27, 80, 40, "HH", tabNavDown, { pixelAt (16, 15, 0xffa6aec0) }, withSquareIcon },
    { 27, 80, 40, "HH", tabNavOffHover, { pixelAt (16, 15, 0xffe4e4eb), inkIn ({ 30, 8, 20, 16 }, 0xffe4e4eb) }, withSquareIcon },
    { 27, 80, 40, "HH", tabNavOn, { pixelAt (16, 15, 0xffe4e4eb) }, withSquareIcon },
    { 27, 80, 40, "HH", tabNavOnHover, { pixelAt (16, 15, 0xffe4e4eb), emptyAt (70, 35) }, withSquareIcon },

    // Side-bar button (28), 60 x 60, plain mode: the indicator when on, nothing else around the icon.
    { 28, 60, 60, "Home", tabNavOff, { pixelAt (30, 22, 0xffe4e4eb), emptyAt (2, 30), emptyAt (30, 0), emptyAt (30, 59), emptyAt (45, 5) }, withSquareIcon },
    { 28, 60, 60, "Home", tabNavOffHover, { pixelAt (30, 22, 0xffa6aec0) }, withSquareIcon },
    { 28, 60, 60, "Home", tabNavOn, { pixelAt (2, 30, 0xff8d7aff), pixelAt (30, 22, 0xffe4e4eb), emptyAt (30, 0), emptyAt (45, 5) }, withSquareIcon },
    { 28, 60, 60, "Home", tabNavOnHover, { pixelAt (2, 30, 0xff8d7aff), pixelAt (30, 22, 0xffa6aec0) }, withSquareIcon },
    // Out of plain mode: 1-pixel separators (half on the edge rows), the gradient while on.
    { 28, 60, 60, "Home", tabNavOff, { rgbAt (30, 0, 0xff434c5a), rgbAt (30, 59, 0xff434c5a), emptyAt (45, 5), emptyAt (2, 30) }, decorated, "decorated" },
    // (The indicator's glow lies over it here, so its purple is not sampled.)
    { 28, 60, 60, "Home", tabNavOn, { pixelAt (45, 5, sideBarGradientAt (45.5f)), rgbAt (30, 0, 0xff434c5a) }, decorated, "decorated" },
    // "Play" in any case: clipped to a rounded top-right corner, no top separator.
    { 28, 60, 60, "PlayList", tabNavOn, { emptyAt (59, 0), rgbAt (30, 0, sideBarGradientAt (30.5f)), pixelAt (45, 5, sideBarGradientAt (45.5f)) }, decorated, "play" },
    { 28, 60, 60, "replay", tabNavOff, { emptyAt (30, 0), rgbAt (30, 59, 0xff434c5a) }, decorated, "play" },
    // "Stream" in any case: the bottom separator is 2 pixels thick, so the last row is covered fully.
    { 28, 60, 60, "LIVE STREAM", tabNavOff, { pixelAt (30, 59, 0xff434c5a), rgbAt (30, 0, 0xff434c5a) }, decorated, "stream" },

    // Power button (29), 90 x 22: the box only while hovered, with a square corner where asked.
    { 29, 90, 22, "Power", tabNavOff, { pixelAt (11, 10, 0xff6f788a), emptyAt (80, 18), inkIn ({ 22, 4, 40, 13 }, 0xff6f788a) }, withSquareIcon },
    { 29, 90, 22, "Power", tabNavDown, { pixelAt (11, 10, 0xff6f788a), emptyAt (80, 18) }, withSquareIcon },
    { 29, 90, 22, "Power", tabNavOffHover, { pixelAt (11, 10, 0xff6f788a), pixelAt (80, 18, powerBoxAt (80.5f, 18.5f)), emptyAt (0, 0), pixelAt (89, 0, powerBoxAt (89.5f, 0.5f)) }, withSquareIcon },
    { 29, 90, 22, "Power", tabNavOn, { pixelAt (11, 10, 0xff8d7aff), emptyAt (80, 18) }, withSquareIcon },
    { 29, 90, 22, "Power", tabNavOnHover, { pixelAt (11, 10, 0xffa68bfa), pixelAt (80, 18, powerBoxAt (80.5f, 18.5f)) }, withSquareIcon },
    { 29, 90, 22, "Power", tabNavOffHover, { pixelAt (0, 0, powerBoxAt (0.5f, 0.5f)) }, squareCornerPowerButton, "square top-left" },

    // Curve cursor mode (30), 30 x 30: outline by hover, icon by toggle state.
    { 30, 30, 30, "", tabNavOff, { pixelAt (15, 0, 0xff353d47), pixelAt (4, 15, 0xff282c33), pixelAt (15, 15, 0xffe4e4eb) }, withSquareIcon },
    { 30, 30, 30, "", tabNavDown, { pixelAt (15, 0, 0xff353d47), pixelAt (15, 15, 0xffe4e4eb) }, withSquareIcon },
    { 30, 30, 30, "", tabNavOffHover, { pixelAt (15, 0, 0xff8d7aff), pixelAt (15, 15, 0xffe4e4eb) }, withSquareIcon },
    { 30, 30, 30, "", tabNavOn, { pixelAt (15, 0, 0xff353d47), pixelAt (15, 15, 0xff8d7aff) }, withSquareIcon },
    { 30, 30, 30, "", tabNavOnHover, { pixelAt (15, 0, 0xff8d7aff), pixelAt (15, 15, 0xff8d7aff) }, withSquareIcon },

    // Segmented row tab (31), 60 x 24, "HHHHHH" reaching from x 14 to 46.
    // First: icon, no text, rounded top-left corner, only the bottom divider.
    { 31, 60, 24, "HHHHHH", tabNavOn, { pixelAt (30, 11, 0xffe4e4eb), pixelAt (8, 11, 0xff6d29d9), emptyAt (1, 0), pixelAt (58, 0, 0xff6d29d9), emptyAt (0, 12), pixelAt (30, 23, 0xff434c5a) }, segmentAt (0), "first" },
    { 31, 60, 24, "HHHHHH", tabNavOffHover, { pixelAt (30, 11, 0xffa6aec0), emptyAt (8, 11), emptyIn ({ 14, 2, 10, 8 }) }, segmentAt (0), "first" },
    // Middle: text between two dividers and above the bottom one.
    { 31, 60, 24, "HHHHHH", tabNavOn, { pixelAt (5, 12, 0xff6d29d9), pixelAt (0, 12, 0xff434c5a), pixelAt (59, 12, 0xff434c5a), pixelAt (30, 23, 0xff434c5a), inkOver ({ 14, 6, 32, 14 }, 0xff6d29d9, 0xffe4e4eb) }, segmentAt (1), "middle" },
    { 31, 60, 24, "HHHHHH", tabNavOnHover, { pixelAt (5, 12, 0xff6d29d9), inkOver ({ 14, 6, 32, 14 }, 0xff6d29d9, 0xffa6aec0) }, segmentAt (1), "middle" },
    { 31, 60, 24, "HHHHHH", tabNavOff, { emptyAt (5, 12), pixelAt (0, 12, 0xff434c5a), inkIn ({ 14, 6, 32, 14 }, 0xffe4e4eb) }, segmentAt (1), "middle" },
    // Last: rounded top-right corner, a left divider and the bottom one.
    { 31, 60, 24, "HHHHHH", tabNavOn, { emptyAt (58, 0), pixelAt (2, 2, 0xff6d29d9), emptyAt (59, 12), pixelAt (0, 12, 0xff434c5a), pixelAt (30, 23, 0xff434c5a) }, segmentAt (2), "last" },
    // Outside the row: no shape, text and the bottom line only.
    { 31, 60, 24, "HHHHHH", tabNavOn, { emptyAt (5, 12), emptyAt (0, 12), pixelAt (30, 23, 0xff434c5a), inkIn ({ 14, 6, 32, 14 }, 0xffe4e4eb) }, segmentAt (3), "outside" },
    { 31, 60, 24, "HHHHHH", tabNavOn, { emptyAt (5, 12), inkIn ({ 14, 6, 32, 14 }, 0xffe4e4eb) }, segmentAt (-1), "outside" },

    // Swept tabs (32 left, 33 right), 100 x 30; the icon at 0.6 W + 1 and 0.4 W + 1, W = 98.
    { 33, 100, 30, "", tabNavOff, { pixelAt (10, 20, 0xff1c1f24), pixelAt (40, 15, 0xffe4e4eb), emptyAt (95, 3) }, withSquareIcon },
    { 33, 100, 30, "", tabNavDown, { pixelAt (10, 20, 0xff1c1f24), pixelAt (40, 15, 0xffe4e4eb) }, withSquareIcon },
    { 33, 100, 30, "", tabNavOffHover, { pixelAt (10, 20, 0xff1c1f24), pixelAt (40, 15, 0xffa6aec0) }, withSquareIcon },
    { 33, 100, 30, "", tabNavOn, { pixelAt (10, 20, 0xff8d7aff), pixelAt (40, 15, 0xffe4e4eb), emptyAt (95, 3) }, withSquareIcon },
    { 33, 100, 30, "", tabNavOnHover, { pixelAt (10, 20, 0xff8d7aff), pixelAt (40, 15, 0xffa6aec0) }, withSquareIcon },
    { 32, 100, 30, "", tabNavOff, { pixelAt (90, 20, 0xff8d7aff), pixelAt (60, 15, 0xfff2f2f5), emptyAt (4, 3) }, withSquareIcon },
    { 32, 100, 30, "", tabNavDown, { pixelAt (90, 20, 0xff8d7aff), pixelAt (60, 15, 0xfff2f2f5) }, withSquareIcon },
    { 32, 100, 30, "", tabNavOffHover, { pixelAt (90, 20, 0xff6f788a), pixelAt (60, 15, 0xfff2f2f5) }, withSquareIcon },
    { 32, 100, 30, "", tabNavOn, { pixelAt (90, 20, 0xff8d7aff), pixelAt (60, 15, 0xfff2f2f5), emptyAt (4, 3) }, withSquareIcon },
    { 32, 100, 30, "", tabNavOnHover, { pixelAt (90, 20, 0xff8d7aff), pixelAt (60, 15, 0xfff2f2f5) }, withSquareIcon },
};

TEST (BrindleTabAndNavigationStyles, PaintTable)
{
    expectPaintRows (brindleTabAndNavigationTable);
}

TEST (BrindleTabAndNavigationStyles, SideBarShadowShowsOnlyWhileOnOutOfPlainMode)
{
    struct Case
    {
        bool plain;
        ButtonState state;
        bool shadowShown;
    };
    const Case cases[] {
        { true, tabNavOff, false },
        { true, tabNavOn, false },
        { false, tabNavOff, false },
        { false, tabNavOffHover, false },
        { false, tabNavOn, true },
        { false, tabNavOnHover, true },
    };
    for (const auto& c : cases)
    {
        StyleTestBench bench (28, 60, 60, "Home");
        auto& style = bench.style<ZARBSBrindle_LeftBarNavButton>();
        style.plainMode = c.plain;
        bench.render (c.state);
        const auto& shadow = *style.shadow;
        const auto where = std::string (c.plain ? "plain " : "decorated ") + nameOf (c.state);
        EXPECT_EQ (shadow.getTargetComponent(), &bench.button) << where;
        EXPECT_EQ (shadow.isShadowEnabled(), c.shadowShown) << where;
        if (c.shadowShown)
        {
            EXPECT_EQ (shadow.getShadowType(), 24) << where;
        }
        EXPECT_EQ (style.indicatorShadow.getShadowType() == 25, c.shadowShown) << where << ": glow";
    }

    // The constructor leaves the button unbuffered, and the next style does not buffer it again.
    StyleTestBench bench (28, 60, 60);
    EXPECT_EQ (bench.button.getCachedComponentImage(), nullptr);
    bench.button.setStyle (0);
    EXPECT_EQ (bench.button.getCachedComponentImage(), nullptr);
}

TEST (BrindleTabAndNavigationStyles, PlayClipShapeFeedsTheShadow)
{
    StyleTestBench bench (28, 60, 60, "Play");
    auto& style = bench.style<ZARBSBrindle_LeftBarNavButton>();
    style.plainMode = false;
    const auto image = bench.render (tabNavOn);
    // The rounded corner (radius 8) is clipped away, the square ones are filled.
    EXPECT_EQ (image.getPixelAt (59, 0).getAlpha(), 0);
    EXPECT_GT (image.getPixelAt (0, 0).getAlpha(), 0);
    EXPECT_GT (image.getPixelAt (58, 58).getAlpha(), 0);
}
} // namespace

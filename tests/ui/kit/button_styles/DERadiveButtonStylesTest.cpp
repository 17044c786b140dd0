#include "ui/kit/button_styles/StyleTestBench.h"

namespace
{
constexpr auto radiveOff = ButtonState::off, radiveOffHover = ButtonState::offHover, radiveOn = ButtonState::on, radiveOnHover = ButtonState::onHover,
               radiveDown = ButtonState::down, radiveDisabled = ButtonState::disabled;

// The text of the tab and text styles sits at the top left of (9, 0, w - 18, h).
const juce::Rectangle<int> topLeftText { 9, 0, 30, 18 };

// Tab (38), text (39) and primary (40) on 80 x 24 with the text "go". Primary's box is sampled left of its
// centred text, the tab's right of its left-aligned text.
const std::vector<PaintRow> deRadiveTable {
    { 40, 80, 24, "go", radiveOff, { pixelAt (6, 12, 0xff494949), pixelAt (40, 0, 0xffacacac), inkOver ({ 25, 4, 30, 16 }, 0xff494949, 0xffd9d9d9) } },
    { 40, 80, 24, "go", radiveOn, { pixelAt (6, 12, 0xff494949), pixelAt (40, 0, 0xffacacac), inkOver ({ 25, 4, 30, 16 }, 0xff494949, 0xffd9d9d9) } },
    { 40, 80, 24, "go", radiveDown, { pixelAt (6, 12, 0xff494949), pixelAt (40, 0, 0xffacacac) } },
    { 40, 80, 24, "go", radiveDisabled, { pixelAt (6, 12, 0xff494949), pixelAt (40, 0, 0xffacacac) } },
    { 40, 80, 24, "go", radiveOffHover, { pixelAt (6, 12, 0x4c494949) } },
    { 40, 80, 24, "go", radiveOnHover, { pixelAt (6, 12, 0x4c494949) } },

    // Inactive text is translucent; active text opaque, hovered darkened by 1.4.
    { 39, 80, 24, "go", radiveOff, { inkIn (topLeftText, 0x4cf2f2f5), emptyAt (6, 12) } },
    { 39, 80, 24, "go", radiveOffHover, { inkIn (topLeftText, 0x80f2f2f5) } },
    { 39, 80, 24, "go", radiveOn, { inkIn (topLeftText, 0xfff2f2f5) } },
    { 39, 80, 24, "go", radiveOnHover, { inkIn (topLeftText, 0xffacacaf) } },
    { 39, 80, 24, "go", radiveDown, { inkIn (topLeftText, 0xfff2f2f5) }, {}, "a press activates" },

    { 38, 80, 24, "go", radiveOff, { emptyAt (70, 12), emptyAt (40, 0), inkIn (topLeftText, 0x4cd9d9d9) } },
    { 38, 80, 24, "go", radiveOffHover, { pixelAt (70, 12, 0x4c272727) } },
    { 38, 80, 24, "go", radiveOn, { pixelAt (70, 12, 0xff272727), pixelAt (40, 0, 0xff272727), inkOver (topLeftText, 0xff272727, 0xffd9d9d9) } },
    { 38, 80, 24, "go", radiveOnHover, { pixelAt (70, 12, 0xff646464), inkOver (topLeftText, 0xff646464, 0xffd9d9d9) } },
    { 38, 80, 24, "go", radiveDown, { pixelAt (70, 12, 0xff272727), inkOver (topLeftText, 0xff272727, 0xffd9d9d9) }, {}, "a press shows the active look" },

    // The primary's icon: beside a text at (2 + h/2, h/2), alone in the middle; blanks count as no text.
    { 40, 80, 24, "go", radiveOff, { pixelAt (14, 12, 0xffd9d9d9), pixelAt (40, 3, 0xff494949) }, withSquareIcon, "icon beside text" },
    { 40, 80, 24, "   ", radiveOff, { pixelAt (40, 12, 0xffd9d9d9), pixelAt (14, 12, 0xff494949) }, withSquareIcon, "icon alone" },
};

TEST (DERadiveButtonStyles, PaintTable)
{
    expectPaintRows (deRadiveTable);
}

TEST (DERadiveButtonStyles, TextIsUpperCasedForDrawingOnly)
{
    for (const auto id : { 38, 39, 40 })
    {
        StyleTestBench lower (id, 80, 24, "go on");
        StyleTestBench upper (id, 80, 24, "GO ON");
        const auto a = lower.render (radiveOn), b = upper.render (radiveOn);
        EXPECT_EQ (countPixelsOtherThan (a, a.getBounds(), juce::Colour (0x00000000)),
                   countPixelsOtherThan (b, b.getBounds(), juce::Colour (0x00000000)))
            << id;
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 80; ++x)
                ASSERT_EQ (a.getPixelAt (x, y), b.getPixelAt (x, y)) << id << " at " << x << ", " << y;
        EXPECT_EQ (lower.button.getButtonText(), juce::String ("go on")) << id;
    }
}

TEST (DERadiveButtonStyles, TabAndTextSitAtTheTopLeft)
{
    for (const auto id : { 38, 39 })
    {
        StyleTestBench bench (id, 120, 60, "go");
        const auto ink = inkBounds (bench.render (radiveOff).getClippedImage ({ 2, 2, 116, 56 })); // off: the tab's box is clear
        EXPECT_GE (ink.getX() + 2, 9) << id;
        EXPECT_LE (ink.getX() + 2, 12) << id;
        EXPECT_LT (ink.getBottom() + 2, 20) << id;
    }
}
} // namespace

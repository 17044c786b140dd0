#include "constants/ZARFonts.h"
#include "ui/kit/button_styles/StyleTestBench.h"
#include "ui/kit/button_styles/ZARBSBrindle_OnlineOfflineButton.h"
#include "ui/kit/button_styles/ZARBSBrindle_TextAndSVGCentered.h"

#include <cmath>

namespace
{
constexpr auto contentOff = ButtonState::off, contentOffHover = ButtonState::offHover, contentOn = ButtonState::on, contentOnHover = ButtonState::onHover,
               contentDown = ButtonState::down, contentDisabled = ButtonState::disabled;

// Local/Cloud switch: purple, grey, and the grey darkened by 1.4 while hovered.
constexpr juce::uint32 P = 0xff8d7aff, G = 0xff353d47, Gh = 0xff252b32;

// Where the two halves show their fill, clear of captions and icons: the left half at x 90, the right
// half at x 120 and in its rounded end at x 200.
std::vector<Probe> contentHalves (juce::uint32 left, juce::uint32 right)
{
    return { pixelAt (90, 3, left), pixelAt (90, 18, left), pixelAt (120, 3, right), pixelAt (200, 11, right) };
}

// The icon-and-caption group on 120 x 30 with "HHHH": icon centre column m + 5 with m = (120 - (T + 10 + 7)) / 2.
int groupIconColumn()
{
    const auto textW = std::ceil (measuredWidth ("HHHH", ZARFonts::uiFont10()));
    return (int) std::floor ((120.0f - (textW + 17.0f)) / 2.0f + 5.0f);
}

// Built inside the test: measuring text needs the fonts, which do not exist before main.
std::vector<PaintRow> brindleContentTable()
{
    return {
        // Icon and caption (34): the state colour on both.
        { 34, 120, 30, "HHHH", contentOff, { pixelAt (groupIconColumn(), 15, 0xffe4e4eb), inkIn ({ groupIconColumn() + 10, 6, 40, 18 }, 0xffe4e4eb) }, withSquareIcon },
        { 34, 120, 30, "HHHH", contentDown, { pixelAt (groupIconColumn(), 15, 0xffe4e4eb) }, withSquareIcon },
        { 34, 120, 30, "HHHH", contentOffHover, { pixelAt (groupIconColumn(), 15, 0xffa6aec0), inkIn ({ groupIconColumn() + 10, 6, 40, 18 }, 0xffa6aec0) }, withSquareIcon },
        { 34, 120, 30, "HHHH", contentOn, { pixelAt (groupIconColumn(), 15, 0xff8d7aff) }, withSquareIcon },
        { 34, 120, 30, "HHHH", contentOnHover, { pixelAt (groupIconColumn(), 15, 0xffa68bfa) }, withSquareIcon },
        // Without an icon nothing at all is drawn, not even the caption.
        { 34, 120, 30, "HHHH", contentOn, { emptyIn ({ 0, 0, 120, 30 }) }, {}, "no icon" },

        // Local/Cloud (35) on 212 x 22: Local purple while off, Cloud purple while on; hover darkens the grey.
        { 35, 212, 22, "", contentOff, contentHalves (P, G) },
        { 35, 212, 22, "", contentDown, contentHalves (P, G) },
        { 35, 212, 22, "", contentDisabled, contentHalves (P, G) },
        { 35, 212, 22, "", contentOffHover, contentHalves (P, Gh) },
        { 35, 212, 22, "", contentOn, contentHalves (G, P) },
        { 35, 212, 22, "", contentOnHover, contentHalves (Gh, P) },
        // Fixed positions: nothing stretches on a wider button.
        { 35, 300, 22, "", contentOn, { pixelAt (200, 11, P), emptyIn ({ 214, 0, 86, 22 }) }, {}, "wider" },

        // Popup row (36), 120 x 24, "HHHH" from x 7.
        { 36, 120, 24, "HHHH", contentOff, { emptyAt (110, 12), emptyAt (60, 0), inkIn ({ 7, 4, 40, 16 }, 0xffa6aec0) } },
        { 36, 120, 24, "HHHH", contentDown, { emptyAt (110, 12), inkIn ({ 7, 4, 40, 16 }, 0xffa6aec0) } },
        { 36, 120, 24, "HHHH", contentOffHover, { pixelAt (110, 12, 0xff282c33), pixelAt (60, 0, 0xff353d47), pixelAt (0, 12, 0xff353d47), inkOver ({ 7, 4, 40, 16 }, 0xff282c33, 0xffa6aec0) } },
        { 36, 120, 24, "HHHH", contentOn, { pixelAt (110, 12, 0xff353d47), inkOver ({ 7, 4, 40, 16 }, 0xff353d47, 0xffe4e4eb) } },
        { 36, 120, 24, "HHHH", contentOnHover, { pixelAt (110, 12, 0xff353d47), inkOver ({ 7, 4, 40, 16 }, 0xff353d47, 0xffe4e4eb) } },
        // With an icon at (12.5, h/2) the text moves to x 25.
        { 36, 120, 24, "HHHH", contentOn, { pixelAt (12, 12, 0xffe4e4eb), inkOver ({ 25, 4, 40, 16 }, 0xff353d47, 0xffe4e4eb) }, withSquareIcon, "icon" },

        // Tag chooser (37): its 124 x 30 capsule whatever the button's size; a press counts as hover.
        { 37, 200, 50, "HH", contentOff, { pixelAt (60, 15, 0xff1c1f24), emptyAt (150, 15), emptyAt (60, 40), emptyAt (0, 0), inkOver ({ 11, 8, 30, 14 }, 0xff1c1f24, 0xffa6aec0) } },
        { 37, 200, 50, "HH", contentOffHover, { inkOver ({ 11, 8, 30, 14 }, 0xff1c1f24, 0xffe4e4eb), inkOver ({ 102, 12, 12, 7 }, 0xff1c1f24, 0xffe4e4eb) } },
        { 37, 200, 50, "HH", contentDown, { inkOver ({ 11, 8, 30, 14 }, 0xff1c1f24, 0xffe4e4eb), inkOver ({ 102, 12, 12, 7 }, 0xff1c1f24, 0xffe4e4eb) } },
        { 37, 200, 50, "HH", contentOn, { inkOver ({ 11, 8, 30, 14 }, 0xff1c1f24, 0xffe4e4eb) } },
        { 37, 200, 50, "HH", contentOnHover, { inkOver ({ 11, 8, 30, 14 }, 0xff1c1f24, 0xffa6aec0), inkOver ({ 102, 12, 12, 7 }, 0xff1c1f24, 0xffa6aec0) } },
        { 37, 60, 20, "HH", contentOff, { pixelAt (55, 15, 0xff1c1f24), inkOver ({ 11, 8, 30, 12 }, 0xff1c1f24, 0xffa6aec0) }, {}, "smaller button" },
    };
}

TEST (BrindleContentButtonStyles, PaintTable)
{
    expectPaintRows (brindleContentTable());
}

// Side by side the group is centred by m = (w - (T + e + gap)) / 2 with T the caption's width measured
// in JUCE 7 and rounded up, e the icon's width; the caption starts at e + m + gap.
TEST (BrindleContentButtonStyles, IconAndCaptionGroupFollowsTheMeasuredWidth)
{
    struct Case
    {
        const char* name;
        int w;
        juce::String text;
        float offsetX;
    };
    const Case cases[] {
        { "centred", 120, "HHHH", 0.0f },
        { "moved right", 120, "HHHH", 9.0f },
        { "caption wider than the button", 60, juce::String::repeatedString ("H", 14), 0.0f },
    };
    for (const auto& c : cases)
    {
        StyleTestBench bench (34, c.w, 30, c.text);
        auto& style = bench.style<ZARBSBrindle_TextAndSVGCentered>();
        giveIcon (style.firstIcon);
        style.groupOffsetX = c.offsetX;

        const auto textW = std::ceil (measuredWidth (c.text, ZARFonts::uiFont10()));
        const auto m = ((float) c.w - (textW + 10.0f + 7.0f)) / 2.0f;
        EXPECT_FLOAT_EQ (ZARBSBrindle_TextAndSVGCentered::sideBySideMargin (c.w, textW, 10.0f, 7.0f), m) << c.name;

        const auto image = bench.render (contentOff);
        const auto iconLeft = m + c.offsetX;
        if (iconLeft >= 0.0f)
        {
            expectRgbNear (image.getPixelAt ((int) std::floor (iconLeft + 5.0f), 15), 0xffe4e4eb, std::string (c.name) + " icon");
            EXPECT_EQ (image.getPixelAt ((int) std::floor (iconLeft + 5.0f), 8).getAlpha(), 0) << c.name;
            const auto captionX = (int) (10.0f + m + 7.0f + c.offsetX);
            const auto text = inkBounds (image.getClippedImage ({ captionX, 0, c.w - captionX, 30 }));
            EXPECT_LE (text.getX(), 2) << c.name;
            EXPECT_EQ (inkBounds (image.getClippedImage ({ (int) std::ceil (iconLeft + 10.0f) + 1, 0, captionX - (int) std::ceil (iconLeft + 10.0f) - 2, 30 })).getWidth(), 0)
                << c.name << ": the gap";
        }
        else
        {
            // m is negative: the group overhangs both edges alike, so the caption covers the button.
            EXPECT_LT (m, 0.0f) << c.name;
            const auto ink = inkBounds (image);
            EXPECT_LE (ink.getX(), 1) << c.name;
            EXPECT_GE (ink.getRight(), c.w - 1) << c.name;
        }
    }
}

TEST (BrindleContentButtonStyles, StackedGroupPutsTheIconInTheTopHalf)
{
    StyleTestBench bench (34, 80, 40, "HH");
    auto& style = bench.style<ZARBSBrindle_TextAndSVGCentered>();
    giveIcon (style.firstIcon);
    style.iconAboveText = true;
    const auto image = bench.render (contentOn);
    // Icon centred on (w/2, hh/2) = (40, 10); the caption centred in (0, 20, 80, 20).
    expectRgbNear (image.getPixelAt (40, 10), 0xff8d7aff, "icon");
    EXPECT_EQ (image.getPixelAt (40, 3).getAlpha(), 0);
    const auto caption = inkBounds (image.getClippedImage ({ 0, 20, 80, 20 }));
    EXPECT_NEAR ((float) caption.getCentreX(), 40.0f, 2.0f);
    EXPECT_NEAR ((float) caption.getCentreY() + 20.0f, 30.0f, 2.0f);
}

TEST (BrindleContentButtonStyles, SwitchIconsAndHalvesAreRecolouredInTheirModes)
{
    StyleTestBench bench (35, 212, 22);
    auto& style = bench.style<ZARBSBrindle_OnlineOfflineButton>();
    EXPECT_EQ (style.locationIcon.colour, 0xffe4e4ebu);
    EXPECT_EQ (style.locationIcon.colourMode, 2);
    EXPECT_EQ (style.cloudIcon.colour, 0xffe4e4ebu);
    EXPECT_EQ (style.cloudIcon.colourMode, 1);

    // The pin, filled, shows the light colour on either half.
    for (const auto state : { contentOff, contentOn })
        expectRgbNear (bench.render (state).getPixelAt (31, 12), 0xffe4e4eb, std::string ("pin ") + nameOf (state));

    // The second pass leaves the halves in outline mode with the outline colour of the last state.
    bench.render (contentOn);
    EXPECT_EQ (style.leftSegmentIcon.colourMode, 1);
    EXPECT_EQ (style.leftSegmentIcon.colour, 0xff434c5au);
    EXPECT_EQ (style.rightSegmentIcon.colour, 0xff6d29d9u);
    bench.render (contentOffHover);
    EXPECT_EQ (style.rightSegmentIcon.colour, 0xff2f3640u);
}
} // namespace

#include "constants/ZARFonts.h"
#include "ui/kit/button_styles/StyleTestBench.h"
#include "ui/kit/button_styles/ZARBSSkarn_MBWidgetTab.h"
#include "ui/kit/button_styles/ZARBS_TextOneLabelled.h"

#include <cmath>

namespace
{
constexpr auto checkOff = ButtonState::off, checkOffHover = ButtonState::offHover, checkOn = ButtonState::on, checkOnHover = ButtonState::onHover,
               checkDown = ButtonState::down, checkDisabled = ButtonState::disabled;

// Check box (20) on 100 x 40: its box (0, 4, 16, 16) stays at the top; (13, 18) shows the box clear of the
// mark, the white mark lies inside markArea when on.
const juce::Rectangle<int> checkLabel { 24, 10, 40, 20 };
const juce::Rectangle<int> markArea { 2, 6, 12, 12 };

void labelled (StyleTestBench& b)
{
    b.button.getStyle().setSecondaryText ("Ab", juce::Colour (0xff22d47e));
}

const std::vector<PaintRow> checkRadioLabelledTable {
    { 20, 100, 40, "HH", checkOff, { pixelAt (13, 18, 0xffe4e4eb), emptyAt (8, 30), emptyAt (8, 2), inkIn (checkLabel, 0xfff2f2f5) } },
    { 20, 100, 40, "HH", checkDisabled, { pixelAt (13, 18, 0xffe4e4eb) } },
    { 20, 100, 40, "HH", checkOffHover, { pixelAt (13, 18, 0xffa6aec0), inkOver (markArea, 0xffa6aec0, 0xffa6aec0) } },
    // Pressing while off shows the hover colour and still no mark.
    { 20, 100, 40, "HH", checkDown, { pixelAt (13, 18, 0xffa6aec0), inkOver (markArea, 0xffa6aec0, 0xffa6aec0), inkIn (checkLabel, 0xfff2f2f5) } },
    { 20, 100, 40, "HH", checkOn, { pixelAt (13, 18, 0xff8d7aff), inkOver (markArea, 0xff8d7aff, 0xffffffff), emptyAt (8, 30), inkIn (checkLabel, 0xfff2f2f5) } },
    { 20, 100, 40, "HH", checkOnHover, { pixelAt (13, 18, 0xffa68bfa), inkOver (markArea, 0xffa68bfa, 0xffffffff) } },

    // Radio (18) on 80 x 20: the dot (1, 7, 6, 6) is a ring while off, filled while on; the label takes its colour.
    { 18, 80, 20, "HH", checkOff, { emptyAt (3, 9), rgbAt (1, 10, 0xfff2f2f5), inkIn ({ 12, 2, 30, 16 }, 0xfff2f2f5) } },
    { 18, 80, 20, "HH", checkDown, { emptyAt (3, 9), rgbAt (1, 10, 0xfff2f2f5) } },
    { 18, 80, 20, "HH", checkOffHover, { emptyAt (3, 9), rgbAt (1, 10, 0xffc9c9d2), inkIn ({ 12, 2, 30, 16 }, 0xffc9c9d2) } },
    { 18, 80, 20, "HH", checkOn, { pixelAt (3, 9, 0xff8d7aff), inkIn ({ 12, 2, 30, 16 }, 0xff8d7aff) } },
    { 18, 80, 20, "HH", checkOnHover, { pixelAt (3, 9, 0xffa68bfa), inkIn ({ 12, 2, 30, 16 }, 0xffa68bfa) } },

    // Labelled text (16) on 120 x 20: the label's colour on the left, the state colour on the right.
    { 16, 120, 20, "HH", checkOff, { inkIn ({ 0, 0, 58, 20 }, 0xff22d47e), inkIn ({ 62, 0, 58, 20 }, 0xffe4e4eb) }, labelled },
    { 16, 120, 20, "HH", checkDown, { inkIn ({ 62, 0, 58, 20 }, 0xffe4e4eb) }, labelled },
    { 16, 120, 20, "HH", checkOffHover, { inkIn ({ 0, 0, 58, 20 }, 0xff22d47e), inkIn ({ 62, 0, 58, 20 }, 0xffa6aec0) }, labelled },
    { 16, 120, 20, "HH", checkOn, { inkIn ({ 62, 0, 58, 20 }, 0xff8d7aff) }, labelled },
    { 16, 120, 20, "HH", checkOnHover, { inkIn ({ 0, 0, 58, 20 }, 0xff22d47e), inkIn ({ 62, 0, 58, 20 }, 0xffa68bfa) }, labelled },
};

TEST (CheckBoxRadioLabelledAndTabStyles, PaintTable)
{
    expectPaintRows (checkRadioLabelledTable);
}

TEST (CheckBoxRadioLabelledAndTabStyles, CheckBoxLabelIsCentredAndCutWhileTheBoxStays)
{
    StyleTestBench tall (20, 100, 80, "HH");
    const auto label = inkBounds (tall.render (checkOn).getClippedImage ({ 20, 0, 80, 80 }));
    EXPECT_NEAR ((float) label.getCentreY(), 40.0f, 2.0f);
    EXPECT_GE (label.getX() + 20, 24);
    expectRgbNear (tall.render (checkOn).getPixelAt (13, 18), 0xff8d7aff, "box at the top");

    // Narrower than the label's inset: the box alone.
    StyleTestBench narrow (20, 20, 24, "HH");
    EXPECT_EQ (inkBounds (narrow.render (checkOff).getClippedImage ({ 17, 0, 3, 24 })).getWidth(), 0);
}

// With an empty label the line still starts with two blanks, so the text sits right of the middle by half
// their advance as JUCE 7 measures it.
TEST (CheckBoxRadioLabelledAndTabStyles, LabelledTextKeepsItsBlanksWithoutALabel)
{
    StyleTestBench plain (15, 200, 20, "HH");
    StyleTestBench bench (16, 200, 20, "HH");
    const auto centred = inkBounds (plain.render (checkOff));
    const auto shifted = inkBounds (bench.render (checkOff));
    const auto blanks = ZARFonts::uiFont10().getStringWidthFloat ("  ");
    EXPECT_GT (blanks, 1.0f);
    EXPECT_NEAR ((float) (shifted.getX() - centred.getX()), blanks / 2.0f, 1.0f);

    // The label, when set, comes first and pushes the text right.
    bench.button.getStyle().setSecondaryText ("Label", juce::Colour (0xff22d47e));
    auto& style = bench.style<ZARBS_TextOneLabelled>();
    EXPECT_EQ (style.secondaryText, juce::String ("Label"));
    EXPECT_EQ (style.secondaryColour, 0xff22d47eu);
    const auto image = bench.render (checkOff);
    const auto line = inkBounds (image);
    expectRgbNear (mostOpaqueIn (image, { line.getX(), 0, 5, 20 }), 0xff22d47e, "label first", 8);
    expectRgbNear (mostOpaqueIn (image, { line.getRight() - 5, 0, 5, 20 }), 0xffe4e4eb, "text last", 8);
    EXPECT_EQ (style.labelledText.getText(), juce::String ("Label  HH"));
}

// The multiband tab at every position of its table and beyond, with and without the compact layout, on
// 80 x 30 with "HH": the corner that is rounded, text and icon, and where the icon box lands.
struct TabCase
{
    int position;
    bool compact;
    std::vector<std::pair<juce::Point<int>, bool>> filled; // pixel, filled while on
    bool text;
    enum
    {
        noIcon,
        iconAlone,
        iconBeside
    } icon;
    int inset; // text inset from the table, 0 when compact
};

const std::vector<TabCase> skarnTabTable {
    { 0, false, { { { 0, 0 }, false }, { { 79, 0 }, true }, { { 0, 29 }, true } }, false, TabCase::iconAlone, 0 },
    { 3, false, { { { 79, 0 }, false }, { { 0, 0 }, true }, { { 79, 29 }, true } }, false, TabCase::iconAlone, 0 },
    { 1, false, { { { 0, 0 }, true }, { { 79, 29 }, true } }, true, TabCase::noIcon, 0 },
    { 2, false, { { { 0, 0 }, true }, { { 79, 29 }, true } }, true, TabCase::noIcon, 0 },
    { 4, false, { { { 0, 29 }, false }, { { 79, 29 }, true }, { { 0, 0 }, true } }, true, TabCase::iconBeside, 25 },
    { 4, true, { { { 0, 29 }, false }, { { 0, 0 }, true } }, true, TabCase::iconBeside, 0 },
    { 5, false, { { { 79, 29 }, false }, { { 0, 29 }, true }, { { 79, 0 }, true } }, true, TabCase::iconBeside, 10 },
    { 5, true, { { { 79, 29 }, false } }, true, TabCase::iconBeside, 0 },
    { 6, false, { { { 0, 0 }, true }, { { 79, 29 }, true } }, true, TabCase::iconBeside, 10 },
    { 6, true, { { { 0, 0 }, true } }, true, TabCase::iconBeside, 0 },
    { 7, false, { { { 0, 0 }, false }, { { 40, 2 }, false }, { { 79, 29 }, false } }, true, TabCase::noIcon, 0 },
    { -1, true, { { { 0, 0 }, false }, { { 40, 2 }, false } }, true, TabCase::noIcon, 0 },
};

TEST (CheckBoxRadioLabelledAndTabStyles, MultibandTabAtEachPosition)
{
    const auto textW = measuredWidth ("HH", ZARFonts::uiFont10());
    for (const auto& c : skarnTabTable)
    {
        const auto where = "position " + std::to_string (c.position) + (c.compact ? " compact" : "");
        StyleTestBench bench (26, 80, 30, "HH");
        auto& style = bench.style<ZARBSSkarn_MBWidgetTab>();
        giveIcon (style.firstIcon);
        style.tabPosition = c.position;
        style.compactLayout = c.compact;

        const auto image = bench.render (checkOn);
        for (const auto& [pixel, filled] : c.filled)
        {
            if (filled)
                expectColourNear (image.getPixelAt (pixel.x, pixel.y), juce::Colour (0xff8d7aff), where + " fill at " + pixel.toString().toStdString());
            else
                EXPECT_EQ (image.getPixelAt (pixel.x, pixel.y).getAlpha(), 0) << where << " no fill at " << pixel.toString();
        }

        // Text: centred in (inset, 0, w - inset, h); its ink brighter than the purple fill.
        const auto textCentre = (float) c.inset + (80.0f - (float) c.inset) / 2.0f;
        const auto textArea = juce::Rectangle<int> ((int) (textCentre - textW / 2.0f) - 1, 8, (int) textW + 3, 14);
        const auto outsideTheStrip = c.position < 0 || c.position > 6;
        const auto textInk = outsideTheStrip ? mostOpaqueIn (image, textArea) : farthestFrom (image, textArea, 0xff8d7aff);
        if (c.text)
            expectRgbNear (textInk, 0xfff2f2f5, where + " text", 30);
        else
            // Centred "HH" would show its outer stems beside the 10 x 10 icon (columns 35 to 44).
            for (const auto side : { juce::Rectangle<int> (31, 12, 4, 6), juce::Rectangle<int> (46, 12, 4, 6) })
                EXPECT_EQ (countPixelsOtherThan (image, side, juce::Colour (0xff8d7aff)), 0) << where << ": no text";

        if (c.icon == TabCase::iconBeside)
        {
            // The box (x, 4, 20, 22) holds the square scaled to 20 x 20 from x.
            const auto x = (float) (c.inset + (80 - c.inset) / 2) - textW / 2.0f - (c.compact ? 25.0f : 23.0f);
            EXPECT_FLOAT_EQ (ZARBSSkarn_MBWidgetTab::iconBoxX (80, c.inset, textW, c.compact), x) << where;
            for (const auto column : { (int) std::ceil (x) + 1, (int) std::floor (x + 20.0f) - 2 })
                expectColourNear (image.getPixelAt (column, 15), juce::Colour (0xfff2f2f5), where + " icon column " + std::to_string (column));
            expectColourNear (image.getPixelAt ((int) std::floor (x + 10.0f), 3), juce::Colour (0xff8d7aff), where + " above the icon");
        }
        else if (c.icon == TabCase::iconAlone)
        {
            // Natural size, centred on (w div 2, h div 2 + 1): rows 11 to 20.
            expectColourNear (image.getPixelAt (40, 12), juce::Colour (0xfff2f2f5), where + " icon");
            expectColourNear (image.getPixelAt (40, 9), juce::Colour (0xff8d7aff), where + " above the icon");
        }
        else
        {
            // No icon: the text's middle rows left of it carry only the fill, or nothing.
            const auto left = juce::Rectangle<int> (2, 12, (int) (textCentre - textW / 2.0f) - 4, 6);
            EXPECT_LE (farthestFrom (image, left, 0xff8d7aff).getBrightness(), juce::Colour (0xff8d7aff).getBrightness() + 0.01f) << where;
        }
    }
}

TEST (CheckBoxRadioLabelledAndTabStyles, MultibandTabFillsByState)
{
    const std::pair<ButtonState, juce::uint32> fills[] {
        { checkOff, 0x00000000 },
        { checkDown, 0x00000000 },
        { checkOffHover, 0xff282c33 },
        { checkOn, 0xff8d7aff },
        { checkOnHover, 0xbf8d7aff },
    };
    for (const auto& [state, fill] : fills)
    {
        StyleTestBench bench (26, 80, 30, "HH");
        bench.style<ZARBSSkarn_MBWidgetTab>().tabPosition = 6;
        const auto image = bench.render (state);
        expectColourNear (image.getPixelAt (5, 15), juce::Colour (fill), nameOf (state), 4);
        const auto ink = state == checkOn || state == checkOnHover ? 0xfff2f2f5u : 0xffe4e4ebu;
        const juce::Rectangle<int> text { 30, 8, 20, 14 };
        expectRgbNear (juce::Colour (fill).getAlpha() == 0 ? mostOpaqueIn (image, text) : farthestFrom (image, text, fill), ink,
                       std::string (nameOf (state)) + " text", 30);
    }
}
} // namespace

/*
 * Pins down what each style id builds and when a button replaces its style object. One table holds
 * the class, colours, font, shadow and size expected for every id, and a single test walks it;
 * values that belong to one class only are checked separately. The last two tests call setStyle
 * repeatedly on one button, to show when the object is kept, resized or replaced, and what a
 * style's constructor leaves behind on the button. A new style id needs a new row in the table, or
 * the size check fails.
 */
#include "ui/kit/button_styles/ZARButtonStyleRegistry.h"

#include "constants/ZARBinaryAssets.h"
#include "constants/ZARFonts.h"
#include "ui/kit/button_styles/StyleTestBench.h"
#include "ui/kit/button_styles/ZARBSBrindle_ContentPopupRow.h"
#include "ui/kit/button_styles/ZARBSBrindle_CurveCursorModeButton.h"
#include "ui/kit/button_styles/ZARBSBrindle_DistortionTabLeft.h"
#include "ui/kit/button_styles/ZARBSBrindle_DistortionTabRight.h"
#include "ui/kit/button_styles/ZARBSBrindle_InstrumentPowerButton.h"
#include "ui/kit/button_styles/ZARBSBrindle_InstrumentTabButton.h"
#include "ui/kit/button_styles/ZARBSBrindle_LeftBarNavButton.h"
#include "ui/kit/button_styles/ZARBSBrindle_MBWidgetTab.h"
#include "ui/kit/button_styles/ZARBSBrindle_OnlineOfflineButton.h"
#include "ui/kit/button_styles/ZARBSBrindle_TagChoicePresetPopup.h"
#include "ui/kit/button_styles/ZARBSBrindle_TextAndSVGCentered.h"
#include "ui/kit/button_styles/ZARBSSkarn_MBWidgetTab.h"
#include "ui/kit/button_styles/ZARBS_ActionableIssuePanelButton.h"
#include "ui/kit/button_styles/ZARBS_CheckBox.h"
#include "ui/kit/button_styles/ZARBS_DERadivePrimary.h"
#include "ui/kit/button_styles/ZARBS_DERadiveTab.h"
#include "ui/kit/button_styles/ZARBS_DERadiveText.h"
#include "ui/kit/button_styles/ZARBS_EngineTabs.h"
#include "ui/kit/button_styles/ZARBS_FlatDualSVG.h"
#include "ui/kit/button_styles/ZARBS_FlatSVG.h"
#include "ui/kit/button_styles/ZARBS_FlatSVGAlt.h"
#include "ui/kit/button_styles/ZARBS_FlatSVGBackplate.h"
#include "ui/kit/button_styles/ZARBS_FlatSVGFill.h"
#include "ui/kit/button_styles/ZARBS_FlatSVGPrimaryColor.h"
#include "ui/kit/button_styles/ZARBS_FlatSVGText.h"
#include "ui/kit/button_styles/ZARBS_FlatStroke.h"
#include "ui/kit/button_styles/ZARBS_MiniRadioWithText.h"
#include "ui/kit/button_styles/ZARBS_NeumorphicSVG.h"
#include "ui/kit/button_styles/ZARBS_NeumorphicSVGAlt1.h"
#include "ui/kit/button_styles/ZARBS_NeumorphicText.h"
#include "ui/kit/button_styles/ZARBS_NeumorphicTextAlt1.h"
#include "ui/kit/button_styles/ZARBS_NeumorphicTextAlt2.h"
#include "ui/kit/button_styles/ZARBS_NeumorphicTextRed.h"
#include "ui/kit/button_styles/ZARBS_NeumorphicV2.h"
#include "ui/kit/button_styles/ZARBS_PackBrowserRow.h"
#include "ui/kit/button_styles/ZARBS_PresetBrowserRow.h"
#include "ui/kit/button_styles/ZARBS_PresetBrowserTag.h"
#include "ui/kit/button_styles/ZARBS_TextOne.h"
#include "ui/kit/button_styles/ZARBS_TextOneLabelled.h"
#include "ui/kit/button_styles/ZARBS_TextTwo.h"
#include "ui/kit/button_styles/ZARBS_VerticalPill.h"

#include <functional>

namespace
{
using IsClass = std::function<bool (const ZARButtonStyleBase&)>;

// Builds a predicate so that a table row can carry a type as a value. typeid on a reference to a
// polymorphic object gives its runtime class, so is<ZARBS_TextOne>() rejects a ZARBS_TextTwo,
// which a dynamic_cast would accept.
template <typename Style>
IsClass is()
{
    // The exact class, not a base of it: ZARBS_TextTwo is also a ZARBS_TextOne.
    return [] (const ZARButtonStyleBase& s)
    { return typeid (s) == typeid (Style); };
}

// Names a font without creating it. The table is built during static initialisation, so keeping an
// enum there delays the font calls until fontOf runs inside a test.
enum class FontKind
{
    base,
    inter10,
    inter12,
    mono12
};

// The base case breaks out of the switch to the shared return, which gives the default font at a
// point height of 14. Rows marked base therefore expect exactly that font.
juce::Font fontOf (FontKind kind)
{
    switch (kind)
    {
        case FontKind::inter10:
            return ZARFonts::uiFont10();
        case FontKind::inter12:
            return ZARFonts::uiFont12();
        case FontKind::mono12:
            return ZARFonts::monoFont12();
        case FontKind::base:
            break;
    }
    return juce::Font().withPointHeight (14.0f);
}

// Negative like -1, so the tests for shadowType >= 0 treat both as a disabled shadow; only the
// check on the target component tells them apart.
constexpr int attachedOff = -2;

constexpr juce::uint32 B0 = 0xffe4e4eb, B1 = 0xffa6aec0, B2 = 0xff8d7aff, B3 = 0xffa68bfa; // the base colours

// One expected result of constructing a style. Rows leave out the trailing cornerSize and
// fixedBounds when the style has square corners and no fixed bounds, and the defaults here fill
// them in.
struct ConstructorRow
{
    int id;
    IsClass isClass;
    // The order is off, off with hover, on, on with hover, and must match the array built from the
    // style's fields in the test. For id 17 that means 0xffa6aec0 when off and 0xff4e5765 when off
    // and hovered.
    std::array<juce::uint32, 4> colours;
    FontKind font;
    int shadowType; // -1: the shadow stays detached and off; attachedOff: attached to the button, off
    float cornerSize = 0.0f;
    // What getFixedBounds reports, not a size the button takes. Id 13 lists 24 by 24, yet its
    // button must stay at 40 by 20.
    juce::Rectangle<int> fixedBounds = {};
};

// Rows run from id 0 to 40 without gaps. Rows that name B0 to B3 expect the base colours
// unchanged; a row may mix both forms, as id 19 does, where only the two off colours differ from
// the base.
const std::vector<ConstructorRow> constructorTable {
    { 0, is<ZARBS_NeumorphicText>(), { B0, B1, B2, B3 }, FontKind::inter10, 10 },
    { 1, is<ZARBS_NeumorphicTextRed>(), { B0, B1, B2, B3 }, FontKind::base, 10 },
    { 2, is<ZARBS_NeumorphicTextAlt1>(), { B0, B1, B2, B3 }, FontKind::base, 15 },
    { 3, is<ZARBS_NeumorphicTextAlt2>(), { B0, B1, B2, B3 }, FontKind::base, 12 },
    { 4, is<ZARBS_NeumorphicV2>(), { B0, B1, B2, B3 }, FontKind::base, 20, 4.0f },
    { 5, is<ZARBS_FlatSVG>(), { 0xfff2f2f5, 0xffa6aec0, 0xff6f788a, 0xff8d7aff }, FontKind::base, -1 },
    { 6, is<ZARBS_FlatSVGAlt>(), { 0xffe4e4eb, 0xffa6aec0, 0xfffbcb15, 0xffa78500 }, FontKind::base, -1 },
    { 7, is<ZARBS_FlatSVGFill>(), { B0, B1, B2, B3 }, FontKind::base, -1 },
    { 8, is<ZARBS_FlatSVGBackplate>(), { 0x004e5765, 0xff282c33, 0xff4e5765, 0xff434c5a }, FontKind::base, -1 },
    { 9, is<ZARBS_FlatSVGPrimaryColor>(), { B0, B1, B2, B3 }, FontKind::base, -1 },
    { 10, is<ZARBS_FlatDualSVG>(), { 0xffe4e4eb, 0xffa6aec0, 0xff6f788a, 0xff8d7aff }, FontKind::base, -1 },
    { 11, is<ZARBS_FlatSVGText>(), { 0xfff2f2f5, 0xffc9c9d2, 0xff6f788a, 0xff8d7aff }, FontKind::base, -1 },
    { 12, is<ZARBS_FlatStroke>(), { 0xff353d47, 0xff8d7aff, 0xff8d7aff, 0xffa68bfa }, FontKind::inter12, -1, 7.0f },
    { 13, is<ZARBS_NeumorphicSVG>(), { 0xfff2f2f5, 0xfff2f2f5, 0xfff2f2f5, 0xfff2f2f5 }, FontKind::base, 10, 0.0f, { 0, 0, 24, 24 } },
    { 14, is<ZARBS_NeumorphicSVGAlt1>(), { B0, B1, B2, B3 }, FontKind::base, 15 },
    { 15, is<ZARBS_TextOne>(), { B0, B1, B2, B3 }, FontKind::inter10, -1 },
    { 16, is<ZARBS_TextOneLabelled>(), { B0, B1, B2, B3 }, FontKind::inter10, -1 },
    { 17, is<ZARBS_TextTwo>(), { 0xffa6aec0, 0xff4e5765, 0xffe4e4eb, 0xffa6aec0 }, FontKind::inter10, -1 },
    { 18, is<ZARBS_MiniRadioWithText>(), { 0xfff2f2f5, 0xffc9c9d2, 0xff8d7aff, 0xffa68bfa }, FontKind::inter10, -1 },
    { 19, is<ZARBS_ActionableIssuePanelButton>(), { 0xff1c1f24, 0xff8d7aff, B2, B3 }, FontKind::base, -1 },
    { 20, is<ZARBS_CheckBox>(), { B0, B1, B2, B3 }, FontKind::inter10, -1 },
    { 21, is<ZARBS_PresetBrowserTag>(), { 0xffc9c9d2, 0xff6f788a, 0xff665cea, 0xff8d7aff }, FontKind::inter10, -1 },
    { 22, is<ZARBS_PresetBrowserRow>(), { B0, B1, B2, B3 }, FontKind::inter12, -1 },
    { 23, is<ZARBS_PackBrowserRow>(), { 0xff6f788a, 0xffc9c9d2, 0xff665cea, 0xff8d7aff }, FontKind::inter12, 19 },
    { 24, is<ZARBS_EngineTabs>(), { B0, B1, B2, B3 }, FontKind::inter12, -1 },
    { 25, is<ZARBS_VerticalPill>(), { 0xff4e5765, 0xff353d47, 0xff8d7aff, 0xffa68bfa }, FontKind::base, -1 },
    { 26, is<ZARBSSkarn_MBWidgetTab>(), { B0, B1, B2, B3 }, FontKind::base, -1 },
    { 27, is<ZARBSBrindle_InstrumentTabButton>(), { 0xffa6aec0, 0xffe4e4eb, 0xffe4e4eb, 0xffe4e4eb }, FontKind::inter10, -1 },
    { 28, is<ZARBSBrindle_LeftBarNavButton>(), { 0xffe4e4eb, 0xffa6aec0, 0xffe4e4eb, 0xffa6aec0 }, FontKind::inter10, -1 },
    { 29, is<ZARBSBrindle_InstrumentPowerButton>(), { 0xff6f788a, 0xff6f788a, 0xff8d7aff, 0xffa68bfa }, FontKind::base, -1 },
    { 30, is<ZARBSBrindle_CurveCursorModeButton>(), { 0xff353d47, 0xff8d7aff, B2, B3 }, FontKind::base, 19 },
    { 31, is<ZARBSBrindle_MBWidgetTab>(), { B0, B1, B2, B3 }, FontKind::base, -1 },
    { 32, is<ZARBSBrindle_DistortionTabLeft>(), { B0, B1, B2, B3 }, FontKind::base, -1 },
    { 33, is<ZARBSBrindle_DistortionTabRight>(), { B0, B1, B2, B3 }, FontKind::base, -1 },
    { 34, is<ZARBSBrindle_TextAndSVGCentered>(), { B0, B1, B2, B3 }, FontKind::inter10, attachedOff },
    { 35, is<ZARBSBrindle_OnlineOfflineButton>(), { B0, B1, B2, B3 }, FontKind::inter10, attachedOff },
    { 36, is<ZARBSBrindle_ContentPopupRow>(), { 0x00353d47, 0xff282c33, 0xff353d47, 0xff353d47 }, FontKind::inter10, attachedOff },
    { 37, is<ZARBSBrindle_TagChoicePresetPopup>(), { 0xffa6aec0, 0xffe4e4eb, 0xffe4e4eb, 0xffa6aec0 }, FontKind::inter10, attachedOff, 0.0f, { 0, 0, 124, 30 } },
    { 38, is<ZARBS_DERadiveTab>(), { B0, B1, B2, B3 }, FontKind::mono12, -1, 5.0f },
    { 39, is<ZARBS_DERadiveText>(), { B0, B1, B2, B3 }, FontKind::mono12, -1 },
    { 40, is<ZARBS_DERadivePrimary>(), { B0, B1, B2, B3 }, FontKind::mono12, -1, 5.0f },
};

TEST (ButtonStyleRegistry, EveryBuiltIdConstructsItsClassWithItsTableValues)
{
    // Stops the test at once when the number of rows and the number of ids differ, so that an id
    // added without a row cannot go unnoticed.
    ASSERT_EQ (constructorTable.size(), (size_t) ZARButtonStyleRegistry::numStyleIds);
    for (const auto& row : constructorTable)
    {
        // Adds the id to every failure message in this pass; without it a failed check in the loop
        // would not tell which row it came from.
        SCOPED_TRACE ("style id " + std::to_string (row.id));
        StyleTestBench bench (row.id, 40, 20);
        const auto& style = bench.button.getStyle();

        // The stored id and the class are checked separately, because a button can store an id
        // without building a style for it, as the sequence test shows for id 41.
        EXPECT_EQ (bench.button.getStyleId(), row.id);
        EXPECT_TRUE (row.isClass (style));
        // The outer parentheses are needed: the preprocessor would otherwise split the macro's
        // arguments at the commas inside the template list and the braces.
        EXPECT_EQ ((std::array<juce::uint32, 4> { style.offColour, style.offOverColour, style.onColour, style.onOverColour }), row.colours);
        EXPECT_EQ (style.font, fontOf (row.font));
        EXPECT_EQ (style.justification.getFlags(), juce::Justification::centred);
        EXPECT_FLOAT_EQ (style.cornerSize, row.cornerSize);
        EXPECT_FALSE (style.useGlyphTextLayout);
        EXPECT_FALSE (style.hasFixedSize());
        EXPECT_EQ (style.getFixedBounds(), row.fixedBounds);
        EXPECT_EQ (bench.button.getBounds(), juce::Rectangle<int> (0, 0, 40, 20)); // never a fixed size

        const auto& shadow = *style.shadow;
        // Target and enabled flag are compared separately, giving three outcomes: attached and on
        // for a type of 0 or more, attached but off for attachedOff, and detached and off for -1.
        EXPECT_EQ (shadow.getTargetComponent(), row.shadowType >= 0 || row.shadowType == attachedOff ? &bench.button : nullptr);
        EXPECT_EQ (shadow.isShadowEnabled(), row.shadowType >= 0);
        // The type alone proves little, since a shadow nobody configured also reports 10, the same
        // value that rows such as id 0 expect from an enabled one. It has meaning only together
        // with the two checks above.
        if (row.shadowType >= 0)
            EXPECT_EQ (shadow.getShadowType(), row.shadowType);
        else
            EXPECT_EQ (shadow.getShadowType(), 10); // the shadow's own default
    }
}

// Covers the fields that only one class has and that the common table therefore has no column for.
// Each block builds its own bench, and the references taken from it are valid only while that
// bench lives.
TEST (ButtonStyleRegistry, StyleSpecificConstructorValues)
{
    StyleTestBench fill (7, 20, 20);
    EXPECT_EQ (fill.style<ZARBS_FlatSVGFill>().offCircleColour, 0xff282c33u);
    EXPECT_EQ (fill.style<ZARBS_FlatSVGFill>().onCircleColour, 0xff1c1f24u);

    StyleTestBench text (11, 20, 20);
    // The cast to the concrete class gives access to its own fields; the button itself hands out
    // only the base type.
    auto& flatText = text.style<ZARBS_FlatSVGText>();
    EXPECT_EQ (flatText.groupJustification, juce::Justification::centred);
    EXPECT_EQ (flatText.iconTextGap, 6);
    EXPECT_EQ (flatText.groupOffsetX, 0);
    EXPECT_EQ (flatText.iconWidth, -1);
    EXPECT_EQ (flatText.textFont, ZARFonts::uiFont12());
    EXPECT_FALSE (flatText.drawBorder);
    EXPECT_FLOAT_EQ (flatText.borderCornerSize, 4.0f);
    EXPECT_FLOAT_EQ (flatText.borderThickness, 1.0f);

    StyleTestBench stroke (12, 20, 20);
    EXPECT_EQ (stroke.style<ZARBS_FlatStroke>().contentColour, 0xffe4e4ebu);
    EXPECT_EQ (stroke.style<ZARBS_FlatStroke>().iconOffset, juce::Point<float>());

    // Both ids go through the ZARBS_TextOne type, which works for 17 because ZARBS_TextTwo derives
    // from it. The loop shows that the derived class leaves these inherited defaults alone.
    for (const auto id : { 15, 17 })
    {
        StyleTestBench bench (id, 20, 20);
        auto& style = bench.style<ZARBS_TextOne>();
        EXPECT_FALSE (style.drawBackground);
        EXPECT_EQ (style.backgroundColour, 0u);
        EXPECT_FALSE (style.verticalText);
        EXPECT_EQ (style.horizontalPadding, 0);
        EXPECT_EQ (style.verticalPadding, 0);
    }

    StyleTestBench issue (19, 20, 20);
    EXPECT_FALSE (issue.style<ZARBS_ActionableIssuePanelButton>().isFirst);
    EXPECT_FALSE (issue.style<ZARBS_ActionableIssuePanelButton>().isLast);

    StyleTestBench labelled (16, 20, 20);
    EXPECT_TRUE (labelled.style<ZARBS_TextOneLabelled>().secondaryText.isEmpty());
    EXPECT_EQ (labelled.style<ZARBS_TextOneLabelled>().secondaryColour, 0xffe4e4ebu);
    EXPECT_FALSE (labelled.style<ZARBS_TextOneLabelled>().drawBackground);

    StyleTestBench check (20, 20, 20);
    // Compares addresses, not contents, so the icon has to point at the embedded asset itself; an
    // equal copy elsewhere in memory would fail.
    EXPECT_EQ (check.button.getStyle().firstIcon.svgData, static_cast<const void*> (ZARBinaryAssets::checkMark().data));
    EXPECT_EQ (check.button.getStyle().firstIcon.svgDataSize, ZARBinaryAssets::checkMark().size);

    StyleTestBench tab (24, 20, 20);
    // The test never resizes the button after choosing the style, so an outline that is already
    // present must come from setStyle.
    EXPECT_FALSE (tab.style<ZARBS_EngineTabs>().outlinePath.isEmpty()); // setStyle resized it

    StyleTestBench skarn (26, 20, 20);
    EXPECT_FALSE (skarn.style<ZARBSSkarn_MBWidgetTab>().compactLayout);
    EXPECT_FLOAT_EQ (skarn.style<ZARBSSkarn_MBWidgetTab>().tabCornerSize, 16.0f);
    EXPECT_EQ (skarn.style<ZARBSSkarn_MBWidgetTab>().tabPosition, 1); // the start value until the owner sets one
    StyleTestBench segment (31, 20, 20);
    EXPECT_EQ (segment.style<ZARBSBrindle_MBWidgetTab>().tabPosition, 1);

    StyleTestBench sideBar (28, 20, 20);
    EXPECT_TRUE (sideBar.style<ZARBSBrindle_LeftBarNavButton>().plainMode);
    // A null cached image means that the button is not being buffered to an image after this style
    // has been constructed.
    EXPECT_EQ (sideBar.button.getCachedComponentImage(), nullptr);

    StyleTestBench power (29, 20, 20);
    EXPECT_TRUE (power.style<ZARBSBrindle_InstrumentPowerButton>().roundTopLeft);

    StyleTestBench centred (34, 20, 20);
    EXPECT_FLOAT_EQ (centred.style<ZARBSBrindle_TextAndSVGCentered>().iconTextGap, 7.0f);
    EXPECT_FLOAT_EQ (centred.style<ZARBSBrindle_TextAndSVGCentered>().groupOffsetX, 0.0f);
    EXPECT_FALSE (centred.style<ZARBSBrindle_TextAndSVGCentered>().iconAboveText);

    StyleTestBench online (35, 20, 20);
    auto& onlineStyle = online.style<ZARBSBrindle_OnlineOfflineButton>();
    // Pairs each icon field with the asset it should show, so that one loop can check address and
    // size and two icons that were swapped would be caught.
    const std::pair<const ZARSVGIcon*, ZARBinaryAsset> onlineIcons[] {
        { &onlineStyle.locationIcon, ZARBinaryAssets::locationPin() },
        { &onlineStyle.cloudIcon, ZARBinaryAssets::cloud() },
        { &onlineStyle.leftSegmentIcon, ZARBinaryAssets::pillLeft() },
        { &onlineStyle.rightSegmentIcon, ZARBinaryAssets::pillRight() },
    };
    for (const auto& [icon, asset] : onlineIcons)
    {
        EXPECT_EQ (icon->svgData, static_cast<const void*> (asset.data));
        EXPECT_EQ (icon->svgDataSize, asset.size);
    }

    StyleTestBench tag (37, 20, 20);
    EXPECT_EQ (tag.style<ZARBSBrindle_TagChoicePresetPopup>().chevronIcon.svgData, static_cast<const void*> (ZARBinaryAssets::chevronDown().data));
}

// What one setStyle call did: the id stored, whether a new object came, and, for a kept id-0 style,
// whether the button resized it (its emptied outline comes back).
struct RegistryStep
{
    int id;
    bool freshObject;
    bool resized;
};

struct RegistryCase
{
    const char* name;
    std::vector<RegistryStep> steps;
};

TEST (ButtonStyleRegistry, SequencesOfIds)
{
    // The stored id decides whether a call does anything. In the fourth case 41 is stored although
    // no style belongs to it, so the old object stays; the following 0 then differs from 41 and
    // builds a new object, even though the kept one already had the class for id 0.
    const std::vector<RegistryCase> cases {
        { "id 0 on a new button does nothing", { { 0, false, false } } },
        { "a known id, then the same again", { { 5, true, true }, { 5, false, false } } },
        { "outside the range keeps the object but resizes", { { 41, false, true }, { -1, false, true } } },
        { "back to an earlier id builds afresh", { { 41, false, true }, { 0, true, true } } },
        { "leaving and returning to id 0", { { 13, true, true }, { 0, true, true } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Every case starts from a new button with id 0, so the cases do not depend on their
        // order.
        StyleTestBench bench (0, 30, 20, "Go");
        EXPECT_EQ (bench.button.getStyleId(), 0);
        EXPECT_TRUE (is<ZARBS_NeumorphicText>() (bench.button.getStyle()));

        for (const auto& step : c.steps)
        {
            auto* before = &bench.button.getStyle();
            // The marker differs from every off colour in the table, so a newly constructed style
            // cannot carry it by chance.
            before->offColour = 0x12345678; // a customisation that marks this object
            auto* neumorphic = dynamic_cast<ZARBS_NeumorphicText*> (before);
            // Emptying the outline makes a resize visible, since a kept object shows a filled path
            // again only if it was resized. When the cast gives null, as for a style of another
            // class, the resized column of the step is not checked.
            if (neumorphic != nullptr)
                neumorphic->outlinePath.clear();

            // From here on the old object may have been replaced, so the earlier pointers are
            // compared but not followed unless the step expects the object to be kept.
            bench.button.setStyle (step.id);

            auto* after = &bench.button.getStyle();
            EXPECT_EQ (bench.button.getStyleId(), step.id);
            EXPECT_EQ (after != before, step.freshObject) << step.id;
            // The marker backs up the pointer comparison: a kept object must still have its
            // customised colour, and a new one must have lost it.
            EXPECT_EQ (after->offColour != 0x12345678, step.freshObject) << step.id;
            if (neumorphic != nullptr && ! step.freshObject)
            {
                EXPECT_EQ (! neumorphic->outlinePath.isEmpty(), step.resized) << step.id;
            }
        }
    }
}

// The toggling flag lives on the button, not in the style object. Style 19 switches it off, and
// replacing that style with 5 does not switch it on again, so code that moves between styles has
// to set the flag itself if it needs it.
TEST (ButtonStyleRegistry, ConstructorSideEffectsOutliveTheStyle)
{
    StyleTestBench bench (0, 60, 24);
    EXPECT_TRUE (bench.button.getClickingTogglesState());
    bench.button.setStyle (19);
    EXPECT_FALSE (bench.button.getClickingTogglesState());
    bench.button.setStyle (5);
    EXPECT_FALSE (bench.button.getClickingTogglesState());
}
} // namespace

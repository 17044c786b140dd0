/*
 * Turns an integer id into a freshly made button style. Each style class is wrapped in a plain
 * function by the make template, and those functions sit in a fixed table whose index is the id. A
 * call to create checks the id against the table's size, looks up the function and runs it with
 * the button and the interface it was given. The table is filled once during static initialisation
 * and is const from then on, so lookups share no changing state.
 */
#include "ui/kit/button_styles/ZARButtonStyleRegistry.h"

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

#include <array>

namespace
{
using StyleFactory = std::unique_ptr<ZARButtonStyleBase> (*) (juce::Button&, ZARProcessorInterface*);

// One instantiation for each style class gives every entry the same signature, whatever class it
// builds, so a plain function pointer is enough. A style named in the table must derive from
// ZARButtonStyleBase and have a constructor that takes the button and the interface.
template <typename Style>
std::unique_ptr<ZARButtonStyleBase> make (juce::Button& owner, ZARProcessorInterface* processorInterface)
{
    // The unique_ptr to the derived style converts to one of the base on return, and the caller
    // owns the result.
    return std::make_unique<Style> (owner, processorInterface);
}

// Filled by a lambda that runs at once, which lets the array be const although it is set entry by
// entry. Until that has run the entries are null, so a create call from another file's static
// initialiser may get null even for a valid id.
const std::array<StyleFactory, ZARButtonStyleRegistry::numStyleIds> factories = []
{
    // The braces set every entry to null first, so an id left without an assignment makes create
    // return null instead of calling through a garbage pointer.
    std::array<StyleFactory, ZARButtonStyleRegistry::numStyleIds> table {};
    // The index is the id that callers pass, so moving an entry changes the look of every button
    // that uses its number. New styles go at the end, with numStyleIds raised to match: the
    // array's operator[] does not check its index.
    table[0] = make<ZARBS_NeumorphicText>;
    table[1] = make<ZARBS_NeumorphicTextRed>;
    table[2] = make<ZARBS_NeumorphicTextAlt1>;
    table[3] = make<ZARBS_NeumorphicTextAlt2>;
    table[4] = make<ZARBS_NeumorphicV2>;
    // ZARDropdownStyleBase::buttonStyleId defaults to 5, the index of this entry.
    table[5] = make<ZARBS_FlatSVG>;
    table[6] = make<ZARBS_FlatSVGAlt>;
    table[7] = make<ZARBS_FlatSVGFill>;
    table[8] = make<ZARBS_FlatSVGBackplate>;
    table[9] = make<ZARBS_FlatSVGPrimaryColor>;
    table[10] = make<ZARBS_FlatDualSVG>;
    table[11] = make<ZARBS_FlatSVGText>;
    table[12] = make<ZARBS_FlatStroke>;
    table[13] = make<ZARBS_NeumorphicSVG>;
    table[14] = make<ZARBS_NeumorphicSVGAlt1>;
    table[15] = make<ZARBS_TextOne>;
    table[16] = make<ZARBS_TextOneLabelled>;
    table[17] = make<ZARBS_TextTwo>;
    table[18] = make<ZARBS_MiniRadioWithText>;
    table[19] = make<ZARBS_ActionableIssuePanelButton>;
    table[20] = make<ZARBS_CheckBox>;
    table[21] = make<ZARBS_PresetBrowserTag>;
    table[22] = make<ZARBS_PresetBrowserRow>;
    table[23] = make<ZARBS_PackBrowserRow>;
    table[24] = make<ZARBS_EngineTabs>;
    table[25] = make<ZARBS_VerticalPill>;
    table[26] = make<ZARBSSkarn_MBWidgetTab>;
    table[27] = make<ZARBSBrindle_InstrumentTabButton>;
    table[28] = make<ZARBSBrindle_LeftBarNavButton>;
    table[29] = make<ZARBSBrindle_InstrumentPowerButton>;
    table[30] = make<ZARBSBrindle_CurveCursorModeButton>;
    table[31] = make<ZARBSBrindle_MBWidgetTab>;
    table[32] = make<ZARBSBrindle_DistortionTabLeft>;
    table[33] = make<ZARBSBrindle_DistortionTabRight>;
    table[34] = make<ZARBSBrindle_TextAndSVGCentered>;
    table[35] = make<ZARBSBrindle_OnlineOfflineButton>;
    table[36] = make<ZARBSBrindle_ContentPopupRow>;
    table[37] = make<ZARBSBrindle_TagChoicePresetPopup>;
    table[38] = make<ZARBS_DERadiveTab>;
    table[39] = make<ZARBS_DERadiveText>;
    // The last index, numStyleIds - 1.
    table[40] = make<ZARBS_DERadivePrimary>;
    return table;
}();
} // namespace

// With 41 entries, id 40 is the last to reach the table. Id 41 returns null, and so does -1, which
// as an unsigned 32-bit value is 4294967295. Callers must be ready for null.
std::unique_ptr<ZARButtonStyleBase> ZARButtonStyleRegistry::create (int styleId, juce::Button& owner, ZARProcessorInterface* processorInterface)
{
    // Unsigned, so a negative id falls outside the table too.
    if ((unsigned int) styleId >= (unsigned int) factories.size())
        return nullptr;

    // Only reached with an id from 0 to 40, which the unchecked index relies on.
    const auto factory = factories[(size_t) styleId];
    return factory != nullptr ? factory (owner, processorInterface) : nullptr;
}

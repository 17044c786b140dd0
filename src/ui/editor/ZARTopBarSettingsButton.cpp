/*
 * Styles an icon button with the settings picture and a tooltip, and stops clicks from latching it
 * on.
 */
#include "ui/editor/ZARTopBarSettingsButton.h"

#include "ui/editor/ZARTopBarLook.h"

ZARTopBarSettingsButton::ZARTopBarSettingsButton (ZARProcessorInterface* processorInterface)
    : ZARButton (processorInterface)
{
    ZARTopBarLook::styleIconButton (*this, 5, ZARBinaryAssets::settings());
    setTooltip ("Settings");
    setClickingTogglesState (false);
}

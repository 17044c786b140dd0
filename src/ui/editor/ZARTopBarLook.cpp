/*
 * Writes colours and an icon straight into the button's current style object, which is why the
 * style has to be chosen first and a repaint requested afterwards.
 */
#include "ui/editor/ZARTopBarLook.h"

#include "ui/controls/ZARButton.h"

void ZARTopBarLook::applyColours (ZARButton& button)
{
    auto& style = button.getStyle();
    style.offColour = 0xffa6aec0;
    style.offOverColour = 0xffe4e4eb;
    style.onColour = 0xfffbcb15;
    style.onOverColour = 0xffa78500;
    button.repaint();
}

void ZARTopBarLook::styleIconButton (ZARButton& button, int styleId, ZARBinaryAsset icon)
{
    button.setStyle (styleId);
    applyColours (button);
    button.getStyle().firstIcon = ZARSVGIcon (icon.data, icon.size);
    button.repaint();
}

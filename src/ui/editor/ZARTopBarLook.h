#pragma once

#include "constants/ZARBinaryAssets.h"

class ZARButton;

// The shared look of the preset bar's buttons.
namespace ZARTopBarLook
{
// Gives the button's present style the top bar's four state colours; call after every setStyle.
void applyColours (ZARButton& button);

// Installs the style, the top-bar colours and the icon; the style owns the icon, so this comes after setStyle.
void styleIconButton (ZARButton& button, int styleId, ZARBinaryAsset icon);
} // namespace ZARTopBarLook

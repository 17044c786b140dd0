/*
 * Hands out files compiled into the binary as pointer-and-size pairs. One macro stamps out each
 * accessor, pairing a resource with its size constant and passing both to a shared helper, so a
 * call copies no bytes.
 */
#include "constants/ZARBinaryAssets.h"

#include "VeloxenBinaryData.h"

namespace
{
ZARBinaryAsset asset (const char* data, int size)
{
    // The cast must be explicit: brace initialisation rejects narrowing a non-constant int to
    // std::size_t.
    return { data, static_cast<std::size_t> (size) };
}
} // namespace

// The resource must be the exact symbol name, because ## pastes Size onto it to reach the matching
// length. The function must already be declared in the header's namespace, since a qualified
// definition cannot add a new member.
#define ZAR_BINARY_ASSET(function, resource)                                           \
    ZARBinaryAsset ZARBinaryAssets::function()                                         \
    {                                                                                  \
        return asset (VeloxenBinaryData::resource, VeloxenBinaryData::resource##Size); \
    }

// Here uiFont() returns asset (VeloxenBinaryData::InterSemiBold_otf,
// VeloxenBinaryData::InterSemiBold_otfSize).
ZAR_BINARY_ASSET (uiFont, InterSemiBold_otf)
ZAR_BINARY_ASSET (monoFont, JetBrainsMonoMedium_ttf)
ZAR_BINARY_ASSET (accidentalFont, DejaVuSans_ttf)
ZAR_BINARY_ASSET (chevronLeft, chevron_left_svg)
ZAR_BINARY_ASSET (chevronRight, chevron_right_svg)
ZAR_BINARY_ASSET (chevronDown, chevron_down_svg)
ZAR_BINARY_ASSET (checkMark, check_mark_svg)
ZAR_BINARY_ASSET (locationPin, location_pin_svg)
ZAR_BINARY_ASSET (cloud, cloud_svg)
ZAR_BINARY_ASSET (pillLeft, pill_left_svg)
ZAR_BINARY_ASSET (pillRight, pill_right_svg)
ZAR_BINARY_ASSET (gear, gear_svg)
ZAR_BINARY_ASSET (cross, cross_svg)
ZAR_BINARY_ASSET (save, save_svg)
ZAR_BINARY_ASSET (random, random_svg)
ZAR_BINARY_ASSET (bell, bell_svg)
ZAR_BINARY_ASSET (tooltip, tooltip_svg)
ZAR_BINARY_ASSET (settings, settings_svg)
ZAR_BINARY_ASSET (softClip, soft_clip_svg)
ZAR_BINARY_ASSET (inputSendMode, input_send_mode_svg)
ZAR_BINARY_ASSET (scaleMode, scale_mode_svg)
ZAR_BINARY_ASSET (stereoRandomize, stereo_randomize_svg)
ZAR_BINARY_ASSET (padlockClosed, padlock_closed_svg)
ZAR_BINARY_ASSET (padlockOpen, padlock_open_svg)
ZAR_BINARY_ASSET (backplate, backplate_png)
ZAR_BINARY_ASSET (logo, logo_svg)
ZAR_BINARY_ASSET (issueWarning, warning_svg)
ZAR_BINARY_ASSET (issueBell, bell_banner_svg)
ZAR_BINARY_ASSET (issueDownload, download_banner_svg)
ZAR_BINARY_ASSET (updateAvailable, update_svg)
ZAR_BINARY_ASSET (updateRequired, update_forced_svg)

#undef ZAR_BINARY_ASSET

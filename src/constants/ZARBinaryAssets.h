#pragma once

#include <cstddef>

// One embedded file: bytes that live for the whole process, never owned by the reader.
struct ZARBinaryAsset
{
    const char* data = nullptr;
    std::size_t size = 0;
};

// The editor's embedded fonts, icons and pictures. SVG documents are plain UTF-8 text; the size
// counts their bytes without a terminator.
namespace ZARBinaryAssets
{
// Fonts.
ZARBinaryAsset uiFont();         // Inter SemiBold, the UI family "Inter"
ZARBinaryAsset monoFont();       // the monospaced display face
ZARBinaryAsset accidentalFont(); // sharp and flat signs, which the UI face lacks

// Kit: dropdowns, check box, on-line button, gear knob, top bar.
ZARBinaryAsset chevronLeft();  // 20 x 20, #a6aec0
ZARBinaryAsset chevronRight(); // 20 x 20, #a6aec0
ZARBinaryAsset chevronDown();  // 11 x 7, #e4e4eb
ZARBinaryAsset checkMark();    // 16 x 14, white, drop-shadow filter
ZARBinaryAsset locationPin();  // 9 x 13
ZARBinaryAsset cloud();        // 17 x 10
ZARBinaryAsset pillLeft();     // 107 x 22, left half of the on-line/off-line button
ZARBinaryAsset pillRight();    // 107 x 22, right half
ZARBinaryAsset gear();         // 32 x 32, notched disc with a gradient fill
ZARBinaryAsset cross();        // 12 x 12
ZARBinaryAsset save();         // 14 x 14
ZARBinaryAsset random();       // 14 x 13
ZARBinaryAsset bell();         // 12 x 14
ZARBinaryAsset tooltip();      // 8 x 14
ZARBinaryAsset settings();     // 14 x 14

// Effect panel.
ZARBinaryAsset softClip();        // 10 x 10 stroked knee, the output limiter's three-state button
ZARBinaryAsset inputSendMode();   // 8 x 9, two stacked upward chevrons
ZARBinaryAsset scaleMode();       // 24 x 24 ring with an upright bar; also the LFO bypass
ZARBinaryAsset stereoRandomize(); // 24 x 24
ZARBinaryAsset padlockClosed();   // 24 x 24, the scale lock while locked
ZARBinaryAsset padlockOpen();     // 24 x 24, the scale lock while unlocked
ZARBinaryAsset backplate();       // PNG, 1492 x 862

// Banners, 330 x 70, white.
ZARBinaryAsset logo();
ZARBinaryAsset issueWarning();  // default icon of an actionable issue
ZARBinaryAsset issueBell();     // default icon of a notification
ZARBinaryAsset issueDownload(); // the forced download's "Download in progress" notification

// Update glyphs, white.
ZARBinaryAsset updateAvailable(); // 38 x 45, arrow into a tray
ZARBinaryAsset updateRequired();  // 48 x 45, exclamation in a triangle
} // namespace ZARBinaryAssets

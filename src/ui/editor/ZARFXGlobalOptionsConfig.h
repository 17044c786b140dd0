#pragma once

#include <juce_core/juce_core.h>

// Which optional submenus an effect panel's settings menu offers; the panel hands it to its preset bar,
// which reads it only while filling the menu.
struct ZARFXGlobalOptionsConfig
{
    juce::uint8 showsPlaybackBehavior = 0; // byte 0: the "Playback behavior" submenu
    juce::uint8 showsInternalBpm = 0;      // byte 1: the "Internal BPM" submenu
};

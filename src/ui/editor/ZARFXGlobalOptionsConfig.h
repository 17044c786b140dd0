#pragma once

#include <juce_core/juce_core.h>

// What an effect panel lets its preset bar's settings menu offer; one byte each, as the panel hands it down.
struct ZARFXGlobalOptionsConfig
{
    juce::uint8 showsPlaybackBehaviour = 0; // the "Playback behavior" submenu
    juce::uint8 showsInternalBpm = 0;       // the "Internal BPM" submenu
};

#pragma once

#include "services/ZARInstallerCheck.h"

#include <juce_core/juce_core.h>

#include <optional>

// The update request's JSON answer as both update jobs read it. A key of the wrong type reads as absent,
// and each job decides for itself where an absent key stops it.
struct ZARUpdateAnswer
{
    // A text that is not a JSON object gives an answer with nothing but its refusal.
    static ZARUpdateAnswer parse (const juce::String& text);

    std::optional<juce::String> version;
    juce::String lastForcedVersion = "0.0.0";
    std::optional<juce::String> changelog;
    std::optional<juce::String> downloadUrl;
    std::optional<juce::String> installerSha256; // 64 hexadecimal digits, else absent

    // Set when the text is no JSON object or a version text is longer than any real one: nothing of such
    // an answer may be stored or followed. Says what was refused ("an answer that is not JSON: ..."),
    // outside text escaped and cut short, for the one log line.
    std::optional<juce::String> refusal;

    // Three parts of at most ten digits (the 32-bit range) and two dots.
    static constexpr int maxVersionLength = 32;
    // How much of a refused version the log line shows.
    static constexpr int shownVersionChars = 40;

    // Verified only when the file exists and its SHA-256 equals the answer's checksum.
    ZARInstallerCheck::Result checkInstaller (const juce::File& file) const;
};

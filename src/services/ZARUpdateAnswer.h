#pragma once

#include <juce_core/juce_core.h>

#include <optional>

// The update request's JSON answer as both update jobs read it. A key of the wrong type reads as absent,
// and each job decides for itself where an absent key stops it.
struct ZARUpdateAnswer
{
    // Nothing when the text is not JSON or not a JSON object.
    static std::optional<ZARUpdateAnswer> parse (const juce::String& text);

    std::optional<juce::String> version;
    juce::String lastForcedVersion = "0.0.0";
    std::optional<juce::String> changelog;
    std::optional<juce::String> downloadUrl;
    std::optional<juce::String> installerSha256; // 64 hexadecimal digits, else absent

    // True only when the file exists and its SHA-256 equals the answer's checksum.
    bool isVerifiedInstaller (const juce::File& file) const;
};

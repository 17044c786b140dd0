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

    // Set when a version text is longer than any real one: nothing of such an answer may be stored or
    // followed. Says what was refused, cut short, for the one log line.
    std::optional<juce::String> refusal;

    // Three parts of at most ten digits (the 32-bit range) and two dots.
    static constexpr int maxVersionLength = 32;

    // True only when the file exists and its SHA-256 equals the answer's checksum.
    bool isVerifiedInstaller (const juce::File& file) const;
};

#include "services/ZARUpdateAnswer.h"

#include <juce_cryptography/juce_cryptography.h>
#include <nlohmann/json.hpp>

namespace
{
std::optional<juce::String> readString (const nlohmann::json& object, const char* key)
{
    const auto found = object.find (key);
    if (found == object.end() || ! found->is_string())
        return std::nullopt;
    return juce::String::fromUTF8 (found->get_ref<const std::string&>().c_str());
}

// The first characters of a refused text, without line breaks, for a log line.
juce::String cutShort (const juce::String& text)
{
    constexpr int shown = 40;
    const auto head = text.substring (0, shown).replaceCharacters ("\r\n\t", "   ");
    return text.length() > shown ? head + "..." : head;
}

bool isSha256Text (const juce::String& text)
{
    return text.length() == 64 && text.containsOnly ("0123456789abcdefABCDEF");
}
} // namespace

std::optional<ZARUpdateAnswer> ZARUpdateAnswer::parse (const juce::String& text)
{
    const auto json = nlohmann::json::parse (text.toStdString(), nullptr, false);
    if (json.is_discarded() || ! json.is_object())
        return std::nullopt;

    ZARUpdateAnswer answer;
    answer.version = readString (json, "version");
    answer.lastForcedVersion = readString (json, "last_forced_update_version").value_or ("0.0.0");

    // Bounded before anyone stores, logs or builds a path from them.
    const auto refuse = [&answer] (const char* key, const juce::String& value)
    {
        if (value.length() > maxVersionLength && ! answer.refusal)
            answer.refusal = juce::String (key) + " of " + juce::String (value.length()) + " characters: " + cutShort (value).quoted();
    };
    if (answer.version)
        refuse ("version", *answer.version);
    refuse ("last_forced_update_version", answer.lastForcedVersion);
    answer.changelog = readString (json, "changelog");
    answer.downloadUrl = readString (json, "download_url_win");

    if (const auto sha = readString (json, "download_sha256_win"); sha && isSha256Text (*sha))
        answer.installerSha256 = sha->toLowerCase();

    return answer;
}

bool ZARUpdateAnswer::isVerifiedInstaller (const juce::File& file) const
{
    if (! installerSha256 || ! file.existsAsFile())
        return false;
    return juce::SHA256 (file).toHexString() == *installerSha256;
}

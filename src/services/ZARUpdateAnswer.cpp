/*
 * Turns the text of the update reply into typed fields and later checks an installer file against
 * the checksum it carried. Text that is not a JSON object ends the parse early; otherwise each key
 * is read on its own, so one bad key leaves the others usable. An over-long version text sets the
 * refusal while the fields stay filled, so callers look at the refusal first.
 */
#include "services/ZARUpdateAnswer.h"

#include "core/ZARLogger.h"

#include <nlohmann/json.hpp>

namespace
{
// A JSON null fails the string test too and reads as absent. Going through c_str() ends the text
// at an embedded NUL.
std::optional<juce::String> readString (const nlohmann::json& object, const char* key)
{
    const auto found = object.find (key);
    if (found == object.end() || ! found->is_string())
        return std::nullopt;
    return juce::String::fromUTF8 (found->get_ref<const std::string&>().c_str());
}

bool isSha256Text (const juce::String& text)
{
    return text.length() == 64 && text.containsOnly ("0123456789abcdefABCDEF");
}
} // namespace

ZARUpdateAnswer ZARUpdateAnswer::parse (const juce::String& text)
{
    ZARUpdateAnswer answer;
    nlohmann::json json;
    try
    {
        json = nlohmann::json::parse (text.toStdString());
    }
    catch (const nlohmann::json::exception& e)
    {
        // The parser's words quote the answer where it went wrong; its exception name says nothing more.
        const juce::String reason (e.what());
        answer.refusal = "an answer that is not JSON: " + ZARLogger::cutValue (reason.fromFirstOccurrenceOf ("] ", false, false)).quoted();
        return answer;
    }
    if (! json.is_object())
    {
        answer.refusal = "an answer that is not a JSON object: " + juce::String (json.is_array() ? "an " : "a ") + json.type_name();
        return answer;
    }

    answer.version = readString (json, "version");
    // No version compares lower than 0.0.0, so an absent key marks none as below the forced one.
    answer.lastForcedVersion = readString (json, "last_forced_update_version").value_or ("0.0.0");

    // Bounded before anyone stores, logs or builds a path from them.
    const auto refuse = [&answer] (const char* key, const juce::String& value)
    {
        // 32 characters pass and 33 are refused. The first refusal stays, so when both texts are
        // too long the message names "version".
        if (value.length() > maxVersionLength && ! answer.refusal)
            answer.refusal = "a " + juce::String (key) + " of " + juce::String (value.length()) + " characters: " + ZARLogger::cutValue (value.substring (0, shownVersionChars)).quoted();
    };
    if (answer.version)
        refuse ("version", *answer.version);
    refuse ("last_forced_update_version", answer.lastForcedVersion);
    answer.changelog = readString (json, "changelog");
    answer.downloadUrl = readString (json, "download_url_win");

    // Digits of either case are accepted and kept in lower case. A malformed checksum is dropped
    // without a refusal, and checkInstaller then matches no file.
    if (const auto sha = readString (json, "download_sha256_win"); sha && isSha256Text (*sha))
        answer.installerSha256 = sha->toLowerCase();

    return answer;
}

ZARInstallerCheck::Result ZARUpdateAnswer::checkInstaller (const juce::File& file) const
{
    if (! installerSha256)
        return ZARInstallerCheck::Result::mismatch;
    return ZARInstallerCheck::check (file, *installerSha256);
}

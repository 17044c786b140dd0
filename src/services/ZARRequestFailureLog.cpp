/*
 * Builds the text logged for a failed request and leaves the logging to the caller. makeLine gives
 * a short line with status and code, makeBlock a multi-line account of what was sent and received,
 * in which query parameters pass through filterParameters first.
 */
#include "services/ZARRequestFailureLog.h"

#include <nlohmann/json.hpp>

namespace
{
// Matched anywhere in a name and without regard to case, so accessToken and tokenCount are both
// filtered.
const juce::StringArray secretNameParts { "password", "passw", "secret", "token", "_key", "crypt", "salt", "certificate", "otp", "ssn" };
const juce::String rule = juce::String::repeatedString ("=", 61);

juce::String statusAndCode (const ZARRequestResponse& response, const juce::String& codeLabel)
{
    // No HTTP code gives no text, label included, so a time-out shows its status alone.
    juce::String text;
    if (response.httpCode.has_value())
        text << codeLabel << *response.httpCode;
    return text;
}
} // namespace

bool ZARRequestFailureLog::isSecretParameterName (const juce::String& parameterName)
{
    for (const auto& part : secretNameParts)
        if (parameterName.containsIgnoreCase (part))
            return true;
    return false;
}

juce::StringPairArray ZARRequestFailureLog::filterParameters (const juce::StringPairArray& parameters)
{
    // A copy is changed, so the request keeps its real values: token=abc is written as
    // token=[FILTERED] while the name stays.
    auto filtered = parameters;
    for (const auto& key : parameters.getAllKeys())
        if (isSecretParameterName (key))
            filtered.set (key, "[FILTERED]");
    return filtered;
}

juce::String ZARRequestFailureLog::makeLine (const juce::String& prefix, const ZARRequestResponse& response)
{
    return prefix + "request failed. status=" + getRequestStatusName (response.status) + statusAndCode (response, " code=");
}

juce::String ZARRequestFailureLog::makeBlock (const Details& details, const ZARRequestResponse& response)
{
    juce::String block;
    block << rule << "\n"
          << "==================  BEGIN REQUEST FAILURE  ==================\n"
          << "RID: " << details.requestId
          << "\nName: " << details.name << "\n"
          << "Status: \"" << getRequestStatusName (response.status) << "\"" << statusAndCode (response, " Code: ") << "\n"
          << "Endpoint: " << details.endpoint << "\n";

    if (! details.headers.isEmpty())
    {
        auto lines = nlohmann::json::array();
        for (const auto& line : details.headers)
            lines.push_back (line.toStdString());
        block << "Extra Headers: " << juce::String (lines.dump (2)) << "\n";
    }

    auto parameters = nlohmann::json::object();
    const auto filtered = filterParameters (details.queryParameters);
    for (const auto& key : filtered.getAllKeys())
        parameters[key.toStdString()] = filtered[key].toStdString();
    // dump writes a line break inside a value as a backslash and n; turning it back makes long
    // values readable, and the result is no longer strict JSON.
    block << "Query Parameters:\n"
          << juce::String (parameters.dump (2)).replace ("\\n", "\n") << "\n";

    if (details.postBody.isNotEmpty())
        block << "Post Body Data:\n"
              << details.postBody << "\n";

    // The fallback stands for a missing text; an empty answer prints nothing.
    block << "Response Text: " << response.text.value_or ("No response text.") << "\n"
          << "==================   END REQUEST FAILURE   ==================\n"
          << rule << "\n";
    return block;
}

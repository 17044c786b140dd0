#pragma once

#include "services/ZARRequestResponse.h"

// Texts of a failed request's log entry.
namespace ZARRequestFailureLog
{
// Names that hint at a secret; their values never reach a log.
bool isSecretParameterName (const juce::String& parameterName);
juce::StringPairArray filterParameters (const juce::StringPairArray& parameters);

// The short form written when the threshold hides debugging detail.
juce::String makeLine (const juce::String& prefix, const ZARRequestResponse& response);

struct Details
{
    juce::String requestId;
    juce::String name;
    juce::String endpoint;
    juce::StringArray headers;
    juce::StringPairArray queryParameters;
    juce::String postBody;
};

// The framed block written at TRACE and DEBUG thresholds.
juce::String makeBlock (const Details& details, const ZARRequestResponse& response);
} // namespace ZARRequestFailureLog

#pragma once

#include "services/ZARRequestStatus.h"

#include <optional>

// Result of one request, copied by value. Code 200 goes with Success and with nothing else, so callers may
// test either one; the constructor enforces that.
struct ZARRequestResponse
{
    ZARRequestResponse() = default;
    ZARRequestResponse (ZARRequestStatus status, std::optional<int> httpCode, std::optional<juce::String> text = std::nullopt);

    bool hasCode200() const { return httpCode == 200; }

    ZARRequestStatus status = ZARRequestStatus::Unknown;
    std::optional<int> httpCode;
    std::optional<juce::String> text;
};

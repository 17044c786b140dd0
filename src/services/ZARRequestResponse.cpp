/*
 * Makes status and code agree, with Success deciding first: a 200 without Success is dropped, and
 * NetworkFailure with 503 becomes BadStatus.
 */
#include "services/ZARRequestResponse.h"

ZARRequestResponse::ZARRequestResponse (ZARRequestStatus statusToUse, std::optional<int> code, std::optional<juce::String> body)
    : status (statusToUse)
    , httpCode (code)
    , text (std::move (body))
{
    if (status == ZARRequestStatus::Success)
        httpCode = 200;
    else if (httpCode == 200)
        httpCode.reset();
    else if (httpCode.has_value())
        status = ZARRequestStatus::BadStatus;
}

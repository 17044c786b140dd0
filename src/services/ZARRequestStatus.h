#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

// Outcome of one request; every failure is one of these, never an exception.
enum class ZARRequestStatus : std::int32_t
{
    Success = 0,            // HTTP 200 received (download: file in place)
    BadStatus = 1,          // an HTTP code other than 200 received
    NetworkFailure = 2,     // no connection, or the download failed in transfer
    PermissionsFailure = 3, // the download target cannot be written
    FileFailure = 4,        // the download's temporary file cannot be written or moved into place
    EarlyTermination = 5,   // the job running the request was asked to stop
    JSONParseFailure = 6,   // set by users of a body; the request layer never produces it
    Unknown = 7             // nothing was performed, or a failure that fits no other member
};

// The member's own name for logs; "UNKNOWN REASON" for a value outside the enumeration.
juce::String getRequestStatusName (ZARRequestStatus status);

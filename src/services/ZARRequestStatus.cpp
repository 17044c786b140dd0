/*
 * Maps each request status to a fixed text.
 */
#include "services/ZARRequestStatus.h"

juce::String getRequestStatusName (ZARRequestStatus status)
{
    // There is no default case, so compilers that warn about unhandled enumerators can point out a
    // new one. The return after the switch serves values cast from outside the enumeration, such
    // as 8.
    switch (status)
    {
        case ZARRequestStatus::Success:
            return "Success";
        case ZARRequestStatus::BadStatus:
            return "BadStatus";
        case ZARRequestStatus::NetworkFailure:
            return "NetworkFailure";
        case ZARRequestStatus::PermissionsFailure:
            return "PermissionsFailure";
        case ZARRequestStatus::FileFailure:
            return "FileFailure";
        case ZARRequestStatus::EarlyTermination:
            return "EarlyTermination";
        case ZARRequestStatus::JSONParseFailure:
            return "JSONParseFailure";
        case ZARRequestStatus::Unknown:
            return "Unknown";
    }
    return "UNKNOWN REASON";
}

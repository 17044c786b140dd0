/*
 * Pins down how a response reconciles its status with its HTTP code, and which names the statuses
 * have in the log. Each table row passes a status and a code to the constructor and compares the
 * pair it settles on, while the text must come through unchanged.
 */
#include "services/ZARRequestResponse.h"

#include <gtest/gtest.h>

namespace
{
// The pair given to the constructor, then the pair it must store. They differ where the
// constructor has to correct its input.
struct ResponseCase
{
    ZARRequestStatus status;
    std::optional<int> code;
    ZARRequestStatus expectedStatus;
    std::optional<int> expectedCode;
};

class ZARRequestResponseInvariant : public ::testing::TestWithParam<ResponseCase>
{
};
} // namespace

TEST_P (ZARRequestResponseInvariant, KeepsCode200ForSuccessAlone)
{
    const auto c = GetParam();
    const ZARRequestResponse response (c.status, c.code, juce::String ("body"));
    EXPECT_EQ (response.status, c.expectedStatus);
    EXPECT_EQ (response.httpCode, c.expectedCode);
    EXPECT_EQ (response.text, juce::String ("body"));
}

// For Success the status wins, so 404 is replaced by 200. Otherwise an error code wins, so
// FileFailure with 404 becomes BadStatus, while a 200 beside NetworkFailure is dropped. BadStatus
// may stand without a code.
INSTANTIATE_TEST_SUITE_P (Table, ZARRequestResponseInvariant,
                          ::testing::Values (ResponseCase { ZARRequestStatus::Success, std::nullopt, ZARRequestStatus::Success, 200 },
                                             ResponseCase { ZARRequestStatus::Success, 404, ZARRequestStatus::Success, 200 },
                                             ResponseCase { ZARRequestStatus::NetworkFailure, 200, ZARRequestStatus::NetworkFailure, std::nullopt },
                                             ResponseCase { ZARRequestStatus::FileFailure, 404, ZARRequestStatus::BadStatus, 404 },
                                             ResponseCase { ZARRequestStatus::BadStatus, 503, ZARRequestStatus::BadStatus, 503 },
                                             ResponseCase { ZARRequestStatus::BadStatus, std::nullopt, ZARRequestStatus::BadStatus, std::nullopt },
                                             ResponseCase { ZARRequestStatus::EarlyTermination, std::nullopt, ZARRequestStatus::EarlyTermination, std::nullopt }));

TEST (ZARRequestResponse, DefaultsToUnknownWithNeitherCodeNorText)
{
    const ZARRequestResponse response;
    EXPECT_EQ (response.status, ZARRequestStatus::Unknown);
    EXPECT_FALSE (response.httpCode.has_value());
    EXPECT_FALSE (response.text.has_value());
}

TEST (ZARRequestStatus, LogsEachMemberByItsOwnNameAndAnythingElseAsUnknownReason)
{
    // The index is cast to the status, so this list must follow the enum's order from 0 to 7. The
    // values 8 and -1 lie just outside it, and a new member would move that upper edge.
    const juce::StringArray names { "Success", "BadStatus", "NetworkFailure", "PermissionsFailure", "FileFailure", "EarlyTermination", "JSONParseFailure", "Unknown" };
    for (int i = 0; i < names.size(); ++i)
        EXPECT_EQ (getRequestStatusName ((ZARRequestStatus) i), names[i]);
    EXPECT_EQ (getRequestStatusName ((ZARRequestStatus) 8), "UNKNOWN REASON");
    EXPECT_EQ (getRequestStatusName ((ZARRequestStatus) -1), "UNKNOWN REASON");
}

/*
 * Wraps the built-in warning and bell images as an IssueIcon that borrows the asset's pointer and
 * size without copying.
 */
#include "services/issues/IssueIcon.h"

#include "constants/ZARBinaryAssets.h"

ZARIssues::IssueIcon ZARIssues::getDefaultIssueIcon()
{
    const auto asset = ZARBinaryAssets::issueWarning();
    return { asset.data, asset.size };
}

ZARIssues::IssueIcon ZARIssues::getDefaultNotificationIcon()
{
    const auto asset = ZARBinaryAssets::issueBell();
    return { asset.data, asset.size };
}

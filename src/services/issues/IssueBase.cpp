#include "services/issues/IssueBase.h"

#include "constants/ZARBinaryAssets.h"

std::pair<const char*, size_t> ZARIssues::IssueBase::getIcon()
{
    const auto icon = ZARBinaryAssets::issueWarning();
    return { icon.data, icon.size };
}

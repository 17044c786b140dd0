#pragma once

#include <cstddef>

namespace ZARIssues
{
// An issue's banner: an SVG document in the plug-in's read-only data, never owned by the issue.
struct IssueIcon
{
    const char* svgData = nullptr;
    size_t numBytes = 0;
};

IssueIcon getDefaultIssueIcon();        // warning triangle
IssueIcon getDefaultNotificationIcon(); // bell
} // namespace ZARIssues

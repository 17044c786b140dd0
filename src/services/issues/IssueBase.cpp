#include "services/issues/IssueBase.h"

namespace
{
// A white warning triangle with an exclamation mark.
const char warningIcon[] =
    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 330 70"><path fill="#FFFFFF" d="M165 4 L201 66 L129 66 Z M161 24 L169 24 L168 48 L162 48 Z M161 53 L169 53 L169 61 L161 61 Z" fill-rule="evenodd"/></svg>)";
} // namespace

std::pair<const char*, size_t> ZARIssues::IssueBase::getIcon()
{
    return { warningIcon, sizeof (warningIcon) - 1 };
}

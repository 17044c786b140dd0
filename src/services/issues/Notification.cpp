#include "services/issues/Notification.h"

ZARIssues::Notification::Notification (ZARProcessorInterface* processorInterface, const char* iconSvg, size_t size,
                                       juce::String titleText, juce::String descriptionText, juce::String promptText)
    : IssueBase (processorInterface)
    , icon (iconSvg)
    , iconSize (size)
    , title (std::move (titleText))
    , description (std::move (descriptionText))
    , prompt (std::move (promptText))
{
}

std::vector<ZARIssues::IssueBase::ButtonDescription> ZARIssues::Notification::getButtonDescriptions()
{
    return { { "Dismiss", []
               { return true; } } };
}

/*
 * Stores the texts and banner that the getters hand out; the icon copy duplicates just a pointer
 * and a size, so the SVG bytes must outlive the notification.
 */
#include "services/issues/Notification.h"

ZARIssues::Notification::Notification (ZARProcessorInterface* processorInterface, juce::String titleText, juce::String messageText,
                                       juce::String promptText, IssueIcon iconToUse)
    : IssueBase (processorInterface)
    , title (std::move (titleText))
    , message (std::move (messageText))
    , prompt (std::move (promptText))
    , icon (iconToUse)
{
}

std::vector<ZARIssues::IssueBase::ButtonDescription> ZARIssues::Notification::getButtonDescriptions()
{
    return { makeDismissButton() };
}

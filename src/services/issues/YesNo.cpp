/*
 * Asks a two-way question whose buttons share one wrapper and differ just in label and action.
 */
#include "services/issues/YesNo.h"

ZARIssues::YesNo::YesNo (ZARProcessorInterface* processorInterface, juce::String titleText, juce::String messageText,
                         juce::String promptText, std::function<void()> yes, std::function<void()> no,
                         juce::String yesText, juce::String noText)
    : IssueBase (processorInterface)
    , title (std::move (titleText))
    , message (std::move (messageText))
    , prompt (std::move (promptText))
    , yesAction (std::move (yes))
    , noAction (std::move (no))
    , yesLabel (std::move (yesText))
    , noLabel (std::move (noText))
{
}

std::vector<ZARIssues::IssueBase::ButtonDescription> ZARIssues::YesNo::getButtonDescriptions()
{
    // An empty action is skipped rather than called: calling it would throw on the message thread.
    const auto runAndRemove = [] (const std::function<void()>& action)
    {
        // Captures the function by value, although it arrives by reference: the click comes after
        // getButtonDescriptions() has returned, and the copy still works if the issue itself is
        // gone by then.
        return [action]
        {
            if (action)
                action();
            // True asks for the issue's removal, even when there was no action to run.
            return true;
        };
    };
    return { { yesLabel, runAndRemove (yesAction) }, { noLabel, runAndRemove (noAction) } };
}

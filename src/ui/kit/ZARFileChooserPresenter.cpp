#include "ui/kit/ZARFileChooserPresenter.h"

#include <memory>

void ZARFileChooserPresenter::present (const Request& request, ResultHandler onClosed)
{
    // The chooser must live until its dialog closed; its own callback holds it.
    auto chooser = std::make_shared<juce::FileChooser> (request.title, request.initialFileOrDirectory, request.filePatterns, request.useNativeDialogs);

    chooser->launchAsync (request.flags, [chooser, handler = std::move (onClosed)] (const juce::FileChooser& finished) mutable
                          {
                              const auto chosen = finished.getResults();
                              if (handler)
                                  handler (chosen);

                              // Released later: dropping the last reference here would delete the
                              // chooser from inside its own call.
                              juce::MessageManager::callAsync ([keep = std::move (chooser)] {}); });
}

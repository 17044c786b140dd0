/*
 * Sends each file dialog request to the presenter an override has installed, or to the framework's
 * chooser when there is none.
 */
#include "ui/kit/ZARFileDialogPresenter.h"

#include "ui/kit/ZARFileChooserPresenter.h"

namespace
{
ZARFileDialogPresenter*& overridingDialogPresenter()
{
    static ZARFileDialogPresenter* presenter = nullptr;
    return presenter;
}
} // namespace

std::unique_ptr<ZARFileDialogPresenter::Dialog> ZARFileDialogPresenter::show (const Request& request, ResultHandler onClosed)
{
    JUCE_ASSERT_MESSAGE_THREAD

    static ZARFileChooserPresenter framework;
    auto* presenter = overridingDialogPresenter();
    return (presenter != nullptr ? *presenter : framework).present (request, std::move (onClosed));
}

ZARFileDialogPresenter::ScopedOverride::ScopedOverride (ZARFileDialogPresenter& presenter)
    : previous (overridingDialogPresenter())
{
    // Each override remembers the one before it, so nested overrides must end in reverse order,
    // and the presenter must outlive its override.
    overridingDialogPresenter() = &presenter;
}

ZARFileDialogPresenter::ScopedOverride::~ScopedOverride()
{
    overridingDialogPresenter() = previous;
}

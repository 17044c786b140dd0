#include "ui/kit/ZARFileDialogPresenter.h"

#include "ui/kit/ZARFileChooserPresenter.h"

namespace
{
ZARFileDialogPresenter*& overridingPresenter()
{
    static ZARFileDialogPresenter* presenter = nullptr;
    return presenter;
}
} // namespace

void ZARFileDialogPresenter::show (const Request& request, ResultHandler onClosed)
{
    JUCE_ASSERT_MESSAGE_THREAD

    static ZARFileChooserPresenter framework;
    auto* presenter = overridingPresenter();
    (presenter != nullptr ? *presenter : framework).present (request, std::move (onClosed));
}

ZARFileDialogPresenter::ScopedOverride::ScopedOverride (ZARFileDialogPresenter& presenter)
    : previous (overridingPresenter())
{
    overridingPresenter() = &presenter;
}

ZARFileDialogPresenter::ScopedOverride::~ScopedOverride()
{
    overridingPresenter() = previous;
}

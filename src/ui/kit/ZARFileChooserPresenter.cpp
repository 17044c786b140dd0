#include "ui/kit/ZARFileChooserPresenter.h"

#include <memory>

namespace
{
// Owns the chooser. The framework's own dialog box is a member of the chooser that it puts into modal
// state as if it were a heap object of its own: should the chooser outlive the plug-in's framework, the
// shut-down would free it. Destroying the chooser first takes the box out of that state.
class ChooserDialog : public ZARFileDialogPresenter::Dialog
{
public:
    explicit ChooserDialog (const ZARFileDialogPresenter::Request& request)
        : chooser (std::make_unique<juce::FileChooser> (request.title, request.initialFileOrDirectory, request.filePatterns, request.useNativeDialogs))
    {
    }

    ~ChooserDialog() override
    {
        state->handler = nullptr;

        // A host that takes the instance apart on its own thread, holding the message manager's lock, may
        // have ended the dialog's modal state already: the chooser then goes on the message thread, where
        // the framework finishes that dialog, and not under the framework's feet.
        if (! juce::MessageManager::existsAndIsCurrentThread())
            juce::MessageManager::callAsync ([keep = std::shared_ptr<juce::FileChooser> (std::move (chooser))] {});
    }

    void launch (int flags, ZARFileDialogPresenter::ResultHandler onClosed)
    {
        asks = (flags & juce::FileBrowserComponent::warnAboutOverwriting) != 0;
        state->handler = std::move (onClosed);
        chooser->launchAsync (flags, [shared = state] (const juce::FileChooser& finished)
                              {
                                  shared->open = false;
                                  if (shared->handler)
                                      shared->handler (finished.getResults()); });
    }

    bool isOpen() const override { return state->open; }
    bool asksBeforeOverwriting() const override { return asks; }

private:
    // What the chooser's callback reaches: it may run after this object went, and then finds no handler.
    struct State
    {
        ZARFileDialogPresenter::ResultHandler handler;
        bool open = true;
    };

    std::shared_ptr<State> state = std::make_shared<State>();
    std::unique_ptr<juce::FileChooser> chooser;
    bool asks = false;
};
} // namespace

std::unique_ptr<ZARFileDialogPresenter::Dialog> ZARFileChooserPresenter::present (const Request& request, ResultHandler onClosed)
{
    auto dialog = std::make_unique<ChooserDialog> (request);
    dialog->launch (request.flags, std::move (onClosed));
    return dialog;
}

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

        // A VST2 host that closes the editor while the dialog is open has the framework end the dialog's
        // modal state and finish it later on the message thread: that dialog is left to it, as the
        // framework expects. One still open closes here, before the framework can outlive it.
        const auto endedByTheFramework = box != nullptr && ! box->isCurrentlyModal (false);
        if (endedByTheFramework)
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
        // The framework's own dialog box enters its modal state at once; a desktop dialog has none.
        box = juce::Component::getCurrentlyModalComponent();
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
    juce::Component::SafePointer<juce::Component> box;
    bool asks = false;
};
} // namespace

std::unique_ptr<ZARFileDialogPresenter::Dialog> ZARFileChooserPresenter::present (const Request& request, ResultHandler onClosed)
{
    auto dialog = std::make_unique<ChooserDialog> (request);
    dialog->launch (request.flags, std::move (onClosed));
    return dialog;
}

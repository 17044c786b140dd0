#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

// The one way the editor asks the user for a file. Dialogs never block: show returns at once and the
// handler runs later on the message thread with the chosen files, empty when the user cancelled. The
// caller owns the dialog it gets back: dropping it closes the dialog, and the handler is never called
// after that, so no dialog outlives the component that opened it. The presenter is the seam through
// which tests choose the file; the default one runs the framework's asynchronous file chooser.
// Message thread only.
class ZARFileDialogPresenter
{
public:
    struct Request
    {
        juce::String title;
        juce::File initialFileOrDirectory;
        juce::String filePatterns; // for example "*.xml"; empty allows every file
        int flags = 0;             // juce::FileBrowserComponent::FileChooserFlags
        bool useNativeDialogs = true;
    };

    using ResultHandler = std::function<void (const juce::Array<juce::File>& chosenFiles)>;

    // An open dialog, or one that has closed; destroying it closes it first. The owner must not destroy
    // it from inside its own handler.
    class Dialog
    {
    public:
        virtual ~Dialog() = default;
        virtual bool isOpen() const = 0;
        // Whether the dialog itself asked before handing back an existing file; where it did not, the
        // caller asks.
        virtual bool asksBeforeOverwriting() const = 0;
    };

    virtual ~ZARFileDialogPresenter() = default;

    virtual std::unique_ptr<Dialog> present (const Request& request, ResultHandler onClosed) = 0;

    // What every caller uses.
    static std::unique_ptr<Dialog> show (const Request& request, ResultHandler onClosed);

    // Routes every dialog through another presenter while it lives (tests).
    class ScopedOverride
    {
    public:
        explicit ScopedOverride (ZARFileDialogPresenter& presenter);
        ~ScopedOverride();

    private:
        ZARFileDialogPresenter* previous;
        JUCE_DECLARE_NON_COPYABLE (ScopedOverride)
    };
};

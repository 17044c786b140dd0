#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The one way the editor asks the user for a file. Dialogs never block: launch returns at once and the
// handler runs later on the message thread with the chosen files, empty when the user cancelled. The
// presenter is the seam through which tests choose the file; the default one runs the framework's
// asynchronous file chooser. Message thread only.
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

    virtual ~ZARFileDialogPresenter() = default;

    virtual void present (const Request& request, ResultHandler onClosed) = 0;

    // What every caller uses; onClosed must capture whatever it needs alive.
    static void show (const Request& request, ResultHandler onClosed);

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

#pragma once

#include "ui/kit/ZARComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The kit's single-line text field on a pill-shaped shadow. It takes the keyboard focus only while the
// user works in it: from a click into it until Return, Escape, losing the focus or a click anywhere
// else. The owner reads, writes and listens to `editor` directly. Message thread only.
class ZARTextEditor : public ZARComponent,
                      public juce::TextEditor::Listener
{
public:
    explicit ZARTextEditor (ZARProcessorInterface* processorInterface);
    ~ZARTextEditor() override;

    void mouseDown (const juce::MouseEvent& event) override;
    void resized() override;

    void textEditorReturnKeyPressed (juce::TextEditor&) override;
    void textEditorEscapeKeyPressed (juce::TextEditor&) override;
    void textEditorFocusLost (juce::TextEditor&) override;
    void textEditorTextChanged (juce::TextEditor&) override {}

    juce::TextEditor editor;

private:
    void releaseFocus();

    JUCE_DECLARE_NON_COPYABLE (ZARTextEditor)
};

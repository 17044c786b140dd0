#pragma once

#include "ui/controls/ZARValueTreeControlBase.h"
#include "ui/kit/ZARLabel.h"

// A label showing one ValueTree property as text, in its text case mode both ways: typed text is
// converted before it is shown and written back to the property as a string.
class ZARPropertyLabel : public ZARLabel,
                         public ZARValueTreeControlBase
{
public:
    explicit ZARPropertyLabel (ZARProcessorInterface* processorInterface);

    void handlePropertyChanged (const juce::Identifier&) override;
    void textWasChanged() override;
    void editorShown (juce::TextEditor* editor) override;
    void textEditorReturnKeyPressed (juce::TextEditor& editor) override;

    // A mode of applyTextCase; 0 leaves the text as it is.
    int textCaseMode = 0;
};

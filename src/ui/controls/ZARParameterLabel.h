#pragma once

#include "ui/controls/ZARParameterControlBase.h"
#include "ui/kit/ZARLabel.h"

// The name / value line of a parameter control, editable by typing a value. Display modes: 0 the name
// (or the displayed-name override), 1 the value text with its unit, 2 the value moved by a modulator
// slot's amount (or depth range), 3 by that times a scale, 4 a randomisation percentage. Modes 0 and 1
// are bracketed while the parameter is locked in the session.
class ZARParameterLabel : public ZARLabel,
                          public ZARParameterControlBase
{
public:
    // What mode 4 shows; nothing in this product provides one.
    struct RandomisationSource
    {
        virtual ~RandomisationSource() = default;
        virtual float getNormalisedValue() const = 0;
    };

    explicit ZARParameterLabel (ZARProcessorInterface* processorInterface);
    ~ZARParameterLabel() override;

    void updateText (int mode, int slot = -1, float scale = 1.0f);
    int getDisplayMode() const noexcept { return displayMode; }

    void handleParameterValueChanged (float normalisedValue, float plainValue) override;
    void handleMappingSkipModelChanged() override { updateText (displayMode); }
    void handleLockStateChanged() override { updateText (displayMode); }

    // Typed text becomes the parameter's value as one host gesture; then the label shows the name
    // again, or the value while the pointer rests on it.
    void textWasChanged() override;
    void editorShown (juce::TextEditor* editor) override;
    void textEditorReturnKeyPressed (juce::TextEditor& editor) override;

    RandomisationSource* randomisationSource = nullptr;
    juce::String displayedNameOverride;
    int forcedMode = 1;
    bool forceMode = false;

private:
    juce::String nameText() const;
    juce::String withLockBrackets (const juce::String& text) const;

    int displayMode = 0;
};

#pragma once

#include "core/ZARProcessorAccess.h"
#include "ui/kit/ZARLayeredShadow.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The plug-in's text label. It paints its own text: listed parts removed, trimmed, brackets around a
// value locked in the session when it is a dropdown's text, darkened on hover, optionally upper case,
// with an optional coloured prefix and sharp and flat signs in the accidental face. While edited it
// styles the framework's editor itself. The members are public so that owners restyle a label after
// making it; a change shows at the next repaint. Message thread only.
class ZARLabel : public juce::Label,
                 public ZARProcessorAccess
{
public:
    // Draws the editor's dark pill background under the label's own shadow.
    class ZARLabelLookAndFeel : public juce::LookAndFeel_V4,
                                public ZARProcessorAccess
    {
    public:
        explicit ZARLabelLookAndFeel (ZARProcessorInterface* processorInterface);
        ~ZARLabelLookAndFeel() override;

        void fillTextEditorBackground (juce::Graphics&, int width, int height, juce::TextEditor&) override;
        void drawTextEditorOutline (juce::Graphics&, int width, int height, juce::TextEditor&) override;
        juce::CaretComponent* createCaretComponent (juce::Component* keyFocusOwner) override;

        ZARLayeredShadow editorShadow;
        int editorCornerSize = 0;
        bool useFixedEditorCorner = false;
        bool drawEditorBackground = true;
    };

    explicit ZARLabel (ZARProcessorInterface* processorInterface);
    ~ZARLabel() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    // The label is buffered: without a repaint here the hover colour would show only after some
    // unrelated change.
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;

    // The text as paint draws it, justified like the label. Upper case turns prefixText itself upper case.
    juce::AttributedString layoutLabelText();

    juce::Colour textColour { 0xff6f788a };
    juce::String prefixText;
    juce::Colour prefixColour { 0x00000000 };
    ZARLabelLookAndFeel labelLookAndFeel;
    bool showUpperCase = false;
    bool darkenOnHover = false;
    juce::StringArray textsToRemove;

protected:
    // The pointer is over the label itself, its children not counted. Virtual so that tests can hover
    // without a desktop window.
    virtual bool isHovered() const { return isMouseOver (false); }

private:
    // Steps of paint up to the upper-casing, in order; returns the text and sets its colour.
    juce::String prepareText (juce::Colour& colour);
    juce::AttributedString buildText (const juce::String& text, juce::Colour colour) const;
    bool isBoundValueLocked() const;

    JUCE_DECLARE_NON_COPYABLE (ZARLabel)
};

#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class ZARProcessorInterface;

// The plug-in's look for everything the framework draws: scroll bars, popup menus, combo-box popups,
// tooltips, text-editor backgrounds and carets, the lasso and the tick, and the embedded face for the
// family "Inter". Everything not overridden here keeps the version-4 look. Message thread only.
class ZARLookAndFeel : public juce::LookAndFeel_V4
{
public:
    ZARLookAndFeel();
    ~ZARLookAndFeel() override;

    void drawScrollbar (juce::Graphics&, juce::ScrollBar&, int x, int y, int width, int height, bool isScrollbarVertical,
                        int thumbStartPosition, int thumbSize, bool isMouseOver, bool isMouseDown) override;
    int getDefaultScrollbarWidth() override;

    juce::Typeface::Ptr getTypefaceForFont (const juce::Font&) override;
    juce::Path getTickShape (float height) override;

    void fillTextEditorBackground (juce::Graphics&, int width, int height, juce::TextEditor&) override;
    void drawTextEditorOutline (juce::Graphics&, int width, int height, juce::TextEditor&) override;
    juce::CaretComponent* createCaretComponent (juce::Component* keyFocusOwner) override;

    void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;
    void drawPopupMenuItem (juce::Graphics&, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                            bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                            const juce::String& shortcutKeyText, const juce::Drawable* icon, const juce::Colour* textColour) override;
    void drawPopupMenuSectionHeader (juce::Graphics&, const juce::Rectangle<int>& area, const juce::String& sectionName) override;
    void getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardMenuItemHeight,
                                    int& idealWidth, int& idealHeight) override;

    juce::Font getComboBoxFont (juce::ComboBox&) override;
    juce::PopupMenu::Options getOptionsForComboBoxPopupMenu (juce::ComboBox&, juce::Label&) override;

    void drawCornerResizer (juce::Graphics&, int w, int h, bool isMouseOver, bool isMouseDragging) override;

    juce::Rectangle<int> getTooltipBounds (const juce::String& tipText, juce::Point<int> screenPos, juce::Rectangle<int> parentArea) override;
    void drawTooltip (juce::Graphics&, const juce::String& text, int width, int height) override;

    void drawLasso (juce::Graphics&, juce::Component& lassoComponent) override;

    // Set by the editor that shares this instance; nothing here reads it.
    ZARProcessorInterface* processorInterface = nullptr;

    // Section headers are items whose text starts with this marker; the marker itself is never shown.
    static inline const juce::String headerMarker { "HEADER_" };

private:
    JUCE_DECLARE_NON_COPYABLE (ZARLookAndFeel)
};

// The tooltip text laid out as it is measured and drawn: 10-point UI face, wrapped at 350 pixels.
juce::TextLayout layoutTooltipText (const juce::String& text);

// The popup-menu separator: a 1-pixel line that is solid in its middle fifth and fades to edgeColour at both ends.
void drawFadedSeparatorLine (juce::Graphics& g, float y, float x1, float x2, juce::Colour edgeColour);

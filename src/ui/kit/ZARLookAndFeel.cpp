/*
 * Draws the framework's standard widgets in the plug-in's colours; JUCE calls the overrides while
 * it lays out or paints a widget. Some of them have to stay in step: getIdealPopupMenuItemSize
 * measures what drawPopupMenuItem paints, getTooltipBounds sizes the box that drawTooltip fills
 * from the same layoutTooltipText, and headerMarker is cut off both where a header is sized and
 * where it is drawn. Scroll-bar colours are looked up through the component, while the other
 * widgets use constants written in place.
 */
#include "ui/kit/ZARLookAndFeel.h"

#include "constants/ZARFonts.h"
#include "ui/kit/ZARGlyphText.h"

#include <cmath>

namespace
{
// Opaque colour pairs run from top to bottom of the drawn area.
juce::ColourGradient verticalGradient (juce::uint32 top, juce::uint32 bottom, int width, int height)
{
    // Both end points share this x, so the colour changes only from top to bottom.
    const auto x = (float) (width / 2);
    return juce::ColourGradient (juce::Colour (top), x, 0.0f, juce::Colour (bottom), x, (float) height, false);
}

// The half-pixel inset keeps 1-pixel outlines on whole pixels.
juce::Rectangle<float> insetBox (int width, int height)
{
    // For a width of 100 the box runs from 0.5 to 99.5, and a 1-pixel stroke centred on it covers
    // exactly 0 to 100. jmax keeps an empty component from giving a negative size.
    return { 0.5f, 0.5f, (float) juce::jmax (width - 1, 0), (float) juce::jmax (height - 1, 0) };
}

// 255 - 0.8 * (255 - c) on each channel: a fifth of the way to white.
juce::Colour lightenedForHover (juce::Colour colour)
{
    // A channel of 141 becomes 163 (163.8 cut off), and 255 stays 255. Alpha is passed through
    // unchanged.
    const auto lighten = [] (juce::uint8 c)
    { return (juce::uint8) (255.0f - 0.8f * (float) (255 - c)); };
    return juce::Colour (lighten (colour.getRed()), lighten (colour.getGreen()), lighten (colour.getBlue()), colour.getAlpha());
}
} // namespace

ZARLookAndFeel::ZARLookAndFeel()
{
    // A face cached under the default look would shadow the embedded one.
    juce::Typeface::clearTypefaceCache();

    // A background colour that is not opaque lets JUCE make the menu window see-through, so the
    // corners outside the rounded box of drawPopupMenuBackground stay clear.
    setColour (juce::PopupMenu::backgroundColourId, juce::Colour (0x00ffffff));
    setColour (juce::ScrollBar::thumbColourId, juce::Colour (0xff8d7aff));
    setColour (juce::ScrollBar::backgroundColourId, juce::Colour (0xfff2f2f5));
}

ZARLookAndFeel::~ZARLookAndFeel() = default;

void ZARLookAndFeel::drawScrollbar (juce::Graphics& g, juce::ScrollBar& scrollbar, int x, int y, int width, int height,
                                    bool isScrollbarVertical, int thumbStartPosition, int thumbSize, bool isMouseOver, bool)
{
    const auto cornerSize = 0.5f * (float) width;
    const auto track = juce::Rectangle<int> (x, y, width, height).toFloat();

    g.setColour (scrollbar.findColour (juce::ScrollBar::backgroundColourId));
    g.fillRoundedRectangle (track, cornerSize);

    // Clipping to the track keeps the thumb inside the rounded ends when it sits at the very start
    // or finish.
    juce::Graphics::ScopedSaveState state (g);
    juce::Path trackShape;
    trackShape.addRoundedRectangle (track, cornerSize);
    g.reduceClipRegion (trackShape);

    // The start and size of the thumb run along the scrolling direction; across it the thumb fills
    // the whole track.
    const auto thumb = isScrollbarVertical ? juce::Rectangle<int> (x, thumbStartPosition, width, thumbSize)
                                           : juce::Rectangle<int> (thumbStartPosition, y, thumbSize, height);
    const auto thumbColour = scrollbar.findColour (juce::ScrollBar::thumbColourId);
    g.setColour (isMouseOver ? lightenedForHover (thumbColour) : thumbColour);
    g.fillRoundedRectangle (thumb.toFloat(), cornerSize);
}

int ZARLookAndFeel::getDefaultScrollbarWidth() { return 6; }

juce::Typeface::Ptr ZARLookAndFeel::getTypefaceForFont (const juce::Font& font)
{
    // The embedded file holds one weight; every weight the code asks for maps to it.
    const auto& style = font.getTypefaceStyle();
    if (font.getTypefaceName() == "Inter" && (style == "SemiBold" || style == "Medium" || style == "Regular"))
        return ZARFonts::uiTypeface();

    return juce::LookAndFeel_V4::getTypefaceForFont (font);
}

// The tick is a filled dot. A height of zero or less keeps the 10-pixel circle, since scaling to
// nothing would collapse the path.
juce::Path ZARLookAndFeel::getTickShape (float height)
{
    juce::Path dot;
    dot.addEllipse (0.0f, 0.0f, 10.0f, 10.0f);
    if (height > 0.0f)
        dot.applyTransform (dot.getTransformToScaleToFit (0.0f, 0.0f, height, height, true));
    return dot;
}

void ZARLookAndFeel::fillTextEditorBackground (juce::Graphics& g, int width, int height, juce::TextEditor&)
{
    g.setColour (juce::Colour (0xfff2f2f5));
    g.fillRoundedRectangle (0.0f, 0.0f, (float) width, (float) height, 0.5f * (float) height);
}

// Left empty on purpose: the inherited version would draw a frame around the pill.
void ZARLookAndFeel::drawTextEditorOutline (juce::Graphics&, int, int, juce::TextEditor&) {}

juce::CaretComponent* ZARLookAndFeel::createCaretComponent (juce::Component* keyFocusOwner)
{
    // The text editor that asks for the caret takes ownership of it.
    auto* caret = new juce::CaretComponent (keyFocusOwner);
    caret->setColour (juce::CaretComponent::caretColourId, juce::Colour (0xffa6aec0));
    return caret;
}

void ZARLookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    juce::Path box;
    box.addRoundedRectangle (insetBox (width, height), 8.0f);

    g.setGradientFill (verticalGradient (0xff4e5765, 0xff353d47, width, height));
    g.fillPath (box);
    g.setGradientFill (verticalGradient (0xff6f788a, 0xff434c5a, width, height));
    g.strokePath (box, juce::PathStrokeType (1.0f));
}

void ZARLookAndFeel::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                                        bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                                        const juce::String& shortcutKeyText, const juce::Drawable* icon, const juce::Colour*)
{
    // Space is taken from r step by step, so the order of the blocks below sets the layout. An
    // area of 200 by 21 shrinks to 180 by 19 at (10, 1), the side inset leaves 170 at x 15, and
    // the icon column takes 15 more, so the text begins at x 30.
    auto r = area.reduced (juce::roundToInt ((float) area.getWidth() * 0.05f), juce::roundToInt ((float) area.getHeight() * 0.05f));

    if (isSeparator)
    {
        // The edge is the line's own grey with zero alpha, so the ends fade out without a change
        // of hue.
        drawFadedSeparatorLine (g, (float) (r.getY() + r.getHeight() / 2), (float) r.getX(), (float) r.getRight(),
                                juce::Colour (0xff6f788a).withAlpha ((juce::uint8) 0));
        return;
    }

    auto textColour = juce::Colour (isActive ? 0xffe4e4eb : 0xffa6aec0);
    auto markColour = textColour;
    // An inactive item under the pointer gets no highlight bar and keeps its dim colour.
    const auto highlightedAndActive = isHighlighted && isActive;

    if (highlightedAndActive)
    {
        textColour = markColour = juce::Colour (0xff6f788a);
        g.setColour (juce::Colour (0xfff2f2f5));
        g.fillRoundedRectangle (r.toFloat(), 8.0f);
    }

    // The vertical extent stays that of the reduced area; only the sides move from here on.
    const auto inset = juce::jmin (5, area.getWidth() / 20);
    r.setX (r.getX() + inset);
    r.setWidth (juce::jmax (r.getWidth() - 2 * inset, 0));

    auto font = getPopupMenuFont();
    // The font is capped so that 1.3 times its height fits the row. The capped font is used for
    // the shortcut text, and the cap also sets the icon column; the item text has its own font
    // further down.
    const auto maxFontHeight = (float) r.getHeight() / 1.3f;
    if (font.getHeight() > maxFontHeight)
        font.setHeight (maxFontHeight);
    g.setFont (font);

    // The column is taken off whether or not anything is drawn in it, so plain and ticked items
    // start their text at the same x.
    const auto iconWidth = juce::jmin (juce::roundToInt (maxFontHeight), r.getWidth());
    auto iconArea = r.removeFromLeft (iconWidth);

    // An icon takes precedence: a ticked item that has one shows no tick. The extra gap moves the
    // text of items with icons half a cap height further right.
    if (icon != nullptr)
    {
        icon->drawWithin (g, iconArea.toFloat(), juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize, 1.0f);
        r.removeFromLeft (juce::roundToInt (maxFontHeight * 0.5f));
    }
    else if (isTicked)
    {
        // A ticked item's text takes the mark's colour as well.
        if (! highlightedAndActive)
            textColour = markColour = juce::Colour (0xfff2f2f5);

        g.setColour (markColour);
        const auto tick = getTickShape (1.0f);
        // A column of 15 by 19 shrinks to 7 by 11 and then to 5 by 11; the dot keeps its
        // proportions and ends up 5 pixels across.
        iconArea = iconArea.reduced (4);
        iconArea = iconArea.reduced (iconArea.getWidth() / 5, 0);
        g.fillPath (tick, tick.getTransformToScaleToFit (iconArea.toFloat(), true));
    }

    if (hasSubMenu)
    {
        // The arrow is drawn in the strip just removed from r, so the text cannot run under it.
        // With an ascent of 10, arrowH is 6: the tip lies 3 pixels right of the strip's left edge
        // and the arms reach 3 pixels up and down.
        const auto arrowH = 0.6f * getPopupMenuFont().getAscent();
        r.removeFromRight ((int) arrowH);

        const auto x = (float) r.getRight();
        const auto cy = (float) (r.getY() + r.getHeight() / 2);

        juce::Path arrow;
        arrow.startNewSubPath (x, cy - arrowH * 0.5f);
        arrow.lineTo (x + arrowH * 0.5f, cy);
        arrow.lineTo (x, cy + arrowH * 0.5f);

        g.setColour (markColour);
        g.strokePath (arrow, juce::PathStrokeType (1.5f, juce::PathStrokeType::mitered, juce::PathStrokeType::rounded));
    }

    r.removeFromRight (3);

    auto itemText = layoutGlyphText (text, ZARFonts::uiFont10(), textColour);
    itemText.setJustification (juce::Justification::centredLeft);
    itemText.draw (g, r.toFloat());

    if (shortcutKeyText.isNotEmpty())
    {
        auto shortcutFont = font;
        shortcutFont.setHeight (shortcutFont.getHeight() * 0.75f);
        shortcutFont.setHorizontalScale (0.95f);
        g.setFont (shortcutFont);
        // Otherwise whatever the last fill left behind: the highlight bar's colour would hide it.
        g.setColour (textColour);
        // This shares r with the item text and is set against the right edge; text that is too
        // long ends in an ellipsis.
        g.drawText (shortcutKeyText, r, juce::Justification::centredRight, true);
    }
}

void ZARLookAndFeel::drawPopupMenuSectionHeader (juce::Graphics& g, const juce::Rectangle<int>& area, const juce::String& sectionName)
{
    g.setFont (ZARFonts::uiFont12());
    g.setColour (juce::Colour (0xfff2f2f5));

    // Any case of the marker counts here, unlike in the sizing of items; without it nothing is drawn.
    const auto text = sectionName.fromFirstOccurrenceOf (headerMarker, false, true);
    // One line at most; the final zero leaves the limit on squeezing the text to the framework's
    // default.
    g.drawFittedText (text, area.getX() + 28, area.getY(), area.getWidth() - 28, area.getHeight(),
                      juce::Justification::centredLeft, 1, 0.0f);
}

void ZARLookAndFeel::getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardMenuItemHeight,
                                                int& idealWidth, int& idealHeight)
{
    // With the combo-box item height of 21 a separator is 2 pixels high; without a standard height
    // it is 10.
    if (isSeparator)
    {
        idealWidth = 50;
        idealHeight = standardMenuItemHeight > 0 ? standardMenuItemHeight / 10 : 10;
        return;
    }

    auto font = getPopupMenuFont();
    // The same 1.3 ratio that drawPopupMenuItem uses: a standard height of 21 allows a font of
    // about 16.15.
    if (standardMenuItemHeight > 0 && font.getHeight() > (float) standardMenuItemHeight / 1.3f)
        font.setHeight ((float) standardMenuItemHeight / 1.3f);

    const auto isHeader = text.startsWith (headerMarker);
    const auto shownText = isHeader ? text.substring (headerMarker.length()) : text;

    // A font height of 14 gives 21 for an item and 17 for a header. The width adds two of these
    // heights to the text, so text 60.3 wide asks for 61 + 42 = 103; the surplus is where the icon
    // column, the gaps and the arrow go.
    idealHeight = (int) (font.getHeight() * (isHeader ? 1.25f : 1.5f));
    idealWidth = (int) std::ceil (font.getStringWidthFloat (shownText)) + 2 * idealHeight;
}

juce::Font ZARLookAndFeel::getComboBoxFont (juce::ComboBox&) { return ZARFonts::uiFont10(); }

juce::PopupMenu::Options ZARLookAndFeel::getOptionsForComboBoxPopupMenu (juce::ComboBox& box, juce::Label&)
{
    // A box 100 pixels wide opens a menu at least 120 wide. The item height given here comes back
    // as standardMenuItemHeight in getIdealPopupMenuItemSize, so it also limits the font.
    return juce::PopupMenu::Options()
        .withTargetComponent (&box)
        .withItemThatMustBeVisible (box.getSelectedId())
        .withMinimumWidth ((int) (1.2 * box.getWidth()))
        .withMaximumNumColumns (1)
        .withStandardItemHeight (21);
}

// Left empty so that the corner grip stays usable but invisible.
void ZARLookAndFeel::drawCornerResizer (juce::Graphics&, int, int, bool, bool) {}

juce::Rectangle<int> ZARLookAndFeel::getTooltipBounds (const juce::String& tipText, juce::Point<int> screenPos, juce::Rectangle<int> parentArea)
{
    const auto layout = layoutTooltipText (tipText);
    // drawTooltip starts the text at (12, 7), so these sums leave 11 pixels to its right and 8
    // below.
    const auto w = (int) (layout.getWidth() + 23.0f);
    const auto h = (int) (layout.getHeight() + 15.0f);

    // Open away from the nearer edges, so the box stays clear of the pointer.
    const auto x = screenPos.x > parentArea.getX() + parentArea.getWidth() / 2 ? screenPos.x - 12 - w : screenPos.x + 24;
    const auto y = screenPos.y > parentArea.getY() + parentArea.getHeight() / 2 ? screenPos.y - 6 - h : screenPos.y + 6;

    // Applied last, so a box that would cross an edge is pushed back inside. For example, with a
    // parent from 0 to 1000, a pointer at 800 and a box 100 wide, x is 688 and no push is needed.
    return juce::Rectangle<int> (x, y, w, h).constrainedWithin (parentArea);
}

void ZARLookAndFeel::drawTooltip (juce::Graphics& g, const juce::String& text, int width, int height)
{
    juce::Path box;
    box.addRectangle (insetBox (width, height));

    g.setGradientFill (verticalGradient (0xff434c5a, 0xff353d47, width, height));
    g.fillPath (box);
    g.setGradientFill (verticalGradient (0xff6f788a, 0xff434c5a, width, height));
    g.strokePath (box, juce::PathStrokeType (1.0f));

    // The lines are already wrapped, so this rectangle only places them; its size does not wrap
    // them again.
    layoutTooltipText (text).draw (g, { 12.0f, 7.0f, (float) width, (float) height });
}

void ZARLookAndFeel::drawLasso (juce::Graphics& g, juce::Component& lassoComponent)
{
    juce::Path box;
    box.addRoundedRectangle (insetBox (lassoComponent.getWidth(), lassoComponent.getHeight()), 4.0f);

    const auto red = juce::Colour (0xffff4647);
    // The cast picks the overload that counts alpha from 0 to 255: 0x26 is 38, about 15 percent,
    // so what lies under the lasso stays visible.
    g.setColour (red.withAlpha ((juce::uint8) 0x26));
    g.fillPath (box);
    g.setColour (red);
    g.strokePath (box, juce::PathStrokeType (1.0f));
}

juce::TextLayout layoutTooltipText (const juce::String& text)
{
    juce::AttributedString tip;
    tip.setLineSpacing (3.0f);
    tip.setJustification (juce::Justification::left);
    tip.setWordWrap (juce::AttributedString::byWord);
    tip.append (text, ZARFonts::uiFont10(), juce::Colour (0xffe4e4eb));

    juce::TextLayout layout;
    // Both measuring and drawing come through here, so a change to the wrap width, font or line
    // spacing reaches the box and its text together.
    layout.createLayout (tip, 350.0f);
    return layout;
}

void drawFadedSeparatorLine (juce::Graphics& g, float y, float x1, float x2, juce::Colour edgeColour)
{
    const auto middle = juce::Colour (0xff6f788a);
    juce::ColourGradient fade (edgeColour, x1, y, edgeColour, x2, y, false);
    // Between x1 = 0 and x2 = 200 the line is solid from 80 to 120 and fades over the 80 pixels on
    // either side.
    fade.addColour (0.4, middle);
    fade.addColour (0.6, middle);

    g.setGradientFill (fade);
    g.drawLine (x1, y, x2, y, 1.0f);
}

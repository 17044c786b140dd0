/*
 * Turns a version's release notes into a styled text layout and shows it in a viewport that
 * scrolls up and down. Painting starts the work: while the layout has no lines, paint calls
 * _buildLayout, which finds the file, has buildText style its lines, wraps them to the current
 * width and sizes the content to the result. The layout's line count is thus the one mark of a
 * finished build, and an attempt that finds no text leaves it at zero.
 */
#include "ui/editor/ZARChangelogViewport.h"

#include "constants/ZARFonts.h"
#include "core/ZARFolders.h"
#include "core/ZARRegularFile.h"

namespace
{
constexpr juce::uint32 changelogTextColour = 0xffe4e4eb;
constexpr juce::uint32 scrollBarBackground = 0xffe4e4eb;
constexpr juce::uint32 scrollBarThumb = 0xff6f788a;

// The text starts 14 pixels in and keeps about 21 pixels clear of the scroll bar.
constexpr float textLeft = 14.0f;
constexpr int wrapMargin = 35;
constexpr int bottomMargin = 16;
} // namespace

void ZARChangelogViewport::ChangelogComponent::paint (juce::Graphics& g)
{
    layout.draw (g, { textLeft, 0.0f, (float) getWidth(), (float) getHeight() });
}

ZARChangelogViewport::ZARChangelogViewport (ZARProcessorInterface* processorInterface, juce::String versionToShow)
    : ZARComponent (processorInterface)
    , version (std::move (versionToShow))
{
    // The content is a member, so the viewport is told not to delete it.
    viewport.setViewedComponent (&content, false);
    viewport.setScrollBarsShown (true, false, true, false);

    auto& bar = viewport.getVerticalScrollBar();
    bar.setColour (juce::ScrollBar::backgroundColourId, juce::Colour (scrollBarBackground));
    bar.setColour (juce::ScrollBar::thumbColourId, juce::Colour (scrollBarThumb));
    viewport.setScrollBarThickness (scrollBarThickness);

    addAndMakeVisible (viewport);
}

ZARChangelogViewport::~ZARChangelogViewport() = default;

void ZARChangelogViewport::resized()
{
    viewport.setBounds (getLocalBounds());
}

void ZARChangelogViewport::paint (juce::Graphics&)
{
    if (content.layout.getNumLines() == 0)
        _buildLayout();
}

bool ZARChangelogViewport::isHeading (const juce::String& trimmedLine)
{
    return trimmedLine.containsChar ('.') && trimmedLine.containsOnly ("0123456789.");
}

juce::AttributedString ZARChangelogViewport::buildText (const juce::String& fileText)
{
    juce::AttributedString text;
    text.setLineSpacing (0.0f);
    text.setWordWrap (juce::AttributedString::byWord);

    // A carriage return becomes a line break of its own, so CR LF files keep an empty line between lines.
    const auto notes = fileText.trim().replaceCharacter ('\r', '\n');
    if (notes.isEmpty())
        return text;

    juce::StringArray lines;
    lines.addLines (notes);

    for (int k = 0; k < lines.size(); ++k)
    {
        const auto trimmed = lines[k].trim();
        if (isHeading (trimmed))
        {
            // A blank line sets a version off from the notes above it; the very first line gets
            // none. The lines "1.1", "Fix", "1.0" become "1.1", "Fix", a blank line, "1.0".
            if (k > 0)
                text.append ("\n", ZARFonts::uiFont10());
            text.append (trimmed + "\n", ZARFonts::uiFont14());
        }
        else
        {
            text.append (lines[k] + "\n", ZARFonts::uiFont10());
        }
    }

    // Without a range the colour applies to the text present at the time, so this must follow the
    // last append.
    text.setColour (juce::Colour (changelogTextColour));
    text.setJustification (juce::Justification::topLeft);
    return text;
}

void ZARChangelogViewport::_buildLayout()
{
    const auto file = ZARFolders::getChangelogFile (version);
    if (file.getFullPathName().isEmpty() || ! file.existsAsFile())
        return;

    // A downloaded text of a few kilobytes: anything far larger is not a change log.
    const auto text = buildText (ZARRegularFile::readText (file, 1024 * 1024));
    if (text.getText().isEmpty())
        return;

    // At a width of 300 the content is 296 wide and the lines wrap at 261, which from the left
    // edge of 14 ends at 275, 21 short of the bar.
    const auto contentWidth = getWidth() - scrollBarThickness;
    content.layout.createLayout (text, (float) (contentWidth - wrapMargin));
    content.setBounds (content.getX(), content.getY(), contentWidth, juce::roundToInt (content.layout.getHeight()) + bottomMargin);
    content.setVisible (true);
}

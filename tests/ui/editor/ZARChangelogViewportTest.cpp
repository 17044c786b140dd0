/*
 * Checks how changelog text is split into headings and body lines, and how the viewport loads,
 * lays out and paints it. Two suites call the static text functions directly, with no file
 * involved, while the fixture's tests write real notes to the path for version 9.8.7. The viewport
 * picks the notes up while it paints, so the checks on its layout come after a paint or a
 * snapshot. Once non-blank notes have been read they are kept, so a test that needs other notes
 * makes a new viewport.
 */
#include "constants/ZARFonts.h"
#include "core/ZARFolders.h"
#include "support/ZARStubProcessor.h"
#include "ui/editor/PaintProbes.h"
#include "ui/editor/ZARChangelogViewport.h"

#include <gtest/gtest.h>

namespace
{
// The point height of the font at each character of a laid-out text: 14 for headings, 10 for body lines.
std::vector<int> pointHeights (const juce::AttributedString& text)
{
    // Starts at 0, so a character that no attribute covers shows up as a mismatch against the
    // expected 14 or 10.
    std::vector<int> heights ((size_t) text.getText().length(), 0);
    for (int i = 0; i < text.getNumAttributes(); ++i)
    {
        const auto& attribute = text.getAttribute (i);
        const auto height = attribute.font.getHeight();
        // The heights are compared exactly, as both sides come from the same font functions. A
        // font that is neither of the two gives -1, which no expected list contains.
        const auto points = height == ZARFonts::uiFont14().getHeight() ? 14 : height == ZARFonts::uiFont10().getHeight() ? 10
                                                                                                                         : -1;
        // The end of an attribute's range is exclusive. Where ranges overlap, the later attribute
        // wins.
        for (int c = attribute.range.getStart(); c < attribute.range.getEnd(); ++c)
            heights[(size_t) c] = points;
    }
    return heights;
}

// A laid-out text compared line by line with (line text, point height) pairs; each line ends with a break.
void expectChangelogLines (const juce::AttributedString& text, const std::vector<std::pair<juce::String, int>>& lines)
{
    juce::String expectedText;
    std::vector<int> expectedHeights;
    for (const auto& [line, points] : lines)
    {
        expectedText << line << "\n";
        // The extra one is for the line break, which must have the same font as its line: "1.0.4"
        // at 14 gives six entries of 14, and an empty line at 10 gives a single 10.
        expectedHeights.insert (expectedHeights.end(), (size_t) line.length() + 1, points);
    }
    EXPECT_EQ (text.getText(), expectedText);
    EXPECT_EQ (pointHeights (text), expectedHeights);
}

class ZARChangelogViewportTest : public ::testing::Test
{
protected:
    // Removes the whole folder, so notes left by one test are not found by the next, even when an
    // assertion ended the test early.
    ~ZARChangelogViewportTest() override { notes.getParentDirectory().deleteRecursively(); }

    // Can be called again within a test to replace the notes. A failed ASSERT_TRUE leaves just
    // this helper, so the calling test still runs on.
    void write (const juce::String& text)
    {
        notes.getParentDirectory().createDirectory();
        ASSERT_TRUE (notes.replaceWithText (text));
    }

    std::unique_ptr<ZARChangelogViewport> makeViewport (int w, int h)
    {
        auto viewport = std::make_unique<ZARChangelogViewport> (&services, version);
        viewport->setBounds (0, 0, w, h);
        return viewport;
    }

    // Must stay declared before notes, whose initialiser uses it.
    const juce::String version { "9.8.7" };
    const juce::File notes = ZARFolders::getChangelogFile (version);
    ZARStubProcessor services;
};
} // namespace

TEST (ZARChangelogViewportHeadings, OnlyDigitsAndFullStopsWithAFullStopMakeAHeading)
{
    // A full stop at either end is enough, as in "2." and ".5", but digits alone are not, so a
    // year such as "2024" stays body text. One other character, even a space, rules a heading out.
    const std::pair<const char*, bool> cases[] = {
        { "1.0.4", true },
        { "1.0", true },
        { "2.", true },
        { ".5", true },
        { "2024", false },
        { "", false },
        { "Version 1.0.4", false },
        { "v1.0.4", false },
        { "1.0.4b", false },
        { "1,0", false },
        { "1. 0", false },
    };
    for (const auto& [line, heading] : cases)
        EXPECT_EQ (ZARChangelogViewport::isHeading (line), heading) << line;
}

TEST (ZARChangelogViewportText, HeadingsAreLargeAndBodyLinesKeepTheirIndentation)
{
    // Five lines go in and six come out: the heading 1.0.3 gets an extra empty line above it,
    // besides the one in the source. The first heading gets none, as nothing stands before it.
    const auto text = ZARChangelogViewport::buildText ("1.0.4\nFixed a crash.\n\n1.0.3\n  - Faster loading");
    expectChangelogLines (text, { { "1.0.4", 14 }, { "Fixed a crash.", 10 }, { "", 10 }, { "", 10 }, { "1.0.3", 14 }, { "  - Faster loading", 10 } });

    for (int i = 0; i < text.getNumAttributes(); ++i)
        EXPECT_EQ (text.getAttribute (i).colour, juce::Colour (0xffe4e4eb));
    EXPECT_EQ (text.getJustification(), juce::Justification (juce::Justification::topLeft));
    EXPECT_EQ (text.getWordWrap(), juce::AttributedString::byWord);
    EXPECT_EQ (text.getLineSpacing(), 0.0f);
}

TEST (ZARChangelogViewportText, CarriageReturnLineFeedsGiveAnEmptyLineBetweenAllLines)
{
    // Carriage return and line feed count as two separate breaks. The two pairs after "Fixed a
    // crash." are thus four breaks, or three empty lines, and the extra one above 1.0.3 makes
    // four.
    const auto text = ZARChangelogViewport::buildText ("\r\n1.0.4\r\nFixed a crash.\r\n\r\n1.0.3\r\n  - Faster loading\r\n");
    // Each line is followed by an empty one, and the heading 1.0.3 still gets its own extra empty line.
    expectChangelogLines (text, { { "1.0.4", 14 }, { "", 10 }, { "Fixed a crash.", 10 }, { "", 10 }, { "", 10 }, { "", 10 }, { "", 10 }, { "1.0.3", 14 }, { "", 10 }, { "  - Faster loading", 10 } });

    // A lone carriage return breaks a line too; white space around the notes is dropped.
    EXPECT_EQ (ZARChangelogViewport::buildText ("  Fixed.\rFaster.  \n").getText(), "Fixed.\nFaster.\n");
    // Blank input gives no text at all, not even a single line break.
    EXPECT_TRUE (ZARChangelogViewport::buildText (" \r\n\t ").getText().isEmpty());
}

TEST_F (ZARChangelogViewportTest, TheScrollBarIsThinAndColouredAndShownOnlyForLongNotes)
{
    write ("1.0.4\nFixed a crash.");
    auto viewport = makeViewport (404, 165);
    const auto& bar = viewport->getViewport().getVerticalScrollBar();
    EXPECT_EQ (viewport->getViewport().getScrollBarThickness(), 4);
    EXPECT_EQ (bar.findColour (juce::ScrollBar::backgroundColourId), juce::Colour (0xffe4e4eb));
    EXPECT_EQ (bar.findColour (juce::ScrollBar::thumbColourId), juce::Colour (0xff6f788a));
    EXPECT_EQ (viewport->getViewport().getBounds(), juce::Rectangle<int> (0, 0, 404, 165));

    // The content has no layout to measure until this paint has loaded the notes.
    paintToImage (*viewport);
    const auto& content = viewport->getContent();
    // The width is 404 less the 4 of the scroll bar, even though the bar is hidden for these short
    // notes.
    EXPECT_EQ (content.getWidth(), 400);
    EXPECT_EQ (content.getHeight(), juce::roundToInt (content.layout.getHeight()) + 16);
    EXPECT_LE (content.layout.getWidth(), 365.0f);
    EXPECT_LE (content.getHeight(), 165);
    EXPECT_FALSE (bar.isVisible());

    notes.getParentDirectory().deleteRecursively();
    // One heading and twenty body lines are too tall for 165. The first viewport would go on
    // showing the short notes, hence the second one below.
    write ("1.0.4\n" + juce::String::repeatedString ("Fixed a crash.\n", 20));
    auto longer = makeViewport (404, 165);
    paintToImage (*longer);
    EXPECT_GT (longer->getContent().getHeight(), 165);
    EXPECT_TRUE (longer->getViewport().getVerticalScrollBar().isVisible());
}

TEST_F (ZARChangelogViewportTest, MissingOrBlankNotesDrawNothingUntilALaterPaintFindsThem)
{
    // Clears whatever an earlier run may have left, so the test really starts with no notes.
    notes.getParentDirectory().deleteRecursively();
    auto viewport = makeViewport (404, 165);
    // Taking the snapshot paints the component, so this is also the first attempt to load the
    // notes.
    EXPECT_TRUE (isBlank (viewport->createComponentSnapshot (viewport->getLocalBounds())));
    EXPECT_EQ (viewport->getContent().layout.getNumLines(), 0);

    // A folder where the file should be, then a file of white space only: still nothing.
    ASSERT_TRUE (notes.createDirectory());
    paintToImage (*viewport);
    EXPECT_EQ (viewport->getContent().layout.getNumLines(), 0);
    // The folder has to go first, because a file cannot be written to a path that a folder
    // occupies.
    ASSERT_TRUE (notes.deleteRecursively());
    write ("  \r\n ");
    paintToImage (*viewport);
    EXPECT_EQ (viewport->getContent().layout.getNumLines(), 0);

    write ("1.0.4\nFixed a crash.");
    // One snapshot must both load the notes and show them, with no second paint needed.
    const auto image = viewport->createComponentSnapshot (viewport->getLocalBounds());
    EXPECT_GT (viewport->getContent().layout.getNumLines(), 0);
    EXPECT_FALSE (isBlank (image));
    EXPECT_TRUE (viewport->getContent().isVisible());
}

TEST_F (ZARChangelogViewportTest, NotesReadOnceAreNotReadAgain)
{
    write ("1.0.4\nFixed a crash.");
    auto viewport = makeViewport (404, 165);
    paintToImage (*viewport);
    const auto& layout = viewport->getContent().layout;
    // Both values are copied before the file changes, to compare them with what the layout holds
    // after the next paint.
    const auto lines = layout.getNumLines();
    const auto height = layout.getHeight();
    ASSERT_GT (lines, 0);

    // Six lines' worth of difference is not needed: five lines instead of two would already change
    // both the line count and the height if the file were read again.
    write ("1.0.5\nA\nB\nC\nD");
    paintToImage (*viewport);
    EXPECT_EQ (layout.getNumLines(), lines);
    EXPECT_EQ (layout.getHeight(), height);

    notes.deleteFile();
    EXPECT_FALSE (isBlank (viewport->createComponentSnapshot (viewport->getLocalBounds()))) << "what was read stays shown";
}

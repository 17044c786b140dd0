/*
 * Exercises the issue pop-up inside a real main view: the layout of its cards, what they paint,
 * and how buttons, pager and bus messages change what shows. Most tests queue an issue through the
 * rig, which gives the view a card for it, then find that card by its issue and check bounds,
 * pixels or the queue. Painted text is checked by the width of its light ink, by comparison with a
 * reference image, or by recording font height and baseline of each glyph. The helper rectangles
 * restate the layout arithmetic instead of asking the view for it.
 */
#include "constants/ZARFonts.h"
#include "core/ZARFolders.h"
#include "services/issues/ConnectionFailed.h"
#include "services/issues/DiskPermissionsFailed.h"
#include "services/issues/DownloadNewVersion.h"
#include "services/issues/InstallNewVersion.h"
#include "services/issues/MaintenanceMode.h"
#include "services/issues/Notification.h"
#include "services/issues/YesNo.h"
#include "ui/editor/IssueViewRig.h"
#include "ui/editor/PaintProbes.h"
#include "ui/editor/ZARChangelogViewport.h"
#include "ui/kit/KitTestImages.h"
#include "ui/kit/button_styles/ZARBS_ActionableIssuePanelButton.h"

#include <cmath>
#include <limits>
#include <set>

namespace
{
using Issue = std::shared_ptr<ZARIssues::IssueBase>;

// The default for yes is an empty lambda, not a null function, so there is something to call when
// Yes is clicked. No has a null callback, and the tests here leave that button alone.
Issue makeViewQuestion (
    ZARProcessorInterface* processor, const juce::String& title, std::function<void()> yes = [] {})
{
    return std::make_shared<ZARIssues::YesNo> (processor, title, "Shall we?", "Choose one.", std::move (yes), nullptr, "Yes", "No");
}

// A notification whose texts the test rewrites while it is queued.
class EditableNotification : public ZARIssues::Notification
{
public:
    using Notification::Notification;

    // Changes the issue's fields and posts nothing, so a card can show the new texts only if it
    // asks the issue again when it paints.
    void setTexts (juce::String newTitle, juce::String newMessage, juce::String newPrompt)
    {
        title = std::move (newTitle);
        message = std::move (newMessage);
        prompt = std::move (newPrompt);
    }
};

// A non-blocking issue whose one button reports that it is not done.
class UnfinishedIssue : public ZARIssues::IssueBase
{
public:
    using IssueBase::IssueBase;

    std::vector<ButtonDescription> getButtonDescriptions() override
    {
        // Returning false reports that the issue is not settled, which must keep it in the queue.
        // The count tells a click that ran the action from one that got lost.
        return { { "Retry", [this]
                   {
                       ++runs;
                       return false;
                   } } };
    }
    juce::String getTitle() override { return "Not yet"; }

    int runs = 0;
};

// The button rectangles of a row of n along the bottom of a card of width w and height h.
juce::Rectangle<int> buttonBounds (int i, int n, int w, int h)
{
    // Each button has one pixel of margin on both sides, so n buttons give up 2 * n pixels. Two on
    // a card 332 wide are (332 - 4) / 2 = 164 wide and start at x = 1 and x = 167. The row starts
    // 40 above the bottom and is 39 high, which leaves one pixel below it.
    const int width = juce::jmax (0, (w - 2 * n) / n);
    return { 1 + i * (width + 2), h - 40, width, 39 };
}

juce::Rectangle<int> centred (juce::Rectangle<int> area, int w, int h)
{
    // Halves both sizes separately, in whole pixels: the 420 x 376 update card in a 746 x 431 view
    // lands at 373 - 210 = 163 and 215 - 188 = 27. The result is relative to the area's own
    // corner, which suits the local bounds passed in.
    return { area.getWidth() / 2 - w / 2, area.getHeight() / 2 - h / 2, w, h };
}

// The horizontal extent of light ink (the texts) inside area of an image of a card.
juce::Range<int> inkColumns (const juce::Image& image, juce::Rectangle<int> area)
{
    // The threshold of 0.6 keeps the card itself out of the count: the lightest body colour has a
    // brightness of about 0.40 and the rule above the release notes about 0.54. The right end is
    // exclusive, so ink in columns 20 to 29 gives a length of 10.
    int left = std::numeric_limits<int>::max(), right = -1;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (image.getPixelAt (x, y).getBrightness() > 0.6f)
            {
                left = juce::jmin (left, x);
                right = juce::jmax (right, x + 1);
            }
    // Without ink the range is empty, and its length of 0 fails a width comparison cleanly.
    return right < 0 ? juce::Range<int>() : juce::Range<int> (left, right);
}

void expectInkWidthOf (const juce::Image& card, juce::Rectangle<int> area, const juce::String& text, const juce::Font& font)
{
    // The tolerance covers the gap between the advance widths that the font reports and the ink,
    // which lacks side bearings and faint antialiased edges. Texts are told apart by width alone,
    // so two texts compared this way must differ by more than 3 pixels, and each must fit on one
    // line.
    EXPECT_NEAR (inkColumns (card, area).getLength(), font.getStringWidthFloat (text), 3.0f) << text;
}

// A software renderer that notes the font and baseline of every glyph it draws.
class GlyphRecorder : public juce::LowLevelGraphicsSoftwareRenderer
{
public:
    struct Glyph
    {
        float fontHeight, baseline;
    };

    explicit GlyphRecorder (const juce::Image& image)
        : LowLevelGraphicsSoftwareRenderer (image) {}

    void drawGlyph (int glyphNumber, const juce::AffineTransform& transform) override
    {
        // The vertical translation of a glyph's transform is its baseline relative to the
        // context's origin. glyphsOfCard paints the card at the image's corner, so these values
        // can be compared with positions on the card.
        glyphs.push_back ({ getFont().getHeight(), transform.getTranslationY() });
        LowLevelGraphicsSoftwareRenderer::drawGlyph (glyphNumber, transform);
    }

    std::vector<Glyph> glyphs;
};

// The glyphs that an ordinary card of 332 x 340 draws for a notification with these texts.
std::vector<GlyphRecorder::Glyph> glyphsOfCard (ZARProcessorInterface* processor, const juce::String& message, const juce::String& prompt)
{
    // Built outside the view and the queue, so nothing lays it out; it needs the explicit size
    // before it paints.
    ZARActionableIssueView::Panel card (processor, std::make_shared<EditableNotification> (processor, "Title", message, prompt));
    card.setSize (332, 340);

    juce::Image image (juce::Image::ARGB, 332, 340, true);
    GlyphRecorder recorder (image);
    {
        // Drawing goes through the recorder and not straight to the image, so the card's text
        // reaches the drawGlyph override.
        juce::Graphics g (recorder);
        card.paint (g);
    }
    return recorder.glyphs;
}

// The glyphs whose baseline lies in [top, bottom].
std::vector<GlyphRecorder::Glyph> between (const std::vector<GlyphRecorder::Glyph>& glyphs, float top, float bottom)
{
    // Both ends count and the drawing order is kept. Choosing a band of baselines separates title,
    // message and prompt without knowing which call drew which glyph.
    std::vector<GlyphRecorder::Glyph> result;
    for (const auto& glyph : glyphs)
        if (glyph.baseline >= top && glyph.baseline <= bottom)
            result.push_back (glyph);
    return result;
}

// A text grown word by word until it is wider than limit on one line in font.
juce::String wordsWiderThan (const juce::Font& font, int limit)
{
    juce::String text ("Please");
    // Growing by one short word at a time keeps the overshoot below the width of " check", so a
    // text just too wide for one font size has a good chance of fitting the next smaller one.
    // Callers that depend on this assert it.
    while (std::ceil (font.getStringWidthFloat (text)) <= (float) limit)
        text << " check";
    return text;
}
} // namespace

// GoogleTest builds a new fixture for each test, so services, queue and cards start fresh. Files
// on disk do carry over, which is why the tests that write some delete them again.
class ZARActionableIssueViewTest : public IssueViewRig
{
};

TEST_F (ZARActionableIssueViewTest, CardsTakeTheBoundsOfTheirKindAndPlaceTheirParts)
{
    // One issue for each card layout: a single button, two buttons, and the larger card with
    // release notes. They are queued without being shown, since a card gets its bounds whether or
    // not it is the current one.
    const auto notice = std::make_shared<ZARIssues::ConnectionFailed> (&services);
    const auto question = makeViewQuestion (&services, "Question");
    const auto download = std::make_shared<ZARIssues::DownloadNewVersion> (&services, "1.0.6", false);
    for (const auto& issue : std::vector<Issue> { notice, question, download })
        queue (issue, false);

    struct Case
    {
        int viewHeight;
        Issue issue;
        int cardWidth, cardHeight, buttons;
        juce::Rectangle<int> changelog;
    };
    // An empty rectangle stands for a card without a changelog. Only the update card grows with
    // the view, from 376 to 440 high, and its changelog from 165 to 214; the ordinary card stays
    // at 340.
    const Case cases[] = {
        { 431, notice, 332, 340, 1, {} },
        { 431, question, 332, 340, 2, {} },
        { 431, download, 420, 376, 2, { 8, 164, 404, 165 } },
        { 480, notice, 332, 340, 1, {} },
        { 480, download, 420, 440, 2, { 8, 170, 404, 214 } },
    };

    for (const auto& c : cases)
    {
        // The same cards are reused at both heights, so this also shows that a resize lays out
        // existing cards again and not just new ones.
        mainView->setSize (746, c.viewHeight);
        auto* card = cardOf (c.issue);
        ASSERT_NE (card, nullptr);
        const auto where = c.issue->getTitle() + " in a view " + juce::String (c.viewHeight) + " high";

        // In the view 480 high the update card sits at y = 240 - 220 = 20.
        EXPECT_EQ (card->getBounds(), centred (view().getLocalBounds(), c.cardWidth, c.cardHeight)) << where;
        EXPECT_EQ (card->getCloseButton().getBounds(), juce::Rectangle<int> (c.cardWidth - 30, 10, 20, 20)) << where;
        EXPECT_EQ (card->getNavigator().getBounds(), juce::Rectangle<int> (8, 4, 39, 16)) << where;

        ASSERT_EQ (card->getActionButtons().size(), c.buttons) << where;
        for (int i = 0; i < c.buttons; ++i)
        {
            auto* button = card->getActionButtons()[i];
            EXPECT_EQ (button->getBounds(), buttonBounds (i, c.buttons, c.cardWidth, c.cardHeight)) << where << " button " << i;
            auto* style = dynamic_cast<ZARBS_ActionableIssuePanelButton*> (&button->getStyle());
            ASSERT_NE (style, nullptr);
            // A lone button is both first and last, so both flags must be set on it; with two
            // buttons each carries one.
            EXPECT_EQ (style->isFirst, i == 0) << where;
            EXPECT_EQ (style->isLast, i == c.buttons - 1) << where;
        }

        // Compared in both directions, so an unexpected changelog on an ordinary card fails just
        // as a missing one on the update card does.
        EXPECT_EQ (card->getChangelog() != nullptr, ! c.changelog.isEmpty()) << where;
        if (card->getChangelog() != nullptr)
        {
            EXPECT_EQ (card->getChangelog()->getBounds(), c.changelog) << where;
        }
    }

    // The base size puts the cards where the editor's layout expects them.
    mainView->setSize (746, 431);
    // Literal numbers, so that a mistake shared by the helpers above and the layout would still
    // show up. The product card has its own check because it is not among getPanels() and cardOf
    // cannot find it.
    EXPECT_EQ (cardOf (notice)->getBounds(), juce::Rectangle<int> (207, 45, 332, 340));
    EXPECT_EQ (cardOf (download)->getBounds(), juce::Rectangle<int> (163, 27, 420, 376));
    EXPECT_EQ (view().getDefaultPanel().getBounds(), juce::Rectangle<int> (207, 45, 332, 340));
    EXPECT_EQ (cardOf (question)->getActionButtons()[1]->getBounds(), juce::Rectangle<int> (167, 300, 164, 39));
}

TEST_F (ZARActionableIssueViewTest, ButtonsCarryTheIssuesLabelsAndTheProductCardACloseButton)
{
    const auto question = makeViewQuestion (&services, "Question");
    // The test reads this issue's label and does not click it, so nothing is launched from the
    // path.
    const auto install = std::make_shared<ZARIssues::InstallNewVersion> (&services, juce::File ("/tmp/Veloxen v1.0.6.exe"), "1.0.6", true);
    queue (question);
    queue (install);

    // Collects the texts in the order of getActionButtons(), which is also the order from left to
    // right on the card.
    auto labels = [] (Panel& card)
    {
        juce::StringArray result;
        for (auto* button : card.getActionButtons())
            result.add (button->getButtonText());
        return result;
    };
    EXPECT_EQ (labels (*cardOf (question)), juce::StringArray ({ "Yes", "No" }));
    EXPECT_EQ (labels (*cardOf (install)), juce::StringArray ({ "Install" }));
    EXPECT_EQ (labels (view().getDefaultPanel()), juce::StringArray ({ "Close" }));

    for (auto* card : { cardOf (question), cardOf (install), &view().getDefaultPanel() })
    {
        // A card that refused the focus could not take it when the pop-up opens, which the last
        // test relies on.
        EXPECT_TRUE (card->getWantsKeyboardFocus());
        for (auto* button : card->getActionButtons())
        {
            EXPECT_EQ (button->getStyleId(), 19);
            // Each click is a one-off command. A toggling button would stay down on a card that
            // remains after an action that is not done.
            EXPECT_FALSE (button->getClickingTogglesState());
        }
        EXPECT_EQ (card->getCloseButton().getStyleId(), 6);
        EXPECT_EQ (card->getNavigator().getPreviousButton().getStyleId(), 5);
        EXPECT_EQ (card->getNavigator().getNextButton().getStyleId(), 5);
    }
}

TEST_F (ZARActionableIssueViewTest, DimsTheEditorAndDrawsTheCardBodyAndTheDottedBand)
{
    const auto notice = std::make_shared<ZARIssues::ConnectionFailed> (&services);
    view().setVisible (false);
    // The editor is captured with the pop-up hidden, as the reference for the dimming check. A
    // snapshot includes child components, unlike paintToImage, and so holds the finished picture.
    const auto editorOnly = mainView->createComponentSnapshot (mainView->getLocalBounds());

    queue (notice);
    ASSERT_TRUE (view().isVisible());
    const auto withPopUp = mainView->createComponentSnapshot (mainView->getLocalBounds());

    // Far from the card the editor shows through the dimming.
    for (const auto& p : { juce::Point<int> (20, 20), juce::Point<int> (700, 400), juce::Point<int> (100, 215) })
        expectColourNear (withPopUp.getPixelAt (p.x, p.y), editorOnly.getPixelAt (p.x, p.y).overlaidWith (juce::Colour (0x801c1f24)),
                          "dimmed at " + p.toString().toStdString());

    // The body's vertical gradient, away from icon, texts and buttons.
    const auto card = cardOf (notice)->getBounds();
    // The gradient runs over the card's own height, so row y has the colour at y / 340. The lowest
    // sample, 290, stays above the button row, which starts at 340 - 40 = 300.
    const juce::ColourGradient body (juce::Colour (0xff4e5765), 0.0f, 0.0f, juce::Colour (0xff353d47), 0.0f, (float) card.getHeight(), false);
    for (const int y : { 30, 140, 240, 290 })
        expectColourNear (withPopUp.getPixelAt (card.getX() + 5, card.getY() + y), body.getColourAtPosition ((double) y / card.getHeight()),
                          "body at y " + std::to_string (y));

    // The dotted band: 19 x 4 dots of 2 x 2 pixels every 4 pixels from x = w / 2 - 38, y = 228.
    const int left = card.getWidth() / 2 - 38;
    // Steps of 6 take dots 0, 6, 12 and 18, so both ends of each row are covered.
    for (int i = 0; i < 19; i += 6)
        for (int j = 0; j < 4; ++j)
        {
            const auto dot = withPopUp.getPixelAt (card.getX() + left + 4 * i, card.getY() + 228 + 4 * j);
            const auto bodyThere = body.getColourAtPosition ((228.0 + 4 * j) / card.getHeight());
            // A dot has to be clearly darker than the body at its own row; its exact colour is
            // left open.
            EXPECT_LT (dot.getBrightness(), bodyThere.getBrightness() - 0.08f) << "dot " << i << ", " << j;
            // Two pixels right and down from a dot's corner is the gap, because dots are 2 wide on
            // a pitch of 4. Using the body colour from two rows higher does no harm: the gradient
            // changes by at most 30 levels per channel over 340 rows.
            expectColourNear (withPopUp.getPixelAt (card.getX() + left + 4 * i + 2, card.getY() + 228 + 4 * j + 2), bodyThere,
                              "between dots " + std::to_string (i));
        }
    // Where a twentieth dot would begin, at 128 + 76 = 204. Finding plain body there fixes the
    // count at 19.
    const auto beyond = withPopUp.getPixelAt (card.getX() + left + 4 * 19, card.getY() + 228);
    expectColourNear (beyond, body.getColourAtPosition (228.0 / card.getHeight()), "after the last dot");
}

TEST_F (ZARActionableIssueViewTest, TheUpdateCardDrawsItsTextsAndTheRuleAboveTheReleaseNotes)
{
    const auto download = std::make_shared<ZARIssues::DownloadNewVersion> (&services, "1.0.6", false);
    queue (download);
    auto* card = cardOf (download);
    const auto image = paintToImage (*card);

    // Same two colours as on the ordinary card, but spread over 376 rows, so a given row has a
    // different shade here.
    const juce::ColourGradient body (juce::Colour (0xff4e5765), 0.0f, 0.0f, juce::Colour (0xff353d47), 0.0f, 376.0f, false);
    expectColourNear (image.getPixelAt (200, 154), juce::Colour (0xff6f788a), "rule");
    // The rule runs past the inset of the texts, which start at x = 12 and x = 24.
    expectColourNear (image.getPixelAt (5, 154), juce::Colour (0xff6f788a), "rule at the left edge");
    // Two rows down the body is back, so the rule is at most two pixels thick.
    expectColourNear (image.getPixelAt (200, 156), body.getColourAtPosition (156.0 / 376.0), "below the rule");

    // The title is inset by 12 on each side and the message by 24: 420 - 24 = 396 and 420 - 48 =
    // 372.
    expectInkWidthOf (image, { 12, 79, 396, 22 }, "New update available", ZARFonts::uiFont14());
    expectInkWidthOf (image, { 24, 113, 372, 22 }, "Version 1.0.6 is ready to download.", ZARFonts::uiFont14());
    EXPECT_TRUE (card->getCloseButton().isVisible());
    // With one issue queued the navigator is still a visible component; it paints nothing and
    // hides its two buttons instead.
    EXPECT_TRUE (card->getNavigator().isVisible());
}

TEST_F (ZARActionableIssueViewTest, TheChangelogOfAnUpdateCardWrapsInsideItsArea)
{
    const auto notes = ZARFolders::getChangelogFile ("1.0.6");
    notes.getParentDirectory().createDirectory();
    // Thirty sentences are enough to break at different places for the two widths compared below
    // and to overflow the viewport.
    ASSERT_TRUE (notes.replaceWithText ("1.0.6\n" + juce::String::repeatedString ("Faster loading of large preset packs. ", 30)));

    const auto download = std::make_shared<ZARIssues::DownloadNewVersion> (&services, "1.0.6", false);
    queue (download);
    auto* changelog = cardOf (download)->getChangelog();
    ASSERT_NE (changelog, nullptr);
    paintToImage (*changelog);

    // 404 wide: the content leaves 4 pixels for the bar and wraps 35 pixels short of its own width, so its
    // lines break where the same notes laid out 365 wide break, and not where 400 wide would.
    const auto& content = changelog->getContent();
    EXPECT_EQ (content.getWidth(), 400);
    const auto text = ZARChangelogViewport::buildText (notes.loadFileAsString());
    // Compares layouts by the character index at which each line begins. Equal lists mean the same
    // breaks, whatever the positions of the glyphs.
    auto lineStarts = [] (const juce::TextLayout& layout)
    {
        std::vector<int> starts;
        for (int i = 0; i < layout.getNumLines(); ++i)
            starts.push_back (layout.getLine (i).stringRange.getStart());
        return starts;
    };
    juce::TextLayout at365, at400;
    at365.createLayout (text, 365.0f);
    at400.createLayout (text, 400.0f);
    EXPECT_EQ (lineStarts (content.layout), lineStarts (at365));
    // Proves that the comparison above can tell the widths apart; if both broke alike, it would
    // pass for a content wrapped at 400 as well.
    EXPECT_NE (lineStarts (content.layout), lineStarts (at400));
    EXPECT_GT (content.layout.getNumLines(), 3);
    EXPECT_TRUE (changelog->getViewport().getVerticalScrollBar().isVisible()) << "long notes scroll";

    // Other tests queue an update to 1.0.6 too and would find these notes if they stayed.
    notes.getParentDirectory().deleteRecursively();
}

TEST_F (ZARActionableIssueViewTest, ThePagerFollowsTheQueueAndWrapsAround)
{
    // createTempFile only picks an unused name in the temporary directory, so the folder still has
    // to be created.
    const auto folder = juce::File::createTempFile ("issue-view");
    ASSERT_TRUE (folder.createDirectory());
    const std::vector<Issue> issues { std::make_shared<ZARIssues::ConnectionFailed> (&services),
                                      std::make_shared<ZARIssues::MaintenanceMode> (&services),
                                      std::make_shared<ZARIssues::DiskPermissionsFailed> (&services, folder) };
    // Queued without being shown, so the first issue stays current and the paging below starts at
    // 1/3. With the rig's default, each new issue would become the current one.
    for (const auto& issue : issues)
        queue (issue, false);
    view().setVisible (true);

    // What the pager of the shown card reads, pixel for pixel against the text drawn by its rule.
    auto expectReading = [this] (const juce::String& reading)
    {
        // Null here can also mean that two cards are visible at once, so the assertion covers a
        // page change that leaves the old card showing.
        auto* card = shownCard();
        ASSERT_NE (card, nullptr) << reading;
        EXPECT_EQ (card->getIssue(), services.issues.getCurrentIssue()) << reading;

        auto& pager = card->getNavigator();
        const auto image = paintToImage (pager);
        EXPECT_TRUE (pager.getPreviousButton().isVisible() && pager.getNextButton().isVisible()) << reading;

        // Starts transparent, as paintToImage does, so the two images can differ only in what was
        // drawn. The text box of 27 pixels from x = 6 leaves 6 at either end of the 39.
        juce::Image expected (juce::Image::ARGB, pager.getWidth(), pager.getHeight(), true);
        {
            juce::Graphics g (expected);
            g.setColour (juce::Colour (0xffe4e4eb));
            g.setFont (ZARFonts::uiFont10());
            g.drawText (reading, 6, 0, 27, pager.getHeight(), juce::Justification::centred, true);
        }
        // Counting the differences first gives one failure with a total and not one for each
        // pixel.
        int differing = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                differing += image.getPixelAt (x, y) != expected.getPixelAt (x, y) ? 1 : 0;
        EXPECT_EQ (differing, 0) << reading;
    };

    // Next from the last wraps to the first; previous from the first wraps to the last.
    for (const auto* reading : { "1/3", "2/3", "3/3" })
    {
        expectReading (reading);
        // The shown card is looked up again at each step because every card has its own navigator
        // and the click brings up another card. The third click is the one that wraps, from 3/3 to
        // 1/3.
        click (shownCard()->getNavigator().getNextButton());
    }
    expectReading ("1/3");
    click (shownCard()->getNavigator().getPreviousButton());
    expectReading ("3/3");
    EXPECT_EQ (shownCard(), cardOf (services.issues.getIssues().back()));

    // Paging never loses or makes cards.
    EXPECT_EQ (view().getPanels().size(), 3);
    folder.deleteRecursively();
}

TEST_F (ZARActionableIssueViewTest, ASingleIssueHasNoPagerAndABlockingOneNoCrossAndNoPager)
{
    const auto notice = std::make_shared<ZARIssues::ConnectionFailed> (&services);
    queue (notice);
    auto* card = cardOf (notice);
    // The image itself is not needed. Painting first means that whatever the card settles while it
    // paints is in place before its parts are checked.
    paintToImage (*card);
    auto& pager = card->getNavigator();
    // paintToImage leaves out child components, so a blank image says nothing about the arrow
    // buttons; they are checked separately.
    EXPECT_TRUE (isBlank (paintToImage (pager)));
    EXPECT_FALSE (pager.getPreviousButton().isVisible());
    EXPECT_FALSE (pager.getNextButton().isVisible());
    EXPECT_TRUE (card->getCloseButton().isVisible()) << "a non-blocking card can be closed";

    // With another issue queued and the blocking one current: still neither cross nor pager.
    const auto question = makeViewQuestion (&services, "Question");
    const auto notification = std::make_shared<ZARIssues::Notification> (&services, "Heads up", "Something happened.", "");
    const auto forced = std::make_shared<ZARIssues::DownloadNewVersion> (&services, "1.0.6", true);
    for (const auto& blocking : std::vector<Issue> { question, notification, forced })
    {
        // Shown as it is queued, so it becomes current while the first notice waits behind it. Two
        // issues are then in the queue, and a missing pager cannot be put down to there being just
        // one.
        queue (blocking);
        auto* blockingCard = cardOf (blocking);
        ASSERT_EQ (shownCard(), blockingCard) << blocking->getTitle();
        paintToImage (*blockingCard);
        EXPECT_FALSE (blockingCard->getCloseButton().isVisible()) << blocking->getTitle();
        EXPECT_FALSE (blockingCard->getNavigator().isVisible()) << blocking->getTitle();
        // Takes the issue out again so that the next round also starts with the notice alone.
        services.issues.removeIssue (blocking);
    }
}

TEST_F (ZARActionableIssueViewTest, AnActionThatSucceedsRemovesItsIssueAndTheNextCardShows)
{
    const auto connection = std::make_shared<ZARIssues::ConnectionFailed> (&services);
    const auto maintenance = std::make_shared<ZARIssues::MaintenanceMode> (&services);
    // Both are queued without being shown, so the connection issue stays current and is the first
    // to be dismissed.
    queue (connection, false);
    queue (maintenance, false);
    view().setVisible (true);
    ASSERT_EQ (shownCard(), cardOf (connection));

    click (*cardOf (connection)->getActionButtons()[0]); // "Dismiss"
    EXPECT_FALSE (services.issues.containsIssue (connection));
    // Removing the current issue moves on to the next one in the queue, and the pop-up stays open
    // as long as there is one.
    EXPECT_EQ (shownCard(), cardOf (maintenance));
    EXPECT_TRUE (view().isVisible());

    click (*cardOf (maintenance)->getActionButtons()[0]);
    EXPECT_FALSE (services.issues.hasIssues());
    EXPECT_FALSE (view().isVisible()) << "an empty queue hides the pop-up";
    // isVisible() reads a component's own flag, not its parent's, so the product card counts as
    // shown although the view around it is hidden.
    EXPECT_EQ (shownCard(), &view().getDefaultPanel());

    // The card just clicked is still there, since deleting it inside its own button's callback
    // would destroy objects that are in use on the call stack. This message arrives outside any
    // click, so the refresh can drop it.
    services.bus.postMessage ("ACTIONABLE_ISSUE_QUEUE_CHANGED");
    EXPECT_TRUE (view().getPanels().isEmpty()) << "the cards of gone issues go at the next refresh";
}

TEST_F (ZARActionableIssueViewTest, AnActionThatIsNotDoneKeepsItsIssueAndItsCard)
{
    const auto unfinished = std::make_shared<UnfinishedIssue> (&services);
    queue (unfinished);
    click (*cardOf (unfinished)->getActionButtons()[0]);
    // Shows that the action did run, so the issue stays because of the false it returned and not
    // because the click went nowhere.
    EXPECT_EQ (unfinished->runs, 1);
    EXPECT_TRUE (services.issues.containsIssue (unfinished));
    EXPECT_EQ (shownCard(), cardOf (unfinished));
    EXPECT_TRUE (view().isVisible());

    // The update issue's "Ignore" is not done either: the issue stays queued, only the pop-up closes.
    const auto download = std::make_shared<ZARIssues::DownloadNewVersion> (&services, "1.0.6", false);
    queue (download);
    // Makes sure that index 0 is the button this part is about before it is clicked.
    ASSERT_EQ (cardOf (download)->getActionButtons()[0]->getButtonText(), "Ignore");
    click (*cardOf (download)->getActionButtons()[0]);
    EXPECT_TRUE (services.issues.containsIssue (download));
    EXPECT_NE (cardOf (download), nullptr);
    // Two issues are still queued at this point, so it is the action that hides the view and not
    // an empty queue.
    EXPECT_FALSE (view().isVisible());
}

TEST_F (ZARActionableIssueViewTest, ACardOutlivesTheRefreshesDuringItsOwnAction)
{
    // Declared out here because the lambda captures by reference and the checks after the click
    // need the same issue.
    Issue follower = std::make_shared<ZARIssues::Notification> (&services, "Follow-up", "The question was answered.", "");
    // A SafePointer turns null when its component is deleted, so the test can ask whether the card
    // still exists without touching freed memory.
    juce::Component::SafePointer<Panel> actingCard;
    bool checkedDuringAction = false;

    // The action changes the queue while its own click is still being handled. Queuing the
    // follow-up causes a first refresh; when the action returns, the question is removed and
    // causes a second one. The card that was clicked has to survive both. actingCard is filled in
    // after the question is queued, but before the click that reads it.
    const auto question = makeViewQuestion (&services, "Question", [&]
                                            {
                                            queue (follower);
                                            // Queued and made current while the question is still queued.
                                            EXPECT_NE (cardOf (follower), nullptr);
                                            EXPECT_EQ (shownCard(), cardOf (follower));
                                            EXPECT_NE (actingCard.getComponent(), nullptr);
                                            // Without this flag, an action that never ran would
                                            // skip the checks inside the lambda and go unnoticed.
                                            checkedDuringAction = true; });
    queue (question);
    actingCard = cardOf (question);
    ASSERT_NE (actingCard.getComponent(), nullptr);

    click (*actingCard->getActionButtons()[0]); // "Yes"
    EXPECT_TRUE (checkedDuringAction);
    EXPECT_FALSE (services.issues.containsIssue (question));
    EXPECT_EQ (services.issues.getCurrentIssue(), follower);
    EXPECT_EQ (shownCard(), cardOf (follower));
    ASSERT_NE (actingCard.getComponent(), nullptr) << "its removal refreshed the view while the action ran";
    EXPECT_FALSE (actingCard->isVisible());
    // Once the action has ended, nothing holds the card back any more, and the next refresh may
    // delete it.
    EXPECT_FALSE (actingCard->isActionRunning());

    services.bus.postMessage ("ACTIONABLE_ISSUE_QUEUE_CHANGED");
    EXPECT_EQ (actingCard.getComponent(), nullptr) << "gone at the first refresh after its action";
    EXPECT_EQ (shownCard(), cardOf (follower));
}

TEST_F (ZARActionableIssueViewTest, CardsReadTheirTextsAtEveryPaint)
{
    const auto notice = std::make_shared<EditableNotification> (&services, "First title", "First message.", "First prompt");
    queue (notice);
    auto* card = cardOf (notice);
    const auto before = paintToImage (*card);
    expectInkWidthOf (before, { 12, 146, 308, 22 }, "First title", ZARFonts::uiFont14());

    // No bus message follows, so the repaint has to fetch the texts from the issue.
    notice->setTexts ("A second, longer title", "The second message.", "Second prompt");
    const auto after = paintToImage (*card);
    expectInkWidthOf (after, { 12, 146, 308, 22 }, "A second, longer title", ZARFonts::uiFont14());

    // Pixel for pixel what a new card of the same texts shows.
    const auto twin = std::make_shared<ZARIssues::Notification> (&services, "A second, longer title", "The second message.", "Second prompt");
    // Stands outside the view, so its size is copied from the queued card. Equal pixels also rule
    // out remains of the first texts, which an ink width alone could miss.
    Panel fresh (&services, twin);
    fresh.setSize (card->getWidth(), card->getHeight());
    const auto expected = paintToImage (fresh);
    int differing = 0;
    for (int y = 0; y < after.getHeight(); ++y)
        for (int x = 0; x < after.getWidth(); ++x)
            differing += after.getPixelAt (x, y) != expected.getPixelAt (x, y) ? 1 : 0;
    EXPECT_EQ (differing, 0);
}

TEST_F (ZARActionableIssueViewTest, TheProductCardNamesTheVersionAndFollowsARunningDownload)
{
    // The queue is empty here. An open pop-up then has no issue card to show and falls back to the
    // product card.
    services.bus.postMessage ("SHOW_ACTIONABLE_ISSUE_POPUP");
    ASSERT_TRUE (view().isVisible()) << "asked to show, an empty queue shows the product card";
    auto& card = view().getDefaultPanel();
    ASSERT_EQ (shownCard(), &card);

    // Both areas come from the card's width: 332 - 24 = 308 for the title and 332 - 48 = 284 for
    // the message, which is also the limit passed to the font fitting.
    const juce::Rectangle<int> titleArea { 12, 146, 308, 22 }, messageArea { 24, 172, 284, 48 };
    // Paints the card anew on each call, so a change in the download state shows without any bus
    // message. The title has to stay the same whatever the message says.
    auto expectMessage = [&] (const juce::String& message)
    {
        const auto image = paintToImage (card);
        expectInkWidthOf (image, titleArea, "Veloxen v1.0.4", ZARFonts::uiFont14());
        expectInkWidthOf (image, messageArea, message, fitIssueTextFont (message, 284));
    };
    expectMessage ("You're up to date!");

    // The test keeps its own reference to the job so that it can release it later. Until then the
    // job occupies its pool thread, for ten seconds at most.
    auto job = std::make_shared<HeldDownload> (&services);
    services.pools.addJob (job, {}, {});
    // The pool starts the job on another thread, so the state changes a little later. The loop
    // polls about once a millisecond and gives up after 5000 rounds, and the assertion then
    // reports the failure.
    for (int i = 0; i < 5000 && ! services.pools.isUpdateDownloadInProgress(); ++i)
        juce::Thread::sleep (1);
    ASSERT_TRUE (services.pools.isUpdateDownloadInProgress());
    expectMessage ("Downloading update...");

    job->release.signal();
    // The signal only lets the job return; the pool notices its end in its own time, so the test
    // waits again before it paints.
    for (int i = 0; i < 5000 && services.pools.isUpdateDownloadInProgress(); ++i)
        juce::Thread::sleep (1);
    expectMessage ("You're up to date!");

    click (*card.getActionButtons()[0]); // "Close"
    EXPECT_FALSE (view().isVisible());
}

TEST_F (ZARActionableIssueViewTest, TheCrossClosesThePopUpAndLeavesTheQueueAlone)
{
    const auto notice = std::make_shared<ZARIssues::ConnectionFailed> (&services);
    queue (notice);
    ASSERT_TRUE (view().isVisible());
    // Closing is not an action: nothing is run or reported as done, so the issue is still queued
    // and can be shown again.
    click (cardOf (notice)->getCloseButton());
    EXPECT_FALSE (view().isVisible());
    EXPECT_TRUE (services.issues.containsIssue (notice));
}

// A plain TEST, because the font choice depends on a text and a limit and needs neither view nor
// services.
TEST (ZARActionableIssueViewFonts, StepsDownWhereTheMeasuredWidthPassesTheLimit)
{
    const auto f12 = ZARFonts::uiFont12(), f10 = ZARFonts::uiFont10(), f8 = ZARFonts::uiFont8();
    // Rounded up to whole pixels because the limit is an int; rounding down could give a limit
    // that is narrower than the text.
    const auto width12 = [&] (const juce::String& t)
    { return (int) std::ceil (f12.getStringWidthFloat (t)); };

    const juce::String text ("Please grant write access to the folder.");
    struct Case
    {
        juce::String text;
        int limit;
        juce::Font expected;
    };
    const auto wider12 = wordsWiderThan (f12, 284);
    const auto wider10 = wordsWiderThan (f10, 284);
    // Checks the test's own data. If a text overflowed the smaller font as well, the table below
    // would expect the wrong size.
    ASSERT_LE (std::ceil (f10.getStringWidthFloat (wider12)), 284.0f) << "the text must fit at 10 points";
    ASSERT_LE (std::ceil (f8.getStringWidthFloat (wider10)), 284.0f) << "the text must fit at 8 points";

    // The first two rows share one text and differ by one pixel in the limit, which pins the
    // comparison as "at most" and not "less than". The last row is the empty text: its width of 0
    // fits a limit of 0, so it keeps the largest font.
    const Case cases[] = {
        { text, width12 (text), f12 },     // exactly as wide as the limit still fits
        { text, width12 (text) - 1, f10 }, // one pixel more than the limit steps down
        { wider12, 284, f10 },
        { wider10, 284, f8 },
        { wordsWiderThan (f8, 284), 284, f8 }, // 8 is the floor
        { {}, 0, f12 },
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ (fitIssueTextFont (c.text, c.limit).getHeight(), c.expected.getHeight()) << c.text << " in " << c.limit;
}

TEST_F (ZARActionableIssueViewTest, TheMessageAndPromptAreDrawnInTheFittedFontOnAtMostFourLines)
{
    const auto f12 = ZARFonts::uiFont12(), f10 = ZARFonts::uiFont10(), f8 = ZARFonts::uiFont8();
    // Eight sentences cannot fit the message width on one line even at 8 points, so the card has
    // to wrap them.
    const auto longText = juce::String::repeatedString ("The preset could not be read from the disk. ", 8).trim();
    struct Case
    {
        juce::String message, prompt;
        juce::Font messageFont, promptFont;
    };
    // Message and prompt have different widths, 284 and 308, so each text is grown against the
    // limit of its own box.
    const Case cases[] = {
        { "Short message.", "Short prompt.", f12, f12 },
        { wordsWiderThan (f12, 284), wordsWiderThan (f12, 308), f10, f10 },
        { wordsWiderThan (f10, 284), wordsWiderThan (f10, 308), f8, f8 },
    };

    for (const auto& c : cases)
    {
        const auto glyphs = glyphsOfCard (&services, c.message, c.prompt);
        // The message box starts at 172 and is 48 high, hence 220. The title's box ends at 146 +
        // 22 = 168, so its glyphs stay out of this band.
        const auto message = between (glyphs, 172.0f, 220.0f);
        const auto prompt = between (glyphs, 256.0f, 280.0f);
        // The loops below would pass without checking anything if the band held no glyphs.
        ASSERT_FALSE (message.empty()) << c.message;
        ASSERT_FALSE (prompt.empty()) << c.prompt;
        for (const auto& glyph : message)
            EXPECT_FLOAT_EQ (glyph.fontHeight, c.messageFont.getHeight()) << c.message;
        for (const auto& glyph : prompt)
            EXPECT_FLOAT_EQ (glyph.fontHeight, c.promptFont.getHeight()) << c.prompt;
    }

    // Far too long for one line: wrapped onto at most four lines inside the 48-pixel box, below the title.
    std::set<int> baselines;
    // The band reaches well past the box's bottom at 220, so a line that spilled out is collected
    // and then fails the check below, where a tighter band would hide it. The prompt is empty and
    // adds no glyphs of its own.
    for (const auto& glyph : between (glyphsOfCard (&services, longText, {}), 170.0f, 255.0f))
    {
        EXPECT_LE (glyph.baseline, 220.0f);
        EXPECT_LE (glyph.fontHeight, f8.getHeight() + 0.01f);
        // Glyphs on one line share a baseline, so the number of distinct rounded values is the
        // number of lines.
        baselines.insert (juce::roundToInt (glyph.baseline));
    }
    // At least two lines shows that the text was really wrapped and not cut off on a single one.
    EXPECT_GE (baselines.size(), 2u);
    EXPECT_LE (baselines.size(), 4u);
}

TEST_F (ZARActionableIssueViewTest, BusMessagesShowHideAndRefreshIt)
{
    services.bus.postMessage ("SHOW_ACTIONABLE_ISSUE_POPUP");
    // Shown on request even though nothing is queued yet.
    EXPECT_TRUE (view().isVisible());
    services.bus.postMessage ("HIDE_ACTIONABLE_ISSUE_POPUP");
    EXPECT_FALSE (view().isVisible());

    // Queued without a word: the view learns of it only at the next announcement.
    const auto notice = std::make_shared<ZARIssues::ConnectionFailed> (&services);
    // Goes to the queue directly because the rig's queue() passes true as the last argument, which
    // announces the new issue.
    services.issues.addIssue (notice, false, false);
    EXPECT_EQ (cardOf (notice), nullptr);
    services.bus.postMessage ("ACTIONABLE_ISSUE_QUEUE_CHANGED");
    ASSERT_NE (cardOf (notice), nullptr);
    EXPECT_FALSE (view().isVisible()) << "a refresh alone does not open the pop-up";
    // The refresh has already chosen the card for the next opening, although the view around it is
    // still hidden.
    EXPECT_EQ (shownCard(), cardOf (notice));

    services.bus.postMessage ("SHOW_ACTIONABLE_ISSUE_POPUP");
    EXPECT_TRUE (view().isVisible());
    services.bus.postMessage ("HIDE_ALL_FLOATING_PANELS");
    EXPECT_FALSE (view().isVisible());

    // Taken out by someone else while showing: the next refresh drops its card and, the queue empty, hides.
    services.bus.postMessage ("SHOW_ACTIONABLE_ISSUE_POPUP");
    // removeIssue brings about the refresh itself, so no message is posted here. No action of this
    // card is running, so unlike a card that was just clicked it goes at once.
    services.issues.removeIssue (notice);
    EXPECT_EQ (cardOf (notice), nullptr);
    EXPECT_FALSE (view().isVisible());
}

TEST_F (ZARActionableIssueViewTest, TheCurrentCardTakesTheKeyboardFocusWhenThePopUpShows)
{
    // Keyboard focus needs a real window, which the other tests do without.
    mainView->addToDesktop (juce::ComponentPeer::windowIsTemporary);
    mainView->toFront (true);
    // Gives the window system time to hand over the focus, which arrives through the message loop.
    MessageLoop::runFor (50);
    // A machine without a usable display cannot answer the question, so the test is skipped there
    // and does not fail.
    if (mainView->getPeer() == nullptr || ! mainView->getPeer()->isFocused())
        GTEST_SKIP() << "the display gives no window the focus";

    const auto connection = std::make_shared<ZARIssues::ConnectionFailed> (&services);
    const auto maintenance = std::make_shared<ZARIssues::MaintenanceMode> (&services);
    queue (connection);
    // The argument false asks about the card itself; focus on one of its buttons would not count.
    EXPECT_TRUE (cardOf (connection)->hasKeyboardFocus (false));
    queue (maintenance);
    EXPECT_TRUE (cardOf (maintenance)->hasKeyboardFocus (false));

    services.bus.postMessage ("HIDE_ACTIONABLE_ISSUE_POPUP");
    // Two issues are queued, so a step in either direction leads from the maintenance issue to the
    // connection one. It is taken while the pop-up is hidden, which shows that opening gives the
    // focus to the card that is current then and not to the one that had it last.
    services.issues.showAdjacentIssue (true);
    services.bus.postMessage ("SHOW_ACTIONABLE_ISSUE_POPUP");
    EXPECT_TRUE (cardOf (connection)->hasKeyboardFocus (false));
    mainView->removeFromDesktop();
}

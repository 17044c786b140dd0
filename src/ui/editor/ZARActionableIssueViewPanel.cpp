/*
 * Builds one issue card, lays it out and runs its buttons. The buttons and the changelog are fixed
 * at construction, while icon, texts and blocking state are read from the issue at each paint. A
 * card without an issue is the product card, with a single Close button. Issue buttons go through
 * _runAction, whose running flag the view checks before it deletes cards; closing only hides the
 * parent view and leaves the queue alone.
 */
#include "ui/editor/ZARActionableIssueViewPanel.h"

#include "constants/ZARBinaryAssets.h"
#include "constants/ZARFonts.h"
#include "core/ZARProcessorInterface.h"
#include "services/ZARActionableIssueManagerInterface.h"
#include "services/ZARThreadPoolManagerInterface.h"
#include "services/issues/DownloadNewVersion.h"
#include "services/issues/InstallNewVersion.h"
#include "ui/editor/ZARActionableIssueViewIssueNavigator.h"
#include "ui/editor/ZARChangelogViewport.h"
#include "ui/kit/ZARDrawingHelpers.h"
#include "ui/kit/button_styles/ZARBS_ActionableIssuePanelButton.h"

namespace
{
constexpr int flatSvgAltStyle = 6;
constexpr int issuePanelButtonStyle = 19;
constexpr int cardShadowType = 21;
constexpr float cornerRadius = 8.0f;

constexpr juce::uint32 textColour = 0xffe4e4eb;
constexpr juce::uint32 ruleColour = 0xff6f788a;
constexpr juce::uint32 dotColour = 0xff1c1f24;

// An issue of neither type gives an empty version.
juce::String versionOf (ZARIssues::IssueBase& issue)
{
    if (auto* download = dynamic_cast<ZARIssues::DownloadNewVersion*> (&issue))
        return download->getVersion();
    if (auto* install = dynamic_cast<ZARIssues::InstallNewVersion*> (&issue))
        return install->getVersion();
    return {};
}

bool isUpdateDownloadInProgress (ZARProcessorInterface* processor)
{
    auto* pools = processor != nullptr ? processor->getThreadPoolManager() : nullptr;
    return pools != nullptr && pools->isUpdateDownloadInProgress();
}

void drawOneLine (juce::Graphics& g, const juce::String& text, const juce::Font& font, juce::Rectangle<int> area)
{
    g.setFont (font);
    g.drawText (text, area, juce::Justification::centred, true);
}
} // namespace

ZARActionableIssueView::Panel::Panel (ZARProcessorInterface* processorInterface, std::shared_ptr<ZARIssues::IssueBase> issueToShow)
    : ZARComponent (processorInterface)
    , issue (std::move (issueToShow))
{
    closeButton = std::make_unique<ZARButton> (processorInterface);
    closeButton->setStyle (flatSvgAltStyle);
    closeButton->setClickingTogglesState (false);
    const auto cross = ZARBinaryAssets::cross();
    closeButton->getStyle().firstIcon = ZARSVGIcon (cross.data, cross.size);
    closeButton->onClick = [this]
    { _hideView(); };
    addAndMakeVisible (*closeButton);

    navigator = std::make_unique<IssueNavigator> (processorInterface);
    addAndMakeVisible (*navigator);

    setWantsKeyboardFocus (true);

    // Buttons are laid out from left to right in the order they are added here.
    auto addActionButton = [this, processorInterface] (const juce::String& label, std::function<void()> onClick)
    {
        auto* button = actionButtons.add (std::make_unique<ZARButton> (processorInterface));
        button->setStyle (issuePanelButtonStyle);
        button->setClickingTogglesState (false);
        if (button->getButtonText() != label)
            button->setButtonText (label);
        button->onClick = std::move (onClick);
        addAndMakeVisible (*button);
    };

    // Returning here keeps the code below free to use the issue without a null test.
    if (issue == nullptr)
    {
        addActionButton ("Close", [this]
                         { _hideView(); });
        return;
    }

    if (issue->isUpdateIssue())
    {
        changelog = std::make_unique<ZARChangelogViewport> (processorInterface, versionOf (*issue));
        addAndMakeVisible (*changelog);
    }

    for (auto& description : issue->getButtonDescriptions())
        addActionButton (description.label, [this, action = std::move (description.action)]
                         { _runAction (action); });
}

ZARActionableIssueView::Panel::~Panel() = default;

void ZARActionableIssueView::Panel::_runAction (const std::function<bool()>& action)
{
    // The action may queue or remove issues, and every such change refreshes the view: the flag keeps
    // this card, and so the button that is still executing, alive through those refreshes.
    actionRunning = true;
    const bool done = action != nullptr && action();
    // An empty action or one that returns false leaves the issue queued, so its button can be
    // pressed again. The removal happens while the flag is still set, because this card is written
    // to once more afterwards.
    if (done)
        if (auto* issues = processor != nullptr ? processor->getActionableIssueManager() : nullptr)
            issues->removeIssue (issue);
    actionRunning = false;
}

// The parent is the pop-up view. The issue stays queued, so a later show message can bring the
// same card back.
void ZARActionableIssueView::Panel::_hideView()
{
    if (auto* view = getParentComponent())
        view->setVisible (false);
}

void ZARActionableIssueView::Panel::_showChrome (bool shouldShow)
{
    closeButton->setVisible (shouldShow);
    navigator->setVisible (shouldShow);
}

void ZARActionableIssueView::Panel::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();

    // The cast gives null while the card has no parent, and the outline then uses the constant
    // radius.
    auto* view = dynamic_cast<ZARFloatingPanelBase*> (getParentComponent());
    // The path would otherwise collect one more rectangle at each resize. The half-pixel inset
    // puts the outline of a card 332 wide between 0.5 and 331.5, on pixel centres.
    outline.clear();
    outline.addRoundedRectangle (0.5f, 0.5f, (float) juce::jmax (w - 1, 0), (float) juce::jmax (h - 1, 0),
                                 view != nullptr ? view->getCornerRadius() : cornerRadius);
    shadow->setShadowEnabled (true, false);
    shadow->setShadowType (cardShadowType);
    shadow->setShadowShape (outline);

    const auto n = actionButtons.size();
    // Leaves 1 pixel at the left edge and 2 between buttons. Two buttons on a width of 332 get
    // (332 - 4) / 2 = 164 each, at 1 and 167, ending at 331. With three, the division leaves 2
    // spare pixels at the right. The test for n avoids dividing by zero.
    const auto buttonWidth = n > 0 ? juce::jmax (0, (w - 2 * n) / n) : 0;
    for (int i = 0; i < n; ++i)
    {
        auto* button = actionButtons[i];
        if (auto* style = dynamic_cast<ZARBS_ActionableIssuePanelButton*> (&button->getStyle()))
        {
            // A single button is both first and last.
            style->isFirst = i == 0;
            style->isLast = i == n - 1;
        }
        button->setBounds (1 + i * (buttonWidth + 2), h - 40, buttonWidth, 39);
    }

    closeButton->setBounds (w - 30, 10, 20, 20);
    navigator->setBounds (8, 4, 39, 16);

    // Both layouts end above the button row: at a height of 376 the changelog ends at 329 and the
    // buttons start at 336, at 440 it ends at 384 and they start at 400.
    if (changelog != nullptr)
        changelog->setBounds (h < 433 ? juce::Rectangle<int> (8, 164, w - 16, 165) : juce::Rectangle<int> (8, 170, w - 16, 214));
}

void ZARActionableIssueView::Panel::paint (juce::Graphics& g)
{
    fillPanelGradient (g, getLocalBounds(), cornerRadius);

    // The icon is rebuilt only when the issue hands out another document.
    const auto logo = ZARBinaryAssets::logo();
    const auto banner = issue != nullptr ? issue->getIcon() : ZARIssues::IssueIcon { logo.data, logo.size };
    // Address and length are compared, not the contents of the document.
    if (banner.svgData != icon.svgData || (std::uint64_t) banner.numBytes != icon.svgDataSize)
    {
        icon.svgData = banner.svgData;
        icon.svgDataSize = banner.numBytes;
        icon.needsRebuild = true;
    }

    if (issue != nullptr && issue->isUpdateIssue())
        _paintUpdateLayout (g);
    else
        _paintStandardLayout (g);
}

// Uses the issue without a null test, so it may be called only for a card that has one, as paint
// makes sure.
void ZARActionableIssueView::Panel::_paintUpdateLayout (juce::Graphics& g)
{
    const auto w = getWidth();
    icon.draw (g, { (float) w / 2.0f, 45.0f, 0.0f, 0.0f });
    // A blocking issue hides both the close button and the pager. This is settled at each paint,
    // so a changed blocking state takes effect with the next repaint.
    _showChrome (! issue->isBlocking());

    g.setColour (juce::Colour (textColour));
    drawOneLine (g, issue->getTitle(), ZARFonts::uiFont14(), { 12, 79, w - 24, 22 });
    drawOneLine (g, issue->getDescription(), ZARFonts::uiFont14(), { 24, 113, w - 48, 22 });

    // The release notes below the rule are the changelog's own.
    g.setColour (juce::Colour (ruleColour));
    g.drawHorizontalLine (154, 0.0f, (float) w);
}

void ZARActionableIssueView::Panel::_paintStandardLayout (juce::Graphics& g)
{
    const auto w = getWidth();
    icon.draw (g, { (float) w / 2.0f, 89.0f, 0.0f, 0.0f });

    juce::String title, message, prompt;
    if (issue != nullptr)
    {
        title = issue->getTitle();
        message = issue->getDescription();
        prompt = issue->getPrompt();
        // The product card skips this and keeps both controls as the constructor made them
        // visible.
        _showChrome (! issue->isBlocking());
    }
    else
    {
        title = juce::String (JucePlugin_Name) + " v" + JucePlugin_VersionString;
        message = isUpdateDownloadInProgress (processor) ? "Downloading update..." : "You're up to date!";
    }

    g.setColour (juce::Colour (textColour));
    drawOneLine (g, title, ZARFonts::uiFont14(), { 12, 146, w - 24, 22 });

    // The font is chosen for a single line, 284 wide on a card of 332. A message too wide even at
    // 8 points can then wrap to as many as four lines.
    g.setFont (fitIssueTextFont (message, w - 48));
    g.drawFittedText (message, { 24, 172, w - 48, 48 }, juce::Justification::centred, 4);

    // The prompt stays empty on the product card, so nothing is drawn for it.
    drawOneLine (g, prompt, fitIssueTextFont (prompt, w - 24), { 12, 256, w - 24, 24 });

    g.setColour (juce::Colour (dotColour));
    // Nineteen columns 4 apart take 76, half of which is 38. On a card 332 wide the dots run from
    // 128 to 202, and the four rows from 228 to 242, between message and prompt.
    const auto left = (float) w * 0.5f - 38.0f;
    for (int i = 0; i < 19; ++i)
        for (int j = 0; j < 4; ++j)
            g.fillEllipse (left + 4.0f * (float) i, 228.0f + 4.0f * (float) j, 2.0f, 2.0f);
}

/*
 * Wraps an inner button and a spinner and switches between an idle and a loading look. A click
 * enters the loading state and then runs the stored action; isLoading makes a repeated start or
 * stop do nothing. While loading, the inner button's text is empty, and paintOverChildren draws
 * the waiting text next to the spinner that resized has placed.
 */
#include "ui/controls/ZARLoadingButton.h"

#include "constants/ZARFonts.h"

#include <cmath>

namespace
{
constexpr int neumorphicV2StyleId = 4;
constexpr int spinnerSize = 16;
constexpr float spinnerTextGap = 4.0f; // on each side of the middle of the 8-pixel gap
constexpr juce::uint32 loadingTextColour = 0xffe4e4eb;
} // namespace

ZARLoadingButton::ZARLoadingButton (ZARProcessorInterface* processorInterface)
    : ZARComponent (processorInterface)
    , button (std::make_unique<ZARButton> (processorInterface))
    , animation (std::make_unique<ZARLoadingAnimation> (processorInterface))
{
    button->setStyle (neumorphicV2StyleId);
    button->setClickingTogglesState (false);
    auto& styleShadow = *button->getStyle().shadow;
    styleShadow.setTargetComponent (button.get());
    styleShadow.setShadowEnabled (false, true);
    addAndMakeVisible (*button);

    animation->dotDiameter = 3.0f;
    addChildComponent (*animation);

    // The whole button casts the shadow, not its inner button.
    shadow->setShadowEnabled (true, false);
    shadow->setShadowType (10);
}

ZARLoadingButton::~ZARLoadingButton() = default;

void ZARLoadingButton::showButtonText (const juce::String& text)
{
    // setButtonText repaints only when the text changes.
    button->setButtonText (text);
}

void ZARLoadingButton::setTexts (const juce::String& idle, const juce::String& loading)
{
    idleText = idle;
    loadingText = loading;
    // New texts set while loading are only stored; stopLoading puts the idle one on the button.
    showButtonText (isLoading ? juce::String() : idleText);
    // The spinner's position depends on the width of the loading text.
    resized();
}

void ZARLoadingButton::setOnClick (std::function<void()> action)
{
    jassert (action != nullptr);
    button->onClick = [this, action = std::move (action)]
    {
        // Comes before the action, so an action that finishes at once and calls stopLoading really
        // ends the state. The other way round the button would stay loading.
        startLoading();
        action();
    };
}

void ZARLoadingButton::startLoading()
{
    if (isLoading)
        return;

    isLoading = true;
    animation->setVisible (true);
    animation->start();
    showButtonText ({});
    // A disabled button takes no second click while the action is running.
    button->setEnabled (false);

    // The spinner and text show the waiting state; a dimmed button would only grey them out.
    if (button->getAlpha() < 1.0f)
    {
        button->setAlpha (1.0f);
        button->alphaChanged();
    }
    repaint();
}

void ZARLoadingButton::stopLoading()
{
    if (! isLoading)
        return;

    animation->setCallVBlankCallback (false);
    animation->setVisible (false);
    showButtonText (idleText);
    button->setEnabled (true);
    isLoading = false;
}

void ZARLoadingButton::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();
    button->setBounds (0, 0, w, h);

    // Spinner and text are centred as one group. With width 120 and a text 60 wide the spinner's
    // centre is 60 - (30 + 4) = 26, so it covers 18 to 34. Without a text it sits in the middle.
    auto centreX = (float) w / 2.0f;
    if (loadingText.isNotEmpty())
        centreX -= button->getStyle().font.getStringWidthFloat (loadingText) / 2.0f + spinnerTextGap;

    animation->setSize (spinnerSize, spinnerSize);
    animation->setCentrePosition ((int) std::lround (centreX), (int) std::lround ((float) h / 2.0f));
}

// The inner button covers the whole component, so text drawn in paint would be hidden beneath it.
void ZARLoadingButton::paintOverChildren (juce::Graphics& g)
{
    if (! isLoading || loadingText.isEmpty())
        return;

    const auto font = ZARFonts::uiFont12();
    const auto w = getWidth();
    // Continuing the example, the text starts at 60 - 30 + 8 + 4 = 42, 8 pixels after the spinner,
    // and ends at 102. This holds when the style's font, measured in resized, gives the same width
    // as this one.
    const auto x = (int) ((float) w / 2.0f - font.getStringWidthFloat (loadingText) / 2.0f + (float) spinnerSize / 2.0f + spinnerTextGap);

    g.setFont (font);
    g.setColour (juce::Colour (loadingTextColour));
    g.drawText (loadingText, juce::Rectangle<int> (x, 0, w, getHeight()), juce::Justification::centredLeft, true);
}

/*
 * Combines a combo box and two step buttons into one control whose look comes from a style object.
 * The step buttons move the selection through the combo box, which does the writing to whatever is
 * bound. applyStyle carries the style's fields to the children and the shadow and ends in resized,
 * which places everything and rebuilds the outline used for painting.
 */
#include "ui/controls/ZARDropdown.h"

#include "ui/kit/dropdown_styles/ZARDD_DarkPrimary.h"

ZARDropdown::ZARDropdown (ZARProcessorInterface* processorInterface)
    : ZARComponent (processorInterface)
    , dropdown (std::make_unique<ZARDropdownBase> (processorInterface))
    , previousButton (std::make_unique<ZARButton> (processorInterface))
    , nextButton (std::make_unique<ZARButton> (processorInterface))
{
    // Both binding bases have their own flag, so each is set by its qualified name; the lock item
    // is then offered for either kind of binding.
    dropdown->ZARParameterControlBase::offersLockItem = true;
    dropdown->ZARValueTreeControlBase::offersLockItem = true;
    addAndMakeVisible (*dropdown);

    for (auto* button : { previousButton.get(), nextButton.get() })
    {
        // Undoes the toggling that ZARButton turns on in its constructor: a step button has no on
        // state.
        button->setClickingTogglesState (false);
        addAndMakeVisible (*button);
    }

    previousButton->onClick = [this]
    { dropdown->stepSelection (false); };
    nextButton->onClick = [this]
    { dropdown->stepSelection (true); };

    auto initial = std::make_unique<ZARDD_DarkPrimary>();
    initial->textInset = 15;
    initial->justification = juce::Justification::centredLeft;
    style = std::move (initial);
    // Needs the style and all three children, since it styles them and then lays them out.
    applyStyle();

    // Presses on the combo box and the buttons land on those children; listening to nested
    // components brings them to mouseDown here as well.
    addMouseListener (this, true);
    setBufferedToImage (true);
}

ZARDropdown::~ZARDropdown()
{
    // The combo box must not outlive its look-and-feel while still pointing at it.
    dropdown->setLookAndFeel (nullptr);
    lookAndFeel.reset();
}

void ZARDropdown::setStyle (std::unique_ptr<ZARDropdownStyleBase> newStyle)
{
    // Null is ignored, so there is always a style to dereference.
    if (newStyle != nullptr)
        style = std::move (newStyle);
}

void ZARDropdown::applyStyle()
{
    // Detached first, so the old object is no longer in use when it goes.
    dropdown->setLookAndFeel (nullptr);
    lookAndFeel = std::make_unique<ZARDD_LookAndFeel> (*style, getProcessorInterface());
    dropdown->setLookAndFeel (lookAndFeel.get());

    styleStepButton (*previousButton, style->leftButtonSvg);
    styleStepButton (*nextButton, style->rightButtonSvg);
    previousButton->setVisible (style->showSideButtons);
    nextButton->setVisible (style->showSideButtons);

    shadow->setShadowEnabled (style->shadowEnabled, false);
    shadow->setShadowType (style->shadowType);

    // Called directly because insets or button visibility may have changed while the size has not.
    resized();
}

void ZARDropdown::styleStepButton (ZARButton& button, const ZARBinaryAsset& icon)
{
    // Comes first because it may replace the style object; colours and icon set before it would be
    // lost with the old one.
    button.setStyle (style->buttonStyleId);

    auto& buttonStyle = button.getStyle();
    setIconAsset (buttonStyle.firstIcon, icon);
    buttonStyle.offColour = style->buttonOffColour;
    buttonStyle.offOverColour = style->buttonOffOverColour;
    buttonStyle.onColour = style->buttonOnColour;
    buttonStyle.onOverColour = style->buttonOnOverColour;
    button.repaint();
}

void ZARDropdown::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();
    const auto inset = style->buttonInset;
    const auto buttonWidth = style->buttonWidth;

    previousButton->setBounds (inset, 0, buttonWidth, h);
    nextButton->setBounds (w - inset - buttonWidth, 0, buttonWidth, h);

    // The text inset applies on both sides, plus the button space when buttons show. With width
    // 200, text inset 15, button inset 4 and button width 20, x is 39 and the combo box 122 wide;
    // without buttons they are 15 and 170.
    const auto x = style->textInset + (style->showSideButtons ? inset + buttonWidth : 0);
    dropdown->setBounds (x, 0, w - 2 * x, h);

    outline.clear();
    // The half-pixel offset keeps a one-pixel line inside the component, and a radius of half the
    // height rounds the ends fully. jmax prevents a negative size before the first layout.
    outline.addRoundedRectangle (0.5f, 0.5f, (float) juce::jmax (w - 1, 0), (float) juce::jmax (h - 1, 0), (float) h * 0.5f);
    shadow->setShadowShape (outline);
}

void ZARDropdown::paint (juce::Graphics& g)
{
    // Passing true counts the pointer over a child too, so the hover look holds while it is on the
    // combo box or a button.
    style->paint (g, getBounds(), outline, isMouseOverOrDragging (true), dropdown->getText(), getProcessorInterface());
}

bool ZARDropdown::startedOnStepButton (const juce::MouseEvent& event) const
{
    // The original component is the one that was hit, which may also be a child inside the button.
    for (auto* button : { previousButton.get(), nextButton.get() })
        if (event.originalComponent == button || button->isParentOf (event.originalComponent))
            return true;

    return false;
}

void ZARDropdown::mouseDown (const juce::MouseEvent& event)
{
    if (! startedOnStepButton (event) && onMouseDown)
        onMouseDown (event);
}

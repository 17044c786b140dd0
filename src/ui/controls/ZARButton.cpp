/*
 * Turns clicks into writes to a bound parameter or property, and changes of the bound value into
 * the shown toggle state. A press passes through mouseDown, where callbacks may take it over, to
 * the framework's toggle and then to clicked, which writes. In the other direction showBoundState
 * sets the toggle without notification, so a value that arrives is not written back. Painting and
 * layout are left to the style object.
 */
#include "ui/controls/ZARButton.h"

#include "core/ZARProcessorInterface.h"
#include "ui/kit/button_styles/ZARBS_NeumorphicText.h"
#include "ui/kit/button_styles/ZARButtonStyleRegistry.h"

ZARButton::ZARButton (ZARProcessorInterface* processorInterface)
    : juce::TextButton (juce::String())
    , ZARParameterControlBase (processorInterface)
    , ZARValueTreeControlBase (processorInterface)
    , style (std::make_unique<ZARBS_NeumorphicText> (*this, processorInterface))
{
    setClickingTogglesState (true);
    setTriggeredOnMouseDown (true);
    setWantsKeyboardFocus (false);
    // The style already exists at this point, which resized relies on because it uses it without a
    // null check.
    resized();
    repaint();
    setBufferedToImage (true);
}

ZARButton::~ZARButton() = default;

void ZARButton::setStyle (int id)
{
    // The id starts at 0, so setStyle (0) on a new button does nothing and the constructor's style
    // stays.
    if (id == styleId)
        return;

    styleId = id;
    if (auto next = ZARButtonStyleRegistry::create (id, *this, ZARValueTreeControlBase::processor))
        installStyle (std::move (next));

    resized();
    repaint();
}

void ZARButton::installStyle (std::unique_ptr<ZARButtonStyleBase> newStyle)
{
    if (newStyle != nullptr)
        style = std::move (newStyle);
}

void ZARButton::mouseDown (const juce::MouseEvent& event)
{
    // A right or ctrl press without its callback falls through and acts as an ordinary click.
    if (event.mods.isRightButtonDown() && onRightClick)
    {
        onRightClick (event);
        return;
    }

    if (event.mods.isCtrlDown() && onCtrlClick)
    {
        onCtrlClick (event);
        return;
    }

    if (ignoresRepeatedClicks && event.getNumberOfClicks() >= 2)
    {
        // The button triggers on mouse down, so the whole click happens inside the base call and
        // onClick needs to be absent only for that long. It is set to null explicitly because a
        // moved-from std::function has an unspecified state.
        auto savedOnClick = std::move (onClick);
        onClick = nullptr;
        juce::TextButton::mouseDown (event);
        onClick = std::move (savedOnClick);
        return;
    }

    juce::TextButton::mouseDown (event);
}

void ZARButton::mouseDoubleClick (const juce::MouseEvent& event)
{
    if (onDoubleClick)
        onDoubleClick (event);
}

void ZARButton::resized()
{
    // Taking the fixed size resizes the button again; that inner call only has to reach the style.
    if (style->hasFixedSize() && ! isResizing)
    {
        const juce::ScopedValueSetter<bool> guard (isResizing, true);
        // The fixed size is centred on the old bounds: 100 x 40 at (10, 10) with a fixed size of
        // 60 x 20 ends at (30, 20), around the same centre (60, 30).
        const auto previous = getBounds();
        const auto fixed = style->getFixedBounds();
        setBounds (previous.getX(), previous.getY(), fixed.getWidth(), fixed.getHeight());
        setCentrePosition (previous.getX() + previous.getWidth() / 2, previous.getY() + previous.getHeight() / 2);
    }

    style->buttonResized();
}

void ZARButton::clicked()
{
    auto* services = ZARValueTreeControlBase::processor;
    const auto wrapped = wrapsClickInStateChange && services != nullptr;

    if (wrapped)
        services->beginStateChange();

    // With invertsState, a toggle that is now on writes 0 and one that is off writes 1. An
    // attached parameter takes precedence over a bound property.
    const auto on = getToggleState() != invertsState;
    if (isAttached())
        writeParameterValue (on ? 1.0f : 0.0f);
    else if (! getBoundProperty().isNull())
        setPropertyValue (on);

    if (wrapped)
    {
        // Runs even if nothing is bound, provided the click is wrapped.
        if (onWriteInStateChange)
            onWriteInStateChange();
        services->endStateChange();
    }
}

void ZARButton::paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    style->paint (g, shouldDrawButtonAsHighlighted, shouldDrawButtonAsDown);
}

void ZARButton::buttonStateChanged()
{
    style->firstIcon.rotation = getToggleState() ? iconRotationOn : iconRotationOff;
}

void ZARButton::showBoundState (bool boundValueIsOn)
{
    setToggleState (boundValueIsOn != invertsState, juce::dontSendNotification);
    if (onSyncedFromBinding)
        onSyncedFromBinding();
}

void ZARButton::handleParameterValueChanged (float, float plainValue)
{
    showBoundState (plainValue != 0.0f);
}

void ZARButton::handlePropertyChanged (const juce::Identifier&)
{
    // Only a stored 1 (boolean true) is on for a property, unlike any non-zero parameter value.
    showBoundState ((int) getPropertyValue() == 1);
}

void ZARButton::handleParameterAttached()
{
    // setButtonText repaints only when the text changed.
    setButtonText (getParameter()->getInfo().name);
}

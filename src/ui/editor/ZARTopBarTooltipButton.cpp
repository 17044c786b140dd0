/*
 * Keeps an on/off setting and a toggle button in step. A click inverts the stored value, shows the
 * result and posts a message; messageReceived answers that message by reading the setting again.
 * The setting is the one source of truth, so it has to be written before the message goes out.
 */
#include "ui/editor/ZARTopBarTooltipButton.h"

#include "constants/ZARConstants.h"
#include "core/ZARGlobalInfoInterface.h"
#include "core/ZARMessageManagerInterface.h"
#include "core/ZARProcessorInterface.h"
#include "ui/editor/ZARTopBarLook.h"

namespace
{
const juce::String tooltipStateChanged { "TOOLTIP_STATE_CHANGED" };
} // namespace

ZARTopBarTooltipButton::ZARTopBarTooltipButton (ZARProcessorInterface* processorInterface)
    : ZARButton (processorInterface)
    , ZARMessageListener (processorInterface)
{
    ZARTopBarLook::styleIconButton (*this, 6, ZARBinaryAssets::tooltip());
    setTooltip (ZARHelpText::presetBarTooltipMode);
    // No notification: showing the stored value must not look like a click.
    setToggleState (_readSetting(), juce::dontSendNotification);

    if (auto* bus = processorInterface != nullptr ? processorInterface->getMessageManager() : nullptr)
    {
        bus->addListener (tooltipStateChanged, this);
        addListenedMessage (tooltipStateChanged);
    }
}

bool ZARTopBarTooltipButton::_readSetting() const
{
    auto* settings = getProcessorInterface() != nullptr ? getProcessorInterface()->getGlobalInfo() : nullptr;
    // Without a settings store, or before the value was first written, tooltips count as off.
    return settings != nullptr && (bool) settings->getProperty (ZARSettingsKeys::tooltipState, false);
}

void ZARTopBarTooltipButton::mouseDown (const juce::MouseEvent& event)
{
    ZARButton::mouseDown (event);

    auto* services = getProcessorInterface();
    auto* settings = services != nullptr ? services->getGlobalInfo() : nullptr;
    if (settings == nullptr)
        return;

    // The stored value decides the new state, not the button's own toggle, which the base handler
    // may have touched.
    const auto on = _readSetting();
    settings->setProperty (ZARSettingsKeys::tooltipState, ! on);
    setToggleState (! on, juce::dontSendNotification);

    if (auto* bus = services->getMessageManager())
        bus->postMessage (tooltipStateChanged);
}

void ZARTopBarTooltipButton::messageReceived (const ZARMessage* message)
{
    if (message != nullptr && message->id == tooltipStateChanged)
        setToggleState (_readSetting(), juce::dontSendNotification);
}

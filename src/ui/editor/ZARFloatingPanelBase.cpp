/*
 * Hides the pop-over when the hide-all message arrives and gives subclasses a dimmed backdrop with
 * a raised panel on it. resized() builds the rounded outline from the virtual getPanelBounds() and
 * getCornerRadius(), and paintPanelBackground() later draws the shadow from that stored outline. A
 * subclass that moves its panel without changing its own size therefore has to call resized()
 * before the next paint.
 */
#include "ui/editor/ZARFloatingPanelBase.h"

#include "core/ZARMessageManagerInterface.h"
#include "core/ZARProcessorInterface.h"
#include "ui/kit/ZARDrawingHelpers.h"

namespace
{
const juce::String hideAllFloatingPanels { "HIDE_ALL_FLOATING_PANELS" };
// The editor's background colour at half opacity.
constexpr juce::uint32 dimmingColour = 0x801c1f24;
constexpr int panelShadowType = 21;
} // namespace

ZARFloatingPanelBase::ZARFloatingPanelBase (ZARProcessorInterface* processorInterface)
    : ZARComponent (processorInterface)
{
    // A null processor or a missing message manager leaves the panel usable, but deaf to the
    // hide-all message.
    if (auto* bus = processor != nullptr ? processor->getMessageManager() : nullptr)
    {
        bus->addListener (hideAllFloatingPanels, this);
        addListenedMessage (hideAllFloatingPanels);
    }
}

void ZARFloatingPanelBase::resized()
{
    const auto panel = getPanelBounds().toFloat();
    outline.clear();
    outline.setUsingNonZeroWinding (true);
    outline.addRoundedRectangle (panel, getCornerRadius());

    panelShadow.invalidate();
    panelShadow.setShadowType (panelShadowType);
}

void ZARFloatingPanelBase::messageReceived (const ZARMessage* message)
{
    if (message != nullptr && message->id == hideAllFloatingPanels)
        setVisible (false);
}

void ZARFloatingPanelBase::paintPanelBackground (juce::Graphics& g)
{
    g.fillAll (juce::Colour (dimmingColour));

    const auto panel = getPanelBounds();
    if (panel.getWidth() < 1 || panel.getHeight() < 1)
        return;

    panelShadow.draw (g, getLocalBounds(), outline);
    fillPanelGradient (g, panel, getCornerRadius());
}

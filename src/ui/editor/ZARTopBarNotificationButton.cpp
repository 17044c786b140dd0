/*
 * Draws a bell whose state is asked from the services rather than cached. Messages about issues
 * trigger a repaint, which looks up the queue again, while the base's timer polls for a running
 * download. A press only posts messages and leaves opening the pop-up to their listeners.
 */
#include "ui/editor/ZARTopBarNotificationButton.h"

#include "core/ZARMessageManagerInterface.h"
#include "core/ZARProcessorInterface.h"
#include "services/ZARActionableIssueManagerInterface.h"
#include "services/ZARThreadPoolManagerInterface.h"
#include "ui/editor/ZARTopBarLook.h"

namespace
{
// Used both to subscribe and to filter in messageReceived, so an id added here takes effect in
// both places.
const juce::StringArray repaintingMessages { "ACTIONABLE_ISSUE_QUEUE_CHANGED", "SHOW_ACTIONABLE_ISSUE_POPUP", "HIDE_ACTIONABLE_ISSUE_POPUP" };
constexpr juce::uint32 notificationDotColour = 0xffff4647;
} // namespace

ZARTopBarNotificationButton::ZARTopBarNotificationButton (ZARProcessorInterface* processorInterface)
    : ZARTopBarAnimatedButton (processorInterface)
    , ZARMessageListener (processorInterface)
{
    ZARTopBarLook::styleIconButton (*this, 5, ZARBinaryAssets::bell());
    setTooltip ("Notifications");
    setClickingTogglesState (false);

    if (auto* bus = processorInterface != nullptr ? processorInterface->getMessageManager() : nullptr)
        for (const auto& id : repaintingMessages)
        {
            bus->addListener (id, this);
            addListenedMessage (id);
        }
}

void ZARTopBarNotificationButton::mouseDown (const juce::MouseEvent& event)
{
    ZARButton::mouseDown (event);

    auto* services = getProcessorInterface();
    if (auto* bus = services != nullptr ? services->getMessageManager() : nullptr)
    {
        bus->postMessage ("CLOSE_MOD_MATRIX");
        // The bell subscribes to this id itself, so a press can also lead to its own repaint.
        bus->postMessage ("SHOW_ACTIONABLE_ISSUE_POPUP");
    }
}

bool ZARTopBarNotificationButton::shouldAnimate()
{
    auto* services = getProcessorInterface();
    auto* pools = services != nullptr ? services->getThreadPoolManager() : nullptr;
    // Without a processor or a pool manager the answer is false, and the bell keeps its icon.
    return pools != nullptr && pools->isUpdateDownloadInProgress();
}

void ZARTopBarNotificationButton::paintOverChildren (juce::Graphics& g)
{
    // The spinner takes the bell's place during a download, so the dot would have no icon to sit
    // on.
    if (isAnimating())
        return;

    auto* services = getProcessorInterface();
    auto* issues = services != nullptr ? services->getActionableIssueManager() : nullptr;
    if (issues == nullptr || ! issues->hasIssues())
        return;

    g.setColour (juce::Colour (notificationDotColour));
    // Placed relative to the centre: in a 40 by 30 button the 6 pixel dot starts at (24, 5), up
    // and to the right of the middle.
    g.fillEllipse ((float) getWidth() * 0.5f + 4.0f, (float) getHeight() * 0.5f - 10.0f, 6.0f, 6.0f);
}

void ZARTopBarNotificationButton::messageReceived (const ZARMessage* message)
{
    if (message != nullptr && repaintingMessages.contains (message->id))
        repaint();
}

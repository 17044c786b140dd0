/*
 * Filters the framework's tooltip lookup, returning an empty tip whenever one should not show.
 */
#include "ui/kit/ZARTooltipWindow.h"

#include "ui/kit/ZARForegroundProcessCheck.h"

#include <memory>

ZARTooltipWindow::ZARTooltipWindow (juce::Component* parentComponent, int millisecondsBeforeTipAppears, ForegroundTest foregroundTest)
    : juce::TooltipWindow (parentComponent, millisecondsBeforeTipAppears)
    , isForeground (std::move (foregroundTest))
{
    if (! isForeground)
    {
        // The lambda shares ownership, so the check object lives as long as any copy of the
        // function.
        auto check = std::make_shared<ZARForegroundProcessCheck>();
        isForeground = [check]
        { return check->isForegroundProcess(); };
    }
}

ZARTooltipWindow::~ZARTooltipWindow() = default;

juce::String ZARTooltipWindow::getTipFor (juce::Component& component)
{
    // The switch is tested first, so the foreground test does not run while tooltips are off.
    if (! tooltipsEnabled || ! isForeground())
        return {};

    if (juce::ModifierKeys::currentModifiers.isAnyMouseButtonDown())
        return {};

    auto* client = dynamic_cast<juce::TooltipClient*> (&component);
    if (client == nullptr || component.isCurrentlyBlockedByAnotherModalComponent())
        return {};

    return client->getTooltip();
}

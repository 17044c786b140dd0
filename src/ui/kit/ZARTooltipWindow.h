#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The editor's one tooltip window: the framework's, with a switch that suppresses every tip while the
// user has turned tooltips off, and a foreground test of its own (see ZARForegroundProcessCheck).
// Size, placement and drawing come from the look-and-feel. Message thread only.
class ZARTooltipWindow : public juce::TooltipWindow
{
public:
    using ForegroundTest = std::function<bool()>;

    // Without a test, the window asks the window system through ZARForegroundProcessCheck.
    ZARTooltipWindow (juce::Component* parentComponent, int millisecondsBeforeTipAppears, ForegroundTest isForeground = {});
    ~ZARTooltipWindow() override;

    // The component's tip, or nothing while tooltips are off, another process's window is in front, a
    // mouse button is down, the component has no tip or a modal component blocks it.
    juce::String getTipFor (juce::Component&) override;

    // Written by the editor from the user's setting; false shows nothing.
    bool tooltipsEnabled = false;

private:
    ForegroundTest isForeground;

    JUCE_DECLARE_NON_COPYABLE (ZARTooltipWindow)
};

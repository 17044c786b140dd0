#pragma once

#include "ui/kit/ZARComponent.h"

// Developer display of the processor's smoothed CPU load: a rounded bar with a percentage, violet turning
// red towards full load, and a click menu with the sample rate, block size and latency. Active only while
// the developer feature "PROCESSOR_PROFILING" is on, which it follows through "PROCESSOR_PROFILING_CHANGED";
// while active the processor measures its load. Message thread only.
class ZARCPUMeter : public ZARComponent
{
public:
    explicit ZARCPUMeter (ZARProcessorInterface* processorInterface);
    // Switches measuring off whatever the feature says.
    ~ZARCPUMeter() override;

    void messageReceived (const ZARMessage* message) override;
    void onVBlankFrame() override;
    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& event) override;

    bool isProfilingEnabled() const noexcept { return profilingEnabled; }
    float getDisplayedLoad() const noexcept { return displayedLoad; }

    static constexpr juce::uint32 lowLoadColour = 0xff8d7aff;
    static constexpr juce::uint32 fullLoadColour = 0xffff4647;

protected:
    // The pointer is over the meter itself. Virtual so that tests can hover without a desktop window.
    virtual bool isHovered() const { return isMouseOver (false); }

private:
    void refresh();
    juce::PopupMenu buildInfoMenu() const;

    bool profilingEnabled = false;
    float displayedLoad = 0.0f;
    float previousLoad = 0.0f; // the load shown at the previous paint

    JUCE_DECLARE_NON_COPYABLE (ZARCPUMeter)
};

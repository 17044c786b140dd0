#pragma once

#include "ui/kit/ZARComponent.h"
#include "ui/kit/ZARLevelMeterSource.h"

#include <functional>

// The effect panel's small stereo meter: two slanted bars filled from the bottom on a -60..0 dB scale,
// red on a clip and back to purple within a second. The input and output meters lean toward each
// other. Driven by the frame callback, repainted only when a level moved far enough to change the
// drawn bars (a whole pixel of fill, or the clip colour), reset while hidden. Message thread.
class ZAREffectPanelMiniMeter : public ZARComponent
{
public:
    explicit ZAREffectPanelMiniMeter (ZARProcessorInterface* processorInterface);

    // side 0 is the input meter, any other value the output meter.
    void setSource (int newNodeId, int newSide);

    // Whether the meter is on screen; replaceable so that frames can be driven without a window.
    void setShowingCheck (std::function<bool()> check);

    void paint (juce::Graphics& g) override;
    void resized() override;
    void onVBlankFrame() override;

    const ZARLevelMeterSource& getLevelSource() const noexcept { return levelSource; }
    const juce::Path& getLeftShape() const noexcept { return leftShape; }
    const juce::Path& getRightShape() const noexcept { return rightShape; }

private:
    // What one bar shows: its filled rows and their colour.
    struct ChannelLook
    {
        int filled = 0;
        juce::uint32 argb = 0;

        bool operator== (const ChannelLook&) const = default;
    };

    ChannelLook _lookOf (float levelDb, float clip) const;
    void _paintChannel (juce::Graphics& g, const juce::Path& shape, ChannelLook look) const;

    ZARLevelMeterSource levelSource;
    juce::Path leftShape;
    juce::Path rightShape;
    int nodeId = 0;
    int side = 0;
    std::function<bool()> showingCheck;
    // The bars as the last repaint request left them; a repaint asked for when nothing has been shown yet.
    ChannelLook shownLeft { -1, 0 }, shownRight { -1, 0 };
};

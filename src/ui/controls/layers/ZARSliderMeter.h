#pragma once

#include "ui/kit/ZARComponent.h"
#include "ui/kit/ZARLevelMeterSource.h"

#include <functional>

class ZARSliderMeterTrack;

// The stereo level meter inside a meter slider's track: the output level of the node its parameter
// belongs to, a translucent peak reading and a red clip marker, over a scale from the width of the
// parameter's range below 0 dB up to 0 dB. Runs on the per-frame callback and rests while hidden.
class ZARSliderMeter : public ZARComponent
{
public:
    explicit ZARSliderMeter (ZARSliderMeterTrack& track);

    void resized() override;
    void onVBlankFrame() override;
    void paint (juce::Graphics& g) override;

    // Replaces the on-screen test of the frame update, for tests without a window.
    void setShowingCheck (std::function<bool()> check) { showingCheck = std::move (check); }

    // The bar drawn for a level in dB, empty when the scale has no extent (a range whose start is not
    // below its end) or is not a number.
    juce::Rectangle<float> barFor (float levelDb, juce::Rectangle<float> bar) const;

    bool isHorizontal = true;
    ZARLevelMeterSource levelSource;
    juce::Rectangle<float> leftBar, rightBar;
    ZARSliderMeterTrack& ownerTrack;

private:
    void takeScaleFromParameter();

    std::function<bool()> showingCheck;
};

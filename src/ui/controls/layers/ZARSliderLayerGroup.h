/*
 * Joins a fixed row of layout answers with the layers a slider owns. The getters read straight
 * from the row, so they cost nothing and do not depend on the layers, while the repaint calls go
 * to the layers.
 */
#pragma once

#include "ui/controls/layers/ZARKnobLayerGroupBase.h"
#include "ui/controls/layers/ZARSliderModulationLines.h"

#include <memory>

// A linear slider: track, modulation lines and thumb, stacked in that order; the meter sliders have a
// second lines layer and stack both lines under the track, so the meter covers them. The answers are
// one row per group class.
class ZARSliderLayerGroup : public ZARKnobLayerGroupBase
{
public:
    // The rows are filled by position, so a field added or moved here must be added or moved in
    // each row too. Rectangles are x, y, width, height.
    struct Answers
    {
        int verticalDrag;
        juce::Rectangle<int> total, control, firstAccessory, secondAccessory;
        float labelWidthRatio;
        int labelTop;
        bool tinyFont;
        int labelJustification;
        int labelAlignmentMode;
        bool imageCaching;
    };

    // Track, thumb and lines must not be null, since the constructor dereferences them at once.
    // Only the second lines may be left out.
    ZARSliderLayerGroup (const Answers& answers, std::unique_ptr<ZARSliderLayer> track, std::unique_ptr<ZARSliderLayer> thumb,
                         std::unique_ptr<ZARSliderModulationLines> lines, std::unique_ptr<ZARSliderModulationLines> secondLines = {});
    ~ZARSliderLayerGroup() override;

    void repaintValueLayers() override;
    void repaintAllLayers() override;
    int isVerticalDrag() override { return answers.verticalDrag; }
    juce::Rectangle<int> getTotalBounds() override { return answers.total; }
    juce::Rectangle<int> getControlBounds() override { return answers.control; }
    juce::Rectangle<int> getFirstAccessoryBounds() override { return answers.firstAccessory; }
    juce::Rectangle<int> getSecondAccessoryBounds() override { return answers.secondAccessory; }
    bool allowsImageCaching() override { return answers.imageCaching; }
    float getLabelWidthRatio() override { return answers.labelWidthRatio; }
    int getLabelTop() override { return answers.labelTop; }
    juce::Font getLabelFont() override;
    int getLabelJustification() override { return answers.labelJustification; }
    int getLabelAlignmentMode() override { return answers.labelAlignmentMode; }

    ZARSliderLayer& getTrack() { return *track; }
    ZARSliderLayer& getThumb() { return *thumb; }
    ZARSliderModulationLines& getLines() { return *lines; }
    // Null for a plain slider, hence a pointer where the other getters give references.
    ZARSliderModulationLines* getSecondLines() { return secondLines.get(); }

private:
    // A reference, not a copy: the row must outlive the group.
    const Answers& answers;
    std::unique_ptr<ZARSliderLayer> track, thumb;
    std::unique_ptr<ZARSliderModulationLines> lines, secondLines;
};

/*
 * Answers the layout questions straight from a row of constants and owns the two layers that do
 * the drawing. The base class only points to them.
 */
#pragma once

#include "ui/controls/layers/ZARKnobLayerGroupBase.h"
#include "ui/controls/layers/ZARRotaryModulationRings.h"

#include <memory>

// A rotary knob: a face with the modulation rings on top. The answers are one row per group class.
class ZARRotaryKnobLayerGroup : public ZARKnobLayerGroupBase
{
public:
    struct Answers
    {
        // The control's width is twice the x of the face centre set in the factory, for example
        // 104 and 52, which keeps the knob in the middle of its control.
        juce::Rectangle<int> total, control, firstAccessory, secondAccessory;
        float labelWidthRatio;
    };

    ZARRotaryKnobLayerGroup (const Answers& answers, std::unique_ptr<juce::Component> face, std::unique_ptr<ZARRotaryModulationRings> rings);
    ~ZARRotaryKnobLayerGroup() override;

    void repaintValueLayers() override;
    void repaintAllLayers() override;
    int isVerticalDrag() override { return 1; }
    juce::Rectangle<int> getTotalBounds() override { return answers.total; }
    juce::Rectangle<int> getControlBounds() override { return answers.control; }
    juce::Rectangle<int> getFirstAccessoryBounds() override { return answers.firstAccessory; }
    juce::Rectangle<int> getSecondAccessoryBounds() override { return answers.secondAccessory; }
    float getLabelWidthRatio() override { return answers.labelWidthRatio; }

    juce::Component& getFace() { return *face; }
    ZARRotaryModulationRings& getRings() { return *rings; }

private:
    // Kept by reference, so the row must outlive the group; a temporary passed to the constructor
    // would dangle. The rows in use are namespace-scope constants.
    const Answers& answers;
    std::unique_ptr<juce::Component> face;
    std::unique_ptr<ZARRotaryModulationRings> rings;
};

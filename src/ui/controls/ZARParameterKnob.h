#pragma once

#include "ui/controls/ZARParameterControlBase.h"
#include "ui/controls/layers/ZARKnobLayerGroupBase.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class ZARKnobContainer;

// The draggable part of every knob and slider: its value is a plain value of the parameter's current
// mapping, written normalised with host notification; a drag is one host gesture. It paints nothing:
// its one layer group draws it from its value.
class ZARParameterKnob : public juce::Slider,
                         public juce::Slider::Listener,
                         public ZARParameterControlBase
{
public:
    ZARParameterKnob (ZARProcessorInterface* processorInterface, ZARKnobContainer* owner);
    ~ZARParameterKnob() override;

    // Builds the layer group of a knob type and installs it.
    void createKnobLayerGroup (int knobType);
    // Replaces the layer group: takes its drag style, and the knob its control size.
    void installLayerGroup (std::unique_ptr<ZARKnobLayerGroupBase> group);
    ZARKnobLayerGroupBase* getLayerGroup() const noexcept { return layerGroup.get(); }
    ZARKnobContainer* getOwner() const noexcept { return owner; }

    void enablementChanged() override;
    void resized() override;
    // The framework's slider look would draw its thumb at the origin: the knob is never laid out as one.
    void paint (juce::Graphics&) override {}

    void sliderValueChanged (juce::Slider*) override;
    void sliderDragStarted (juce::Slider*) override;
    void sliderDragEnded (juce::Slider*) override;

    void handleParameterValueChanged (float normalisedValue, float plainValue) override;
    void handleParameterAttached() override;
    void handleMappingSkipModelChanged() override;
    void handleModulatorConnectionChanged() override;

    // Pixels of drag that cover the whole range.
    static constexpr int dragDistance = 185;

    // Normalised values the layer group last drew; kept by the container's frame refresh.
    float drawnValue = -1.0f;
    float drawnModulatedValue = -1.0f;

    // Every layer of the group, for example after the modulation slider changed its slot.
    void repaintAllLayers();

private:
    bool isHeldByUser() const;

    std::unique_ptr<ZARKnobLayerGroupBase> layerGroup;
    ZARKnobContainer* const owner;
    bool dragging = false;

    JUCE_DECLARE_NON_COPYABLE (ZARParameterKnob)
};

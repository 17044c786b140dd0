#pragma once

#include "ui/controls/ZARParameterKnob.h"
#include "ui/controls/ZARParameterLabel.h"
#include "ui/controls/ZARPropertyLabel.h"
#include "ui/controls/modulation/ZARModulationAssignmentDropdown.h"
#include "ui/controls/modulation/ZARModulationSlider.h"
#include "state/ZARModulationHighlightState.h"
#include "ui/kit/ZARComponent.h"

#include <functional>
#include <memory>

// A knob or slider with its name / value label, styled by an integer knob type. It paints nothing: it
// lays its children out from the layer group's answers, moves the label between name and value, and
// once per frame repaints only the value layers while the shown values move, with its image cache off.
class ZARKnobContainer : public ZARComponent,
                         public ZARParameterControlBase,
                         public juce::DragAndDropTarget,
                         public juce::Slider::Listener,
                         public ZARModulationHighlightState::Listener
{
public:
    explicit ZARKnobContainer (ZARProcessorInterface* processorInterface);
    ~ZARKnobContainer() override;

    void setKnobType (int type);
    int getKnobType() const noexcept { return knobType; }

    ZARParameterKnob& getKnob() noexcept { return knob; }
    ZARParameterLabel& getParameterLabel() noexcept { return *parameterLabel; }
    ZARPropertyLabel& getPropertyLabel() noexcept { return *propertyLabel; }

    ZARModulationSlider& getModulationSlider() noexcept { return *modulationSlider; }
    ZARModulationAssignmentDropdown& getAssignmentDropdown() noexcept { return *assignmentDropdown; }
    // The modulator slot of the modulation slider, −1 while it is unbound; the knob's modulation layers draw it.
    int getModulatorSlot() const noexcept { return modulationSlider->modulatorSlot; }
    // Shows a slot on the modulation layers without binding the slider, for drawing tests.
    void setModulatorSlot (int slot) { modulationSlider->modulatorSlot = slot; }

    // Binds the modulation slider to the shown modulator's amount while that modulator drives the parameter.
    void handleModulatorConnectionChanged() override;
    void modulationHighlightChanged() override { handleModulatorConnectionChanged(); }
    void messageReceived (const ZARMessage* message) override;

    bool isInterestedInDragSource (const SourceDetails& details) override;
    void itemDropped (const SourceDetails& details) override;
    bool shouldDrawDragImageWhenOver() override { return true; }

    void sliderValueChanged (juce::Slider* slider) override;
    void sliderDragStarted (juce::Slider* slider) override { sliderValueChanged (slider); }
    void sliderDragEnded (juce::Slider*) override { customModPreviewActive = false; }

    bool isCustomModPreviewActive() const noexcept { return customModPreviewActive; }
    // A container standing for modulator slot k's own control previews k on the controls it drives.
    void setCustomModulatorSlot (int slot) { customModulatorSlot = slot; }

    // Publishes where this control sits, for the modulation matrix overlay.
    void _placeFloatingPopup();
    // Selects the custom modulator of this container with its place in the editor.
    void updateEditorOverlayPosition();

    // Keeps the container's own size instead of the group's total bounds.
    bool leaveSizeFree = false;

    void resized() override;
    void paint (juce::Graphics&) override {}
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void onVBlankFrame() override;

    void handleParameterValueChanged (float normalisedValue, float plainValue) override;
    void handleParameterAttached() override;

    bool isAnimating() const noexcept { return animating; }
    // Replaces the on-screen test of the frame refresh, for tests without a window.
    void setShowingCheck (std::function<bool()> check) { showingCheck = std::move (check); }

protected:
    // Pointer tests, virtual so that tests can hover without a desktop window.
    virtual bool isPointerOverControl() const { return isMouseOverOrDragging (true); }
    virtual bool isPointerOnKnob() const { return knob.isMouseOverOrDragging (false); }
    virtual bool isPointerOnModulationWidgets() const
    {
        return modulationSlider->isMouseOverOrDragging (true) || assignmentDropdown->isMouseOverOrDragging (true);
    }

private:
    bool startedOnControl (const juce::MouseEvent& e) const;
    void postCustomModMessage (const juce::String& id);
    juce::Rectangle<int> computeLabelBounds (ZARKnobLayerGroupBase& group) const;
    void applyLabelStyle (ZARLabel& label, ZARKnobLayerGroupBase& group);
    void restoreImageCache();

    bool animating = false;
    ZARParameterKnob knob;
    int knobType = 3;
    std::unique_ptr<ZARPropertyLabel> propertyLabel;
    std::unique_ptr<ZARParameterLabel> parameterLabel;
    std::unique_ptr<ZARModulationSlider> modulationSlider;
    std::unique_ptr<ZARModulationAssignmentDropdown> assignmentDropdown;
    int customModulatorSlot = -1;
    bool customModPreviewActive = false;
    std::function<bool()> showingCheck;

    JUCE_DECLARE_NON_COPYABLE (ZARKnobContainer)
};

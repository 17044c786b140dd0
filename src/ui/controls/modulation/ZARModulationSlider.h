#pragma once

#include "core/ZARMessageListener.h"
#include "parameters/ZARParameterInfo.h"
#include "state/ZARModulationHighlightState.h"
#include "state/ZARModulationManager.h"
#include "ui/controls/ZARValueTreeControlBase.h"

#include <juce_gui_basics/juce_gui_basics.h>

class ZARKnobContainer;
class ZARParameter;

// The small circular handle that stands for one modulation: one modulator slot on one parameter. Its
// own value is only a drag offset that rests at 0; the amount and the depth range live in the node
// state, are read afresh for every paint and event and written straight to the tree (node state, not a
// host parameter, so no gesture). A dragged modulator dropped on it turns the modulation into a depth
// modulation. Message thread only.
class ZARModulationSlider : public juce::Slider,
                            public ZARValueTreeControlBase,
                            public juce::DragAndDropTarget,
                            public ZARMessageListener,
                            public ZARModulationHighlightState::Listener
{
public:
    // The right-click menu's item ids.
    enum MenuItem
    {
        setBiPolarItem = 1,
        setUniPolarItem,
        setBypassedItem,
        setActiveItem,
        viewInModMatrixItem,
        removeItem,
        removeDepthModItem,
        showModulatorPanelItem,
        showDepthModPanelItem,
        firstAddDepthModItem = 10 // the "Add depth mod" sub-menu lists nothing yet
    };

    // Stands for the modulator that feeds a depth modulation: which one it is, is not known here.
    static constexpr int depthSourceIndex = -1;

    ZARModulationSlider (ZARProcessorInterface* processorInterface, ZARKnobContainer* owner);
    ~ZARModulationSlider() override;

    // The value never follows the property: it is a drag offset.
    void handlePropertyChanged (const juce::Identifier&) override {}

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void modifierKeysChanged (const juce::ModifierKeys&) override;
    void paint (juce::Graphics&) override;

    void startedDragging() override;
    void stoppedDragging() override;
    void valueChanged() override;

    bool isInterestedInDragSource (const SourceDetails& details) override;
    void itemDropped (const SourceDetails& details) override;

    void modulationHighlightChanged() override;

    // One ring in a box: a 300° track through the top, the value arc (from the top, or symmetric about it
    // when bipolar) and a needle across the ring at the value. v is 0..1, 0.5 pointing straight up.
    static void drawModulationRing (juce::Graphics& g, juce::Rectangle<float> box, float v, float thickness, bool biPolar,
                                    ZARModulationManager::ColourPair colours, juce::Colour needleColour);

    bool hasDepthModulation();
    // What a depth-range edit addresses: the depth source unless shift asks for the slot's own amount.
    int getEditedIndex();

    bool isDragging() const noexcept { return dragging; }
    bool isMenuOpen() const noexcept { return menuOpen; }
    bool isShownModulator() const noexcept { return shownModulator; }

    ZARKnobContainer* const owner;
    int modulatorSlot = -1;
    int parameterIndex = -1;

protected:
    // Pointer tests, virtual so that tests can hover without a desktop window.
    virtual bool isPointerOver() const { return isMouseOver (false); }

private:
    using Kind = ZARModulationPropertyKind;

    ZARParameter* getParameter() const;
    ZARModulationManager* getModulationManager() const;
    int getShownModulator() const;
    juce::Identifier getPropertyName (Kind kind) const;
    juce::var readProperty (Kind kind);
    void writeProperty (Kind kind, const juce::var& value);
    void unhighlight();
    void postMessage (const juce::String& id, const juce::var& value = {});

    void showMenu (const juce::MouseEvent& e);
    void handleMenuResult (int itemId);

    float dragStartValue = 0.0f;
    float depthRangeAtDragStart = 0.0f;
    float amountAtDragStart = 0.0f;
    bool dragging = false;
    bool menuOpen = false;
    bool shiftHeld = false;
    bool shownModulator = false;

    JUCE_DECLARE_NON_COPYABLE (ZARModulationSlider)
};

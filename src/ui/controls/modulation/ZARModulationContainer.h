#pragma once

#include "parameters/ZARParameter.h"
#include "state/ZARModulationHighlightState.h"
#include "ui/controls/modulation/ZARModulationAssignmentDropdown.h"
#include "ui/controls/modulation/ZARModulationSlider.h"
#include "ui/kit/ZARComponent.h"

#include <functional>
#include <memory>

class ZARModulationManager;

// A transparent layer over a parameter control that has no knob container of its own. Bound to a
// modulatable parameter it takes dropped modulators, opens the modulation matrix on ctrl-click and
// tracks which modulator is assigned and shown; ordinary clicks pass through to the control beneath.
// Message thread only.
class ZARModulationContainer : public ZARComponent,
                               public juce::DragAndDropTarget,
                               public ZARParameter::Listener,
                               public ZARModulationHighlightState::Listener
{
public:
    // An optional modulation control shown for the assigned modulator; nothing in this product makes one.
    class ModulationControl : public juce::Component
    {
    public:
        explicit ModulationControl (ZARProcessorInterface* processorInterface);

        // Binds the slider to the shown modulator while it modulates the parameter; the dropdown stays hidden.
        void refresh();
        void resized() override;

        ZARModulationSlider slider;
        ZARModulationAssignmentDropdown dropdown;
        int parameterIndex = -1;

    private:
        ZARProcessorInterface* const processor;
    };

    explicit ZARModulationContainer (ZARProcessorInterface* processorInterface);
    ~ZARModulationContainer() override;

    // -1 unbinds. The owner binds only a modulatable parameter.
    void setParameter (int parameterIndex);
    ZARParameter* getParameter() const noexcept { return parameter; }
    int getAssignedModulator() const noexcept { return assignedModulator; }

    void setChild (std::unique_ptr<ModulationControl> newChild);
    ModulationControl* getChild() const noexcept { return child.get(); }

    bool hitTest (int x, int y) override;
    void mouseDown (const juce::MouseEvent&) override;
    void resized() override;

    bool isInterestedInDragSource (const SourceDetails& details) override;
    void itemDragEnter (const SourceDetails&) override;
    void itemDragExit (const SourceDetails&) override;
    void itemDropped (const SourceDetails& details) override;

    void parameterValueChanged (const juce::String&) override {}
    void modulatorConnectionChanged (const juce::String& parameterID, int slot) override;
    void modulationHighlightChanged() override;

    // Called with true when a drag enters, false when it leaves.
    std::function<void (bool)> onDragHover;
    // After a drop, select the parameter in the matrix and open it.
    bool openMatrixOnDrop = false;

protected:
    // Whether the drag-and-drop container around it (the editor) has a drag under way; virtual so that
    // tests can stand for a drag without a real mouse.
    virtual bool isEnclosingDragActive();

private:
    int findAssignedModulator() const;
    void updateChild();
    void openModMatrix();

    ZARModulationManager* const modulationManager;
    ZARParameter* parameter = nullptr;
    int boundIndex = -1;
    int assignedModulator = -1;
    std::unique_ptr<ModulationControl> child;

    JUCE_DECLARE_NON_COPYABLE (ZARModulationContainer)
};

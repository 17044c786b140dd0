#include "ui/controls/modulation/ZARModulationContainer.h"

#include "core/ZARMessageManagerInterface.h"
#include "core/ZARProcessorInterface.h"
#include "parameters/ZARParameterManagerInterface.h"
#include "state/ZARModulationManager.h"
#include "ui/controls/modulation/ZARModulationWidgetHelpers.h"

namespace
{
int shownModulatorOf (ZARProcessorInterface* processorInterface)
{
    auto* manager = processorInterface != nullptr ? processorInterface->getModulationManager() : nullptr;
    return manager != nullptr ? manager->getHighlightState().getDisplayedModulator() : -1;
}
} // namespace

ZARModulationContainer::ModulationControl::ModulationControl (ZARProcessorInterface* processorInterface)
    : slider (processorInterface, nullptr)
    , dropdown (processorInterface)
    , processor (processorInterface)
{
    addChildComponent (slider);
    addChildComponent (dropdown);
}

void ZARModulationContainer::ModulationControl::refresh()
{
    if (parameterIndex == -1)
        return;

    auto* parameters = processor != nullptr ? processor->getParameterManager() : nullptr;
    auto* bound = parameters != nullptr ? parameters->getParameter (parameterIndex) : nullptr;
    const auto shown = shownModulatorOf (processor);
    const auto slot = isModulatorConnected (processor, bound, shown) ? shown : -1;

    slider.detachFromProperty();
    slider.modulatorSlot = slot;
    if (slot != -1)
        slider.attachToProperty (bound->getInfo().nodeId, bound->getInfo().getModulationPropertyName (ZARModulationPropertyKind::amount, slot));
    dropdown.setVisible (false);
}

void ZARModulationContainer::ModulationControl::resized()
{
    slider.setBounds (getLocalBounds());
}

//==============================================================================
ZARModulationContainer::ZARModulationContainer (ZARProcessorInterface* processorInterface)
    : ZARComponent (processorInterface)
    , ZARModulationHighlightState::Listener (processorInterface)
    , modulationManager (processorInterface != nullptr ? processorInterface->getModulationManager() : nullptr)
{
    // Clicks belong to the control beneath; only children and the cases of hitTest land here.
    setInterceptsMouseClicks (false, true);
    // Listens to the highlight state only while a parameter is bound.
    if (modulationManager != nullptr)
        modulationManager->getHighlightState().removeListener (this);
}

ZARModulationContainer::~ZARModulationContainer()
{
    if (parameter != nullptr)
        parameter->removeListener (this);
    child.reset();
    onDragHover = nullptr;
}

void ZARModulationContainer::setParameter (int parameterIndex)
{
    if (parameter != nullptr)
        parameter->removeListener (this);
    if (modulationManager != nullptr)
        modulationManager->getHighlightState().removeListener (this);

    parameter = nullptr;
    boundIndex = parameterIndex;
    if (parameterIndex != -1)
    {
        auto* parameters = processor != nullptr ? processor->getParameterManager() : nullptr;
        parameter = parameters != nullptr ? parameters->getParameter (parameterIndex) : nullptr;
        if (parameter != nullptr)
            parameter->addListener (this);
        if (modulationManager != nullptr)
            modulationManager->getHighlightState().addListener (this); // never twice
    }

    if (child != nullptr)
    {
        child->parameterIndex = parameterIndex;
        child->slider.parameterIndex = parameterIndex;
        child->dropdown.parameterIndex = parameterIndex;
    }

    if (parameter != nullptr)
    {
        assignedModulator = findAssignedModulator();
        updateChild();
    }
}

void ZARModulationContainer::setChild (std::unique_ptr<ModulationControl> newChild)
{
    child = std::move (newChild);
    if (child == nullptr)
        return;
    addChildComponent (*child);
    child->setBounds (getLocalBounds());
}

int ZARModulationContainer::findAssignedModulator() const
{
    const auto shown = shownModulatorOf (processor);
    return isModulatorConnected (processor, parameter, shown) ? shown : -1;
}

void ZARModulationContainer::updateChild()
{
    if (child == nullptr)
        return;
    child->setVisible (assignedModulator != -1);
    child->refresh();
}

void ZARModulationContainer::modulationHighlightChanged()
{
    if (parameter == nullptr)
        return;
    const auto assigned = findAssignedModulator();
    if (assigned == assignedModulator)
        return;
    assignedModulator = assigned;
    updateChild();
}

void ZARModulationContainer::modulatorConnectionChanged (const juce::String& parameterID, int)
{
    if (parameter == nullptr || parameterID != parameter->getParameterID())
        return;
    assignedModulator = findAssignedModulator();
    updateChild();
}

//==============================================================================
bool ZARModulationContainer::hitTest (int x, int y)
{
    // A ctrl-click anywhere on the control, and any drop, must land here.
    if (juce::ModifierKeys::getCurrentModifiers().isCtrlDown())
        return true;
    if (isEnclosingDragActive())
        return true;
    return juce::Component::hitTest (x, y);
}

bool ZARModulationContainer::isEnclosingDragActive()
{
    auto* dragContainer = juce::DragAndDropContainer::findParentDragContainerFor (this);
    return dragContainer != nullptr && dragContainer->isDragAndDropActive();
}

void ZARModulationContainer::mouseDown (const juce::MouseEvent&)
{
    if (parameter != nullptr)
        openModMatrix();
}

void ZARModulationContainer::openModMatrix()
{
    const auto bounds = getBoundsInEditor();
    if (modulationManager != nullptr)
        modulationManager->getMatrixState().setSelectedParameter (boundIndex, bounds, bounds);
    if (auto* bus = processor != nullptr ? processor->getMessageManager() : nullptr)
        bus->postMessage ("OPEN_MOD_MATRIX");
}

void ZARModulationContainer::resized()
{
    if (child != nullptr)
        child->setBounds (getLocalBounds());
}

//==============================================================================
bool ZARModulationContainer::isInterestedInDragSource (const SourceDetails& details)
{
    const auto dragged = getDraggedModulatorIndex (details.description);
    return parameter != nullptr && dragged >= 0 && modulationManager != nullptr
           && modulationManager->canConnectModulator (boundIndex, dragged);
}

void ZARModulationContainer::itemDragEnter (const SourceDetails&)
{
    if (onDragHover)
        onDragHover (true);
}

void ZARModulationContainer::itemDragExit (const SourceDetails&)
{
    if (onDragHover)
        onDragHover (false);
}

void ZARModulationContainer::itemDropped (const SourceDetails& details)
{
    const auto dragged = getDraggedModulatorIndex (details.description);
    if (parameter == nullptr || modulationManager == nullptr || dragged < 0)
        return;

    // Read before connecting, which may take a moment the user spends releasing keys.
    const auto mods = juce::ModifierKeys::getCurrentModifiers();
    const auto index = boundIndex;
    modulationManager->connectModulator (index, dragged);
    modulationManager->getQuickViewState().requestQuickView (index, dragged);
    if (mods.isShiftDown() && mods.isAltDown() && ! mods.isRightButtonDown())
        modulationManager->setBiPolar (index, dragged, true);
    if (openMatrixOnDrop)
        openModMatrix();
}

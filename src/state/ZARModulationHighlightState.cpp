/*
 * Tracks the highlighted and the selected modulator slot separately and tells listeners after a
 * change. Selecting sets both, while the other methods clear highlights and leave the selection,
 * so getDisplayedModulator() gives the same answer before and after them. A slot of -1 means none.
 */
#include "state/ZARModulationHighlightState.h"

#include "core/ZARProcessorInterface.h"
#include "state/ZARModulationManager.h"

namespace
{
ZARModulationHighlightState* findHighlightState (ZARProcessorInterface* processorInterface)
{
    if (processorInterface != nullptr)
        if (auto* manager = processorInterface->getModulationManager())
            return &manager->getHighlightState();
    return nullptr;
}
} // namespace

ZARModulationHighlightState::Listener::Listener (ZARProcessorInterface* processorInterface)
    : highlightProcessor (processorInterface)
{
    if (auto* state = findHighlightState (highlightProcessor))
        state->addListener (this);
}

ZARModulationHighlightState::Listener::~Listener()
{
    // The state is looked up again, not remembered, so a manager that is already null is skipped.
    // The processor itself must outlive the listener.
    if (auto* state = findHighlightState (highlightProcessor))
        state->removeListener (this);
}

void ZARModulationHighlightState::setSelectedModulator (int slot)
{
    // Both must match: after slot 3 is selected and then unhighlighted, selecting 3 again has to
    // restore its highlight.
    if (highlightedModulator == slot && selectedModulator == slot)
        return;

    highlightedModulator = slot;
    selectedModulator = slot;
    notify();
}

void ZARModulationHighlightState::unhighlightModulator (int slot)
{
    // A late call for slot 2 does nothing once slot 5 has taken the highlight.
    if (highlightedModulator != slot)
        return;

    highlightedModulator = -1;
    notify();
}

void ZARModulationHighlightState::sanitizeModulationHighlightState (int slot)
{
    if (highlightedModulator == slot)
        highlightedModulator = -1;
    if (defaultHighlightedModulator == slot)
        defaultHighlightedModulator = -1;
    notify();
}

void ZARModulationHighlightState::resetToDefaultHighlight()
{
    highlightedModulator = -1;
    defaultHighlightedModulator = defaultModulator;
    notify();
}

void ZARModulationHighlightState::notify()
{
    listeners.callExcludingOnMessageThread (nullptr, [] (Listener& l)
                                            { l.modulationHighlightChanged(); });
}

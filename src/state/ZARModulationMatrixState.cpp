/*
 * Keeps the matrix focus on a modulator or a parameter and notifies listeners when it moves.
 * selectionBounds serves both kinds of focus, so each setter overwrites it.
 */
#include "state/ZARModulationMatrixState.h"

void ZARModulationMatrixState::setSelectedModulator (int slot, const juce::Rectangle<float>& bounds, const juce::Path& outline)
{
    // A negative slot clears the modulator without dropping a parameter focus. When focus does
    // switch, this first notification goes out before the new slot and shapes are stored.
    if (slot >= 0 && selectedParameter != -1)
    {
        selectedParameter = -1;
        notifyParameterChanged();
    }

    // Repeating a visible focus also ignores new bounds, so a moved control does not update them
    // this way.
    if (slot == selectedModulator && hasVisibleSelection())
        return;

    selectedModulator = slot;
    selectionBounds = bounds;
    modulatorOutline = outline;
    notifyModulatorChanged();
}

void ZARModulationMatrixState::setSelectedParameter (int parameterIndex, const juce::Rectangle<float>& bounds, const juce::Rectangle<float>& secondBounds)
{
    if (parameterIndex >= 0 && selectedModulator != -1)
    {
        selectedModulator = -1;
        notifyModulatorChanged();
    }

    if (parameterIndex == selectedParameter && hasVisibleSelection())
        return;

    selectedParameter = parameterIndex;
    // For example, y 50 with height -20 gives parameterBounds a top of 30 and a height of 0.
    selectionBounds = bounds;
    // The second rectangle lines up with the first vertically; a flipped first one collapses it.
    parameterBounds = { secondBounds.getX(), juce::jmin (bounds.getY(), bounds.getBottom()),
                        secondBounds.getWidth(), juce::jmax (0.0f, bounds.getHeight()) };
    modulatorOutline.clear();
    notifyParameterChanged();
}

void ZARModulationMatrixState::notifyModulatorChanged()
{
    listeners.callExcludingOnMessageThread (nullptr, [] (Listener& l)
                                            { l.selectedModulatorChanged(); });
}

void ZARModulationMatrixState::notifyParameterChanged()
{
    listeners.callExcludingOnMessageThread (nullptr, [] (Listener& l)
                                            { l.selectedParameterChanged(); });
}

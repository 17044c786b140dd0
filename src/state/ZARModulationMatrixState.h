#pragma once

#include "parameters/ZARSafeListenerList.h"

#include <juce_graphics/juce_graphics.h>

class ZARProcessorInterface;

// Which modulator or which parameter the modulation matrix view is focused on, with the screen
// shapes to point at (editor coordinates). Message thread only.
class ZARModulationMatrixState
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void selectedModulatorChanged() = 0;
        virtual void selectedParameterChanged() = 0;
    };

    explicit ZARModulationMatrixState (ZARProcessorInterface* processorInterface)
        : processor (processorInterface) {}

    // Focusing a modulator drops a parameter focus and the other way round.
    void setSelectedModulator (int slot, const juce::Rectangle<float>& bounds, const juce::Path& outline);
    void setSelectedParameter (int parameterIndex, const juce::Rectangle<float>& bounds, const juce::Rectangle<float>& secondBounds);

    int getSelectedModulator() const { return selectedModulator; }
    int getSelectedParameter() const { return selectedParameter; }
    const juce::Rectangle<float>& getSelectionBounds() const { return selectionBounds; }
    const juce::Path& getModulatorOutline() const { return modulatorOutline; }
    const juce::Rectangle<float>& getParameterBounds() const { return parameterBounds; }

    void addListener (Listener* listener) { listeners.add (listener); }
    void removeListener (Listener* listener) { listeners.remove (listener); }

private:
    // A focus that was never given a visible rectangle is stored again even when it is the same.
    bool hasVisibleSelection() const { return selectionBounds.getWidth() > 0.0f && selectionBounds.getHeight() > 0.0f; }
    void notifyModulatorChanged();
    void notifyParameterChanged();

    ZARProcessorInterface* processor = nullptr;
    int selectedModulator = -1;
    int selectedParameter = -1;
    juce::Rectangle<float> selectionBounds;
    juce::Path modulatorOutline;
    juce::Rectangle<float> parameterBounds;
    ZARSafeListenerList<Listener> listeners;

    JUCE_DECLARE_NON_COPYABLE (ZARModulationMatrixState)
};

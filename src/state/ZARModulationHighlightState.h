#pragma once

#include "parameters/ZARSafeListenerList.h"

class ZARProcessorInterface;

// Which modulator slot the modulation widgets of every control draw as highlighted. Message thread only.
class ZARModulationHighlightState
{
public:
    // Registers with the instance's highlight state for as long as it lives.
    class Listener
    {
    public:
        explicit Listener (ZARProcessorInterface* processorInterface);
        virtual ~Listener();

        // Listeners compare getDisplayedModulator() with their own slot and repaint only on a change.
        virtual void modulationHighlightChanged() = 0;

    protected:
        ZARProcessorInterface* const highlightProcessor;

    private:
        JUCE_DECLARE_NON_COPYABLE (Listener)
    };

    explicit ZARModulationHighlightState (ZARProcessorInterface* processorInterface)
        : processor (processorInterface) {}

    void setSelectedModulator (int slot);
    void unhighlightModulator (int slot);
    // Forgets a slot whose assignment went away.
    void sanitizeModulationHighlightState (int slot);
    void resetToDefaultHighlight();

    // The one value the widgets draw from: the last selected slot, else the default.
    int getDisplayedModulator() const { return selectedModulator != -1 ? selectedModulator : defaultModulator; }

    int getHighlightedModulator() const { return highlightedModulator; }
    int getDefaultHighlightedModulator() const { return defaultHighlightedModulator; }
    int getSelectedModulator() const { return selectedModulator; }
    int getDefaultModulator() const { return defaultModulator; }

    void addListener (Listener* listener) { listeners.add (listener); }
    void removeListener (Listener* listener) { listeners.remove (listener); }

private:
    void notify();

    ZARProcessorInterface* processor = nullptr;
    int highlightedModulator = -1;
    int defaultHighlightedModulator = -1;
    int selectedModulator = -1;
    int defaultModulator = -1;
    ZARSafeListenerList<Listener> listeners;

    JUCE_DECLARE_NON_COPYABLE (ZARModulationHighlightState)
};

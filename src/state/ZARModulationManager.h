#pragma once

#include "core/ZARMessageListener.h"
#include "core/ZARProcessorAccess.h"
#include "state/ZARModulationHighlightState.h"
#include "state/ZARModulationMatrixState.h"
#include "state/ZARModulatorQuickViewState.h"
#include "parameters/ZARParameterInfo.h"
#include "parameters/ZARSafeListenerList.h"

#include <juce_data_structures/juce_data_structures.h>

#include <memory>

class ZARParameter;

// Edits modulator assignments: a modulator slot connected from the modulation source node to a
// modulatable parameter, with its settings kept as properties on the parameter's node state tree.
// The manager stores nothing of an assignment itself. Message thread only.
class ZARModulationManager : public ZARProcessorAccess,
                             public ZARMessageListener
{
public:
    // Registers with the instance's modulation manager for as long as it lives.
    class Listener
    {
    public:
        explicit Listener (ZARProcessorInterface* processorInterface);
        virtual ~Listener();

        virtual void connectionBypassChanged (int /*parameterIndex*/, int /*slot*/) {}

    protected:
        ZARProcessorInterface* const modulationProcessor;

    private:
        JUCE_DECLARE_NON_COPYABLE (Listener)
    };

    // What every modulation widget draws a modulation in: bright for arcs and lines, dark for depth ranges.
    struct ColourPair
    {
        juce::uint32 bright, dark;
    };
    static constexpr ColourPair highlightedColours { 0xfffbcb15, 0xffa78500 };
    static constexpr ColourPair normalColours { 0xff8d7aff, 0xff665cea };
    static constexpr ColourPair bypassedColours { 0xffa6aec0, 0xff6f788a };

    // The graph node that modulators come from; no node of this product has it, so no connection forms.
    static constexpr juce::uint32 modulationSourceNode = (juce::uint32) -1;

    explicit ZARModulationManager (ZARProcessorInterface* processorInterface);
    ~ZARModulationManager() override;

    // No clamping here: the widgets keep the amount in -1..1.
    void setModulationAmount (int parameterIndex, int slot, float amount);
    float getModulationAmount (int parameterIndex, int slot);
    float getDepthModRange (int parameterIndex, int slot);
    bool isBypassed (int parameterIndex, int slot);
    bool isBiPolar (int parameterIndex, int slot);
    void setBiPolar (int parameterIndex, int slot, bool shouldBeBiPolar);

    void connectModulator (int parameterIndex, int slot);
    void convertToDepthModulation (int parameterIndex, int slot);
    void removeModulation (int parameterIndex, int slot);
    void removeDepthModulation (int parameterIndex, int sanitizeSlot, int slot);
    bool canConnectModulator (int parameterIndex, int slot);

    // The caller writes the bypass property itself first.
    void sendConnectionBypassChangedMessage (int parameterIndex, int slot);

    // Whether the editor has a modulation matrix to open; none in this product, so controls offer none.
    bool modMatrixAvailable = false;

    ZARModulationMatrixState& getMatrixState() { return *matrixState; }
    ZARModulationHighlightState& getHighlightState() { return *highlightState; }
    ZARModulatorQuickViewState& getQuickViewState() { return *quickViewState; }

    void addListener (Listener* listener) { listeners.add (listener); }
    void removeListener (Listener* listener) { listeners.remove (listener); }

private:
    using Kind = ZARModulationPropertyKind;

    ZARParameter* findParameter (int parameterIndex);
    juce::ValueTree findNodeState (const ZARParameterInfo& info);
    void writeProperty (int parameterIndex, int slot, Kind kind, const juce::var& value);
    juce::var readProperty (int parameterIndex, int slot, Kind kind);
    void addSourceConnection (const ZARParameterInfo& info, int slot);
    void removeSourceConnection (const ZARParameterInfo& info, int slot);
    void countCreation (int counterKind);

    ZARSafeListenerList<Listener> listeners;
    std::unique_ptr<ZARModulationMatrixState> matrixState;
    std::unique_ptr<ZARModulationHighlightState> highlightState;
    std::unique_ptr<ZARModulatorQuickViewState> quickViewState;

    JUCE_DECLARE_NON_COPYABLE (ZARModulationManager)
};

#pragma once

#include "state/ZARModulationHighlightState.h"
#include "state/ZARModulationManager.h"
#include "ui/controls/layers/ZARKnobLayerBase.h"

#include <vector>

// The top layer of a rotary knob: the value track up to the modulated value, a tick at the knob's own
// value and, while the shown slot modulates the parameter, the modulation arc (with depth ranges and
// ticks when the modulation is itself depth-modulated).
class ZARRotaryModulationRings : public ZARKnobLayerBase,
                                 public ZARModulationManager::Listener,
                                 public ZARModulationHighlightState::Listener
{
public:
    struct Geometry
    {
        juce::Point<float> centre;
        float ringWidth = 0.0f;
        float ringGap = 0.0f;
        float valueArcWidth = 0.0f;
        float knobDiameter = 0.0f;
        float valueArcRadius = 0.0f;
    };

    // One stroke of a paint, kept apart from the rasteriser so that its geometry can be checked.
    struct Stroke
    {
        juce::Path path;
        juce::Colour colour;
        juce::PathStrokeType type;
    };

    ZARRotaryModulationRings (ZARParameterKnob& knob, const Geometry& geometry);
    ~ZARRotaryModulationRings() override;

    void paint (juce::Graphics& g) override;
    // The strokes of a paint, bottom first; geometry that is not finite is never among them.
    std::vector<Stroke> buildStrokes();

    void connectionBypassChanged (int parameterIndex, int slot) override;
    void modulationHighlightChanged() override;

    float getModulationRingRadius() const { return geometry.ringWidth / 2.0f + geometry.knobDiameter / 2.0f + geometry.ringGap; }
    bool isRingHighlighted() const noexcept { return isHighlighted; }

    const Geometry geometry;

private:
    int getShownSlot() const;
    int getDisplayedModulator() const;
    void addModulationStrokes (std::vector<Stroke>& strokes, float p);
    void addArc (std::vector<Stroke>& strokes, float from, float to, juce::Colour colour);
    void addTicks (std::vector<Stroke>& strokes, float p, float x, bool bipolar);
    static void addIfFinite (std::vector<Stroke>& strokes, Stroke stroke);

    bool isHighlighted = false;
};

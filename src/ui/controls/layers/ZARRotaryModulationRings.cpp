/*
 * Draws a rotary knob's value arc, value tick and modulation arcs. Each paint has buildStrokes
 * collect a new list, modulation first, then the track and the tick, and strokes it in that order,
 * so later entries lie on top. The listener callbacks decide whether to repaint; the strokes
 * themselves are built from the current state of the knob, the modulation manager and the audio
 * graph. Modulation is shown for one slot, the one the knob's container names, and only while the
 * graph has that connection.
 */
#include "ui/controls/layers/ZARRotaryModulationRings.h"

#include "core/ZARProcessorInterface.h"
#include "engine/ZARAudioGraphManagerInterface.h"
#include "parameters/ZARParameterManagerInterface.h"
#include "ui/controls/ZARKnobContainer.h"
#include "ui/controls/ZARParameterKnob.h"

namespace
{
constexpr juce::uint32 trackDark = 0xff6f788a, trackLight = 0xffc9c9d2, depthTick = 0x801e1e1e;

bool isFinite (const juce::Path& path)
{
    const auto b = path.getBounds();
    return std::isfinite (b.getX()) && std::isfinite (b.getY()) && std::isfinite (b.getWidth()) && std::isfinite (b.getHeight());
}
} // namespace

ZARRotaryModulationRings::ZARRotaryModulationRings (ZARParameterKnob& knob, const Geometry& g)
    : ZARKnobLayerBase (knob)
    , ZARModulationManager::Listener (knob.getParameterProcessor())
    , ZARModulationHighlightState::Listener (knob.getParameterProcessor())
    , geometry (g)
{
}

ZARRotaryModulationRings::~ZARRotaryModulationRings() = default;

int ZARRotaryModulationRings::getShownSlot() const
{
    auto* container = parameterKnob->getOwner();
    return container != nullptr ? container->getModulatorSlot() : -1;
}

// Returns -1 when the processor or its manager is missing, the same value getShownSlot uses for a
// knob without a container.
int ZARRotaryModulationRings::getDisplayedModulator() const
{
    auto* processor = parameterKnob->getParameterProcessor();
    auto* manager = processor != nullptr ? processor->getModulationManager() : nullptr;
    return manager != nullptr ? manager->getHighlightState().getDisplayedModulator() : -1;
}

void ZARRotaryModulationRings::connectionBypassChanged (int parameterIndex, int slot)
{
    // Arcs of other parameters or slots are not drawn here, so their changes need no repaint.
    if (parameterIndex == parameterKnob->getParameterIndex() && slot == getShownSlot())
        repaint();
}

void ZARRotaryModulationRings::modulationHighlightChanged()
{
    const auto slot = getShownSlot();
    // Slot and displayed modulator can both be -1 and would then compare equal, so the slot is
    // tested by itself first.
    const auto highlighted = parameterKnob->getOwner() != nullptr && slot != -1 && slot == getDisplayedModulator();
    if (highlighted == isHighlighted)
        return;

    isHighlighted = highlighted;
    repaint();
}

void ZARRotaryModulationRings::addIfFinite (std::vector<Stroke>& strokes, Stroke stroke)
{
    // A stroke whose geometry is not a number would be handed to the rasteriser as garbage.
    if (isFinite (stroke.path))
        strokes.push_back (std::move (stroke));
}

void ZARRotaryModulationRings::addArc (std::vector<Stroke>& strokes, float from, float to, juce::Colour colour)
{
    const auto r = getModulationRingRadius();
    juce::Path arc;
    // Both angles are held inside the sweep, so an arc from 0.9 to 1.3 is drawn from 0.9 to 1. It
    // may also run backwards, from above to, as a negative amount makes it do.
    arc.addCentredArc (geometry.centre.x, geometry.centre.y, r, r, 0.0f, getAngleForProportion (from), getAngleForProportion (to), true);
    // Butt ends let adjoining arcs meet at their common proportion without overlapping.
    addIfFinite (strokes, { arc, colour, juce::PathStrokeType (geometry.ringWidth, juce::PathStrokeType::mitered, juce::PathStrokeType::butt) });
}

// Marks a limit with a short arc, 0.01 of the range long. In the bipolar case x is the full width
// and is halved for each side: p = 0.5 and x = 0.4 start ticks at 0.7 and 0.3, while the other
// case starts one at 0.9.
void ZARRotaryModulationRings::addTicks (std::vector<Stroke>& strokes, float p, float x, bool bipolar)
{
    const juce::Colour colour (depthTick);
    if (bipolar)
    {
        addArc (strokes, p + x / 2.0f, p + x / 2.0f + 0.01f, colour);
        addArc (strokes, p - x / 2.0f, p - x / 2.0f + 0.01f, colour);
    }
    else
    {
        addArc (strokes, p + x, p + x + 0.01f, colour);
    }
}

void ZARRotaryModulationRings::addModulationStrokes (std::vector<Stroke>& strokes, float p)
{
    auto* parameter = parameterKnob->getParameter();
    auto* processor = parameterKnob->getParameterProcessor();
    const auto slot = getShownSlot();
    // The slot has to be known before the channel is computed: -1 would point to the channel below
    // this parameter's first one.
    if (! parameterKnob->isAttached() || parameter == nullptr || parameterKnob->getOwner() == nullptr || slot == -1
        || processor == nullptr || ! parameter->getInfo().modulatable)
        return;

    auto* graph = processor->getAudioGraphManager();
    auto* manager = processor->getModulationManager();
    const auto& info = parameter->getInfo();
    const auto node = (juce::uint32) info.nodeId;
    // The slots of a parameter use consecutive channels of its node: base 8 and slot 3 give
    // channel 11.
    const auto channel = info.modulationChannelBase + slot;
    if (graph == nullptr || manager == nullptr || ! graph->isConnected (ZARModulationManager::modulationSourceNode, 0, node, channel))
        return;

    const auto index = parameterKnob->getParameterIndex();
    const auto bipolar = manager->isBiPolar (index, slot);
    const auto bypassed = manager->isBypassed (index, slot);
    const auto shown = getDisplayedModulator();
    auto amount = manager->getModulationAmount (index, slot);
    // From here on a bipolar amount is the full width of the swing: 0.2 becomes 0.4, drawn from p
    // - 0.2 to p + 0.2.
    if (bipolar)
        amount *= 2.0f;

    const auto mainArc = [&] (juce::Colour colour)
    {
        const auto start = bipolar ? p - amount / 2.0f : p;
        addArc (strokes, start, start + amount, colour);
    };

    // Without the flag the connection gets one plain arc; with it, the depth range and its ticks
    // are added below.
    if (! graph->getNodeChannelFlag (node, channel))
    {
        // Bypass takes precedence over highlighting.
        const auto& pair = bypassed ? ZARModulationManager::bypassedColours
                                    : (shown == slot ? ZARModulationManager::highlightedColours : ZARModulationManager::normalColours);
        mainArc (juce::Colour (pair.bright));
        return;
    }

    auto depth = manager->getDepthModRange (index, slot);
    if (bipolar)
        depth *= 2.0f;

    // Unlike the plain case, no shown modulator counts as highlighted here.
    const auto& pair = bypassed ? ZARModulationManager::bypassedColours
                                : ((shown == slot || shown == -1) ? ZARModulationManager::highlightedColours : ZARModulationManager::normalColours);
    mainArc (juce::Colour (pair.bright));

    const juce::Colour dark (pair.dark);
    if (bipolar)
    {
        // With p = 0.5 and, after doubling, amount 0.4 and depth 0.2, the bright arc spans 0.3 to
        // 0.7 and the dark ones continue to 0.8 and down to 0.2.
        addArc (strokes, p + amount / 2.0f, p + amount / 2.0f + depth / 2.0f, dark);
        addArc (strokes, p - amount / 2.0f, p - amount / 2.0f - depth / 2.0f, dark);
    }
    else
    {
        addArc (strokes, p + amount, p + amount + depth, dark);
    }

    // Added after the arcs so that they stay visible on top. They mark both ends of the dark
    // range: in the example 0.7 and 0.3, then 0.8 and 0.2.
    addTicks (strokes, p, amount, bipolar);
    addTicks (strokes, p, amount + depth, bipolar);
}

std::vector<ZARRotaryModulationRings::Stroke> ZARRotaryModulationRings::buildStrokes()
{
    std::vector<Stroke> strokes;
    const auto p = getValueProportion();
    const auto angle = getAngleForProportion (p);

    // Stays at the knob's own angle when the knob is unattached or there is no parameter manager
    // to ask.
    auto modulatedAngle = angle;
    auto* processor = parameterKnob->getParameterProcessor();
    if (parameterKnob->isAttached() && processor != nullptr && processor->getParameterManager() != nullptr)
        modulatedAngle = getAngleForProportion (processor->getParameterManager()->getModulatedValue (parameterKnob->getParameterIndex()));

    addModulationStrokes (strokes, p);

    const auto& c = geometry.centre;
    const auto r1 = geometry.valueArcRadius;
    const juce::PathStrokeType trackStroke (geometry.valueArcWidth, juce::PathStrokeType::mitered, juce::PathStrokeType::rounded);
    juce::Path rest, reached;
    rest.addCentredArc (c.x, c.y, r1, r1, 0.0f, modulatedAngle, getRotaryEnd(), true);
    // Both track arcs end at the modulated angle, with rounded caps that overlap there; the
    // reached part is added second, so its cap is the visible one.
    reached.addCentredArc (c.x, c.y, r1, r1, 0.0f, getRotaryStart(), modulatedAngle, true);
    addIfFinite (strokes, { rest, juce::Colour (trackDark), trackStroke });
    addIfFinite (strokes, { reached, juce::Colour (trackLight), trackStroke });

    juce::Path tick;
    // The tick keeps the unmodulated angle, so it parts from the joint of the arcs while
    // modulation is active. On the small macro knob it reaches from radius 30 to 36 + 1 = 37.
    tick.startNewSubPath (pointOnCircle (c, geometry.knobDiameter / 2.0f, angle));
    tick.lineTo (pointOnCircle (c, r1 + geometry.valueArcWidth / 2.0f, angle));
    addIfFinite (strokes, { tick, juce::Colour (trackLight), juce::PathStrokeType (geometry.valueArcWidth, juce::PathStrokeType::mitered, juce::PathStrokeType::butt) });
    return strokes;
}

void ZARRotaryModulationRings::paint (juce::Graphics& g)
{
    for (const auto& stroke : buildStrokes())
    {
        g.setColour (stroke.colour);
        g.strokePath (stroke.path, stroke.type);
    }
}

/*
 * Builds and lays out the column's controls and keeps their enabled state and the veil in step
 * with the bypass switch. The switch's toggle state is the only record of the bypass here: a click
 * or a finished preset load leads to refreshBypassState, which reads it, sets the children and
 * asks for a repaint, and paintOverChildren reads it again to decide on the veil. The constructor
 * creates every control, so the other methods use them without null checks.
 */
#include "ui/editor/ZARCoreEffectLfoPanel.h"

#include "constants/ZARHelpText.h"
#include "core/ZARMessage.h"
#include "core/ZARMessageManagerInterface.h"
#include "core/ZARProcessorInterface.h"
#include "ui/controls/ZARButton.h"
#include "ui/controls/ZARKnobContainer.h"
#include "ui/editor/ZAREffectMorphingLFODisplay.h"
#include "ui/editor/ZAREffectPanelControls.h"
#include "ui/kit/ZARDrawingHelpers.h"

namespace
{
constexpr int depthKnobType = 3;
constexpr int smallKnobType = 5;
constexpr float veilCorner = 7.0f;
} // namespace

ZARCoreEffectLfoPanel::ZARCoreEffectLfoPanel (ZARProcessorInterface* processorInterface)
    : ZARComponent (processorInterface)
{
    using namespace ZAREffectPanelControls;

    lfoDisplay = std::make_unique<ZAREffectMorphingLFODisplay> (processorInterface);
    addAndMakeVisible (*lfoDisplay);

    depthKnob = makeKnob (processorInterface, depthKnobType, buildModulationDepthTooltip ("the effect"));
    addAndMakeVisible (*depthKnob);
    rateKnob = makeKnob (processorInterface, smallKnobType, ZARHelpText::lfoRate);
    addAndMakeVisible (*rateKnob);
    shapeKnob = makeKnob (processorInterface, smallKnobType, ZARHelpText::lfoShape);
    addAndMakeVisible (*shapeKnob);
    randomizeKnob = makeKnob (processorInterface, smallKnobType, ZARHelpText::lfoRandomize);
    addAndMakeVisible (*randomizeKnob);
    offsetKnob = makeKnob (processorInterface, smallKnobType, ZARHelpText::lfoStereoOffset);
    addAndMakeVisible (*offsetKnob);

    bypassButton = makeBypassSwitch (processorInterface, ZARHelpText::lfoModulationBypass);
    bypassButton->onClick = [this]
    { refreshBypassState(); };
    addAndMakeVisible (*bypassButton);
    syncButton = makeTextSwitch (processorInterface, "Sync", ZARHelpText::lfoRateSync);
    addAndMakeVisible (*syncButton);
    snapButton = makeTextSwitch (processorInterface, "Snap", ZARHelpText::lfoShapeSnap);
    addAndMakeVisible (*snapButton);
    stereoRandomizeButton = makeIconSwitch (processorInterface, ZARBinaryAssets::stereoRandomize(), ZARHelpText::lfoStereoRandomize);
    addAndMakeVisible (*stereoRandomizeButton);

    // Without a processor or its message manager the panel still works but hears of no preset
    // load. The ids must match those tested in messageReceived.
    if (auto* bus = processorInterface != nullptr ? processorInterface->getMessageManager() : nullptr)
        for (const auto* id : { "PRESET_LOAD_FINISHED", "SUB_PRESET_LOAD_FINISHED" })
        {
            bus->addListener (id, this);
            addListenedMessage (id);
        }
}

// Defined here because the header only forward-declares the control types, and unique_ptr needs
// them complete to delete them. The controls go in the reverse of their creation.
ZARCoreEffectLfoPanel::~ZARCoreEffectLfoPanel()
{
    stereoRandomizeButton.reset();
    snapButton.reset();
    syncButton.reset();
    bypassButton.reset();
    offsetKnob.reset();
    randomizeKnob.reset();
    shapeKnob.reset();
    rateKnob.reset();
    depthKnob.reset();
    lfoDisplay.reset();
}

bool ZARCoreEffectLfoPanel::isBypassed() const
{
    return bypassButton->getToggleState();
}

void ZARCoreEffectLfoPanel::refreshBypassState()
{
    const auto active = ! isBypassed();
    for (auto* child : getChildren())
        child->setEnabled (active);
    // The switch that brings the column back must stay usable.
    bypassButton->setEnabled (true);
    // The veil is drawn by the panel, not by a child, so the panel itself must repaint when the
    // state flips.
    repaint();
}

void ZARCoreEffectLfoPanel::messageReceived (const ZARMessage* message)
{
    if (message != nullptr && (message->id == "PRESET_LOAD_FINISHED" || message->id == "SUB_PRESET_LOAD_FINISHED"))
        refreshBypassState();
}

void ZARCoreEffectLfoPanel::resized()
{
    using ZAREffectPanelControls::placeAt;
    const auto w = getWidth();

    bypassButton->setBounds (1, 0, 24, 24);
    lfoDisplay->setBounds (9, 32, 159, 57);
    // Knob widths are read for centring and right alignment, so the knobs must have their size by
    // now: with w at 178, a knob 60 wide on the right starts at 178 - 60 - 4 = 114.
    placeAt (*depthKnob, w / 2 - depthKnob->getWidth() / 2, 88);
    placeAt (*rateKnob, 4, 198);
    placeAt (*shapeKnob, w - shapeKnob->getWidth() - 4, 198);
    placeAt (*randomizeKnob, 4, 279);
    placeAt (*offsetKnob, w - offsetKnob->getWidth() - 4, 279);
    // Centred over the knobs whose mapping they switch.
    syncButton->setBounds (rateKnob->getX() + rateKnob->getWidth() / 2 - 30, 181, 60, 18);
    // Taken from the knob's new position, so the placeAt calls have to come first. A knob 60 wide
    // at x 114 has its middle at 144, and the button spans 114 to 174.
    snapButton->setBounds (shapeKnob->getX() + shapeKnob->getWidth() / 2 - 30, 181, 60, 18);
    stereoRandomizeButton->setBounds (w / 2 - 12, 263, 24, 24);
}

void ZARCoreEffectLfoPanel::paintOverChildren (juce::Graphics& g)
{
    if (! isBypassed())
        return;

    // The veil starts at y 24, just where the bypass switch ends, so the switch stays undimmed.
    const auto veil = getVeilBounds().toFloat();
    juce::Path shape;
    shape.addRoundedRectangle (veil.getX(), veil.getY(), veil.getWidth(), veil.getHeight(), veilCorner, veilCorner, false, false, true, true);
    g.setColour (juce::Colour (veilColour));
    g.fillPath (shape);
}

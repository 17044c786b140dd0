/*
 * Builds and lays out the controls that effect panels share. The constructor makes all of them
 * except the preset bar, which needs the node and so waits for setNodeId. That call also points
 * the two meters at the node and then hands over to the subclass through attachToNode.
 */
#include "ui/editor/ZAREffectPanelBase.h"

#include "constants/ZARHelpText.h"
#include "ui/controls/ZARButton.h"
#include "ui/controls/ZARKnobContainer.h"
#include "ui/controls/ZARThreeStateButton.h"
#include "ui/editor/ZAREffectPanelBackplate.h"
#include "ui/editor/ZAREffectPanelControls.h"
#include "ui/editor/ZAREffectPanelMiniMeter.h"
#include "ui/editor/ZAREffectPanelPresetBar.h"

namespace
{
constexpr int gainKnobType = 12;
constexpr int dryWetKnobType = 13;
constexpr int bottomRowShadowType = 18;
constexpr float panelCorner = 8.0f;
} // namespace

ZAREffectPanelBase::ZAREffectPanelBase (ZARProcessorInterface* processorInterface, ZAREffectPanelType)
    : ZARComponent (processorInterface)
{
    using namespace ZAREffectPanelControls;

    // The flanger panel's menu offers the internal tempo but no playback behaviour.
    optionsConfig.showsPlaybackBehaviour = 0;
    optionsConfig.showsInternalBpm = 1;

    backplate = std::make_unique<ZAREffectPanelBackplate> (processorInterface);
    addAndMakeVisible (*backplate);
    inputMeter = std::make_unique<ZAREffectPanelMiniMeter> (processorInterface);
    addAndMakeVisible (*inputMeter);
    outputMeter = std::make_unique<ZAREffectPanelMiniMeter> (processorInterface);
    addAndMakeVisible (*outputMeter);

    inputGain = makeKnob (processorInterface, gainKnobType, ZARHelpText::panelInputGain);
    addAndMakeVisible (*inputGain);
    outputGain = makeKnob (processorInterface, gainKnobType, ZARHelpText::panelOutputGain);
    addAndMakeVisible (*outputGain);
    dryWet = makeKnob (processorInterface, dryWetKnobType, ZARHelpText::panelDryWet);
    addAndMakeVisible (*dryWet);

    inputSendModeButton = makeIconSwitch (processorInterface, ZARBinaryAssets::inputSendMode(), ZARHelpText::panelInputSendMode, bottomRowShadowType);
    addAndMakeVisible (*inputSendModeButton);

    // Off, purple and orange: the limiter modes 0, 1 and 2.
    outputLimiterButton = std::make_unique<ZARThreeStateButton> (processorInterface);
    outputLimiterButton->setSize (24, 24);
    outputLimiterButton->icon = ZARSVGIcon (ZARBinaryAssets::softClip().data, ZARBinaryAssets::softClip().size);
    outputLimiterButton->setTooltip (ZARHelpText::panelSoftClipLimiter);
    outputLimiterButton->getComponentShadow().setShadowType (bottomRowShadowType);
    addAndMakeVisible (*outputLimiterButton);
}

ZAREffectPanelBase::~ZAREffectPanelBase()
{
    dryWet.reset();
    outputGain.reset();
    inputGain.reset();
    outputMeter.reset();
    inputMeter.reset();
    backplate.reset();
    // The preset bar keeps a plain pointer to this panel as its owner, so it is destroyed while
    // the panel's other members still exist.
    presetBar.reset();
    outputLimiterButton.reset();
    inputSendModeButton.reset();
}

void ZAREffectPanelBase::setNodeId (int newNodeId)
{
    // Stored first, because the preset bar's constructor reads it back through getNodeId.
    nodeId = newNodeId;

    // The bar's constructor also asks for getSubPresetFolderName, which is pure virtual here, so
    // the bar cannot be made in this class's own constructor.
    presetBar = std::make_unique<ZAREffectPanelPresetBar> (processor, this, optionsConfig);
    addAndMakeVisible (*presetBar);

    inputMeter->setSource (nodeId, 0);
    outputMeter->setSource (nodeId, 1);

    // Comes last, so that the subclass finds the preset bar made and the meters connected.
    attachToNode();
}

void ZAREffectPanelBase::updateControlStates()
{
    for (auto* child : getChildren())
        child->setEnabled (true);
}

void ZAREffectPanelBase::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();

    juce::Path outline;
    outline.addRoundedRectangle (0.0f, 0.0f, (float) w, (float) h, panelCorner);
    shadow->setShadowShape (outline);

    backplate->setBounds (0, 0, w, h);
    // The bar is null until setNodeId has run. That method does no layout, so a bar made after
    // this point has no bounds until the next resize.
    if (presetBar != nullptr)
        presetBar->setBounds (0, 1, w, presetBarHeight);
    inputGain->setBounds (9, 405, 130, 22);
    // Centred at the size the knob already has: one 60 wide in a panel 740 wide starts at 370 - 30
    // = 340.
    dryWet->setBounds (w / 2 - dryWet->getWidth() / 2, 406, dryWet->getWidth(), dryWet->getHeight());
    outputGain->setBounds (569, 405, 130, 22);
    inputMeter->setBounds (174, 406, 29, 20);
    outputMeter->setBounds (543, 406, 29, 20);
    inputSendModeButton->setBounds (getInputSendModeBounds());
    outputLimiterButton->setBounds (getOutputLimiterBounds());
}

#include "ui/editor/ZARVeloxenView.h"

#include "constants/ZARConstants.h"
#include "constants/ZARFonts.h"
#include "constants/ZARHelpText.h"
#include "core/ZARMessageManagerInterface.h"
#include "core/ZARProcessorInterface.h"
#include "engine/ZARAudioGraphManagerInterface.h"
#include "engine/ZARNodeHandler_Parameters.h"
#include "engine/ZARVeloxenNode.h"
#include "parameters/ZARParameterManagerInterface.h"
#include "ui/controls/ZARButton.h"
#include "ui/controls/ZARKnobContainer.h"
#include "ui/controls/ZARThreeStateButton.h"
#include "ui/controls/ZARValueReadoutSlider.h"
#include "ui/editor/ZARCoreEffectLfoPanel.h"
#include "ui/editor/ZAREffectMorphingLFODisplay.h"
#include "ui/editor/ZAREffectPanelControls.h"
#include "ui/editor/ZARVeloxenDisplay.h"
#include "ui/editor/ZARVeloxenKeyboard.h"
#include "ui/kit/ZARDrawingHelpers.h"

namespace
{
namespace props = ZARVeloxenNodeProperties;
using Slot = ZARVeloxenParameterSlot;

constexpr int frequencyKnobType = 0;
constexpr int spanKnobType = 3;
constexpr int noteRateKnobType = 4;
constexpr int smallKnobType = 5;
constexpr int tuneShadowType = 19;
constexpr float scaleVeilCorner = 7.0f;

constexpr int positiveModulo (int value, int divisor) noexcept
{
    return ((value % divisor) + divisor) % divisor;
}
} // namespace

ZARVeloxenView::ZARVeloxenView (ZARProcessorInterface* processorInterface, ZAREffectPanelType type)
    : ZAREffectPanelBase (processorInterface, type)
{
    using namespace ZAREffectPanelControls;

    keyboard = std::make_unique<ZARVeloxenKeyboard> (processorInterface);
    addAndMakeVisible (*keyboard);
    voiceDisplay = std::make_unique<ZARVeloxenDisplay> (processorInterface);
    addAndMakeVisible (*voiceDisplay);

    lfoPanel = std::make_unique<ZARCoreEffectLfoPanel> (processorInterface);
    lfoPanel->getDepthKnob().getKnob().setTooltip (buildModulationDepthTooltip ("Frequency and Pitch controls"));
    addAndMakeVisible (*lfoPanel);

    voicesReadout = std::make_unique<ZARValueReadoutSlider> (processorInterface);
    voicesReadout->getReadoutLookAndFeel().font = ZARFonts::uiFont40();
    voicesReadout->getEditLabel().setFont (ZARFonts::uiFont40());
    voicesReadout->getSlider().setRange (1.0, 8.0, 1.0);
    voicesReadout->getSlider().onValueChange = [this]
    { updateControlStates(); };
    voicesReadout->getSlider().setTooltip (ZARHelpText::flangerVoices);
    addAndMakeVisible (*voicesReadout);

    frequencyKnob = makeKnob (processorInterface, frequencyKnobType, ZARHelpText::flangerFrequency);
    addAndMakeVisible (*frequencyKnob);
    // Shares the frequency knob's place; scale mode swaps them.
    pitchKnob = makeKnob (processorInterface, frequencyKnobType, ZARHelpText::flangerPitch);
    addChildComponent (*pitchKnob);
    tuneButton = makeTextSwitch (processorInterface, "Tune", ZARHelpText::flangerFrequencyTune, tuneShadowType);
    addAndMakeVisible (*tuneButton);

    spanKnob = makeKnob (processorInterface, spanKnobType, ZARHelpText::flangerSpan);
    addAndMakeVisible (*spanKnob);
    feedbackKnob = makeKnob (processorInterface, spanKnobType, ZARHelpText::flangerFeedback);
    addAndMakeVisible (*feedbackKnob);

    stereoKnob = makeKnob (processorInterface, smallKnobType, ZARHelpText::flangerStereo);
    addAndMakeVisible (*stereoKnob);
    dampingKnob = makeKnob (processorInterface, smallKnobType, ZARHelpText::flangerDamping);
    addAndMakeVisible (*dampingKnob);
    noteRateKnob = makeKnob (processorInterface, noteRateKnobType, ZARHelpText::flangerNoteRate);
    addAndMakeVisible (*noteRateKnob);

    scaleModeButton = makeBypassSwitch (processorInterface, ZARHelpText::flangerScaleMode);
    // The engine must not render half a scale-mode switch.
    scaleModeButton->wrapsClickInStateChange = true;
    scaleModeButton->onClick = [this]
    {
        _updateKeyboard();
        updateControlStates();
    };
    // A load can switch scale mode under the button; the knob swap and the enables must follow it.
    scaleModeButton->onSyncedFromBinding = [this]
    { updateControlStates(); };
    addAndMakeVisible (*scaleModeButton);

    if (auto* bus = processorInterface != nullptr ? processorInterface->getMessageManager() : nullptr)
        for (const auto* id : { "SCALE_CHANGED", "PRESET_LOAD_FINISHED", "SUB_PRESET_LOAD_FINISHED" })
        {
            bus->addListener (id, this);
            addListenedMessage (id);
        }
}

ZARVeloxenView::~ZARVeloxenView()
{
    scaleModeButton.reset();
    noteRateKnob.reset();
    dampingKnob.reset();
    feedbackKnob.reset();
    stereoKnob.reset();
    tuneButton.reset();
    pitchKnob.reset();
    frequencyKnob.reset();
    spanKnob.reset();
    voicesReadout.reset();
    lfoPanel.reset();
    keyboard.reset();
    voiceDisplay.reset();
}

void ZARVeloxenView::attachToNode()
{
    auto* graph = processor != nullptr ? processor->getAudioGraphManager() : nullptr;
    auto* effectNode = graph != nullptr ? dynamic_cast<ZARVeloxenNode*> (graph->getProcessorNode ((juce::uint32) getNodeId())) : nullptr;
    if (effectNode == nullptr)
    {
        // No effect node to show: the controls stay unbound, the layout rules still hold.
        updateControlStates();
        return;
    }

    const auto id = getNodeId();
    auto& parameters = effectNode->getParameterHandler();
    const auto convertOnMappingChange = [&parameters] (Slot slot)
    {
        if (auto* parameter = parameters.getParameter (slot))
            parameter->convertOnMappingChange = true;
    };

    voiceDisplay->setSource (effectNode, parameters.getParameter (Slot::feedbackSlot), parameters.getParameter (Slot::widthSlot),
                             parameters.getParameter (Slot::voiceSpreadSlot), parameters.getParameter (Slot::dampingSlot));
    lfoPanel->getLfoDisplay().setNodeId (id);
    lfoPanel->getDepthKnob().attachToParameter (Slot::modDepthSlot);
    lfoPanel->getRateKnob().attachToParameter (Slot::modRateSlot);
    // Sync turns the present rate into the nearest tempo division instead of keeping the knob's place.
    convertOnMappingChange (Slot::modRateSlot);
    lfoPanel->getShapeKnob().attachToParameter (Slot::modShapeSlot);
    lfoPanel->getRandomizeKnob().attachToParameter (Slot::modRandomizeSlot);
    lfoPanel->getOffsetKnob().attachToParameter (Slot::modPhaseOffsetSlot);
    lfoPanel->getBypassButton().attachToProperty (id, props::modBypass);
    lfoPanel->getSyncButton().attachToProperty (id, props::modRateCurrentMapping);
    lfoPanel->getSnapButton().attachToProperty (id, props::modShapeCurrentMapping);
    lfoPanel->getStereoRandomizeButton().attachToProperty (id, props::stereoRandomizeActive);
    // A double click or an Alt-click puts the stereo offset back to none.
    lfoPanel->getOffsetKnob().getKnob().setDoubleClickReturnValue (true, 0.0, juce::ModifierKeys::altModifier);
    lfoPanel->refreshBypassState();

    frequencyKnob->attachToParameter (Slot::frequencySlot);
    // Tune turns the present frequency into its note instead of keeping the knob's place.
    convertOnMappingChange (Slot::frequencySlot);
    pitchKnob->attachToParameter (Slot::pitchOffsetSlot);
    feedbackKnob->attachToParameter (Slot::feedbackSlot);
    stereoKnob->attachToParameter (Slot::widthSlot);
    dampingKnob->attachToParameter (Slot::dampingSlot);
    noteRateKnob->attachToParameter (Slot::noteRateSlot);
    voicesReadout->attachToParameter (Slot::numVoicesSlot);
    spanKnob->attachToParameter (Slot::voiceSpreadSlot);

    scaleModeButton->attachToProperty (id, props::scaleModeBypassed);
    tuneButton->attachToProperty (id, props::frequencyCurrentMapping);
    inputSendModeButton->attachToProperty (id, props::inputSendMode);
    outputLimiterButton->attachToProperty (id, props::outputLimiterMode);

    // Callbacks fired by the bindings above found no node and did nothing; the calls below do the work.
    node = effectNode;

    inputGain->attachToParameter (Slot::inputGainSlot);
    outputGain->attachToParameter (Slot::outputGainSlot);
    dryWet->attachToParameter (Slot::dryWetSlot);

    _updateKeyboard();
    updateControlStates();
}

bool ZARVeloxenView::_isScaleModeBypassed() const
{
    return scaleModeButton->getToggleState();
}

int ZARVeloxenView::_readNodeInt (const juce::Identifier& property) const
{
    return node != nullptr ? (int) node->getState().getProperty (property, 0) : 0;
}

int ZARVeloxenView::_numberOfVoices() const
{
    return (int) voicesReadout->getSlider().getValue();
}

bool ZARVeloxenView::_isVoicingSelectorShown() const
{
    return voicingSelectorShown;
}

void ZARVeloxenView::updateControlStates()
{
    const auto bypassed = _isScaleModeBypassed();
    const auto active = ! bypassed;

    noteRateKnob->setEnabled (active);

    // The chromatic scale has no chords to voice.
    if (node != nullptr)
        voicingSelectorShown = _readNodeInt (props::scaleType) >= 0;

    frequencyKnob->setVisible (bypassed);
    tuneButton->setVisible (bypassed);
    pitchKnob->setVisible (active);

    // Spread and stereo placement need two voices to act on.
    const auto spread = _numberOfVoices() >= 2;
    stereoKnob->setEnabled (spread);
    spanKnob->setEnabled (spread);

    repaint();
}

void ZARVeloxenView::_updateKeyboard()
{
    if (node == nullptr)
        return;

    const auto bypassed = _isScaleModeBypassed();
    auto* parameters = processor->getParameterManager();
    auto* rootParameter = parameters != nullptr ? parameters->getParameter (Slot::rootNoteSlot) : nullptr;
    const auto rootId = rootParameter != nullptr ? juce::roundToInt (rootParameter->getPlainValue()) + 1 : 1;
    const auto scaleType = juce::jlimit (-1, 18, _readNodeInt (props::scaleType));

    keyboard->showScaleHighlights = ! bypassed;
    keyboard->colourMode = _readNodeInt (props::flangerMode);

    if (! bypassed)
    {
        keyboard->scale.setRootAndScale (positiveModulo (rootId - 1, 12), scaleType);
        keyboard->highlightedDegrees = { 0, 1, 2, 3, 4, 5, 6 };
    }

    keyboard->repaint();
}

void ZARVeloxenView::messageReceived (const ZARMessage*)
{
    // Scale changes and loads all come down to the same refresh, whatever the message carries.
    _updateKeyboard();
}

void ZARVeloxenView::resized()
{
    using ZAREffectPanelControls::placeAt;
    ZAREffectPanelBase::resized();
    const auto w = getWidth();

    lfoPanel->setBounds (getLfoPanelBounds());
    voicesReadout->setBounds (getVoicesReadoutBounds());
    voiceDisplay->setBounds (getVoiceDisplayBounds());
    keyboard->setBounds (getKeyboardBounds());

    placeAt (*frequencyKnob, w / 2 - frequencyKnob->getWidth() / 2, 242);
    placeAt (*pitchKnob, frequencyKnob->getX(), frequencyKnob->getY());
    const auto frequency = frequencyKnob->getBounds();
    tuneButton->setBounds (frequency.getX() + frequency.getWidth() / 2 - 36, 361, 72, 18);
    // Stereo and damping overlap the frequency knob's bounds by six points on each side.
    placeAt (*stereoKnob, frequency.getX() - stereoKnob->getWidth() + 6, 217);
    placeAt (*spanKnob, stereoKnob->getX() + stereoKnob->getWidth() / 2 - spanKnob->getWidth() / 2, 291);
    placeAt (*dampingKnob, frequency.getRight() - 6, 217);
    placeAt (*feedbackKnob, dampingKnob->getX() + dampingKnob->getWidth() / 2 - feedbackKnob->getWidth() / 2, 291);
    scaleModeButton->setBounds (getScaleModeButtonBounds());
    placeAt (*noteRateKnob, 604, 314);
}

void ZARVeloxenView::paintOverChildren (juce::Graphics& g)
{
    g.setFont (ZARFonts::uiFont10());

    const auto voicing = getVoicingSelectorBounds();
    auto labelColour = juce::Colour (voicingLabelColour);
    if (! _isVoicingSelectorShown())
    {
        g.setColour (juce::Colour (voicingOffColour).withAlpha (dimmedTextAlpha));
        g.drawText ("Off", voicing, juce::Justification::centred, true);
        labelColour = labelColour.withAlpha (dimmedTextAlpha);
    }
    g.setColour (labelColour);
    g.drawText ("Voicing", voicing.getX(), voicing.getY() - 12, voicing.getWidth(), 12, juce::Justification::centred, true);

    if (_isScaleModeBypassed())
    {
        const auto veil = getScaleVeilBounds().toFloat();
        juce::Path shape;
        shape.addRoundedRectangle (veil.getX(), veil.getY(), veil.getWidth(), veil.getHeight(), scaleVeilCorner, scaleVeilCorner, false, false, true, true);
        g.setColour (juce::Colour (scaleVeilColour));
        g.fillPath (shape);
    }
}

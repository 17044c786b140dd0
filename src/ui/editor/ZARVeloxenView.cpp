/*
 * Builds the flanger panel's controls, binds them to one effect node and keeps what is shown in
 * step with it. The constructor makes the controls unbound; attachToNode connects them to the
 * node's parameters and properties, stores the node and then refreshes. From there on, callbacks
 * and bus messages lead to two refreshes: updateControlStates for what is visible and enabled,
 * _updateKeyboard for the tinted notes. Both work from the present state, not from what changed,
 * so an extra call does no more than repaint. While no node is stored, _updateKeyboard returns at
 * once and the scale callbacks write nothing.
 */
#include "ui/editor/ZARVeloxenView.h"

#include "constants/ZARConstants.h"
#include "constants/ZARFonts.h"
#include "constants/ZARHelpText.h"
#include "constants/ZARNameTables.h"
#include "core/ZARMessageManagerInterface.h"
#include "core/ZARProcessorInterface.h"
#include "core/ZARSessionInfo.h"
#include "engine/ZARAudioGraphManagerInterface.h"
#include "engine/ZARNodeHandler_Parameters.h"
#include "engine/ZARVeloxenNode.h"
#include "parameters/ZARParameterManagerInterface.h"
#include "ui/controls/ZARButton.h"
#include "ui/controls/ZARDropdown.h"
#include "ui/controls/ZARKnobContainer.h"
#include "ui/controls/ZARThreeStateButton.h"
#include "ui/controls/ZARValueReadoutSlider.h"
#include "ui/editor/ZARCoreEffectLfoPanel.h"
#include "ui/editor/ZAREffectMorphingLFODisplay.h"
#include "ui/editor/ZAREffectPanelControls.h"
#include "ui/editor/ZARVeloxenDisplay.h"
#include "ui/editor/ZARVeloxenKeyboard.h"
#include "ui/kit/ZARDrawingHelpers.h"
#include "ui/kit/dropdown_styles/ZARDD_FlatText.h"

namespace
{
namespace props = ZARVeloxenNodeProperties;
using Slot = ZARVeloxenParameterSlot;

// The pitch knob uses this type too, as it takes the frequency knob's place.
constexpr int frequencyKnobType = 0;
// Shared by the span and feedback knobs, which sit at the same height on either side.
constexpr int spanKnobType = 3;
constexpr int noteRateKnobType = 4;
// Shared by the stereo and damping knobs.
constexpr int viewSmallKnobType = 5;
constexpr int tuneShadowType = 19;
constexpr float scaleVeilCorner = 7.0f;

// Only the centred text, darkened while hovered: no step buttons, dividers, caret or shadow, and the text
// gets the whole width.
std::unique_ptr<ZARDropdown> makeSelector (ZARProcessorInterface* processorInterface, const juce::String& tooltip, const juce::Font* font)
{
    auto selector = std::make_unique<ZARDropdown> (processorInterface);
    auto style = std::make_unique<ZARDD_FlatText>();
    style->justification = juce::Justification::centred;
    style->shadowEnabled = false;
    style->showSideButtons = false;
    style->drawDividers = false;
    style->drawDownArrow = false;
    // Without a font the style keeps its own.
    if (font != nullptr)
        style->font = *font;
    // The style is filled in before it is handed over, because the selector takes ownership and
    // the local pointer is empty afterwards.
    selector->setStyle (std::move (style));
    selector->getComboBox().dimsTextOnHover = true;
    selector->applyStyle();
    selector->getComboBox().setTooltip (tooltip);
    return selector;
}

// The voicings: the value written is the item id.
void addVoicingItems (juce::ComboBox& box)
{
    // The ids are the values that get written, so entries may move within the menu but must keep
    // their numbers: "Penta." comes last and still has id 2.
    box.addItem ("Off", 1);
    box.addSeparator();
    const auto addSubMenu = [&box] (const juce::String& name, std::initializer_list<std::pair<const char*, int>> items)
    {
        juce::PopupMenu menu;
        for (const auto& [text, id] : items)
            menu.addItem (id, text);
        // The submenus go into the box's root menu, since ComboBox itself adds only flat items.
        box.getRootMenu()->addSubMenu (name, menu);
    };
    addSubMenu ("Intervals", { { "Roots", 3 }, { "Thirds", 4 }, { "Fourths", 5 }, { "Power", 6 } });
    addSubMenu ("Triads", { { "Triad", 7 }, { "Sus2", 8 }, { "Sus4", 9 } });
    addSubMenu ("Extended", { { "6th", 10 }, { "7th", 11 }, { "Add9", 12 } });
    box.addItem ("Penta.", 2);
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
    // A modulator dropped on the voices goes straight into the matrix, where its amount is set.
    voicesReadout->setOpensMatrixOnDrop (true);
    voicesReadout->getReadoutLookAndFeel().font = ZARFonts::uiFont40();
    voicesReadout->getEditLabel().setFont (ZARFonts::uiFont40());
    // The typed number takes the place of the large readout on the plate: no pill or shadow behind it.
    voicesReadout->getEditLabel().labelLookAndFeel.drawEditorBackground = false;
    // Whole voices from 1 to 8; with a left and a right bar each, they fill the voice display's 16
    // dots.
    voicesReadout->getSlider().setRange (1.0, 8.0, 1.0);
    // Crossing between one voice and two switches the stereo and span knobs, so the states follow
    // the count.
    voicesReadout->getSlider().onValueChange = [this]
    { updateControlStates(); };
    voicesFollower.onChange = [this]
    { updateControlStates(); };
    // Shares the slider's Value, which tells its listeners even when the slider is set without a
    // notification and onValueChange stays silent. Both routes end in updateControlStates.
    voicesValue.referTo (voicesReadout->getSlider().getValueObject());
    voicesValue.addListener (&voicesFollower);
    voicesReadout->getSlider().setTooltip (ZARHelpText::flangerVoices);
    addAndMakeVisible (*voicesReadout);

    voicingSelector = makeSelector (processorInterface, ZARHelpText::flangerVoicing, nullptr);
    auto& voicingBox = voicingSelector->getComboBox();
    voicingBox.usesItemIds = true;
    addVoicingItems (voicingBox);
    voicingBox.onChange = [this]
    { _updateKeyboard(); };
    addAndMakeVisible (*voicingSelector);

    frequencyKnob = makeKnob (processorInterface, frequencyKnobType, ZARHelpText::flangerFrequency);
    addAndMakeVisible (*frequencyKnob);
    // Shares the frequency knob's place; scale mode swaps them.
    pitchKnob = makeKnob (processorInterface, frequencyKnobType, ZARHelpText::flangerPitch);
    // Added hidden; updateControlStates shows it when scale mode is active.
    addChildComponent (*pitchKnob);
    tuneButton = makeTextSwitch (processorInterface, "Tune", ZARHelpText::flangerFrequencyTune, tuneShadowType);
    addAndMakeVisible (*tuneButton);

    spanKnob = makeKnob (processorInterface, spanKnobType, ZARHelpText::flangerSpan);
    addAndMakeVisible (*spanKnob);
    feedbackKnob = makeKnob (processorInterface, spanKnobType, ZARHelpText::flangerFeedback);
    addAndMakeVisible (*feedbackKnob);

    const auto styleFont = ZARFonts::uiFont10();
    styleSelector = makeSelector (processorInterface, ZARHelpText::flangerStyle, &styleFont);
    auto& styleBox = styleSelector->getComboBox();
    // A new style rebuilds the voices: the engine must not render half of it.
    styleBox.wrapsChoiceInStateChange = true;
    // The id follows the table position, not the number of items added: if entry 1 were blank,
    // entry 2 would still get id 3. Ids start at 1 because ComboBox reserves 0 for no selection.
    for (int i = 0; i < ZARFlangerStyleNames.size(); ++i)
        if (ZARFlangerStyleNames[i].isNotEmpty())
            styleBox.addItem (ZARFlangerStyleNames[i], i + 1);
    // The style also sets the colour of the keyboard's tint.
    styleBox.onChange = [this]
    { _updateKeyboard(); };
    addAndMakeVisible (*styleSelector);

    stereoKnob = makeKnob (processorInterface, viewSmallKnobType, ZARHelpText::flangerStereo);
    addAndMakeVisible (*stereoKnob);
    dampingKnob = makeKnob (processorInterface, viewSmallKnobType, ZARHelpText::flangerDamping);
    addAndMakeVisible (*dampingKnob);
    noteRateKnob = makeKnob (processorInterface, noteRateKnobType, ZARHelpText::flangerNoteRate);
    addAndMakeVisible (*noteRateKnob);

    scaleModeButton = makeBypassSwitch (processorInterface, ZARHelpText::flangerScaleMode);
    // The engine must not render half a scale-mode switch.
    scaleModeButton->wrapsClickInStateChange = true;
    // A click changes both the tinted notes and which controls are shown, so both refreshes run.
    scaleModeButton->onClick = [this]
    {
        _updateKeyboard();
        updateControlStates();
    };
    // A load can switch scale mode under the button; the knob swap and the enables must follow it.
    scaleModeButton->onSyncedFromBinding = [this]
    { updateControlStates(); };
    addAndMakeVisible (*scaleModeButton);

    scaleControls = std::make_unique<ScaleControls> (processorInterface);
    // Set straight after construction, because the scale callbacks reach the view through this
    // pointer.
    scaleControls->owner = this;
    scaleControls->rootNoteDropdown.getComboBox().setTooltip (ZARHelpText::flangerRootNote);
    scaleControls->scaleTypeButton.setTooltip (ZARHelpText::flangerScaleType);
    scaleControls->scaleLockButton.setTooltip (ZARHelpText::flangerScaleLock);
    addAndMakeVisible (*scaleControls);

    // Without a message manager the panel still works from its own controls, but does not hear of
    // scale changes and loads from elsewhere.
    if (auto* bus = processorInterface != nullptr ? processorInterface->getMessageManager() : nullptr)
        for (const auto* id : { "SCALE_CHANGED", "PRESET_LOAD_FINISHED", "SUB_PRESET_LOAD_FINISHED" })
        {
            bus->addListener (id, this);
            addListenedMessage (id);
        }
}

// Takes the controls down in a fixed order while the view's other members still exist, because
// their callbacks capture this view.
ZARVeloxenView::~ZARVeloxenView()
{
    // Comes first, so that the follower is not called for changes while the slider that shares
    // this Value is taken down.
    voicesValue.removeListener (&voicesFollower);
    scaleModeButton.reset();
    noteRateKnob.reset();
    dampingKnob.reset();
    styleSelector.reset();
    feedbackKnob.reset();
    stereoKnob.reset();
    tuneButton.reset();
    pitchKnob.reset();
    frequencyKnob.reset();
    scaleControls.reset();
    voicingSelector.reset();
    spanKnob.reset();
    voicesReadout.reset();
    lfoPanel.reset();
    keyboard.reset();
    voiceDisplay.reset();
}

// Binds the panel to the node whose id the view holds. The node is stored only after most bindings
// are made, and the two refreshes come last, when every control has its source.
void ZARVeloxenView::attachToNode()
{
    auto* graph = processor != nullptr ? processor->getAudioGraphManager() : nullptr;
    // A missing graph, an unknown id and a node of another type all end up as null here.
    auto* effectNode = graph != nullptr ? dynamic_cast<ZARVeloxenNode*> (graph->getProcessorNode ((juce::uint32) getNodeId())) : nullptr;
    if (effectNode == nullptr)
    {
        // No effect node to show: the controls stay unbound, the layout rules still hold.
        updateControlStates();
        return;
    }

    const auto id = getNodeId();
    auto& parameters = effectNode->getParameterHandler();
    // Marks a parameter so that a mapping switch converts its value; a slot without a parameter is
    // skipped.
    const auto convertOnMappingChange = [&parameters] (Slot slot)
    {
        if (auto* parameter = parameters.getParameter (slot))
            parameter->convertOnMappingChange = true;
    };

    // Passes the raw parameters in the order feedback, width, span, damping. They share one type,
    // so the compiler would not notice a swap.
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
    // Follows the binding of the bypass button, so that the refresh starts from the node's
    // setting.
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
    voicingSelector->getComboBox().attachToProperty (id, props::voicingMode);
    tuneButton->attachToProperty (id, props::frequencyCurrentMapping);
    styleSelector->getComboBox().attachToProperty (id, props::flangerMode);
    inputSendModeButton->attachToProperty (id, props::inputSendMode);
    outputLimiterButton->attachToProperty (id, props::outputLimiterMode);

    // Callbacks fired by the bindings above found no node and did nothing; the calls below do the work.
    node = effectNode;

    // The scale controls are bound after the node is stored, because scaleTypeChanged and
    // scaleLockChanged skip their writes while the view has none.
    scaleControls->attachRootNoteToParameter (Slot::rootNoteSlot);
    scaleControls->attachToProperty (id, props::scaleType);
    scaleControls->_updateLockState();

    inputGain->attachToParameter (Slot::inputGainSlot);
    outputGain->attachToParameter (Slot::outputGainSlot);
    dryWet->attachToParameter (Slot::dryWetSlot);

    // Needs the root note and scale type bound above, as it reads both from the scale controls.
    _updateKeyboard();
    updateControlStates();
}

bool ZARVeloxenView::_isScaleModeBypassed() const
{
    // The switch is a bypass: on means that scale mode is off.
    return scaleModeButton->getToggleState();
}

int ZARVeloxenView::_readNodeInt (const juce::Identifier& property) const
{
    // No node and an unset property both read as 0, which is also a valid value; callers that must
    // tell them apart test the node first, as updateControlStates does.
    return node != nullptr ? (int) node->getState().getProperty (property, 0) : 0;
}

int ZARVeloxenView::_numberOfVoices() const
{
    // Read from the slider rather than the node, so it also gives a count while nothing is
    // attached.
    return (int) voicesReadout->getSlider().getValue();
}

// Derives visibility and enablement from the scale-mode switch, the scale type and the voice
// count. It sets every state outright instead of toggling it, so callers need not know what
// changed.
void ZARVeloxenView::updateControlStates()
{
    const auto bypassed = _isScaleModeBypassed();
    const auto active = ! bypassed;

    scaleControls->setEnabled (active);
    noteRateKnob->setEnabled (active);
    scaleControls->rootNoteDropdown.setEnabled (active);
    scaleControls->scaleTypeButton.setEnabled (active);

    // The chromatic scale has no chords to voice.
    if (node != nullptr)
        voicingSelector->setVisible (_readNodeInt (props::scaleType) >= 0);

    // Exactly one of the two overlapping knobs is visible: frequency with its Tune switch while
    // scale mode is bypassed, pitch while it is active.
    frequencyKnob->setVisible (bypassed);
    tuneButton->setVisible (bypassed);
    pitchKnob->setVisible (active);

    // Spread and stereo placement need two voices to act on.
    const auto spread = _numberOfVoices() >= 2;
    // With one voice both knobs are disabled but stay visible and keep their values.
    stereoKnob->setEnabled (spread);
    spanKnob->setEnabled (spread);

    // paintOverChildren draws the veil and the voicing label from these same states, so the panel
    // itself must be redrawn too.
    repaint();
}

// Copies the mode colour, the scale and the highlight switch into the keyboard, which does not
// look them up itself.
void ZARVeloxenView::_updateKeyboard()
{
    if (node == nullptr)
        return;

    const auto bypassed = _isScaleModeBypassed();
    const auto rootId = scaleControls->rootNoteDropdown.getComboBox().getSelectedId();
    // Taken from the scale controls' own record, not the node's property, so that record has to be
    // current before this runs.
    const auto scaleType = scaleControls->scaleNotes.scaleType;

    keyboard->showScaleHighlights = ! bypassed;
    keyboard->colourMode = _readNodeInt (props::flangerMode);

    // While bypassed the keyboard keeps its last scale; with the highlights switched off it does
    // not show.
    if (! bypassed)
    {
        // Item ids start at 1 and pitch classes at 0: id 10 becomes 9, which is A.
        keyboard->scale.setRootAndScale (juce::negativeAwareModulo (rootId - 1, 12), scaleType);
        // All seven degree names; a scale with fewer notes simply has no key for the rest.
        keyboard->highlightedDegrees = { 0, 1, 2, 3, 4, 5, 6 };
    }

    // The keyboard is buffered to an image, so without this call the old tint would stay on
    // screen.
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
    styleSelector->setBounds (getStyleSelectorBounds());
    voiceDisplay->setBounds (getVoiceDisplayBounds());
    keyboard->setBounds (getKeyboardBounds());

    // Centred, and placed before the others because their positions are measured from it. A knob
    // 100 wide in a panel of 800 starts at 350.
    placeAt (*frequencyKnob, w / 2 - frequencyKnob->getWidth() / 2, 242);
    // Same corner as the frequency knob, so the swap in updateControlStates does not move
    // anything.
    placeAt (*pitchKnob, frequencyKnob->getX(), frequencyKnob->getY());
    const auto frequency = frequencyKnob->getBounds();
    // The 36 is half of the switch's width of 72, which centres it under the knob: with the knob
    // at 350 and 100 wide it starts at 364.
    tuneButton->setBounds (frequency.getX() + frequency.getWidth() / 2 - 36, 361, 72, 18);
    // Stereo and damping overlap the frequency knob's bounds by six points on each side.
    placeAt (*stereoKnob, frequency.getX() - stereoKnob->getWidth() + 6, 217);
    // Centred under the stereo knob, which must be placed first: at x 200 and 60 wide, it puts a
    // span knob of 80 at 190.
    placeAt (*spanKnob, stereoKnob->getX() + stereoKnob->getWidth() / 2 - spanKnob->getWidth() / 2, 291);
    placeAt (*dampingKnob, frequency.getRight() - 6, 217);
    // Likewise centred under the damping knob, so it depends on the line before.
    placeAt (*feedbackKnob, dampingKnob->getX() + dampingKnob->getWidth() / 2 - feedbackKnob->getWidth() / 2, 291);
    scaleModeButton->setBounds (getScaleModeButtonBounds());
    scaleControls->setBounds (getScaleControlsBounds());
    voicingSelector->setBounds (getVoicingSelectorBounds());
    placeAt (*noteRateKnob, 604, 314);
}

// Draws on top of the child components, which lets the veil cover the scale controls.
void ZARVeloxenView::paintOverChildren (juce::Graphics& g)
{
    g.setFont (ZARFonts::uiFont10());

    const auto voicing = voicingSelector->getBounds();
    auto labelColour = juce::Colour (voicingLabelColour);
    // A hidden selector keeps its bounds, so a dimmed "Off" can stand in its place, with the label
    // above dimmed to match.
    if (! voicingSelector->isVisible())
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
        // Only the two bottom corners are rounded.
        shape.addRoundedRectangle (veil.getX(), veil.getY(), veil.getWidth(), veil.getHeight(), scaleVeilCorner, scaleVeilCorner, false, false, true, true);
        g.setColour (juce::Colour (scaleVeilColour));
        g.fillPath (shape);
    }
}

//==============================================================================
void ZARVeloxenView::ScaleControls::resized()
{
    rootNoteDropdown.setBounds (27, 16, 58, 36);
    scaleTypeButton.setBounds (0, 58, getWidth(), 16);
    scaleLockButton.setBounds (86, 3, 24, 24);
}

// Stores a newly picked scale type and then refreshes the view. With no node nothing is stored,
// but the refreshes still run.
void ZARVeloxenView::ScaleControls::scaleTypeChanged (int scaleType)
{
    if (owner->node != nullptr)
    {
        // Both copies are needed before the refreshes: updateControlStates reads the node's
        // property, _updateKeyboard reads scaleNotes.
        setPropertyValue (scaleType);
        scaleNotes.scaleType = scaleType;
        _updateScaleState();
    }
    owner->_updateKeyboard();
    owner->updateControlStates();
}

void ZARVeloxenView::ScaleControls::handlePropertyChanged (const juce::Identifier& changedProperty)
{
    // The base class goes first, so that the view refreshes after the controls have taken in the
    // change.
    ZARScaleControlsComponentBase::handlePropertyChanged (changedProperty);
    // Until the view's constructor has set the owner there is nothing to refresh.
    if (owner != nullptr)
        owner->updateControlStates();
}

void ZARVeloxenView::ScaleControls::rootNoteChanged()
{
    // The root moves the tinted notes but affects no control's visibility or enablement, so the
    // keyboard refresh is enough.
    owner->_updateKeyboard();
}

// Applies the lock button's state to the properties and parameters the node lists as lockable. The
// locks are kept in the session info, not in the node, and without either one nothing happens.
void ZARVeloxenView::ScaleControls::scaleLockChanged (bool)
{
    auto* services = ZARComponent::getProcessorInterface();
    auto* session = services != nullptr ? services->getSessionInfo() : nullptr;
    if (owner->node == nullptr || session == nullptr)
        return;

    // The button's toggle state is what counts; the argument is ignored. Switching off runs
    // through the same lists and unlocks them.
    const auto locked = scaleLockButton.getToggleState();
    for (const auto& [nodeId, property] : owner->node->getLockableProperties())
        session->setPropertyLocked (nodeId, property, locked);
    for (const auto& id : owner->node->getLockableParameters())
        session->setParameterLocked (id, locked);
}

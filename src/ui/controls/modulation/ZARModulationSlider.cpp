/*
 * Edits and draws how one modulator slot moves one parameter. The slider's own value is only a
 * drag offset that returns to zero; the real amount, depth range, polarity and bypass are
 * properties of the bound tree, named by parameter and slot. A drag therefore takes a snapshot in
 * startedDragging, valueChanged writes snapshot plus offset, and stoppedDragging clears the
 * offset. When the slot has depth modulation there are two rings, and shift moves editing and
 * emphasis from the depth range to the amount. The modulation manager's highlight state is shared
 * with other controls, so the slider must release it when the pointer leaves, a drag ends outside
 * or the menu closes.
 */
#include "ui/controls/modulation/ZARModulationSlider.h"

#include "constants/ZARHelpText.h"
#include "core/ZARMessageManagerInterface.h"
#include "core/ZARProcessorInterface.h"
#include "engine/ZARAudioGraphManagerInterface.h"
#include "engine/ZARProcessorNodeBase.h"
#include "parameters/ZARParameter.h"
#include "parameters/ZARParameterManagerInterface.h"
#include "ui/controls/ZARKnobContainer.h"
#include "ui/controls/modulation/ZARModulationWidgetHelpers.h"
#include "ui/kit/ZARMenuPresenter.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float sliderPi = juce::MathConstants<float>::pi;
// Angles run clockwise from twelve o'clock: the track goes from 210 to 510 degrees, a sweep of 300
// that leaves 60 open at the bottom. Its middle is 360 degrees, so a zero amount points straight
// up. The three constants must change together, as the end is the start plus the sweep.
constexpr float trackStart = 7.0f * sliderPi / 6.0f;
constexpr float trackEnd = 17.0f * sliderPi / 6.0f;
constexpr float trackSweep = 5.0f * sliderPi / 3.0f;

constexpr juce::uint32 shownNeedleColour = 0xfff2f2f5;
constexpr juce::uint32 needleColour = 0xffa6aec0;
} // namespace

// The owner may be null, but a non-null one is kept as a plain pointer and must outlive the
// slider, because the matrix menu item calls it.
ZARModulationSlider::ZARModulationSlider (ZARProcessorInterface* processorInterface, ZARKnobContainer* sliderOwner)
    : ZARValueTreeControlBase (processorInterface)
    , ZARMessageListener (processorInterface)
    , ZARModulationHighlightState::Listener (processorInterface)
    , owner (sliderOwner)
{
    // The container leaves right clicks on a child of this name to the child.
    setName ("ModSlider");
    setComponentID ("ModSlider");
    setSliderStyle (juce::Slider::RotaryVerticalDrag);
    setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    // The offset grows with the square of the distance from the middle: fine edits near the amount.
    setNormalisableRange (juce::NormalisableRange<double> (-2.0, 2.0, 0.0, 0.5, true));
    // The modifier is for a single click: an alt-click goes to offset zero instead of beginning a
    // drag, and that leaves the stored amount alone.
    setDoubleClickReturnValue (true, 0.0, juce::ModifierKeys::altModifier);
    setVisible (false);
}

ZARModulationSlider::~ZARModulationSlider() = default;

//==============================================================================
ZARParameter* ZARModulationSlider::getParameter() const
{
    // Null when there is no processor or parameter manager, so callers check the result before
    // using it.
    auto* parameters = processor != nullptr ? processor->getParameterManager() : nullptr;
    return parameters != nullptr ? parameters->getParameter (parameterIndex) : nullptr;
}

ZARModulationManager* ZARModulationSlider::getModulationManager() const
{
    return processor != nullptr ? processor->getModulationManager() : nullptr;
}

int ZARModulationSlider::getShownModulator() const
{
    auto* manager = getModulationManager();
    return manager != nullptr ? manager->getHighlightState().getDisplayedModulator() : -1;
}

bool ZARModulationSlider::hasDepthModulation()
{
    // The leading :: is needed to reach the free helper; without it the name would find this
    // member.
    return ::hasDepthModulation (processor, getParameter(), modulatorSlot);
}

// Names the modulator whose highlight unhighlight() releases. With slot 2 and depth source 5, it
// gives 5 while 5 is shown and shift is up, and 2 once shift is held or 2 itself is shown.
int ZARModulationSlider::getEditedIndex()
{
    if (hasDepthModulation() && ! shiftHeld && getShownModulator() != modulatorSlot)
        return depthSourceIndex;
    return modulatorSlot;
}

juce::Identifier ZARModulationSlider::getPropertyName (Kind kind) const
{
    auto* parameter = getParameter();
    // Without a parameter the name is null, which readProperty and writeProperty both take as
    // nothing to do.
    return parameter != nullptr ? parameter->getInfo().getModulationPropertyName (kind, modulatorSlot) : juce::Identifier();
}

juce::var ZARModulationSlider::readProperty (Kind kind)
{
    const auto name = getPropertyName (kind);
    // An unset property comes back as a void var, which the callers' casts turn into 0 or false.
    return name.isNull() ? juce::var() : getBoundTree().getProperty (name, {});
}

void ZARModulationSlider::writeProperty (Kind kind, const juce::var& value)
{
    const auto name = getPropertyName (kind);
    // The null undo manager keeps these writes out of any undo history, so a drag does not fill it
    // with steps.
    if (auto tree = getBoundTree(); tree.isValid() && ! name.isNull())
        tree.setProperty (name, value, nullptr);
}

void ZARModulationSlider::unhighlight()
{
    if (auto* manager = getModulationManager())
        manager->getHighlightState().unhighlightModulator (getEditedIndex());
}

void ZARModulationSlider::postMessage (const juce::String& id, const juce::var& value)
{
    if (auto* bus = processor != nullptr ? processor->getMessageManager() : nullptr)
        bus->postMessage (id, value);
}

//==============================================================================
void ZARModulationSlider::startedDragging()
{
    // Silent, because a notification would reach valueChanged and write before the snapshot below
    // is taken.
    setValue (0.0, juce::dontSendNotification);
    dragStartValue = (float) getValue();
    amountAtDragStart = (float) (double) readProperty (Kind::amount);
    depthRangeAtDragStart = (float) (double) readProperty (Kind::depthRange);
    dragging = true;
}

void ZARModulationSlider::valueChanged()
{
    // The offset is always added to the snapshot, not to the last written value, so hitting a
    // limit loses nothing: from 0.8 an offset of 0.5 is held at 1.0, and moving back to 0.1 gives
    // 0.9. Offsets reach 2 either way, enough to cross from -1 to 1 in one drag.
    const auto offset = (float) getValue() - dragStartValue;
    // Shift may change mid-drag: every write starts again from what the drag began with.
    if (hasDepthModulation() && ! juce::ModifierKeys::getCurrentModifiers().isShiftDown())
        writeProperty (Kind::depthRange, (double) juce::jlimit (-1.0f, 1.0f, depthRangeAtDragStart + offset));
    else
        writeProperty (Kind::amount, (double) juce::jlimit (-1.0f, 1.0f, amountAtDragStart + offset));
}

void ZARModulationSlider::stoppedDragging()
{
    // Must stay silent: a notified reset would run valueChanged with offset zero, write the
    // snapshot back and undo the drag.
    setValue (0.0, juce::dontSendNotification);
    dragging = false;
    if (! isPointerOver())
    {
        // Has to come before shiftHeld is cleared, since getEditedIndex reads it and could
        // otherwise release the depth source in place of the slot.
        unhighlight();
        shiftHeld = false;
    }
}

//==============================================================================
void ZARModulationSlider::mouseEnter (const juce::MouseEvent& e)
{
    if (isEnabled())
        setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
    // modifierKeysChanged ignores the keys while the pointer is elsewhere, so the flag may be
    // stale on entry and is read again.
    shiftHeld = juce::ModifierKeys::getCurrentModifiers().isShiftDown();
    // Chosen at each entry because depth modulation can be added or removed between visits.
    setTooltip (hasDepthModulation() ? ZARHelpText::modulationDepthSlider : ZARHelpText::modulationSlider);
    juce::Slider::mouseEnter (e);
}

void ZARModulationSlider::mouseExit (const juce::MouseEvent& e)
{
    if (isEnabled())
        setMouseCursor (juce::MouseCursor::NormalCursor);
    // The pointer leaves the slider to reach its own menu; the highlight is kept until the menu's
    // callback releases it.
    if (! menuOpen)
        unhighlight();
    juce::Slider::mouseExit (e);
}

void ZARModulationSlider::mouseDown (const juce::MouseEvent& e)
{
    auto* manager = getModulationManager();
    const auto& mods = e.mods;

    // The order of the tests decides mixed input: a right click with ctrl still opens the menu,
    // since that test comes first. Shift with alt flips the polarity, while shift alone falls
    // through to the base slider, which starts the drag. With no matrix available a ctrl press
    // gets past the second test too.
    if (mods.isRightButtonDown() && ! mods.isAltDown())
        showMenu (e);
    else if (mods.isCtrlDown() && manager != nullptr && manager->isModMatrixAvailable())
        return;
    else if (mods.isShiftDown() && mods.isAltDown() && ! mods.isRightButtonDown())
    {
        if (manager != nullptr)
            manager->setBiPolar (parameterIndex, modulatorSlot, ! manager->isBiPolar (parameterIndex, modulatorSlot));
    }
    else
        juce::Slider::mouseDown (e);
}

void ZARModulationSlider::mouseDoubleClick (const juce::MouseEvent& e)
{
    const auto& mods = e.mods;
    // Alt on its own removes the connection. The base class is not called in this method, so its
    // own reset on a double click never runs.
    if (mods.isAltDown() && ! mods.isShiftDown() && ! mods.isCtrlDown() && ! mods.isRightButtonDown())
    {
        if (auto* manager = getModulationManager())
            manager->removeModulation (parameterIndex, modulatorSlot);
        return;
    }
    // Other modified double clicks change nothing, so two quick shift-clicks cannot clear the
    // amount.
    if (mods.isShiftDown() || mods.isCtrlDown() || mods.isAltDown())
        return;

    // Back to no movement; the connection stays.
    writeProperty (Kind::amount, 0.0);
    writeProperty (Kind::depthRange, 0.0);
}

void ZARModulationSlider::modifierKeysChanged (const juce::ModifierKeys& mods)
{
    if (! isPointerOver() && ! dragging)
        return;
    // Called for other modifiers too, so only a real change of shift costs a repaint.
    if (mods.isShiftDown() != shiftHeld)
    {
        shiftHeld = mods.isShiftDown();
        repaint();
    }
}

//==============================================================================
void ZARModulationSlider::showMenu (const juce::MouseEvent& e)
{
    auto* manager = getModulationManager();
    if (manager == nullptr)
        return;

    // Set before the menu shows, so that mouseExit already sees it; the callback clears it, also
    // when the menu is dismissed.
    menuOpen = true;
    const auto biPolar = (bool) readProperty (Kind::biPolar);
    const auto bypassed = (bool) readProperty (Kind::bypass);
    const auto depth = hasDepthModulation();
    // No null check on the processor is needed: a manager was found above, and it can only come
    // from a processor.
    auto* graph = processor->getAudioGraphManager();
    auto* sourceNode = graph != nullptr ? graph->getProcessorNode (ZARModulationManager::modulationSourceNode) : nullptr;
    const auto sourceName = sourceNode != nullptr ? sourceNode->getNodeTypeName() : juce::String();
    const auto& quickViewSlots = manager->getQuickViewState().quickViewSlots;
    const auto hasQuickView = [&quickViewSlots] (int slot)
    { return std::find (quickViewSlots.begin(), quickViewSlots.end(), slot) != quickViewSlots.end(); };

    juce::PopupMenu menu;
    // The id names the state to set, not a toggle, so the choice does what its label said even if
    // the state changed while the menu was open.
    menu.addItem (biPolar ? setUniPolarItem : setBiPolarItem, biPolar ? "Set unipolar" : "Set bipolar");
    menu.addItem (bypassed ? setActiveItem : setBypassedItem, bypassed ? "Set active" : "Set bypassed");
    menu.addSeparator();
    if (manager->isModMatrixAvailable())
    {
        menu.addItem (viewInModMatrixItem, "View in Mod Matrix");
        menu.addSeparator();
    }
    menu.addItem (removeItem, "Remove: " + sourceName);
    if (depth)
        menu.addItem (removeDepthModItem, "Remove Depth Mod: " + sourceName);
    else
        menu.addSubMenu ("Add depth mod", juce::PopupMenu()); // empty, so the framework shows it disabled

    const auto modulatorPanel = hasQuickView (modulatorSlot);
    // The depth source is looked up only while the slot has depth modulation.
    const auto depthPanel = depth && hasQuickView (depthSourceIndex);
    if (modulatorPanel || depthPanel)
        menu.addSeparator();
    if (modulatorPanel)
        menu.addItem (showModulatorPanelItem, "Show modulator panel");
    if (depthPanel)
        menu.addItem (showDepthModPanelItem, "Show depth mod panel");

    // A zero-size anchor at the click, so the menu opens at the pointer.
    auto anchor = std::make_shared<juce::Component>();
    anchor->setBounds (juce::Rectangle<int> (e.getEventRelativeTo (this).getPosition(), e.getEventRelativeTo (this).getPosition()));
    addAndMakeVisible (*anchor);

    // The menu is placed by the anchor's position on screen, so the anchor has to be a visible
    // child before this point. The deletion check closes the menu if the slider goes away.
    const auto options = juce::PopupMenu::Options().withTargetComponent (anchor.get()).withDeletionCheck (*this);
    juce::Component::SafePointer<ZARModulationSlider> self (this);
    // The callback shares ownership of the anchor, which keeps it alive after this method returns.
    // If the slider is gone by then, the anchor is simply freed with the callback.
    ZARMenuPresenter::show (menu, options, [self, anchor] (int itemId)
                            {
                                auto* slider = self.getComponent();
                                if (slider == nullptr)
                                    return;
                                slider->handleMenuResult (itemId);
                                slider->removeChildComponent (anchor.get());
                                slider->menuOpen = false;
                                // mouseExit held back its release while the menu was open, so it
                                // is made up for here, after menuOpen is cleared.
                                slider->unhighlight(); });
}

void ZARModulationSlider::handleMenuResult (int itemId)
{
    auto* manager = getModulationManager();
    // Id 0 means the menu was closed without a choice.
    if (manager == nullptr || itemId == 0)
        return;

    switch (itemId)
    {
        case setBiPolarItem:
        case setUniPolarItem:
            writeProperty (Kind::biPolar, itemId == setBiPolarItem);
            repaint();
            break;
        case setBypassedItem:
        case setActiveItem:
            writeProperty (Kind::bypass, itemId == setBypassedItem);
            // Sent after the write, so a receiver that reads the tree finds the new bypass state.
            manager->sendConnectionBypassChangedMessage (parameterIndex, modulatorSlot);
            repaint();
            break;
        case viewInModMatrixItem:
            if (owner != nullptr)
                owner->_placeFloatingPopup();
            postMessage ("OPEN_MOD_MATRIX");
            break;
        case removeItem:
            manager->removeModulation (parameterIndex, modulatorSlot);
            break;
        case removeDepthModItem:
            manager->removeDepthModulation (parameterIndex, depthSourceIndex, modulatorSlot);
            repaint();
            break;
        case showModulatorPanelItem:
        case showDepthModPanelItem:
            // Both items post the same message; only the modulator index it carries differs.
            if (hasModulationSourceNode (processor))
                postMessage ("SHOW_MODULATOR_QUICK_VIEW", itemId == showModulatorPanelItem ? modulatorSlot : depthSourceIndex);
            break;
        default:
            if (itemId >= firstAddDepthModItem)
                manager->convertToDepthModulation (parameterIndex, modulatorSlot);
            break;
    }
}

//==============================================================================
void ZARModulationSlider::drawModulationRing (juce::Graphics& g, juce::Rectangle<float> box, float v, float thickness, bool biPolar,
                                              ZARModulationManager::ColourPair colours, juce::Colour needle)
{
    // Draws the dark track, then the bright value arc, then the needle. The value v runs from 0 to
    // 1 with 0.5 at the top, where the value arc has no length and only the needle marks the
    // position.
    const auto centre = box.getCentre();
    const auto rx = box.getWidth() / 2.0f, ry = box.getHeight() / 2.0f;
    const juce::PathStrokeType stroke (thickness, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);

    juce::Path track;
    track.addCentredArc (centre.x, centre.y, rx, ry, 0.0f, trackStart, trackEnd, true);
    g.setColour (juce::Colour (colours.dark));
    g.strokePath (track, stroke);

    const auto theta = trackStart + v * trackSweep;
    // One-sided modulation is drawn from the top to the value, two-sided as an arc mirrored about
    // the top. For v = 0.75 the value lies at 435 degrees, 75 past the top; the arc starts at 360
    // in the first case and at 285 in the second.
    const auto from = biPolar ? trackStart + (1.0f - v) * trackSweep : 2.0f * sliderPi;
    juce::Path value;
    value.addCentredArc (centre.x, centre.y, rx, ry, 0.0f, from, theta, true);
    g.setColour (juce::Colour (colours.bright));
    g.strokePath (value, stroke);

    // Only the part of the needle that crosses the ring shows.
    juce::Path ring;
    stroke.createStrokedPath (ring, track);
    // The line starts at the centre and is a full box width long, twice the radius, so it passes
    // right through the ring before the clip trims it. The cosine is subtracted because y grows
    // downwards.
    const juce::Line<float> line (centre, { centre.x + box.getWidth() * std::sin (theta), centre.y - box.getWidth() * std::cos (theta) });
    // Puts the old clip back, or the depth ring drawn next would be cut to this ring.
    juce::Graphics::ScopedSaveState saved (g);
    g.reduceClipRegion (ring);
    g.setColour (needle);
    g.drawLine (line, 1.0f);
}

void ZARModulationSlider::paint (juce::Graphics& g)
{
    auto* manager = getModulationManager();
    if (manager == nullptr)
        return;

    const auto w = (float) getWidth(), h = (float) getHeight();
    const auto depth = hasDepthModulation();
    // This is the full ring thickness. The box is inset by half of it, so a full stroke just
    // touches the edge: at width 100 without depth, a stroke of 30 is centred 15 in and covers 0
    // to 30.
    const auto gap = depth ? 0.18f * w : 0.3f * w;
    const auto shown = getShownModulator();
    const auto bypassed = manager->isBypassed (parameterIndex, modulatorSlot);
    const auto biPolar = manager->isBiPolar (parameterIndex, modulatorSlot);

    const auto coloursFor = [&] (int ringIndex)
    {
        // Bypass wins over the highlight for the ring, while the needle still brightens when its
        // modulator is shown.
        if (bypassed)
            return ZARModulationManager::bypassedColours;
        return shown == ringIndex ? ZARModulationManager::highlightedColours : ZARModulationManager::normalColours;
    };
    const auto needleFor = [&] (int ringIndex)
    { return juce::Colour (shown == ringIndex ? shownNeedleColour : needleColour); };

    // Maps -1..1 to the ring's 0..1: an amount of 0.5 becomes 0.75, and 0 becomes 0.5 at the top.
    const auto amount = (manager->getModulationAmount (parameterIndex, modulatorSlot) + 1.0f) / 2.0f;
    // With a depth ring inside, shift moves the emphasis to the amount ring it then edits.
    const auto amountWeight = ! depth || shiftHeld ? 1.0f : 0.6f;
    drawModulationRing (g, { gap / 2.0f, gap / 2.0f, w - gap, h - gap }, amount, gap * amountWeight, biPolar,
                        coloursFor (modulatorSlot), needleFor (modulatorSlot));

    if (! depth)
        return;

    const auto range = (manager->getDepthModRange (parameterIndex, modulatorSlot) + 1.0f) / 2.0f;
    // Keeps the inner ring clear of the outer one at any weight. At width 100 the gap is 18, so
    // the outer ring reaches at most 18 in, while the inner one is 16.2 thick and starts 21.6 in.
    const auto q = 0.9f * gap, r = 1.2f * gap;
    const auto depthWeight = shiftHeld ? 0.65f : 1.0f;
    drawModulationRing (g, { q / 2.0f + r, q / 2.0f + r, w - q - 2.0f * r, h - q - 2.0f * r }, range, q * depthWeight, biPolar,
                        coloursFor (depthSourceIndex), needleFor (depthSourceIndex));
}

//==============================================================================
bool ZARModulationSlider::isInterestedInDragSource (const SourceDetails& details)
{
    const auto dragged = getDraggedModulatorIndex (details.description);
    auto* parameter = getParameter();
    // Accepts a different modulator only while the slot has no depth modulation yet, and only if
    // the parameter belongs to a node and a source node exists.
    return dragged >= 0 && dragged != modulatorSlot && parameter != nullptr && ! hasDepthModulation()
           && parameter->getInfo().nodeId != -1 && hasModulationSourceNode (processor);
}

void ZARModulationSlider::itemDropped (const SourceDetails&)
{
    // The conditions are not checked again, as the framework drops only on a target that has
    // declared its interest.
    if (auto* manager = getModulationManager())
        manager->convertToDepthModulation (parameterIndex, modulatorSlot);
}

//==============================================================================
void ZARModulationSlider::modulationHighlightChanged()
{
    // getShownModulator also returns -1 when nothing is shown, so without the first test a slot of
    // -1 would count as shown.
    const auto shown = modulatorSlot != -1 && getShownModulator() == modulatorSlot;
    if (shown == shownModulator)
        return;
    shownModulator = shown;
    repaint();
}

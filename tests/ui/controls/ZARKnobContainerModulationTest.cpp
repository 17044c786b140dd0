/*
 * Tests the modulation side of ZARKnobContainer: which modulator slot its depth slider shows, how
 * previews of a modulated value appear in its label, and how drops, clicks and messages reach the
 * modulation manager. Two containers are bound to different parameters, so a test can see that one
 * reacts while the other does not. The selected modulator in the shared highlight state decides
 * which slot the sliders show, and a slider appears when that slot is connected to its parameter.
 * Expected preview texts are the parameter's base value plus depth times modulator value.
 */
#include "ui/controls/ZARKnobContainer.h"

#include "core/ZARMessageManagerInterface.h"
#include "parameters/ZARVeloxenParameterTable.h"
#include "ui/controls/layers/KnobLayerTestServices.h"

#include <gtest/gtest.h>

namespace
{
constexpr int containerModDryWet = 2, containerModDamping = 14;
using Kind = ZARModulationPropertyKind;

// Hears the matrix messages on the real bus.
struct BusEars : ZARMessageListener
{
    explicit BusEars (ZARProcessorInterface* processorInterface)
        : ZARMessageListener (processorInterface)
    {
        // Just these two ids are subscribed, so other traffic on the bus cannot disturb the checks
        // on the recorded list.
        for (const auto* id : { "OPEN_MOD_MATRIX", "CLOSE_MOD_MATRIX" })
        {
            processorInterface->getMessageManager()->addListener (id, this);
            addListenedMessage (id);
        }
    }
    // Ids are kept in order of arrival, which lets a test check that opening came before closing.
    void messageReceived (const ZARMessage* message) override { heard.add (message->id); }
    juce::StringArray heard;
};

// The component is a child such as the knob, the label or the depth slider, while the event is
// handed to the container's own handler, which reacts according to the child it names.
juce::MouseEvent pressOnContainer (juce::Component& c, juce::ModifierKeys mods)
{
    const auto now = juce::Time::getCurrentTime();
    return { juce::Desktop::getInstance().getMainMouseSource(), {}, mods, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &c, &c, now, {}, now, 1, false };
}

class KnobContainerModulationTest : public ::testing::Test
{
protected:
    KnobContainerModulationTest()
    {
        // The base value of every preview worked out below for this parameter: 0.5 of the
        // normalised range.
        services.parameter (containerModDryWet).setValue (0.5f);
        wet.attachToParameter (containerModDryWet);
        damp.attachToParameter (containerModDamping);
    }

    // The modifier state is a static shared by the whole process, so a Shift or Alt set by one
    // test would otherwise leak into the next.
    ~KnobContainerModulationTest() override { juce::ModifierKeys::currentModifiers = {}; }

    // Arguments left out are sent as void. The tests read the outcome straight after this call,
    // without running a message loop.
    void post (const juce::String& id, juce::var a1 = {}, juce::var a2 = {}, juce::var a3 = {}, juce::var a4 = {})
    {
        services.getMessageManager()->postMessage (id, a1, a2, a3, a4);
    }

    // There is no source component and no position, so acceptance has to rest on the description
    // alone.
    static juce::DragAndDropTarget::SourceDetails drag (juce::var description)
    {
        return { description, nullptr, {} };
    }

    static juce::var items (const juce::var& first, const juce::var& second = {})
    {
        juce::var list;
        list.append (first);
        // A void second item is left out, which produces the one-element list that the drag test
        // uses as a malformed description.
        if (! second.isVoid())
            list.append (second);
        return list;
    }

    // Declared first, so that it outlives the containers that hold its address and the highlight
    // reference bound into it.
    KnobLayerTestServices services;
    ZARKnobContainer wet { &services };
    ZARKnobContainer damp { &services };
    ZARModulationHighlightState& highlight = services.modulation().getHighlightState();
};

TEST_F (KnobContainerModulationTest, DepthSliderShowsOnlyWhereTheShownModulatorIsConnected)
{
    services.connect (containerModDryWet, 0);
    // Called by hand to make the container look at the new connection; with no modulator selected,
    // the slider still has to stay hidden.
    wet.handleModulatorConnectionChanged();
    EXPECT_FALSE (wet.getModulationSlider().isVisible()); // nothing selected, no default
    EXPECT_FALSE (damp.getModulationSlider().isVisible());

    // Selecting the slot is enough to bind and show the slider, with no further call to the
    // container.
    highlight.setSelectedModulator (0);
    auto& slider = wet.getModulationSlider();
    EXPECT_TRUE (slider.isVisible());
    EXPECT_EQ (slider.modulatorSlot, 0);
    EXPECT_EQ (slider.parameterIndex, containerModDryWet);
    // The slider is bound to the depth property whose name is made from the parameter, the kind
    // and the slot number.
    EXPECT_EQ (slider.getBoundProperty(), services.parameter (containerModDryWet).getInfo().getModulationPropertyName (Kind::amount, 0));

    EXPECT_EQ (slider.getTreeIds(), juce::Array<int> { services.parameter (containerModDryWet).getInfo().nodeId });
    // The slider's own value is a drag offset: the amount stays in the node state.
    services.setModulationProperty (containerModDryWet, 0, Kind::amount, 0.3f);
    EXPECT_EQ (slider.getValue(), 0.0);

    // Slot 1 is not connected to this parameter, so the slider hides and the slot falls back to
    // -1.
    highlight.setSelectedModulator (1);
    EXPECT_FALSE (slider.isVisible());
    EXPECT_EQ (wet.getModulatorSlot(), -1);
}

TEST_F (KnobContainerModulationTest, AcceptsOnlyModulatorDrags)
{
    // A well-formed drag defers to the manager, which refuses every one here: no modulation source node exists.
    EXPECT_EQ (wet.isInterestedInDragSource (drag (items ("modulation source", 1))), services.modulation().canConnectModulator (containerModDryWet, 1));
    // The three refusals cover a wrong tag, a list without a slot number, and a bare string where
    // a list is expected.
    EXPECT_FALSE (wet.isInterestedInDragSource (drag (items ("preset", 1))));
    EXPECT_FALSE (wet.isInterestedInDragSource (drag (items ("modulation source"))));
    EXPECT_FALSE (wet.isInterestedInDragSource (drag ("modulation source")));
}

TEST_F (KnobContainerModulationTest, DropWithShiftAndAltMakesABipolarAssignment)
{
    // The drag details carry no modifier keys, so the global state must be set before the drop is
    // made.
    juce::ModifierKeys::currentModifiers = juce::ModifierKeys (juce::ModifierKeys::shiftModifier | juce::ModifierKeys::altModifier);
    wet.itemDropped (drag (items ("modulation source", 1)));
    EXPECT_TRUE (services.modulation().isBiPolar (containerModDryWet, 1));

    // Replaces the whole modifier state, which releases Alt: with Shift alone the assignment is
    // not bipolar.
    juce::ModifierKeys::currentModifiers = juce::ModifierKeys (juce::ModifierKeys::shiftModifier);
    wet.itemDropped (drag (items ("modulation source", 2)));
    EXPECT_FALSE (services.modulation().isBiPolar (containerModDryWet, 2));
    EXPECT_EQ (highlight.getSelectedModulator(), 2); // the connection selected its slot
}

TEST_F (KnobContainerModulationTest, PreviewMessagesReachOnlyTheMatchingVisibleSlider)
{
    services.connect (containerModDryWet, 0);
    services.setModulationProperty (containerModDryWet, 0, Kind::amount, 0.2f);
    highlight.setSelectedModulator (0);
    auto& label = wet.getParameterLabel();
    // Remembered as the idle text, so that both an ignored message and a finished preview can be
    // recognised.
    const auto name = label.getText();

    // The first argument is the slot, the second the modulator value and the fourth the parameter
    // index.
    post ("CUSTOM_MOD_CHANGED", 1, 1.0, 3, juce::var());         // another slot
    post ("CUSTOM_MOD_CHANGED", 0, 1.0, 3, containerModDamping); // another parameter
    EXPECT_EQ (label.getText(), name);
    EXPECT_FALSE (wet.isCustomModPreviewActive());
    wet.setModulatorSlot (1); // the slot matches, but the slider stays hidden
    // Hidden by hand to separate the two conditions: with the slot matching, the hidden slider is
    // what makes the container ignore the message.
    wet.getModulationSlider().setVisible (false);
    post ("CUSTOM_MOD_CHANGED", 1, 1.0, 3, juce::var());
    EXPECT_EQ (label.getText(), name);
    // Undoes the manual slot and visibility by binding again to the selected slot 0, which the
    // next messages address.
    wet.handleModulatorConnectionChanged();
    ASSERT_TRUE (wet.getModulationSlider().isVisible());

    post ("BEGIN_CUSTOM_MOD_CHANGES", 0, 0.5, 3, containerModDryWet);
    EXPECT_TRUE (wet.isCustomModPreviewActive());
    // Base 0.5 plus depth 0.2 times modulator value 0.5 gives 0.6, shown as the parameter's own
    // text for that value.
    EXPECT_EQ (label.getText(), services.parameter (containerModDryWet).getText (0.5f + 0.2f * 0.5f, 1));

    // Sent without a slot or parameter; it still ends the preview and brings the name back.
    post ("END_CUSTOM_MOD_CHANGES");
    EXPECT_FALSE (wet.isCustomModPreviewActive());
    EXPECT_EQ (label.getText(), name);
}

TEST_F (KnobContainerModulationTest, MovingTheDepthSliderPreviewsTheModulatedValue)
{
    services.connect (containerModDryWet, 0);
    services.setModulationProperty (containerModDryWet, 0, Kind::amount, 0.25f);
    highlight.setSelectedModulator (0);
    // The modulator is taken at full value here, so the label shows 0.5 + 0.25 = 0.75. The depth
    // comes from the node state, not from the slider's own value.
    wet.sliderValueChanged (&wet.getModulationSlider());
    EXPECT_EQ (wet.getParameterLabel().getText(), services.parameter (containerModDryWet).getText (0.75f, 1));
}

TEST_F (KnobContainerModulationTest, PresetLoadRebindsTheDepthSlider)
{
    // The slot is selected while nothing is connected, so the slider starts hidden and the later
    // message has to make the container look again.
    highlight.setSelectedModulator (0);
    EXPECT_FALSE (wet.getModulationSlider().isVisible());
    services.connect (containerModDryWet, 0); // as a loaded preset would leave the graph
    post ("PRESET_LOAD_FINISHED", false);
    EXPECT_TRUE (wet.getModulationSlider().isVisible());
}

TEST_F (KnobContainerModulationTest, AssignmentDropdownStaysHiddenAndLeadsToTheMatrixForItsParameter)
{
    auto& dropdown = wet.getAssignmentDropdown();
    EXPECT_EQ (dropdown.parameterIndex, containerModDryWet);
    EXPECT_EQ (dropdown.getTooltip(), "View Modulation Connections");
    EXPECT_EQ (dropdown.getBounds(), wet.getKnob().getLayerGroup()->getSecondAccessoryBounds());

    // Shown by hand first, so that the check below proves the binding run hides it and not that it
    // merely started hidden.
    dropdown.setVisible (true);
    services.connect (containerModDryWet, 0);
    highlight.setSelectedModulator (0); // a binding run hides it again
    EXPECT_FALSE (dropdown.isVisible());

    // Stops the test if the callback is unset, because the next line calls it directly.
    ASSERT_TRUE (dropdown.onOpenModMatrix != nullptr);
    dropdown.onOpenModMatrix();
    EXPECT_EQ (services.modulation().getMatrixState().getSelectedParameter(), containerModDryWet);
}

// The product has no modulation source: attached to every parameter, no container shows either widget.
TEST (KnobContainerInProduct, ModulationWidgetsStayHidden)
{
    ControlTestServices services;
    // With a slot selected, a hidden slider cannot be put down to a missing selection.
    services.getModulationManager()->getHighlightState().setSelectedModulator (0);
    for (int index = 0; index < ZARVeloxenNumParameters; ++index)
    {
        // A new container for every index, so no state from one parameter carries over to the
        // next.
        ZARKnobContainer container (&services);
        container.attachToParameter (index);
        EXPECT_FALSE (container.getModulationSlider().isVisible()) << index;
        EXPECT_FALSE (container.getAssignmentDropdown().isVisible()) << index;
    }
}

TEST_F (KnobContainerModulationTest, PlacesTheOverlayOnTheDrawnKnob)
{
    // Outside an editor the container publishes an empty rectangle and the knob's own bounds, narrowed
    // for the gear type.
    wet._placeFloatingPopup();
    // A reference to the live state, so the checks after the second placement see its new values
    // without fetching it again.
    const auto& matrix = services.modulation().getMatrixState();
    EXPECT_EQ (matrix.getSelectedParameter(), containerModDryWet);
    EXPECT_EQ (matrix.getSelectionBounds(), juce::Rectangle<float>());
    // The gear type is narrowed by 24 on each side, which leaves 110 - 48 = 62 of the width.
    EXPECT_FLOAT_EQ (matrix.getParameterBounds().getX(), 24.0f);
    EXPECT_FLOAT_EQ (matrix.getParameterBounds().getWidth(), 110.0f - 48.0f);

    wet.setKnobType (0);
    wet._placeFloatingPopup();
    // For type 0 the margin is 10 on each side: the left edge moves from 20 to 30, and 104 shrinks
    // to 84.
    EXPECT_FLOAT_EQ (matrix.getParameterBounds().getX(), 20.0f + 10.0f);
    EXPECT_FLOAT_EQ (matrix.getParameterBounds().getWidth(), 104.0f - 20.0f);
}
// The control of modulator 0 itself: hovering and turning it previews its effect on the driven controls.
TEST_F (KnobContainerModulationTest, CustomModulatorControlPreviewsOnTheControlsItDrives)
{
    services.connect (containerModDryWet, 0);
    services.setModulationProperty (containerModDryWet, 0, Kind::amount, 0.2f);
    highlight.setSelectedModulator (0);
    ZARKnobContainer modulatorControl (&services);
    // Marks this container as the control of slot 0, while the parameter it is attached to is the
    // one its knob turns.
    modulatorControl.setCustomModulatorSlot (0);
    modulatorControl.attachToParameter (containerModDamping);
    auto& knob = modulatorControl.getKnob();
    const auto now = juce::Time::getCurrentTime();
    // The event names the knob as its component, although it is passed to the container's
    // handlers.
    const juce::MouseEvent onKnob (juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &knob, &knob, now, {}, now, 1, false);

    modulatorControl.mouseEnter (onKnob);
    EXPECT_TRUE (wet.isCustomModPreviewActive());
    // The hovered knob's value acts as the modulator value, so the other container's label shows
    // 0.5 plus 0.2 times that value.
    const auto scaled = services.parameter (containerModDryWet).getText (0.5f + 0.2f * (float) knob.getValue(), 1);
    EXPECT_EQ (wet.getParameterLabel().getText(), scaled);

    modulatorControl.mouseExit (onKnob);
    EXPECT_FALSE (wet.isCustomModPreviewActive());
    EXPECT_EQ (wet.getParameterLabel().getDisplayMode(), 0);

    // Selects another slot first, so that the press has something to change when it selects the
    // control's own slot 0 again.
    highlight.setSelectedModulator (1);
    modulatorControl.mouseDown (onKnob);
    EXPECT_EQ (highlight.getSelectedModulator(), 0);
}

TEST_F (KnobContainerModulationTest, CtrlClickOpensAndClosesTheMatrixOnlyWhenThereIsOne)
{
    BusEars ears (&services);
    const auto ctrl = juce::ModifierKeys (juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::leftButtonModifier);
    // Both the key and the button are right here, so the missing matrix is what keeps the bus
    // silent.
    wet.mouseDown (pressOnContainer (wet.getKnob(), ctrl));
    EXPECT_TRUE (ears.heard.isEmpty()); // no matrix in this product

    services.modulation().setModMatrixAvailable (true);
    wet.mouseDown (pressOnContainer (wet.getKnob(), juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier)));
    EXPECT_TRUE (ears.heard.isEmpty()); // Ctrl is needed

    wet.mouseDown (pressOnContainer (wet.getKnob(), ctrl));
    EXPECT_EQ (ears.heard, juce::StringArray ("OPEN_MOD_MATRIX"));
    EXPECT_EQ (services.modulation().getMatrixState().getSelectedParameter(), containerModDryWet);

    // A second Ctrl press closes the matrix that the first one opened, and the label serves as
    // well as the knob.
    wet.mouseDown (pressOnContainer (wet.getParameterLabel(), ctrl));
    EXPECT_EQ (ears.heard, juce::StringArray ({ "OPEN_MOD_MATRIX", "CLOSE_MOD_MATRIX" }));

    // Without a parameter there is nothing to show in the matrix, so the press sends no message
    // and the count stays at 2.
    ZARKnobContainer unattached { &services };
    unattached.mouseDown (pressOnContainer (unattached.getKnob(), ctrl));
    EXPECT_EQ (ears.heard.size(), 2);
    services.modulation().setModMatrixAvailable (false);
}

TEST_F (KnobContainerModulationTest, HoveringTheDepthSliderPreviewsItsSlot)
{
    services.connect (containerModDryWet, 0);
    services.setModulationProperty (containerModDryWet, 0, Kind::amount, 0.25f);
    highlight.setSelectedModulator (0);
    auto& slider = wet.getModulationSlider();
    ASSERT_TRUE (slider.isVisible());

    // Entering the depth slider is enough to start a preview at full modulator value: 0.5 + 0.25 =
    // 0.75.
    wet.mouseEnter (pressOnContainer (slider, {}));
    EXPECT_EQ (wet.getParameterLabel().getText(), services.parameter (containerModDryWet).getText (0.75f, 1));
    wet.mouseExit (pressOnContainer (slider, {}));
    // Leaving the slider must restore the parameter's name, not keep the last preview text.
    EXPECT_EQ (wet.getParameterLabel().getText(), services.parameter (containerModDryWet).getInfo().name);
}
} // namespace

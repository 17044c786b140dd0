/*
 * Checks the overlay that lies over a control and turns it into a modulation target. The tests
 * cover when it takes the mouse from the control below, what a click or a dropped modulator does
 * to the connections and the matrix, and which modulator it reports as assigned. That last value
 * depends on two inputs, the highlighted modulator and the graph's connections, and the child
 * control's visibility and property binding follow from it. The graph double changes silently, so
 * tests that alter connections after binding must also send the notification.
 */
#include "ui/controls/modulation/ZARModulationContainer.h"

#include "ui/controls/modulation/ModulationTestServices.h"

#include <gtest/gtest.h>

namespace
{
// The first two are parameter indices. The third is the id of the state node that holds the
// modulation properties.
constexpr int modContainerDryWet = 2, modContainerFrequency = 5, modContainerEffectNode = 3;
using Kind = ZARModulationPropertyKind;
using Mods = juce::ModifierKeys;

struct DragAwareContainer : ZARModulationContainer
{
    using ZARModulationContainer::ZARModulationContainer;
    // Replaces the search for a surrounding drag with a flag, so a drag can be simulated without
    // starting one.
    bool isEnclosingDragActive() override { return dragActive; }
    bool dragActive = false;
};

juce::DragAndDropTarget::SourceDetails dragOf (int modulator)
{
    return dragDescribedAs ("modulation source", modulator);
}

class ModulationContainerTest : public ::testing::Test
{
protected:
    ModulationContainerTest()
    {
        // The control the container lies over, as the value readout lays it out.
        panel.setBounds (0, 0, 100, 40);
        panel.setVisible (true);
        control.setBounds (panel.getLocalBounds());
        container.setBounds (panel.getLocalBounds());
        // The order matters: the container is added last and so lies on top. A point goes to the
        // control only when the container's hit test declines it.
        panel.addAndMakeVisible (control);
        panel.addAndMakeVisible (container);
    }

    // The current modifiers are a static of JUCE, so a key left held here would leak into later
    // tests.
    ~ModulationContainerTest() override { Mods::currentModifiers = {}; }

    void press()
    {
        // The event carries the left button but no ctrl. The ctrl condition sits in the hit test,
        // which this direct call bypasses, so a test can press without holding the key.
        const auto now = juce::Time::getCurrentTime();
        container.mouseDown ({ juce::Desktop::getInstance().getMainMouseSource(), { 5.0f, 5.0f }, Mods::leftButtonModifier, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &container, &container, now, { 5.0f, 5.0f }, now, 1, false });
    }

    ModulationTestServices services;
    // Refers into the services' manager, so it must stay declared after them.
    ZARModulationHighlightState& highlight = services.manager.getHighlightState();
    juce::Component panel, control;
    DragAwareContainer container { &services };
};

TEST_F (ModulationContainerTest, ClicksReachTheControlUnlessCtrlIsHeldOrADragIsUnderWay)
{
    const juce::Point<int> inside (50, 20);
    EXPECT_EQ (panel.getComponentAt (inside), &control);

    Mods::currentModifiers = Mods (Mods::ctrlModifier);
    EXPECT_EQ (panel.getComponentAt (inside), &container);

    Mods::currentModifiers = {};
    container.dragActive = true;
    EXPECT_EQ (panel.getComponentAt (inside), &container);
}

TEST_F (ModulationContainerTest, CtrlClickOnAnUnboundContainerIsSwallowedWithoutEffect)
{
    Mods::currentModifiers = Mods (Mods::ctrlModifier);
    // Even without a parameter the overlay takes the ctrl-click, so the control underneath does
    // not react to it.
    ASSERT_TRUE (container.hitTest (5, 5));
    press();
    EXPECT_TRUE (services.bus.take().empty());
    EXPECT_EQ (services.manager.getMatrixState().getSelectedParameter(), -1);
}

TEST_F (ModulationContainerTest, CtrlClickOnABoundContainerOpensTheMatrixOnItsParameter)
{
    container.setParameter (modContainerDryWet);
    press();
    EXPECT_EQ (services.manager.getMatrixState().getSelectedParameter(), modContainerDryWet);
    EXPECT_EQ (services.takePostedIds(), juce::StringArray ("OPEN_MOD_MATRIX"));
}

struct DropCase
{
    const char* name;
    int mods;
    bool biPolar;
};

TEST_F (ModulationContainerTest, DropAssignsTheModulatorAndOnlyShiftWithAltMakesItBipolar)
{
    container.setParameter (modContainerDryWet);
    const DropCase cases[] {
        { "none", 0, false },
        { "shift", Mods::shiftModifier, false },
        { "shift+alt", Mods::shiftModifier | Mods::altModifier, true },
        { "shift+alt+ctrl", Mods::shiftModifier | Mods::altModifier | Mods::ctrlModifier, true },
        { "shift+alt+right button", Mods::shiftModifier | Mods::altModifier | Mods::rightButtonModifier, false },
    };

    // Each case drops a different modulator, 0 to 4, so every connection is new and no polarity
    // carries over from the case before.
    auto modulator = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The dropped source details hold no modifiers, so the container can only learn them from
        // this global state.
        Mods::currentModifiers = Mods (c.mods);
        container.itemDropped (dragOf (modulator));
        EXPECT_TRUE (services.isConnected (modContainerDryWet, modulator));
        EXPECT_EQ (services.manager.isBiPolar (modContainerDryWet, modulator), c.biPolar);
        EXPECT_EQ (highlight.getSelectedModulator(), modulator);
        ++modulator;
    }
    // Open-matrix-on-drop is off: the drops opened nothing.
    EXPECT_FALSE (services.takePostedIds().contains ("OPEN_MOD_MATRIX"));
    // Still -1: a drop connects and highlights, but does not select the parameter in the matrix.
    EXPECT_EQ (services.manager.getMatrixState().getSelectedParameter(), -1);
}

TEST_F (ModulationContainerTest, DropShowsTheQuickViewAndOpensTheMatrixWhenAsked)
{
    services.addSourceNode();
    auto& quickView = services.manager.getQuickViewState();
    // Modulator 1 has a quick view slot and the open view belongs to modulator 0, so the drop has
    // a view to switch to.
    quickView.quickViewSlots = { 1 };
    quickView.quickViewAnchor = 0; // another modulator's quick view is open
    container.openMatrixOnDrop = true;
    container.setParameter (modContainerDryWet);

    container.itemDropped (dragOf (1));
    EXPECT_EQ (services.takePostedIds(), juce::StringArray ({ "SHOW_MODULATOR_QUICK_VIEW", "OPEN_MOD_MATRIX" }));
    EXPECT_EQ (services.manager.getMatrixState().getSelectedParameter(), modContainerDryWet);
}

TEST_F (ModulationContainerTest, AcceptsOnlyModulatorsTheManagerCanConnect)
{
    EXPECT_FALSE (container.isInterestedInDragSource (dragOf (1))); // unbound
    services.addSourceNode();
    container.setParameter (modContainerDryWet);
    EXPECT_TRUE (container.isInterestedInDragSource (dragOf (1)));
    // The same drag is now refused, because modulator 1 already feeds this parameter.
    services.connect (modContainerDryWet, 1);
    EXPECT_FALSE (container.isInterestedInDragSource (dragOf (1)));
    // Modulator 2 is not connected yet, so the refusal here comes from the kind of drag alone.
    EXPECT_FALSE (container.isInterestedInDragSource (dragDescribedAs ("preset", 2)));

    std::vector<bool> hovers;
    container.onDragHover = [&hovers] (bool over)
    { hovers.push_back (over); };
    container.itemDragEnter (dragOf (2));
    container.itemDragExit (dragOf (2));
    EXPECT_EQ (hovers, (std::vector<bool> { true, false }));
}

TEST_F (ModulationContainerTest, AssignedModulatorFollowsHighlightAndConnectionChangesOfItsParameter)
{
    services.connect (modContainerDryWet, 1);
    container.setParameter (modContainerDryWet);
    EXPECT_EQ (container.getAssignedModulator(), -1); // nothing shown

    highlight.setSelectedModulator (1);
    EXPECT_EQ (container.getAssignedModulator(), 1);
    // Modulator 2 is highlighted but not connected to this parameter, so nothing counts as
    // assigned.
    highlight.setSelectedModulator (2);
    EXPECT_EQ (container.getAssignedModulator(), -1);

    services.connect (modContainerDryWet, 2); // the graph changed; only a notification tells
    // A notification about another parameter is ignored, although slot 2 of the bound one is
    // connected by now.
    container.modulatorConnectionChanged (services.parameter (modContainerFrequency).getParameterID(), 2);
    EXPECT_EQ (container.getAssignedModulator(), -1);
    services.parameter (modContainerDryWet).sendModulatorConnectionChangedMessage (2);
    EXPECT_EQ (container.getAssignedModulator(), 2);

    container.setParameter (-1); // unbound: the highlight state no longer reaches it
    // Slot 1 is still connected, so a container that kept listening would report 1 here instead of
    // 2.
    highlight.setSelectedModulator (1);
    EXPECT_EQ (container.getAssignedModulator(), 2);
}

TEST_F (ModulationContainerTest, ChildShowsTheAssignedModulatorsAmount)
{
    container.setChild (std::make_unique<ZARModulationContainer::ModulationControl> (&services));
    auto& child = *container.getChild();
    // Made visible first, so that the check below shows the container hiding it while no modulator
    // is assigned.
    child.dropdown.setVisible (true);
    services.connect (modContainerDryWet, 1);
    container.setParameter (modContainerDryWet);

    EXPECT_EQ (child.parameterIndex, modContainerDryWet);
    EXPECT_EQ (child.slider.parameterIndex, modContainerDryWet);
    EXPECT_EQ (child.dropdown.parameterIndex, modContainerDryWet);
    EXPECT_FALSE (child.isVisible());
    EXPECT_FALSE (child.dropdown.isVisible());
    EXPECT_EQ (child.getBounds(), container.getLocalBounds());

    highlight.setSelectedModulator (1);
    EXPECT_TRUE (child.isVisible());
    EXPECT_EQ (child.slider.modulatorSlot, 1);
    EXPECT_EQ (child.slider.getTreeIds(), juce::Array<int> { modContainerEffectNode });
    EXPECT_EQ (child.slider.getBoundProperty(), services.propertyName (modContainerDryWet, 1, Kind::amount));

    // Slot 3 has no connection. The child must hide and also drop its property, or the slider
    // could go on editing the amount of slot 1.
    highlight.setSelectedModulator (3);
    EXPECT_FALSE (child.isVisible());
    EXPECT_EQ (child.slider.modulatorSlot, -1);
    EXPECT_TRUE (child.slider.getBoundProperty().isNull());
}
} // namespace

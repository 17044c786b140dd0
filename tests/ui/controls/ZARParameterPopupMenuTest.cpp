/*
 * Checks the context menu of a parameter-bound control: the items offered, the effect of choosing
 * them, and what remains once the menu closes. Fixture tests open it with a synthetic right click
 * and answer through scripted menus, by item id or by dismissing. Opening and answering are
 * separate steps, so a test can inspect or even destroy things in between. The number of child
 * components shows whether the menu's temporary anchor is present. The final test shows a real
 * JUCE menu and has to run the message loop for it.
 */
#include "ui/controls/ZARParameterPopupMenu.h"

#include "parameters/ZARVeloxenParameterTable.h"
#include "support/MessageLoop.h"
#include "support/ZARScriptedMenus.h"
#include "ui/controls/ControlTestServices.h"
#include "ui/controls/ZARParameterControlBase.h"

#include <gtest/gtest.h>

namespace
{
constexpr int popupFrequency = 5;

// A parameter-bound control as the knob container is one: a component with children.
struct MenuControl : juce::Component,
                     ZARParameterControlBase
{
    explicit MenuControl (ZARProcessorInterface* p)
        : ZARParameterControlBase (p)
    {
        setBounds (0, 0, 120, 80);
        addAndMakeVisible (child);
        // The offset makes the child's coordinates differ from the control's, which the test with
        // a child's event relies on.
        child.setBounds (20, 30, 40, 20);
    }

    void handleParameterValueChanged (float, float) override {}
    // Counted rather than flagged, so that a test can tell one notification per lock change from
    // several.
    void handleLockStateChanged() override { ++lockNotifications; }

    juce::Component child;
    int lockNotifications = 0;
};

// The press and current positions are the same and the drag flag is false, so this is a still
// click, in c's own coordinates.
juce::MouseEvent rightClickOn (juce::Component& c, juce::Point<float> at)
{
    const auto now = juce::Time::getCurrentTime();
    return { juce::Desktop::getInstance().getMainMouseSource(), at, juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier), 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &c, &c, now, at, now, 1, false };
}

class ParameterPopupMenuTest : public ::testing::Test
{
protected:
    ParameterPopupMenuTest() { control.attachToParameter (popupFrequency); }

    void openMenu (juce::Point<float> at = { 37.0f, 12.0f })
    {
        // The menu object is a local and is destroyed on return, before any choice is made.
        ZARParameterPopupMenu menu (control);
        menu.showAndHandle (control, rightClickOn (control, at));
    }

    // Asks the session, not the control, so the checks see the stored lock.
    bool locked() { return services.session().isParameterLocked (ZARVeloxenParameterIDs[popupFrequency]); }
    ZARParameter& parameter() { return services.parameter (popupFrequency); }

    // Declared before the control, which is given its address and so must be destroyed first.
    ControlTestServices services;
    ZARScriptedMenus menus;
    MenuControl control { &services };
};

using Items = std::vector<std::pair<int, juce::String>>;

TEST_F (ParameterPopupMenuTest, OffersResetAloneUnlessTheControlOffersLocking)
{
    openMenu();
    // The ids are fixed, 2 for Reset and 3 for Lock, and a control does not offer locking by
    // default.
    EXPECT_EQ (menus.pendingItems(), (Items { { 2, "Reset" } }));
    menus.dismiss();

    control.offersLockItem = true;
    openMenu();
    EXPECT_EQ (menus.pendingItems(), (Items { { 2, "Reset" }, { 3, "Lock" } }));
    menus.dismiss();
}

TEST_F (ParameterPopupMenuTest, LockStoresTheSessionLockAndTheNextMenuOffersToUnlock)
{
    control.offersLockItem = true;
    openMenu();
    menus.choose (ZARParameterPopupMenu::lockItemId);

    EXPECT_TRUE (locked());
    EXPECT_EQ (control.lockNotifications, 1);

    openMenu();
    // Only the text changes. The id stays 3, so the same choice toggles the lock back.
    EXPECT_EQ (menus.pendingItems(), (Items { { 2, "Reset" }, { 3, "Unlock" } }));
    menus.choose (ZARParameterPopupMenu::lockItemId);
    EXPECT_FALSE (locked());
    EXPECT_EQ (control.lockNotifications, 2);
}

TEST_F (ParameterPopupMenuTest, ResetSetsTheCurrentMappingsDefaultWithoutAGestureAndKeepsTheLock)
{
    // Mapping index 1 is selected next, so at least two mappings must exist.
    ASSERT_GT (parameter().getNumMappings(), 1);
    parameter().setCurrentMappingSkipModel (1);
    parameter().setValue (0.93f);
    services.session().setParameterLocked (ZARVeloxenParameterIDs[popupFrequency], true);
    // Drops the entries from the setup, because the whole log is compared below.
    services.log.events.clear();

    openMenu();
    menus.choose (ZARParameterPopupMenu::resetItemId);

    EXPECT_FLOAT_EQ (parameter().getValue(), parameter().getDefaultValue());
    // Guards against a default that happens to equal the starting value, which would make the
    // reset invisible.
    EXPECT_NE (parameter().getValue(), 0.93f);
    EXPECT_TRUE (locked());
    // One host entry and nothing else: a begin or end entry would make the comparison fail.
    const std::vector<std::string> hostHeard { "host 5 " + juce::String (parameter().getDefaultValue(), 3).toStdString() };
    EXPECT_EQ (services.log.events, hostHeard);
}

TEST_F (ParameterPopupMenuTest, ActionRunsAfterTheMenuClosedAndTheAnchorGoesWithIt)
{
    control.offersLockItem = true;
    const auto children = control.getNumChildComponents();

    // The menu object is gone once openMenu returns; what the choice needs lives on.
    openMenu ({ 37.0f, 12.0f });
    ASSERT_TRUE (menus.hasPending());
    // Showing the menu changes nothing yet; the lock is set when the choice arrives.
    EXPECT_FALSE (locked());

    ASSERT_EQ (control.getNumChildComponents(), children + 1);
    auto* anchor = menus.pending().options.getTargetComponent();
    ASSERT_NE (anchor, nullptr);
    EXPECT_EQ (anchor->getParentComponent(), &control);
    // The anchor is an empty rectangle at the click position, so the menu opens at the pointer and
    // not at the control's edge.
    EXPECT_EQ (anchor->getBounds(), juce::Rectangle<int> (37, 12, 0, 0));

    menus.choose (ZARParameterPopupMenu::lockItemId);
    EXPECT_TRUE (locked());
    EXPECT_EQ (control.getNumChildComponents(), children);
}

TEST_F (ParameterPopupMenuTest, EventOfAChildIsPlacedByItsOwnCoordinates)
{
    ZARParameterPopupMenu menu (control);
    menu.showAndHandle (control, rightClickOn (control.child, { 3.0f, 4.0f }));

    // The point is used as it stands. Converted to the control's coordinates it would be (23, 34),
    // since the child sits at (20, 30).
    EXPECT_EQ (menus.pending().options.getTargetComponent()->getBounds().getPosition(), juce::Point<int> (3, 4));
    menus.dismiss();
}

TEST_F (ParameterPopupMenuTest, DismissingChangesNothing)
{
    control.offersLockItem = true;
    parameter().setValue (0.4f);
    services.log.events.clear();
    const auto children = control.getNumChildComponents();

    openMenu();
    menus.dismiss();

    EXPECT_FLOAT_EQ (parameter().getValue(), 0.4f);
    EXPECT_FALSE (locked());
    EXPECT_TRUE (services.log.events.empty());
    EXPECT_EQ (control.getNumChildComponents(), children);
}

TEST_F (ParameterPopupMenuTest, ResetOnAnUnboundControlDoesNothing)
{
    // The fixture's own control stays bound to the parameter, whose 0.4 would reveal a write that
    // went astray.
    MenuControl unbound (&services);
    parameter().setValue (0.4f);

    ZARParameterPopupMenu menu (unbound);
    menu.showAndHandle (unbound, rightClickOn (unbound, { 1.0f, 1.0f }));
    EXPECT_EQ (menus.pendingItems(), (Items { { 2, "Reset" } }));
    menus.choose (ZARParameterPopupMenu::resetItemId);

    EXPECT_FLOAT_EQ (parameter().getValue(), 0.4f);
}

TEST_F (ParameterPopupMenuTest, ControlDestroyedWhileItsMenuIsOpenIsLeftAlone)
{
    auto doomed = std::make_unique<MenuControl> (&services);
    doomed->offersLockItem = true;
    doomed->attachToParameter (popupFrequency);
    {
        // The inner scope ends the menu object first and then the control is destroyed, so the
        // choice arrives when both are gone.
        ZARParameterPopupMenu menu (*doomed);
        menu.showAndHandle (*doomed, rightClickOn (*doomed, { 1.0f, 1.0f }));
    }
    doomed.reset();

    menus.choose (ZARParameterPopupMenu::lockItemId);
    EXPECT_FALSE (locked());
}

// The framework's own asynchronous menu, on the virtual display, closed from outside. The framework closes
// a menu at once while no window of the process has the focus, as it would when the user switched to
// another program, so the control sits in a focused top-level window, as in a host's editor window.
TEST (ParameterPopupMenuOnScreenTest, RealMenuIsShownAndDismissedWithNothingChanged)
{
    ControlTestServices services;
    MenuControl control (&services);
    control.offersLockItem = true;
    control.attachToParameter (popupFrequency);
    services.parameter (popupFrequency).setValue (0.4f);
    const auto children = control.getNumChildComponents();

    // Declared after the control and therefore destroyed before it. A JUCE parent does not delete
    // its children, so the control's lifetime is unaffected.
    juce::Component window;
    window.setBounds (100, 100, 200, 150);
    window.addAndMakeVisible (control);
    window.addToDesktop (0);
    window.setVisible (true);
    // Waits up to about two seconds, 200 rounds of 10 ms, and stops as soon as focus arrives. The
    // window must already be on the desktop, because getPeer() has nothing to return before that.
    for (int i = 0; i < 200 && ! juce::Process::isForegroundProcess(); ++i)
    {
        window.getPeer()->grabFocus();
        MessageLoop::runFor (10);
    }
    ASSERT_TRUE (juce::Process::isForegroundProcess());

    {
        ZARParameterPopupMenu menu (control);
        menu.showAndHandle (control, rightClickOn (control, { 10.0f, 10.0f }));
    }
    // The menu opens asynchronously, so messages have to run before the anchor and the modal
    // component can be counted.
    MessageLoop::runFor (100);
    EXPECT_EQ (control.getNumChildComponents(), children + 1);
    EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 1);
    EXPECT_TRUE (juce::PopupMenu::dismissAllActiveMenus());

    // Closing is asynchronous as well. The loop polls for up to about a second until the anchor is
    // removed.
    for (int i = 0; i < 100 && control.getNumChildComponents() != children; ++i)
        MessageLoop::runFor (10);

    EXPECT_EQ (control.getNumChildComponents(), children);
    EXPECT_FLOAT_EQ (services.parameter (popupFrequency).getValue(), 0.4f);
    EXPECT_FALSE (services.session().isParameterLocked (ZARVeloxenParameterIDs[popupFrequency]));
    window.removeFromDesktop();
}
} // namespace

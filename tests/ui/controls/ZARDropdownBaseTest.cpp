/*
 * Drives the combo box inside a ZARDropdown in both directions: a bound parameter or node property
 * selects an item, and a chosen item is written back to whatever is bound. The fixture fills the
 * box with items 1 to 12, and the tests bind it to parameter 16, to a property of node 3, to both
 * or to nothing. The service log shows gestures and state-change brackets, the node state shows
 * written property values, and scripted menus answer the right-click popup. Binding has to come
 * before the choice or click under test, because an unbound box opens no bracket and no menu.
 */
#include "ui/controls/ZARDropdownBase.h"

#include "engine/ZARProcessorNodeBase.h"
#include "parameters/ZARVeloxenParameterTable.h"
#include "support/MessageLoop.h"
#include "support/ZARScriptedMenus.h"
#include "ui/controls/ControlTestServices.h"
#include "ui/controls/ZARDropdown.h"
#include "ui/kit/dropdown_styles/ComboBoxTextLabel.h"

#include <gtest/gtest.h>

#include <future>

namespace
{
constexpr int dropdownBaseEffectNode = 3, dropdownBaseRootNote = 16; // RootNote: plain 0..11 in whole steps
const juce::Identifier dropdownBaseVoicingMode { "VoicingMode" };

// The component is passed as both the event's target and its originator, so the handler sees a
// press on itself. The press position equals the current one, so it counts as a single click
// without a drag.
juce::MouseEvent clickOnDropdown (juce::Component& c, juce::ModifierKeys mods)
{
    const auto now = juce::Time::getCurrentTime();
    const juce::Point<float> at { 6.0f, 4.0f };
    return { juce::Desktop::getInstance().getMainMouseSource(), at, mods, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &c, &c, now, at, now, 1, false };
}

const juce::ModifierKeys dropdownBaseRightButton { juce::ModifierKeys::rightButtonModifier };

class DropdownBaseTest : public ::testing::Test
{
protected:
    DropdownBaseTest()
    {
        dropdown.setSize (120, 24);
        // Ids start at 1 because a JUCE combo box reserves id 0 for "nothing selected". Item index
        // i therefore has id i + 1, and an expected id of 0 in the tests below means an empty
        // selection.
        for (int id = 1; id <= 12; ++id)
            box().addItem ("Item " + juce::String (id), id);
    }

    ZARDropdownBase& box() { return dropdown.getComboBox(); }
    juce::ValueTree& node() { return services.effectNodeState(); }
    ZARParameter& root() { return services.parameter (dropdownBaseRootNote); }
    // Reads the text as the label lays it out, not the selected item's text, so lock brackets are
    // part of the result.
    juce::String shownText() { return textLabelOf (box())->layoutLabelText().getText(); }

    // Declared before the dropdown, which takes its address: members are destroyed in reverse
    // order, so the services outlive the control.
    ControlTestServices services;
    ZARDropdown dropdown { &services };
};

// Value to item: bound value, whether it is an item id, selected id afterwards.
struct DropdownValueCase
{
    float value;
    bool usesItemIds;
    int expectedId;
};

TEST_F (DropdownBaseTest, ParameterValuesSelectTheirItemRoundingHalvesToEven)
{
    box().attachToParameter (dropdownBaseRootNote);

    for (const auto& c : { DropdownValueCase { 2.4f, false, 3 }, DropdownValueCase { 2.5f, false, 3 }, DropdownValueCase { 2.6f, false, 4 },
                           DropdownValueCase { 3.5f, false, 5 }, DropdownValueCase { 3.4f, false, 4 }, DropdownValueCase { 0.0f, false, 1 },
                           DropdownValueCase { 11.0f, false, 12 }, DropdownValueCase { 12.0f, false, 0 }, DropdownValueCase { -1.0f, false, 0 },
                           DropdownValueCase { 2.5f, true, 2 }, DropdownValueCase { 3.5f, true, 4 }, DropdownValueCase { 13.0f, true, 0 } })
    {
        box().usesItemIds = c.usesItemIds;
        // No case expects item 7, so a handler that did nothing would fail here instead of passing
        // on the previous case's selection.
        box().setSelectedId (7, juce::dontSendNotification);
        // The plain value goes straight to the handler as its second argument, which lets 12 and
        // -1 be tried although the parameter spans 0..11.
        box().handleParameterValueChanged (0.0f, c.value);
        EXPECT_EQ (box().getSelectedId(), c.expectedId) << c.value << (c.usesItemIds ? " as id" : " as index");
    }
}

TEST_F (DropdownBaseTest, ThePropertySelectsAndAMissingPropertyCountsAsZero)
{
    // Removed before attaching, so that the first read made by the attachment meets the missing
    // property.
    node().removeProperty (dropdownBaseVoicingMode, nullptr);
    box().attachToProperty (dropdownBaseEffectNode, dropdownBaseVoicingMode);
    EXPECT_EQ (box().getSelectedId(), 1); // index 0

    // A stored 4 selects id 5 as an index but id 4 as an id. 20 lies past the last item, and 0 is
    // no valid item id, so both leave nothing selected.
    for (const auto& c : { DropdownValueCase { 4, false, 5 }, DropdownValueCase { 20, false, 0 }, DropdownValueCase { 4, true, 4 }, DropdownValueCase { 0, true, 0 } })
    {
        box().usesItemIds = c.usesItemIds;
        node().setProperty (dropdownBaseVoicingMode, (int) c.value, nullptr);
        // Called by hand, so the result does not depend on when the tree's own notification
        // arrives.
        box().handlePropertyChanged (dropdownBaseVoicingMode);
        EXPECT_EQ (box().getSelectedId(), c.expectedId) << c.value << (c.usesItemIds ? " as id" : " as index");
    }
}

TEST_F (DropdownBaseTest, FollowingTheBindingDoesNotWriteBack)
{
    int changes = 0;
    box().onChange = [&changes]
    { ++changes; };
    box().attachToParameter (dropdownBaseRootNote);
    // The host side is normalised: 5 / 11 of the range is plain value 5, which is index 5 and so
    // item id 6.
    root().setValueNotifyingHost (5.0f / 11.0f);
    // Delivers whatever the change has posted before anything is checked. The zero counts below
    // would prove little if a notification were still waiting in the queue.
    MessageLoop::runPostedMessages();

    EXPECT_EQ (box().getSelectedId(), 6);
    EXPECT_EQ (changes, 0);
    EXPECT_EQ (services.log.count ("begin 16"), 0);
}

TEST_F (DropdownBaseTest, AChoiceWritesTheNormalisedIndexAsOneGesture)
{
    box().attachToParameter (dropdownBaseRootNote);
    // Drops what attaching may have logged, so the counts below belong to the choice alone.
    services.log.events.clear();

    // The synchronous notification runs the write before this call returns, so no message loop is
    // needed before the checks.
    box().setSelectedItemIndex (2, juce::sendNotificationSync);

    // RootNote spans 0..11: index 2 is 2 / 11 of the range.
    EXPECT_NEAR (root().getValue(), 2.0f / 11.0f, 1e-6f);
    EXPECT_EQ (services.log.count ("begin 16"), 1);
    EXPECT_EQ (services.log.count ("end 16"), 1);
    // The bracket depends on wrapsChoiceInStateChange, which this test leaves at its default.
    EXPECT_EQ (services.log.count ("beginStateChange"), 0);
}

TEST_F (DropdownBaseTest, AChoiceWritesTheItemIdOrIndexToTheProperty)
{
    box().attachToProperty (dropdownBaseEffectNode, dropdownBaseVoicingMode);

    // Id 5 is the fifth item, so index 4 is stored. Once usesItemIds is set, id 9 is stored
    // unchanged.
    box().setSelectedId (5, juce::sendNotificationSync);
    EXPECT_EQ ((int) node()[dropdownBaseVoicingMode], 4);

    box().usesItemIds = true;
    box().setSelectedId (9, juce::sendNotificationSync);
    EXPECT_EQ ((int) node()[dropdownBaseVoicingMode], 9);
}

TEST_F (DropdownBaseTest, BothBindingsAreWrittenInsideOneBracket)
{
    box().attachToParameter (dropdownBaseRootNote);
    box().attachToProperty (dropdownBaseEffectNode, dropdownBaseVoicingMode);
    box().wrapsChoiceInStateChange = true;
    // Needed for the front and back checks below: an event left over from attaching would
    // otherwise come first.
    services.log.events.clear();

    box().setSelectedItemIndex (3, juce::sendNotificationSync);

    EXPECT_NEAR (root().getValue(), 3.0f / 11.0f, 1e-6f);
    EXPECT_EQ ((int) node()[dropdownBaseVoicingMode], 3);
    EXPECT_EQ (services.log.count ("beginStateChange"), 1);
    EXPECT_EQ (services.log.count ("endStateChange"), 1);
    // With the begin event first and the end event last, the parameter gesture must lie inside the
    // bracket.
    EXPECT_EQ (services.log.events.front(), "beginStateChange");
    EXPECT_EQ (services.log.events.back(), "endStateChange");
}

TEST_F (DropdownBaseTest, AnUnboundChoiceOpensNoBracket)
{
    box().wrapsChoiceInStateChange = true;
    box().setSelectedItemIndex (3, juce::sendNotificationSync);
    EXPECT_EQ (services.log.count ("beginStateChange"), 0);
}

TEST_F (DropdownBaseTest, TheNodeLockWriteRunsItsCallbackUnderTheNodesCallbackLock)
{
    auto* nodeProcessor = services.getAudioGraphManager()->getProcessorNode (dropdownBaseEffectNode);
    // Stops the test here on a null node, since the callback and the final checks dereference the
    // pointer.
    ASSERT_NE (nodeProcessor, nullptr);
    box().attachToProperty (dropdownBaseEffectNode, dropdownBaseVoicingMode);

    int calls = 0, valueSeen = -1;
    // Starts as true so that a callback that never ran would fail the check below.
    bool lockFreeForOthers = true;
    box().onWriteUnderNodeLock = [&]
    {
        ++calls;
        // Read inside the callback to show that the new value, 6, is already stored when the
        // callback runs.
        valueSeen = (int) node()[dropdownBaseVoicingMode];
        // The lock is re-entrant: only another thread can tell that it is held.
        lockFreeForOthers = std::async (std::launch::async, [nodeProcessor]
                                        {
                                            // It has to be a try: the callback waits for this
                                            // thread's result while the lock is held, so a
                                            // blocking enter would deadlock.
                                            const auto free = nodeProcessor->getCallbackLock().tryEnter();
                                            if (free)
                                                nodeProcessor->getCallbackLock().exit();
                                            return free; })
                                .get();
    };

    box().setSelectedItemIndex (6, juce::sendNotificationSync);

    EXPECT_EQ (calls, 1);
    EXPECT_EQ (valueSeen, 6);
    EXPECT_FALSE (lockFreeForOthers);
    EXPECT_TRUE (nodeProcessor->getCallbackLock().tryEnter());
    nodeProcessor->getCallbackLock().exit();
}

TEST_F (DropdownBaseTest, RightClickOnABoundPropertyOffersLockThenUnlockAndShowsBracketsAtOnce)
{
    // Created before the first click, so that the menus opened below are held as pending until
    // choose or dismiss answers them.
    ZARScriptedMenus menus;
    box().attachToProperty (dropdownBaseEffectNode, dropdownBaseVoicingMode);
    box().setSelectedId (2, juce::dontSendNotification);
    EXPECT_EQ (shownText(), "Item 2");

    box().mouseDown (clickOnDropdown (box(), dropdownBaseRightButton));
    ASSERT_TRUE (menus.hasPending());
    EXPECT_EQ (menus.pendingItems(), (std::vector<std::pair<int, juce::String>> { { 1, "Lock" } }));
    menus.choose (1);

    EXPECT_TRUE (services.session().isPropertyLocked (dropdownBaseEffectNode, dropdownBaseVoicingMode));
    // No message loop runs between the menu choice and this check, so the brackets must appear
    // immediately.
    EXPECT_EQ (shownText(), "[Item 2]");
    EXPECT_EQ (box().getSelectedId(), 2); // the list did not open and nothing was chosen

    // The same item id, 1, serves both ways; its text follows the current lock state.
    box().mouseDown (clickOnDropdown (box(), dropdownBaseRightButton));
    EXPECT_EQ (menus.pendingItems(), (std::vector<std::pair<int, juce::String>> { { 1, "Unlock" } }));
    menus.choose (1);
    EXPECT_FALSE (services.session().isPropertyLocked (dropdownBaseEffectNode, dropdownBaseVoicingMode));
    EXPECT_EQ (shownText(), "Item 2");

    // Dismissing changes nothing.
    box().mouseDown (clickOnDropdown (box(), dropdownBaseRightButton));
    menus.dismiss();
    EXPECT_FALSE (services.session().isPropertyLocked (dropdownBaseEffectNode, dropdownBaseVoicingMode));
}

TEST_F (DropdownBaseTest, RightClickOnABoundParameterOpensTheParameterMenu)
{
    ZARScriptedMenus menus;
    box().attachToParameter (dropdownBaseRootNote);

    box().mouseDown (clickOnDropdown (box(), dropdownBaseRightButton));
    ASSERT_TRUE (menus.hasPending());
    EXPECT_EQ (menus.pendingItems(), (std::vector<std::pair<int, juce::String>> { { 2, "Reset" }, { 3, "Lock" } }));
    // In the parameter menu the lock item has id 3, whereas the property menu uses id 1.
    menus.choose (3);

    EXPECT_TRUE (services.session().isParameterLocked (ZARVeloxenParameterIDs[dropdownBaseRootNote]));
    // Just the opening bracket is checked, because the item text depends on the parameter's
    // current value.
    EXPECT_TRUE (shownText().startsWith ("["));
}

TEST_F (DropdownBaseTest, RightClickOpensNothingWhenSwitchedOffUnboundOrOutsideAComponent)
{
    ZARScriptedMenus menus;

    // This click comes before any attachment, so it covers the unbound case; the later ones each
    // remove a different condition.
    box().mouseDown (clickOnDropdown (box(), dropdownBaseRightButton));
    EXPECT_FALSE (menus.hasPending());

    box().attachToParameter (dropdownBaseRootNote);
    box().opensMenuOnRightClick = false;
    box().mouseDown (clickOnDropdown (box(), dropdownBaseRightButton));
    EXPECT_FALSE (menus.hasPending());

    // A parameter-bound combo box whose parent is no ZARComponent has no menu to show.
    ZARDropdownBase loose (&services);
    // Declared after the combo box and so destroyed first. A JUCE component detaches its children
    // on destruction without deleting them.
    juce::Component plainParent;
    plainParent.addAndMakeVisible (loose);
    loose.attachToParameter (dropdownBaseRootNote);
    loose.mouseDown (clickOnDropdown (loose, dropdownBaseRightButton));
    EXPECT_FALSE (menus.hasPending());

    // Without the lock item a property-bound one opens nothing either.
    ZARDropdownBase noLock (&services);
    noLock.attachToProperty (dropdownBaseEffectNode, dropdownBaseVoicingMode);
    noLock.mouseDown (clickOnDropdown (noLock, dropdownBaseRightButton));
    EXPECT_FALSE (menus.hasPending());
}

TEST_F (DropdownBaseTest, ALockedValueShowsNoBracketsWhenRightClickIsOff)
{
    box().attachToProperty (dropdownBaseEffectNode, dropdownBaseVoicingMode);
    services.session().setPropertyLocked (dropdownBaseEffectNode, dropdownBaseVoicingMode, true);
    box().setSelectedId (3, juce::dontSendNotification);
    EXPECT_EQ (shownText(), "[Item 3]");

    // The lock stays set in the session. The switch alone takes the brackets away, without a new
    // selection.
    box().opensMenuOnRightClick = false;
    EXPECT_EQ (shownText(), "Item 3");
}

TEST_F (DropdownBaseTest, OpeningTheListTicksTheSubmenusHoldingTheSelectedItem)
{
    ZARDropdownBase nested (&services);
    // JUCE takes a submenu by value, so each menu must be filled before it is added to its parent;
    // items added later would not show up there.
    juce::PopupMenu inner, first, second;
    inner.addItem (3, "Three");
    first.addItem (1, "One");
    first.addSubMenu ("Inner", inner);
    second.addItem (4, "Four");
    auto* root = nested.getRootMenu();
    root->addSubMenu ("First", first);
    // The last argument ticks this header from the start, so the first check also shows that a
    // stale tick is cleared.
    root->addSubMenu ("Second", second, true, nullptr, true);
    root->addItem (5, "Five");

    // The iterator does not descend into submenus, so the result holds the ticks of First and
    // Second in order and leaves out Inner and the plain item.
    const auto headerTicks = [&nested]
    {
        std::vector<bool> ticks;
        for (juce::PopupMenu::MenuItemIterator it (*nested.getRootMenu(), false); it.next();)
            if (it.getItem().subMenu != nullptr)
                ticks.push_back (it.getItem().isTicked);
        return ticks;
    };

    // The list opens from a component that is on screen, so the box is given a visible desktop
    // window.
    juce::Component window;
    window.setSize (200, 100);
    window.addAndMakeVisible (nested);
    nested.setBounds (0, 0, 100, 24);
    window.addToDesktop (0);
    window.setVisible (true);

    // Item 3 sits two levels down, in First and then Inner, so the tick has to reach the outermost
    // header.
    nested.setSelectedId (3, juce::dontSendNotification);
    nested.showPopup();
    juce::PopupMenu::dismissAllActiveMenus();
    EXPECT_EQ (headerTicks(), (std::vector<bool> { true, false }));

    nested.setSelectedId (4, juce::dontSendNotification);
    nested.showPopup();
    juce::PopupMenu::dismissAllActiveMenus();
    EXPECT_EQ (headerTicks(), (std::vector<bool> { false, true }));

    // Switched off, the headers are left as they are.
    nested.ticksSubmenuHeaders = false;
    nested.setSelectedId (3, juce::dontSendNotification);
    nested.showPopup();
    juce::PopupMenu::dismissAllActiveMenus();
    // Item 3 would have moved the tick to First, so the unchanged result shows that the headers
    // were not updated.
    EXPECT_EQ (headerTicks(), (std::vector<bool> { false, true }));

    // Gives the dismissed menus time to finish closing while the box and its window still exist.
    MessageLoop::runFor (20);
    window.removeFromDesktop();
}
} // namespace

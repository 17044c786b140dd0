/*
 * Tests the shared scale controls: a root note dropdown, a type button with its menu, and a lock
 * button. The type comes from a bound tree property and the root from the dropdown; together they
 * give twelve pitch class flags and the button's text. User choices are reported to subclass hooks
 * and posted on a recording message bus, which take() empties, so each check sees only what was
 * posted since the previous one. Types run from -1 for Chromatic to 18. Their menu ids are two
 * higher, which leaves 0 for group headers.
 */
#include "ui/controls/ZARScaleControlsComponentBase.h"

#include "parameters/ZARVeloxenParameterTable.h"
#include "support/MessageLoop.h"
#include "support/ZARRecordingMessageBus.h"
#include "support/ZARScriptedMenus.h"
#include "ui/controls/ControlTestServices.h"
#include "ui/kit/dropdown_styles/ZARDD_FlatText.h"

#include <gtest/gtest.h>

namespace
{
constexpr int scaleEffectNode = 3, scaleRootNote = 16;
const juce::Identifier scaleTypeId { "ScaleType" };

// Records each hook call so that tests can check both the argument and the number of calls. The
// two flags change the answers this class gives to the base.
class TestScaleControls : public ZARScaleControlsComponentBase
{
public:
    using ZARScaleControlsComponentBase::ZARScaleControlsComponentBase;

    void resized() override {}
    void scaleTypeChanged (int type) override { chosenTypes.push_back (type); }
    void rootNoteChanged() override { ++rootChanges; }
    void scaleLockChanged (bool locked) override { lockChanges.push_back (locked); }
    bool hidesExtendedScales() override { return hideExtended; }

    Pattern getScalePattern (int type) override
    {
        auto pattern = ZARScaleControlsComponentBase::getScalePattern (type);
        // Flipping one entry always makes the pattern differ from the base's: in Major it switches
        // a note on, in Chromatic it switches one off.
        if (alterPattern)
            pattern[1] = ! pattern[1];
        return pattern;
    }

    std::vector<int> chosenTypes;
    int rootChanges = 0;
    std::vector<bool> lockChanges;
    bool hideExtended = false;
    bool alterPattern = false;
};

class ScaleControlsTest : public ::testing::Test
{
protected:
    ScaleControlsTest()
    {
        services.messageManager = &bus;
        controls.ZARValueTreeControlBase::attachToProperty (scaleEffectNode, scaleTypeId);
        // Empties the record, so that tests do not count anything posted during setup.
        bus.take();
    }

    void setType (int type)
    {
        // Goes through the tree rather than the control, so the control has to react to the
        // property change itself.
        services.effectNodeState().setProperty (scaleTypeId, type, nullptr);
    }

    void selectRoot (int pitchClass)
    {
        // Ids are one above the pitch class because a combo box uses 0 for no selection. No
        // notification is sent, so the state has to be refreshed explicitly on the next line.
        controls.rootNoteDropdown.getComboBox().setSelectedId (pitchClass + 1, juce::dontSendNotification);
        controls._updateScaleState();
    }

    std::vector<int> enabledPitchClasses() const
    {
        std::vector<int> classes;
        for (int pc = 0; pc < 12; ++pc)
            if (controls.scaleNotes.enabledPitchClasses[(size_t) pc])
                classes.push_back (pc);
        return classes;
    }

    int postsOf (const std::vector<ZARRecordingMessageBus::Post>& posts, const juce::String& id)
    {
        return (int) std::count_if (posts.begin(), posts.end(), [&id] (const auto& p)
                                    { return p.id == id; });
    }

    juce::String typeText() const { return controls.scaleTypeButton.getButtonText(); }

    ControlTestServices services;
    ZARRecordingMessageBus bus;
    // Declared last and so destroyed first, while the services and the bus still exist.
    TestScaleControls controls { &services };
};

TEST_F (ScaleControlsTest, BuildsTheRootNoteDropdownAndButtons)
{
    auto& box = controls.rootNoteDropdown.getComboBox();
    ASSERT_EQ (box.getNumItems(), 12);
    EXPECT_EQ (box.getItemText (0), "C");
    EXPECT_EQ (box.getItemId (0), 1);
    EXPECT_EQ (box.getItemId (11), 12);
    EXPECT_EQ (box.getItemText (11), "B");
    EXPECT_FALSE (box.opensMenuOnRightClick);
    EXPECT_TRUE (box.dimsTextOnHover);

    const auto& style = controls.rootNoteDropdown.getStyle();
    EXPECT_NE (dynamic_cast<const ZARDD_FlatText*> (&style), nullptr);
    EXPECT_FALSE (style.showSideButtons);
    EXPECT_FALSE (style.shadowEnabled);
    EXPECT_EQ (style.justification, juce::Justification::centred);
    EXPECT_FALSE (controls.rootNoteDropdown.getPreviousButton().isVisible());

    EXPECT_EQ (controls.scaleTypeButton.getStyleId(), 15);
    // The type button opens a menu and has no on state of its own, unlike the lock button below,
    // which toggles.
    EXPECT_FALSE (controls.scaleTypeButton.getClickingTogglesState());
    EXPECT_EQ (controls.scaleLockButton.getStyleId(), 10);
    EXPECT_TRUE (controls.scaleLockButton.getClickingTogglesState());
    EXPECT_TRUE (controls.scaleLockButton.getTooltip().startsWith ("Scale Lock\n\n"));
    EXPECT_TRUE (box.getTooltip().startsWith ("Root Note\n\n"));
}

// The bound type to the type button's text.
struct TypeCase
{
    // The raw property value, which may lie outside the valid types; typeAfter is what remains
    // after limiting it to -1 .. 18.
    int stored;
    const char* text;
    int typeAfter;
};

TEST_F (ScaleControlsTest, TheBoundTypeIsClampedAndNamedAbbreviated)
{
    // The last rows cover the limits: 25 is brought down to 18 and -7 up to -1, and the text
    // follows the limited type.
    for (const auto& c : { TypeCase { 0, "Major", 0 }, TypeCase { 5, "Phrygian", 5 }, TypeCase { 3, "Harm. Minor", 3 },
                           TypeCase { 2, "Harm. Major", 2 }, TypeCase { 12, "Lydian Dom.", 12 }, TypeCase { 13, "Hung. Minor", 13 },
                           TypeCase { 9, "Penta. Major", 9 }, TypeCase { 11, "Phrygian Dom.", 11 }, TypeCase { 18, "Super Locrian", 18 },
                           TypeCase { 25, "Super Locrian", 18 }, TypeCase { -1, "Chromatic", -1 }, TypeCase { -7, "Chromatic", -1 } })
    {
        setType (c.stored);
        EXPECT_EQ (typeText(), c.text) << c.stored;
        EXPECT_EQ (controls.scaleNotes.scaleType, c.typeAfter) << c.stored;
    }

    // A missing property reads as 0, which is Major.
    services.effectNodeState().removeProperty (scaleTypeId, nullptr);
    EXPECT_EQ (typeText(), "Major");
}

TEST_F (ScaleControlsTest, AnUnknownTypeIsCustomAndAnAlteredPatternIsMarked)
{
    // Written straight into the state, past the limiting that a bound value goes through, so the
    // type has no name to show.
    controls.scaleNotes.scaleType = 40;
    controls._updateScaleState();
    EXPECT_EQ (typeText(), "Custom");

    controls.alterPattern = true;
    // The flag only matters when the pattern is built again, so a type is set after it.
    setType (0);
    EXPECT_EQ (typeText(), "Major*");
    setType (-1);
    EXPECT_EQ (typeText(), "Chromatic*");
    setType (13);
    EXPECT_EQ (typeText(), "Hung. Minor*");
}

// Root pitch class and type to the enabled pitch classes.
struct PitchCase
{
    int root;
    int type;
    // Listed in any convenient order; the test sorts a copy before comparing.
    std::vector<int> enabled;
};

TEST_F (ScaleControlsTest, RootAndTypeGiveTheEnabledPitchClasses)
{
    // The root is added to each scale step, wrapping at 12. For D major, 0 2 4 5 7 9 11 plus 2
    // gives 2 4 6 7 9 11 and 13, which wraps to 1. A minor therefore enables the same classes as C
    // major.
    for (const auto& c : { PitchCase { 2, 0, { 1, 2, 4, 6, 7, 9, 11 } }, // D major: C# D E F# G A B
                           PitchCase { 9, 1, { 0, 2, 4, 5, 7, 9, 11 } }, // A minor
                           PitchCase { 0, 0, { 0, 2, 4, 5, 7, 9, 11 } },
                           PitchCase { 4, 16, { 4, 6, 7, 11, 0 } }, // E Hirajoshi
                           PitchCase { 7, -1, { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 } } })
    {
        setType (c.type);
        selectRoot (c.root);
        auto expected = c.enabled;
        std::sort (expected.begin(), expected.end());
        EXPECT_EQ (enabledPitchClasses(), expected) << c.root << " " << c.type;
        EXPECT_EQ (controls.scaleNotes.rootNote, c.root);
    }

    // No selection counts as C.
    controls.rootNoteDropdown.getComboBox().setSelectedId (0, juce::dontSendNotification);
    // Id 0 would give pitch class -1 by the usual subtraction, so it has to be handled as C.
    controls._updateScaleState();
    EXPECT_EQ (controls.scaleNotes.rootNote, 0);
}

TEST_F (ScaleControlsTest, ChoosingARootFromTheListPostsScaleChangedOnce)
{
    setType (0);
    // Id 3 is pitch class 2, D. The synchronous notification runs the listeners before returning,
    // so the results can be checked at once.
    controls.rootNoteDropdown.getComboBox().setSelectedId (3, juce::sendNotificationSync);

    EXPECT_EQ (controls.scaleNotes.rootNote, 2);
    EXPECT_EQ (controls.rootChanges, 1);
    const auto posts = bus.take();
    EXPECT_EQ (postsOf (posts, "SCALE_CHANGED"), 1);
    // The total is checked as well, which shows that setting the type through the property posted
    // nothing.
    EXPECT_EQ (posts.size(), 1u);
}

using Items = std::vector<std::pair<int, juce::String>>;

TEST_F (ScaleControlsTest, TheMenuListsTheScalesInTheirGroups)
{
    ZARScriptedMenus menus;
    // Calls the handler directly, without a real mouse click.
    controls.scaleTypeButton.onClick();
    ASSERT_TRUE (menus.hasPending());
    EXPECT_EQ (menus.pendingItems(), (Items { { 1, "Chromatic" }, { 2, "Major" }, { 3, "Minor" }, { 0, "Modes" }, { 6, "Dorian" }, { 7, "Phrygian" }, { 8, "Lydian" }, { 9, "Mixolydian" }, { 10, "Locrian" }, { 0, "Harmonic" }, { 4, "Harmonic Major" }, { 5, "Harmonic Minor" }, { 19, "Melodic Minor" }, { 15, "Hungarian Minor" }, { 0, "Pentatonic" }, { 11, "Pentatonic Major" }, { 12, "Pentatonic Minor" }, { 18, "Hirajoshi" }, { 0, "Blues" }, { 17, "Major Blues" }, { 16, "Minor Blues" }, { 0, "Dominant" }, { 13, "Phrygian Dominant" }, { 14, "Lydian Dominant" }, { 20, "Super Locrian" } }));
    EXPECT_EQ (menus.pending().options.getTargetComponent(), &controls.scaleTypeButton);
    menus.dismiss();

    controls.hideExtended = true;
    controls.scaleTypeButton.onClick();
    // Chromatic is gone, as are the Pentatonic and Blues groups together with their headers; the
    // remaining entries keep their ids and order.
    EXPECT_EQ (menus.pendingItems(), (Items { { 2, "Major" }, { 3, "Minor" }, { 0, "Modes" }, { 6, "Dorian" }, { 7, "Phrygian" }, { 8, "Lydian" }, { 9, "Mixolydian" }, { 10, "Locrian" }, { 0, "Harmonic" }, { 4, "Harmonic Major" }, { 5, "Harmonic Minor" }, { 19, "Melodic Minor" }, { 15, "Hungarian Minor" }, { 0, "Dominant" }, { 13, "Phrygian Dominant" }, { 14, "Lydian Dominant" }, { 20, "Super Locrian" } }));
    menus.dismiss();
}

// The type shown, and the ticked entries: (id or header text).
std::vector<juce::String> tickedEntries (const juce::PopupMenu& menu)
{
    std::vector<juce::String> ticked;
    // The second argument makes the iterator enter submenus too, so a ticked group is listed
    // before its ticked scale.
    for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
        if (it.getItem().isTicked)
            ticked.push_back (it.getItem().text);
    return ticked;
}

TEST_F (ScaleControlsTest, ThePresentTypeAndItsGroupAreTicked)
{
    ZARScriptedMenus menus;
    // Types inside a group expect two ticks, the header and the scale. Minor and Chromatic stand
    // outside the groups and expect one.
    const std::vector<std::pair<int, std::vector<juce::String>>> cases {
        { 5, { "Modes", "Phrygian" } },
        { 17, { "Harmonic", "Melodic Minor" } },
        { 16, { "Pentatonic", "Hirajoshi" } },
        { 14, { "Blues", "Minor Blues" } },
        { 18, { "Dominant", "Super Locrian" } },
        { 1, { "Minor" } },
        { -1, { "Chromatic" } },
    };

    for (const auto& [type, expected] : cases)
    {
        setType (type);
        controls.scaleTypeButton.onClick();
        EXPECT_EQ (tickedEntries (menus.pending().menu), expected) << type;
        menus.dismiss();
    }
}

TEST_F (ScaleControlsTest, ChoosingAScaleStoresItAndPostsOnce)
{
    ZARScriptedMenus menus;
    // Puts the button into the pressed state so that its return to normal after the choice can be
    // observed.
    controls.scaleTypeButton.setState (juce::Button::buttonDown);
    controls.scaleTypeButton.onClick();
    // Type 5 has menu id 7.
    menus.choose (ZARScaleControlsComponentBase::menuIdForType (5));

    EXPECT_EQ (controls.scaleNotes.scaleType, 5);
    EXPECT_EQ (typeText(), "Phrygian");
    EXPECT_EQ (controls.chosenTypes, (std::vector<int> { 5 }));
    const auto posts = bus.take();
    EXPECT_EQ (postsOf (posts, "SCALE_CHANGED"), 1);
    EXPECT_EQ (posts.size(), 1u);
    EXPECT_EQ (controls.scaleTypeButton.getState(), juce::Button::buttonNormal);

    // Chromatic is id 1; results past the table give the last type.
    controls.scaleTypeButton.onClick();
    menus.choose (1);
    EXPECT_EQ (controls.scaleNotes.scaleType, -1);
    controls.scaleTypeButton.onClick();
    // 25 - 2 = 23 lies past the last type, so 18 is taken.
    menus.choose (25);
    EXPECT_EQ (controls.scaleNotes.scaleType, 18);
    EXPECT_EQ (controls.chosenTypes, (std::vector<int> { 5, -1, 18 }));
}

TEST_F (ScaleControlsTest, DismissingTheMenuChangesNothingButReleasesTheButton)
{
    ZARScriptedMenus menus;
    setType (3);
    // Discards earlier posts, so the bus can be expected to be empty after the dismissal.
    bus.take();
    // As with a choice, the pressed state must be released, although nothing else may change.
    controls.scaleTypeButton.setState (juce::Button::buttonDown);
    controls.scaleTypeButton.onClick();
    menus.dismiss();

    EXPECT_EQ (controls.scaleNotes.scaleType, 3);
    EXPECT_EQ (typeText(), "Harm. Minor");
    EXPECT_TRUE (controls.chosenTypes.empty());
    EXPECT_TRUE (bus.take().empty());
    EXPECT_EQ (controls.scaleTypeButton.getState(), juce::Button::buttonNormal);
}

TEST_F (ScaleControlsTest, TheLockButtonFollowsTheSessionForPropertyAndParameterBindings)
{
    auto& session = services.session();
    controls._updateLockState();
    EXPECT_FALSE (controls.scaleLockButton.getToggleState());

    session.setPropertyLocked (scaleEffectNode, scaleTypeId, true);
    controls._updateLockState();
    EXPECT_TRUE (controls.scaleLockButton.getToggleState());
    // Removed again, so this lock cannot make the parameter checks below pass.
    session.setPropertyLocked (scaleEffectNode, scaleTypeId, false);

    controls.attachRootNoteToParameter (scaleRootNote);
    // There is no explicit refresh since the unlock, so the button must already have been brought
    // up to date by this point.
    EXPECT_FALSE (controls.scaleLockButton.getToggleState());
    // Parameters are locked by their ID string, properties by node and name, so the button has to
    // ask differently for each kind of binding.
    session.setParameterLocked (ZARVeloxenParameterIDs[scaleRootNote], true);
    controls._updateLockState();
    EXPECT_TRUE (controls.scaleLockButton.getToggleState());
    session.setParameterLocked (ZARVeloxenParameterIDs[scaleRootNote], false);

    // The root note bound to a property instead.
    TestScaleControls propertyBound (&services);
    propertyBound.rootNoteDropdown.getComboBox().attachToProperty (scaleEffectNode, "RootNoteProperty");
    session.setPropertyLocked (scaleEffectNode, "RootNoteProperty", true);
    propertyBound._updateLockState();
    EXPECT_TRUE (propertyBound.scaleLockButton.getToggleState());
    EXPECT_TRUE (bus.take().empty()); // showing the lock posts nothing
}

TEST_F (ScaleControlsTest, ALockClickTellsTheSubclassAndPostsTheNewState)
{
    // A JUCE toggle button changes its state before onClick runs, so the state is set first and
    // the handler then reads the new one.
    controls.scaleLockButton.setToggleState (true, juce::dontSendNotification);
    controls.scaleLockButton.onClick();

    EXPECT_EQ (controls.lockChanges, (std::vector<bool> { true }));
    const auto posts = bus.take();
    ASSERT_EQ (posts.size(), 1u);
    EXPECT_EQ (posts[0].id, "SCALE_LOCK_CHANGED");
    EXPECT_TRUE ((bool) posts[0].firstValue);
}

TEST_F (ScaleControlsTest, TheRootNoteParameterSelectsThePitchClass)
{
    controls.attachRootNoteToParameter (scaleRootNote);
    // Twelve pitch classes span 0 .. 1 in eleven steps, so 7 / 11 selects class 7, which is G.
    services.parameter (scaleRootNote).setValueNotifyingHost (7.0f / 11.0f);
    // Pending messages are run before the dropdown is read, so a selection that follows the
    // parameter asynchronously has arrived. The update after it carries the selection into the
    // scale state.
    MessageLoop::runPostedMessages();
    controls._updateScaleState();

    EXPECT_EQ (controls.rootNoteDropdown.getComboBox().getText(), "G");
    EXPECT_EQ (controls.scaleNotes.rootNote, 7);
}
} // namespace

/*
 * Checks the small handle that edits one modulation slot of a parameter: drags, click shortcuts,
 * the context menu, painting and drops. The handle rests at 0, and a drag adds its offset to the
 * amount or depth range stored in the node state, then returns to rest. The tests therefore read
 * results from the services' properties rather than from the slider's value. A test first binds
 * the handle to a slot, whose connection the fixture has already made, and then sends events
 * straight to the handlers. Held keys come partly from the event and partly from JUCE's global
 * modifiers, which the fixture resets at the end.
 */
#include "ui/controls/modulation/ZARModulationSlider.h"

#include "constants/ZARHelpText.h"
#include "support/ZARScriptedMenus.h"
#include "ui/controls/ZARKnobContainer.h"
#include "ui/controls/modulation/ModulationTestServices.h"

#include <gtest/gtest.h>

namespace
{
// Parameter index, modulator slot and state node id, three separate number spaces. The 3 here is a
// node, not a parameter.
constexpr int modSliderDryWet = 2, slot = 0, modSliderEffectNode = 3;
using Kind = ZARModulationPropertyKind;
using Mods = juce::ModifierKeys;

// The handle with the pointer test under the test's control.
struct HoverableSlider : ZARModulationSlider
{
    using ZARModulationSlider::ZARModulationSlider;
    bool isPointerOver() const override { return pointerOver; }
    bool pointerOver = false;
};

juce::MouseEvent eventAt (juce::Component& c, juce::Point<float> position, Mods mods, juce::Point<float> downAt, int clicks = 1)
{
    const auto now = juce::Time::getCurrentTime();
    // The last argument says whether the mouse moved since the press. It follows from the two
    // positions, so a click passes the same point twice.
    return { juce::Desktop::getInstance().getMainMouseSource(), position, mods, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &c, &c, now, downAt, now, clicks, position != downAt };
}

struct MenuItem
{
    int id;
    juce::String text;
    bool enabled;
    // Comparing whole items lets a test check ids, texts, enabled state and order with one vector
    // comparison.
    bool operator== (const MenuItem& other) const { return id == other.id && text == other.text && enabled == other.enabled; }
};

// GoogleTest finds this by argument type and uses it to print readable items when a comparison
// fails.
void PrintTo (const MenuItem& item, std::ostream* os) { *os << item.id << " \"" << item.text << "\"" << (item.enabled ? "" : " (disabled)"); }

std::vector<MenuItem> modSliderItemsOf (const juce::PopupMenu& menu)
{
    std::vector<MenuItem> items;
    // Separators are skipped, so positions in the result count real items only.
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        if (! it.getItem().isSeparator)
            items.push_back ({ it.getItem().itemID, it.getItem().text, it.getItem().isEnabled });
    return items;
}

class ModulationSliderTest : public ::testing::Test
{
protected:
    ModulationSliderTest()
    {
        slider.setBounds (0, 0, 40, 40);
        // Only the graph is prepared here. Tests call bind themselves, after adding a depth
        // modulation if they need one.
        services.connect (modSliderDryWet, slot);
    }

    ~ModulationSliderTest() override { Mods::currentModifiers = {}; }

    // What the knob container does when it shows the handle for a slot.
    void bind (int parameterIndex, int modulatorSlot)
    {
        // Detaching comes first, so the old property is released before the slot and parameter
        // change. The new property's name is built from both.
        slider.detachFromProperty();
        slider.modulatorSlot = modulatorSlot;
        slider.parameterIndex = parameterIndex;
        slider.attachToProperty (modSliderEffectNode, services.propertyName (parameterIndex, modulatorSlot, Kind::amount));
    }

    // The var is read as a double and then narrowed, because the handle's arithmetic is compared
    // in float.
    float property (Kind kind) { return (float) (double) services.property (modSliderDryWet, slot, kind); }
    void set (Kind kind, const juce::var& value) { services.setProperty (modSliderDryWet, slot, kind, value); }

    // A vertical drag of the handle: `steps` pixel offsets upwards from the press, then the release.
    void drag (std::initializer_list<float> steps, std::function<void (float)> afterStep = {})
    {
        const juce::Point<float> down (20.0f, 20.0f);
        slider.mouseDown (eventAt (slider, down, Mods::leftButtonModifier, down));
        // Offsets count from the press point, not from the previous step: { 10, 30 } ends 30
        // pixels up, not 40. Screen y grows downwards, hence the minus sign.
        for (auto up : steps)
        {
            slider.mouseDrag (eventAt (slider, down.translated (0.0f, -up), Mods::leftButtonModifier, down));
            if (afterStep)
                afterStep (up);
        }
        // Released where the last step ended, so the list must hold at least one offset.
        slider.mouseUp (eventAt (slider, down.translated (0.0f, -*std::prev (steps.end())), {}, down));
    }

    void rightClick (Mods extra = {})
    {
        // The extra flags are merged into the event itself and do not touch the global modifiers.
        slider.mouseDown (eventAt (slider, { 10.0f, 10.0f }, Mods (Mods::rightButtonModifier | extra.getRawFlags()), { 10.0f, 10.0f }));
    }

    ModulationTestServices services;
    ZARModulationHighlightState& highlight = services.manager.getHighlightState();
    // No owning knob container here. The matrix test builds its own handle with one.
    HoverableSlider slider { &services, nullptr };
};

//==============================================================================
TEST_F (ModulationSliderTest, DragMovesTheAmountByTheOffsetAndClampsAtItsLimits)
{
    bind (modSliderDryWet, slot);
    set (Kind::amount, 0.25);

    // Records host notifications for the whole drag sequence, so a gesture sent by any of the
    // three drags would show up at the end.
    ControlEventLog gestures;
    HostNotificationSpy host (gestures);
    services.plugin->addListener (&host);

    drag ({ 10.0f, 30.0f }, [this] (float)
          {
              const auto offset = (float) slider.getValue();
              EXPECT_LE (std::abs (offset), 2.0f);
              // The stored amount follows the start value plus the current offset at every step,
              // not just on release.
              EXPECT_FLOAT_EQ (property (Kind::amount), 0.25f + offset); });
    EXPECT_GT (property (Kind::amount), 0.25f);
    EXPECT_EQ (slider.getValue(), 0.0); // back at rest
    EXPECT_FALSE (slider.isDragging());

    drag ({ 1000.0f }); // the whole range upwards: +2 at most, held at 1
    EXPECT_FLOAT_EQ (property (Kind::amount), 1.0f);
    // Starting from 1, the largest downward offset of 2 lands exactly on the lower limit: 1 - 2 =
    // -1.
    drag ({ -1000.0f });
    EXPECT_FLOAT_EQ (property (Kind::amount), -1.0f);
    EXPECT_EQ (slider.getValue(), 0.0);

    services.plugin->removeListener (&host);
    EXPECT_TRUE (gestures.events.empty()); // node state, no host gesture
}

TEST_F (ModulationSliderTest, WithADepthModulationTheDragEditsTheRangeAndShiftSwitchesToTheAmount)
{
    // Marks the existing connection as depth-modulated, which is what makes the drag edit the
    // range.
    services.connect (modSliderDryWet, slot, true);
    bind (modSliderDryWet, slot);
    set (Kind::amount, 0.4);
    set (Kind::depthRange, 0.1);

    std::vector<float> rangeSeen;
    drag ({ 20.0f, 40.0f }, [&] (float up)
          {
              if (up == 20.0f)
              {
                  EXPECT_FLOAT_EQ (property (Kind::depthRange), 0.1f + (float) slider.getValue());
                  EXPECT_FLOAT_EQ (property (Kind::amount), 0.4f);
                  rangeSeen.push_back (property (Kind::depthRange));
                  // Shift is pressed between the two steps and only in the global state, since the
                  // drag events carry just the left button. The handle has to look at the live
                  // keys on each step.
                  Mods::currentModifiers = Mods (Mods::shiftModifier | Mods::leftButtonModifier);
              }
              else
              {
                  // From the amount the drag began with, not from the last written value.
                  EXPECT_FLOAT_EQ (property (Kind::amount), 0.4f + (float) slider.getValue());
                  // The range keeps what the first step wrote. Switching to the amount does not
                  // roll it back.
                  EXPECT_FLOAT_EQ (property (Kind::depthRange), rangeSeen.front());
              } });
    EXPECT_EQ (rangeSeen.size(), 1u);
}

struct DoubleClickCase
{
    const char* name;
    int mods;
    bool removes, zeroes;
};

TEST_F (ModulationSliderTest, DoubleClickByModifiers)
{
    // The shortcuts need an exact match: alt alone removes, no key zeroes, and adding another key
    // or the right button to alt does nothing.
    const DoubleClickCase cases[] {
        { "none", 0, false, true },
        { "alt", Mods::altModifier, true, false },
        { "shift", Mods::shiftModifier, false, false },
        { "ctrl", Mods::ctrlModifier, false, false },
        { "alt+shift", Mods::altModifier | Mods::shiftModifier, false, false },
        { "alt+ctrl", Mods::altModifier | Mods::ctrlModifier, false, false },
        { "alt+right button", Mods::altModifier | Mods::rightButtonModifier, false, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The alt case removes the connection, so each round restores it along with both values
        // before clicking.
        services.connect (modSliderDryWet, slot);
        bind (modSliderDryWet, slot);
        set (Kind::amount, 0.5);
        set (Kind::depthRange, 0.3);

        slider.mouseDoubleClick (eventAt (slider, { 20.0f, 20.0f }, Mods (c.mods), { 20.0f, 20.0f }, 2));

        EXPECT_EQ (services.isConnected (modSliderDryWet, slot), ! c.removes);
        if (! c.removes)
        {
            // Zeroing clears the amount and the depth range together: 0.5 and 0.3 both become 0,
            // or both stay.
            EXPECT_FLOAT_EQ (property (Kind::amount), c.zeroes ? 0.0f : 0.5f);
            EXPECT_FLOAT_EQ (property (Kind::depthRange), c.zeroes ? 0.0f : 0.3f);
        }
    }
}

TEST_F (ModulationSliderTest, AltClickAtRestChangesNothing)
{
    bind (modSliderDryWet, slot);
    set (Kind::amount, 0.5);
    // Alt on a single press must not act like the alt double click, which removes the modulation.
    slider.mouseDown (eventAt (slider, { 20.0f, 20.0f }, Mods (Mods::altModifier | Mods::leftButtonModifier), { 20.0f, 20.0f }));
    slider.mouseUp (eventAt (slider, { 20.0f, 20.0f }, Mods::altModifier, { 20.0f, 20.0f }));
    EXPECT_FLOAT_EQ (property (Kind::amount), 0.5f);
    EXPECT_TRUE (services.isConnected (modSliderDryWet, slot));
    EXPECT_EQ (slider.getValue(), 0.0);
}

TEST_F (ModulationSliderTest, ShiftAltClickTogglesBipolar)
{
    bind (modSliderDryWet, slot);
    const auto shiftAlt = Mods (Mods::shiftModifier | Mods::altModifier | Mods::leftButtonModifier);
    // The toggle happens on the press, so two presses without a release switch it on and off
    // again.
    slider.mouseDown (eventAt (slider, { 20.0f, 20.0f }, shiftAlt, { 20.0f, 20.0f }));
    EXPECT_TRUE (services.manager.isBiPolar (modSliderDryWet, slot));
    slider.mouseDown (eventAt (slider, { 20.0f, 20.0f }, shiftAlt, { 20.0f, 20.0f }));
    EXPECT_FALSE (services.manager.isBiPolar (modSliderDryWet, slot));
}

//==============================================================================
TEST_F (ModulationSliderTest, MenuItemsFollowTheModulationsState)
{
    // Takes the place of the real popup, so the menu stays pending until the test chooses or
    // dismisses.
    ZARScriptedMenus menus;
    services.addSourceNode();
    bind (modSliderDryWet, slot);

    rightClick();
    ASSERT_TRUE (menus.hasPending());
    EXPECT_TRUE (slider.isMenuOpen());
    // The matrix is unavailable and no quick view slots are set, so items 5, 8 and 9 are missing.
    // Adding a depth modulation appears only as a disabled entry with id 0.
    const std::vector<MenuItem> plain {
        { 1, "Set bipolar", true },
        { 3, "Set bypassed", true },
        { 6, "Remove: LFO 1", true },
        { 0, "Add depth mod", false },
    };
    EXPECT_EQ (modSliderItemsOf (menus.pending().menu), plain);
    menus.dismiss();
    EXPECT_FALSE (slider.isMenuOpen());

    // Every condition is now reversed: items 1 and 3 turn into their opposites 2 and 4, and the
    // matrix, depth and panel items appear.
    set (Kind::biPolar, true);
    set (Kind::bypass, true);
    services.connect (modSliderDryWet, slot, true);
    services.manager.setModMatrixAvailable (true);
    services.manager.getQuickViewState().quickViewSlots = { slot, ZARModulationSlider::depthSourceIndex };
    rightClick();
    const std::vector<MenuItem> full {
        { 2, "Set unipolar", true },
        { 4, "Set active", true },
        { 5, "View in Mod Matrix", true },
        { 6, "Remove: LFO 1", true },
        { 7, "Remove Depth Mod: LFO 1", true },
        { 8, "Show modulator panel", true },
        { 9, "Show depth mod panel", true },
    };
    EXPECT_EQ (modSliderItemsOf (menus.pending().menu), full);
    menus.dismiss();

    // Without the source node the removal names nothing.
    services.graph.sourceNode.reset();
    rightClick();
    // Index 3 is the removal item in the full list above, after polarity, bypass and the matrix
    // entry.
    EXPECT_EQ (modSliderItemsOf (menus.pending().menu)[3].text, "Remove: ");
    menus.dismiss();
}

TEST_F (ModulationSliderTest, RightClickWithAltOpensNoMenu)
{
    ZARScriptedMenus menus;
    bind (modSliderDryWet, slot);
    // Alt on the right button blocks the menu altogether, so neither a pending menu nor the open
    // flag may result.
    rightClick (Mods::altModifier);
    EXPECT_FALSE (menus.hasPending());
    EXPECT_FALSE (slider.isMenuOpen());
}

TEST_F (ModulationSliderTest, ChosenItemRunsAfterTheMenuClosedThenTheFlagClearsAndTheModulatorIsUnhighlighted)
{
    ZARScriptedMenus menus;
    BypassNotificationSpy spy (&services);
    bind (modSliderDryWet, slot);
    highlight.setSelectedModulator (slot);
    // Confirms the slot is highlighted beforehand, or the -1 expected after the choice would prove
    // nothing.
    ASSERT_EQ (highlight.getHighlightedModulator(), slot);

    bool menuOpenDuringAction = false;
    // Samples the flag from inside the action, the only moment that shows it still set while the
    // chosen item runs.
    spy.onHeard = [&]
    { menuOpenDuringAction = slider.isMenuOpen(); };

    rightClick();
    EXPECT_FALSE (services.manager.isBypassed (modSliderDryWet, slot)); // nothing before the choice
    menus.choose (ZARModulationSlider::setBypassedItem);

    EXPECT_TRUE (services.manager.isBypassed (modSliderDryWet, slot));
    ASSERT_EQ (spy.heard.size(), 1u);
    EXPECT_EQ (spy.heard.front(), std::make_pair (modSliderDryWet, slot));
    EXPECT_TRUE (menuOpenDuringAction);
    EXPECT_FALSE (slider.isMenuOpen());
    // Closing the menu also drops the highlight.
    EXPECT_EQ (highlight.getHighlightedModulator(), -1);
    EXPECT_EQ (slider.getNumChildComponents(), 0); // the anchor went with the menu

    rightClick();
    menus.choose (ZARModulationSlider::setActiveItem);
    EXPECT_FALSE (services.manager.isBypassed (modSliderDryWet, slot));
    // Setting active notifies as well, so both directions of the bypass reach listeners.
    EXPECT_EQ (spy.heard.size(), 2u);

    rightClick();
    menus.choose (ZARModulationSlider::setBiPolarItem);
    EXPECT_TRUE (services.manager.isBiPolar (modSliderDryWet, slot));
    rightClick();
    menus.choose (ZARModulationSlider::setUniPolarItem);
    EXPECT_FALSE (services.manager.isBiPolar (modSliderDryWet, slot));
}

TEST_F (ModulationSliderTest, RemovalItemsRemoveTheModulationOrItsDepth)
{
    ZARScriptedMenus menus;
    services.connect (modSliderDryWet, slot, true);
    bind (modSliderDryWet, slot);
    set (Kind::amount, 0.2);
    set (Kind::depthRange, 0.3);

    rightClick();
    menus.choose (ZARModulationSlider::removeDepthModItem);
    EXPECT_FLOAT_EQ (property (Kind::depthRange), 0.0f);
    // 0.2 + 0.3 = 0.5, so the modulation keeps its full reach when its depth source goes.
    EXPECT_FLOAT_EQ (property (Kind::amount), 0.5f); // same sign: the range folds into the amount

    // Makes sure the slot is connected whatever the depth removal left in the graph, so the next
    // item has something to remove.
    services.connect (modSliderDryWet, slot);
    rightClick();
    menus.choose (ZARModulationSlider::removeItem);
    EXPECT_FALSE (services.isConnected (modSliderDryWet, slot));
    // Removal also resets the stored amount, so a later connection in this slot does not inherit
    // 0.5.
    EXPECT_FLOAT_EQ (property (Kind::amount), 0.0f);
}

TEST_F (ModulationSliderTest, QuickViewItemsPostOnlyWhenTheSourceNodeExists)
{
    ZARScriptedMenus menus;
    services.connect (modSliderDryWet, slot, true);
    // Both the slot's modulator and the depth source get a quick view slot, which puts both panel
    // items in the menu.
    services.manager.getQuickViewState().quickViewSlots = { slot, ZARModulationSlider::depthSourceIndex };
    bind (modSliderDryWet, slot);

    rightClick();
    menus.choose (ZARModulationSlider::showModulatorPanelItem);
    // The item can be chosen, but without a source node no message goes out.
    EXPECT_TRUE (services.bus.take().empty());

    services.addSourceNode();
    for (const auto item : { ZARModulationSlider::showModulatorPanelItem, ZARModulationSlider::showDepthModPanelItem })
    {
        rightClick();
        menus.choose (item);
    }
    const auto posts = services.bus.take();
    ASSERT_EQ (posts.size(), 2u);
    EXPECT_EQ (posts[0].id, "SHOW_MODULATOR_QUICK_VIEW");
    // The first value tells which panel to show: the slot for the modulator, the depth source
    // index for the depth modulation.
    EXPECT_EQ ((int) posts[0].firstValue, slot);
    EXPECT_EQ (posts[1].id, "SHOW_MODULATOR_QUICK_VIEW");
    EXPECT_EQ ((int) posts[1].firstValue, ZARModulationSlider::depthSourceIndex);
}

TEST_F (ModulationSliderTest, ViewInModMatrixSelectsTheOwnersParameterAndOpensTheMatrix)
{
    ZARScriptedMenus menus;
    services.manager.setModMatrixAvailable (true);
    // The owner must outlive the handle that points to it, so it is declared first.
    ZARKnobContainer container (&services);
    container.attachToParameter (modSliderDryWet);
    HoverableSlider owned (&services, &container);
    owned.setBounds (0, 0, 40, 40);
    owned.modulatorSlot = slot;
    owned.parameterIndex = modSliderDryWet;

    // Empties the bus, so that posts made while setting up do not count as results of the click.
    services.bus.take();
    owned.mouseDown (eventAt (owned, { 5.0f, 5.0f }, Mods::rightButtonModifier, { 5.0f, 5.0f }));
    menus.choose (ZARModulationSlider::viewInModMatrixItem);
    EXPECT_EQ (services.manager.getMatrixState().getSelectedParameter(), modSliderDryWet);
    EXPECT_EQ (services.takePostedIds(), juce::StringArray ("OPEN_MOD_MATRIX"));
}

//==============================================================================
TEST_F (ModulationSliderTest, TooltipNamesTheKindOfModulation)
{
    bind (modSliderDryWet, slot);
    // The tooltip is chosen when the pointer enters, so a second enter is needed after the
    // connection gains its depth modulation.
    slider.mouseEnter (eventAt (slider, { 5.0f, 5.0f }, {}, { 5.0f, 5.0f }));
    EXPECT_EQ (slider.getTooltip(), ZARHelpText::modulationSlider);
    services.connect (modSliderDryWet, slot, true);
    slider.mouseEnter (eventAt (slider, { 5.0f, 5.0f }, {}, { 5.0f, 5.0f }));
    EXPECT_EQ (slider.getTooltip(), ZARHelpText::modulationDepthSlider);
}

TEST_F (ModulationSliderTest, FollowsWhetherItsSlotIsTheShownModulator)
{
    bind (modSliderDryWet, slot);
    // Being connected is not enough: the handle counts as shown only while the highlighted
    // modulator equals its slot.
    highlight.setSelectedModulator (slot);
    EXPECT_TRUE (slider.isShownModulator());
    highlight.setSelectedModulator (1);
    EXPECT_FALSE (slider.isShownModulator());
}

//==============================================================================
class ModulationSliderPaintTest : public ModulationSliderTest
{
protected:
    juce::Colour pixel (int x, int y)
    {
        // Every call paints again on a clear image of the handle's own size, so a pixel reflects
        // the state at that moment.
        juce::Image image (juce::Image::ARGB, 40, 40, true);
        juce::Graphics g (image);
        slider.paint (g);
        return image.getPixelAt (x, y);
    }

    // With amount 1 the value arc runs from the top clockwise round the right: the right side shows the
    // bright colour, the left side only the track's dark one.
    std::pair<juce::uint32, juce::uint32> ringColours()
    {
        // The sample points lie on the horizontal through the centre (20, 20), one on each side of
        // the ring.
        return { pixel (34, 20).getARGB(), pixel (5, 20).getARGB() };
    }
};

TEST_F (ModulationSliderPaintTest, RingColoursForBypassedShownAndOtherModulators)
{
    bind (modSliderDryWet, slot);
    set (Kind::amount, 1.0);

    EXPECT_EQ (ringColours(), std::make_pair (0xff8d7affu, 0xff665ceau));
    highlight.setSelectedModulator (slot);
    EXPECT_EQ (ringColours(), std::make_pair (0xfffbcb15u, 0xffa78500u));
    // The slot is still highlighted here, so this step also shows that the bypass colours win over
    // the highlighted ones.
    set (Kind::bypass, true);
    EXPECT_EQ (ringColours(), std::make_pair (0xffa6aec0u, 0xff6f788au));
}

TEST_F (ModulationSliderPaintTest, ShiftThickensTheAmountRingAndThinsTheDepthRing)
{
    services.connect (modSliderDryWet, slot, true);
    bind (modSliderDryWet, slot);
    slider.pointerOver = true;

    // Left of the centre: x = 6 lies between the two rings, x = 9 at the outer edge of the depth ring.
    const auto between = pixel (6, 20).getAlpha(), depthEdge = pixel (9, 20).getAlpha();
    // Both alphas were sampled before this call, while shift was up. The handle changes its rings
    // on the key event itself, without a mouse move.
    slider.modifierKeysChanged (Mods::shiftModifier);
    EXPECT_EQ (between, 0);
    // The outer ring has grown inwards over the gap at x = 6.
    EXPECT_EQ (pixel (6, 20).getAlpha(), 255);
    EXPECT_EQ (depthEdge, 255);
    // The thinner depth ring now covers less than half of this pixel, which it filled before.
    EXPECT_LT (pixel (9, 20).getAlpha(), 128);
}

TEST (ModulationRing, BipolarValueArcIsSymmetricAboutTheTop)
{
    juce::Image image (juce::Image::ARGB, 40, 40, true);
    {
        // The inner block ends the drawing before the pixels are read.
        juce::Graphics g (image);
        // Called without a handle, so amount, thickness, polarity and colours are set directly and
        // no binding or pointer state plays a part.
        ZARModulationSlider::drawModulationRing (g, { 4.0f, 4.0f, 32.0f, 32.0f }, 0.8f, 6.0f, true,
                                                 ZARModulationManager::normalColours, juce::Colour (0xfff2f2f5));
    }
    const auto bright = juce::Colour (ZARModulationManager::normalColours.bright);
    // The pixel centres at x 34.5 and 5.5 are both 14.5 away from the middle at 20, so the two
    // samples mirror each other exactly.
    EXPECT_EQ (image.getPixelAt (34, 15), bright);       // right of the top
    EXPECT_EQ (image.getPixelAt (5, 15), bright);        // and mirrored to its left
    EXPECT_EQ (image.getPixelAt (20, 35).getAlpha(), 0); // the gap at the bottom
}

//==============================================================================
TEST_F (ModulationSliderTest, AcceptsOnlyAnotherModulatorOnAModulationWithoutDepth)
{
    bind (modSliderDryWet, slot);
    const auto other = dragDescribedAs ("modulation source", 2);

    // With the source node absent, even a suitable modulator is refused.
    EXPECT_FALSE (slider.isInterestedInDragSource (other)); // no source node
    services.addSourceNode();
    EXPECT_TRUE (slider.isInterestedInDragSource (other));
    // The slot's own modulator cannot modulate its own depth.
    EXPECT_FALSE (slider.isInterestedInDragSource (dragDescribedAs ("modulation source", slot)));
    EXPECT_FALSE (slider.isInterestedInDragSource (dragDescribedAs ("preset", 2)));
    // A bare string instead of a kind and modulator pair is refused as well.
    EXPECT_FALSE (slider.isInterestedInDragSource ({ "modulation source", nullptr, {} }));

    set (Kind::amount, 0.35);
    slider.itemDropped (other);
    // The drop moves the amount into the range: 0.35 becomes the depth range and the amount falls
    // to 0, leaving the new modulator in control of the full depth.
    EXPECT_FLOAT_EQ (property (Kind::depthRange), 0.35f);
    EXPECT_FLOAT_EQ (property (Kind::amount), 0.0f);
    // The highlight goes to the slot the handle edits, not to the dropped modulator 2.
    EXPECT_EQ (highlight.getSelectedModulator(), slot);

    services.connect (modSliderDryWet, slot, true);
    EXPECT_FALSE (slider.isInterestedInDragSource (other)); // depth-modulated already
}

// The graph does flag a depth modulation here, but the parameter itself does not allow modulation,
// so the flag is ignored and the handle edits the slot's amount.
TEST_F (ModulationSliderTest, NotModulatableParameterEditsOnlyTheAmount)
{
    // A parameter index that happens to equal the node id used by bind.
    constexpr int numVoices = 3;
    services.connect (numVoices, slot, true);
    bind (numVoices, slot);
    EXPECT_FALSE (slider.hasDepthModulation());
    EXPECT_EQ (slider.getEditedIndex(), slot);
}
} // namespace

/*
 * Checks when the tooltip window hands out a component's tip and when it answers with an empty
 * string. The tests call getTipFor directly, so neither the 750 ms delay nor a real mouse is
 * involved. The fixture supplies the inputs of that decision: a switch on the window, a foreground
 * answer, the global mouse button state and a modal component.
 */
#include "ui/kit/ZARTooltipWindow.h"

#include <gtest/gtest.h>

namespace
{
class TippedComponent : public juce::Component,
                        public juce::SettableTooltipClient
{
};

// A modal component that lets events through to one chosen component.
class PermissiveModal : public juce::Component
{
public:
    // JUCE asks the modal component this before it blocks a target outside it. While allowed is
    // null no real component matches, so all of them stay blocked.
    bool canModalEventBeSentToComponent (const juce::Component* target) override { return target == allowed; }
    const juce::Component* allowed = nullptr;
};

class ZARTooltipWindowTest : public ::testing::Test
{
protected:
    void SetUp() override { tipped.setTooltip ("Rate\n\nHow fast the sweep moves."); }

    void TearDown() override
    {
        // The modifier state is static and shared by the whole process, so a button left down here
        // would suppress tips in later tests.
        juce::ModifierKeys::currentModifiers = {};
        if (modal.isCurrentlyModal (false))
            modal.exitModalState (0);
    }

    // The window's callback reads this on every question, so a test changes the answer by
    // assigning it.
    bool foreground = true;
    ZARTooltipWindow window { nullptr, 750, [this]
                              { return foreground; } };
    TippedComponent tipped;
    PermissiveModal modal;
};
} // namespace

TEST_F (ZARTooltipWindowTest, GateShowsTheTipOnlyWhenEveryConditionHolds)
{
    const auto tip = tipped.getTooltip();
    struct Case
    {
        const char* name;
        bool enabled;
        bool inFront;
        bool buttonDown;
        bool modalBlocks;
        bool shows;
    };
    // Each hidden row differs from the first in a single condition, so a failing name points at
    // the condition that was ignored.
    const Case cases[] = {
        { "shown", true, true, false, false, true },
        { "switched off", false, true, false, false, false },
        { "another process in front", true, false, false, false, false },
        { "mouse button down", true, true, true, false, false },
        { "blocked by a modal component", true, true, false, true, false },
    };

    for (const auto& c : cases)
    {
        window.tooltipsEnabled = c.enabled;
        foreground = c.inFront;
        juce::ModifierKeys::currentModifiers = c.buttonDown ? juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier) : juce::ModifierKeys();
        if (c.modalBlocks)
            modal.enterModalState (false);

        EXPECT_EQ (window.getTipFor (tipped), c.shows ? tip : juce::String()) << c.name;

        // Leaving the modal state inside the loop keeps it from blocking a row that follows.
        if (c.modalBlocks)
            modal.exitModalState (0);
    }
}

TEST_F (ZARTooltipWindowTest, ComponentsWithoutATipShowNothing)
{
    window.tooltipsEnabled = true;
    juce::Component plain;
    EXPECT_EQ (window.getTipFor (plain), juce::String());
}

TEST_F (ZARTooltipWindowTest, ModalComponentsLetTipsThroughToWhatTheyContainOrAllow)
{
    window.tooltipsEnabled = true;
    modal.enterModalState (false);
    ASSERT_TRUE (tipped.isCurrentlyBlockedByAnotherModalComponent());
    EXPECT_EQ (window.getTipFor (tipped), juce::String());

    modal.allowed = &tipped;
    EXPECT_EQ (window.getTipFor (tipped), tipped.getTooltip()) << "the modal one lets events reach it";
    modal.allowed = nullptr;

    // allowed is null again by now, so being a child of the modal component is the only reason
    // left for the tip to show.
    modal.addChildComponent (tipped);
    EXPECT_EQ (window.getTipFor (tipped), tipped.getTooltip()) << "inside the modal one";
    modal.removeChildComponent (&tipped);
}

TEST_F (ZARTooltipWindowTest, SwitchingBackOnShowsTipsAgainInTheSameWindow)
{
    EXPECT_FALSE (ZARTooltipWindow (nullptr, 750).tooltipsEnabled) << "off until the editor reads the setting";

    int foregroundQuestions = 0;
    ZARTooltipWindow counting (nullptr, 750, [&]
                               { ++foregroundQuestions; return true; });
    EXPECT_EQ (counting.getTipFor (tipped), juce::String());
    counting.tooltipsEnabled = true;
    EXPECT_EQ (counting.getTipFor (tipped), tipped.getTooltip());
    counting.tooltipsEnabled = false;
    EXPECT_EQ (counting.getTipFor (tipped), juce::String());
    counting.tooltipsEnabled = true;
    EXPECT_EQ (counting.getTipFor (tipped), tipped.getTooltip());
    // getTipFor ran four times, twice with tips on. A count of 4 would mean the switch is tested
    // after the foreground question instead of before it.
    EXPECT_EQ (foregroundQuestions, 2) << "the window system is asked only while tips are on";
}

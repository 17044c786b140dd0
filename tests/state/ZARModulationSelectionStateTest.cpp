/*
 * Drives the two selection states that the modulation manager owns and checks their getters
 * against what a recording listener heard. The highlight state keeps a highlighted and a displayed
 * modulator slot apart, while the matrix state holds one focus, a modulator or a parameter, with
 * its rectangles. The fixture builds a fresh manager around a stub locator, so no selection
 * carries over between tests. Highlight listeners find their state through the locator they are
 * constructed with; matrix listeners are added and removed by hand. In both states -1 means that
 * nothing is selected.
 */
#include "state/ZARModulationManager.h"
#include "support/ZARStubProcessor.h"

#include <gtest/gtest.h>

namespace
{
// A locator that hands out the modulation manager, so listeners can find the states through it.
struct ModulationStub : ZARStubProcessor
{
    ZARModulationManager* getModulationManager() override { return manager.get(); }
    std::unique_ptr<ZARModulationManager> manager;
};

// The inherited constructor takes the locator, so making a recorder is what registers it. It only
// counts calls, so the slot itself has to be read from the state.
struct HighlightRecorder : ZARModulationHighlightState::Listener
{
    using ZARModulationHighlightState::Listener::Listener;
    void modulationHighlightChanged() override { ++calls; }
    int calls = 0;
};

// Keeps the names of the callbacks in the order they arrive, because that order is part of what
// the matrix tests check.
struct MatrixRecorder : ZARModulationMatrixState::Listener
{
    void selectedModulatorChanged() override { calls.add ("modulator"); }
    void selectedParameterChanged() override { calls.add ("parameter"); }
    juce::StringArray calls;
};

class ModulationSelection : public testing::Test
{
protected:
    // The manager needs the stub's address, so it is made in the body, once the stub exists. Until
    // then the stub hands out null.
    ModulationSelection() { stub.manager = std::make_unique<ZARModulationManager> (&stub); }

    ZARModulationHighlightState& highlight() { return stub.manager->getHighlightState(); }
    ZARModulationMatrixState& matrix() { return stub.manager->getMatrixState(); }

    ModulationStub stub;
};

// Width and height are non-zero on purpose: a focus with an empty rectangle is treated as not yet
// visible and may be stored again.
const juce::Rectangle<float> someBounds { 10.0f, 20.0f, 30.0f, 40.0f };
} // namespace

//==============================================================================
TEST_F (ModulationSelection, AFreshHighlightDisplaysNoModulator)
{
    EXPECT_EQ (highlight().getDisplayedModulator(), -1);
    EXPECT_EQ (highlight().getHighlightedModulator(), -1);
    EXPECT_EQ (highlight().getSelectedModulator(), -1);
}

TEST_F (ModulationSelection, SelectingTheSameModulatorTwiceNotifiesOnce)
{
    HighlightRecorder listener (&stub);
    highlight().setSelectedModulator (2);
    highlight().setSelectedModulator (2);

    // Going from -1 to 2 is the one change; the second call finds slot 2 already highlighted and
    // stays silent.
    EXPECT_EQ (listener.calls, 1);
    EXPECT_EQ (highlight().getDisplayedModulator(), 2);
    EXPECT_EQ (highlight().getHighlightedModulator(), 2);
}

TEST_F (ModulationSelection, UnhighlightingOnlyTouchesTheHighlightedSlot)
{
    HighlightRecorder listener (&stub);
    highlight().setSelectedModulator (2);

    // Slot 3 is not the highlighted one, so neither the highlight nor the count of 1 from the
    // selection moves.
    highlight().unhighlightModulator (3);
    EXPECT_EQ (listener.calls, 1);
    EXPECT_EQ (highlight().getHighlightedModulator(), 2);

    highlight().unhighlightModulator (2);
    EXPECT_EQ (listener.calls, 2);
    EXPECT_EQ (highlight().getHighlightedModulator(), -1);
    // The displayed slot outlives the highlight: 2 is still shown although nothing is highlighted.
    EXPECT_EQ (highlight().getDisplayedModulator(), 2);

    // Selecting the same slot again highlights it anew.
    highlight().setSelectedModulator (2);
    // The displayed slot was still 2 before this call, so an equal displayed slot alone does not
    // make a selection a repeat.
    EXPECT_EQ (listener.calls, 3);
    EXPECT_EQ (highlight().getHighlightedModulator(), 2);
}

TEST_F (ModulationSelection, SanitizingNotifiesEvenWhenNothingMatches)
{
    HighlightRecorder listener (&stub);
    highlight().setSelectedModulator (4);

    // Slot 5 does not match the highlighted 4, so the highlight stays, yet the count goes from 1
    // to 2.
    highlight().sanitizeModulationHighlightState (5);
    EXPECT_EQ (listener.calls, 2);
    EXPECT_EQ (highlight().getHighlightedModulator(), 4);

    // A matching slot clears the highlight to -1 and leaves the displayed slot at 4.
    highlight().sanitizeModulationHighlightState (4);
    EXPECT_EQ (listener.calls, 3);
    EXPECT_EQ (highlight().getHighlightedModulator(), -1);
    EXPECT_EQ (highlight().getDisplayedModulator(), 4);
}

TEST_F (ModulationSelection, AListenerHearsNothingAfterItIsGone)
{
    int callsBefore = 0;
    {
        HighlightRecorder listener (&stub);
        highlight().setSelectedModulator (1);
        // Copied out because the recorder is destroyed at the end of this scope, before the check.
        callsBefore = listener.calls;
    }
    HighlightRecorder later (&stub);
    highlight().setSelectedModulator (6);
    EXPECT_EQ (callsBefore, 1);
    EXPECT_EQ (later.calls, 1);
}

// Without a modulation manager a listener has nowhere to register, and must not fail.
TEST (ModulationHighlightListener, ToleratesALocatorWithoutAManager)
{
    ZARStubProcessor empty;
    // The recorder is both constructed and destroyed against this locator, so neither end of its
    // life may depend on a manager.
    HighlightRecorder listener (&empty);
    EXPECT_EQ (listener.calls, 0);
}

//==============================================================================
TEST_F (ModulationSelection, FocusingAParameterDropsTheModulatorFirst)
{
    MatrixRecorder listener;
    matrix().addListener (&listener);

    juce::Path outline;
    outline.addEllipse (0.0f, 0.0f, 8.0f, 8.0f);
    matrix().setSelectedModulator (1, someBounds, outline);
    EXPECT_FALSE (matrix().getModulatorOutline().isEmpty());

    matrix().setSelectedParameter (4, { 5.0f, 6.0f, 7.0f, 8.0f }, { 100.0f, 200.0f, 50.0f, 60.0f });

    // The first entry is the selection of slot 1. Focusing parameter 4 then resets the modulator
    // to -1 and reports that before it reports the parameter.
    EXPECT_EQ (listener.calls, juce::StringArray ({ "modulator", "modulator", "parameter" }));
    EXPECT_EQ (matrix().getSelectedModulator(), -1);
    EXPECT_EQ (matrix().getSelectedParameter(), 4);
    EXPECT_TRUE (matrix().getModulatorOutline().isEmpty());
    EXPECT_EQ (matrix().getSelectionBounds(), juce::Rectangle<float> (5.0f, 6.0f, 7.0f, 8.0f));
    // The second rectangle keeps its horizontal extent and takes the first one's vertical extent.
    EXPECT_EQ (matrix().getParameterBounds(), juce::Rectangle<float> (100.0f, 6.0f, 50.0f, 8.0f));
    // The state belongs to the fixture and outlives this local listener, so it must not keep the
    // pointer.
    matrix().removeListener (&listener);
}

TEST_F (ModulationSelection, FocusingAModulatorDropsTheParameterFirst)
{
    MatrixRecorder listener;
    matrix().setSelectedParameter (4, someBounds, someBounds);
    // Added after parameter 4 is focused, so the first recorded entry is the dropping of that
    // parameter, not its selection.
    matrix().addListener (&listener);

    juce::Path outline;
    outline.addRectangle (1.0f, 2.0f, 3.0f, 4.0f);
    matrix().setSelectedModulator (3, { 1.0f, 2.0f, 3.0f, 4.0f }, outline);

    EXPECT_EQ (listener.calls, juce::StringArray ({ "parameter", "modulator" }));
    EXPECT_EQ (matrix().getSelectedParameter(), -1);
    EXPECT_EQ (matrix().getSelectedModulator(), 3);
    EXPECT_EQ (matrix().getModulatorOutline().getBounds(), outline.getBounds());
    matrix().removeListener (&listener);
}

TEST_F (ModulationSelection, TheSameFocusIsStoredAgainOnlyWithoutVisibleBounds)
{
    MatrixRecorder listener;
    matrix().addListener (&listener);

    matrix().setSelectedParameter (4, someBounds, someBounds);
    matrix().setSelectedParameter (4, { 0.0f, 0.0f, 99.0f, 99.0f }, someBounds);
    // Parameter 4 already has a visible focus, so the second call is ignored whole: no callback,
    // and the 99 by 99 rectangle is not stored.
    EXPECT_EQ (listener.calls.size(), 1);
    EXPECT_EQ (matrix().getSelectionBounds(), someBounds);

    // A zero-width focus was never visible: the same parameter stores its rectangles again.
    matrix().setSelectedParameter (5, { 10.0f, 10.0f, 0.0f, 10.0f }, someBounds);
    matrix().setSelectedParameter (5, someBounds, someBounds);
    // One entry for parameter 4 and two for parameter 5, whose stored width of 0 kept its second
    // call from counting as a repeat.
    EXPECT_EQ (listener.calls, juce::StringArray ({ "parameter", "parameter", "parameter" }));
    EXPECT_EQ (matrix().getSelectionBounds(), someBounds);
    matrix().removeListener (&listener);
}

TEST_F (ModulationSelection, ClearingTheParameterLeavesTheModulatorFocusAlone)
{
    MatrixRecorder listener;
    matrix().setSelectedParameter (4, someBounds, someBounds);
    matrix().addListener (&listener);

    matrix().setSelectedParameter (-1, {}, {});
    EXPECT_EQ (listener.calls, juce::StringArray ({ "parameter" }));
    EXPECT_EQ (matrix().getSelectedParameter(), -1);
    EXPECT_EQ (matrix().getSelectedModulator(), -1);

    // Likewise a cleared modulator focus does not touch a focused parameter.
    matrix().setSelectedParameter (2, someBounds, someBounds);
    // Drops the entries for clearing parameter 4 and focusing parameter 2, so that only the next
    // call is judged.
    listener.calls.clear();
    matrix().setSelectedModulator (-1, {}, {});
    EXPECT_EQ (matrix().getSelectedParameter(), 2);
    EXPECT_FALSE (listener.calls.contains ("parameter"));
    matrix().removeListener (&listener);
}

TEST_F (ModulationSelection, AFlippedSelectionCollapsesTheSecondRectangle)
{
    // A top of 50 with a height of -20 puts the bottom at 30, above the top. The second rectangle
    // keeps x 200 and width 30 and ends at that bottom, with height 0 instead of a negative one.
    matrix().setSelectedParameter (1, { 0.0f, 50.0f, 10.0f, -20.0f }, { 200.0f, 0.0f, 30.0f, 30.0f });
    EXPECT_EQ (matrix().getParameterBounds(), juce::Rectangle<float> (200.0f, 30.0f, 30.0f, 0.0f));
}

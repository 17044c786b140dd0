/*
 * Checks how a control base class follows one parameter at a time: attaching, hearing changes,
 * writing back and being destroyed. A recording subclass turns each handler call into a string, so
 * a test can compare both the calls and their order. Changes made on the test's own thread arrive
 * at once, while those from another thread wait until the posted messages are run.
 */
#include "ui/controls/ZARParameterControlBase.h"

#include "parameters/ZARVeloxenParameterTable.h"
#include "support/MessageLoop.h"
#include "ui/controls/ControlTestServices.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace
{
constexpr int controlBaseDryWet = 2, controlBaseFrequency = 5, controlBaseRootNote = 16; // DryWet: plain 0..1, RootNote: plain 0..11

struct RecordingParameterControl : ZARParameterControlBase
{
    using ZARParameterControlBase::ZARParameterControlBase;

    void handleParameterValueChanged (float normalised, float plain) override
    {
        // Three decimals keep the strings comparable despite float rounding. The normalised value
        // comes first, then the plain one.
        calls.push_back (("value " + juce::String (normalised, 3) + " " + juce::String (plain, 3)).toStdString());
    }
    void handleParameterAttached() override { calls.push_back ("attached " + std::to_string (getParameterIndex())); }
    void handleMappingSkipModelChanged() override { calls.push_back ("mapping"); }
    void handleModulatorConnectionChanged() override { calls.push_back ("modulator"); }
    void handleLockStateChanged() override { calls.push_back ("lock"); }

    std::vector<std::string> calls;
};

using Calls = std::vector<std::string>;

class ParameterControlBaseTest : public ::testing::Test
{
protected:
    ControlTestServices services;
};

TEST_F (ParameterControlBaseTest, AttachCallsAttachedThenOneValueCall)
{
    // Set before attaching, so the single value call must come from attaching itself. On the plain
    // range 0 to 11, 2/11 is written as 0.182 and maps to 2.000.
    services.parameter (controlBaseRootNote).setValue (2.0f / 11.0f);
    RecordingParameterControl control (&services);
    control.attachToParameter (controlBaseRootNote);

    EXPECT_TRUE (control.isAttached());
    EXPECT_EQ (control.getParameter(), &services.parameter (controlBaseRootNote));
    EXPECT_EQ (control.calls, (Calls { "attached 16", "value 0.182 2.000" }));
}

TEST_F (ParameterControlBaseTest, IgnoresOtherParametersAndFollowsOnlyTheNewOneAfterReattaching)
{
    RecordingParameterControl control (&services);
    control.attachToParameter (controlBaseDryWet);
    control.calls.clear();

    services.parameter (controlBaseFrequency).setValue (0.25f);
    // The control must ignore both kinds of message from a parameter it is not attached to.
    services.parameter (controlBaseFrequency).sendLockStateChangedMessage();
    EXPECT_TRUE (control.calls.empty());

    services.parameter (controlBaseDryWet).setValue (0.5f);
    services.parameter (controlBaseDryWet).sendLockStateChangedMessage();
    services.parameter (controlBaseDryWet).sendModulatorConnectionChangedMessage (1);
    EXPECT_EQ (control.calls, (Calls { "value 0.500 0.500", "lock", "modulator" }));

    control.calls.clear();
    // Attaching again needs no detach call first; the old parameter is dropped, as the silent
    // change to 0.75 shows below.
    control.attachToParameter (controlBaseRootNote);
    EXPECT_EQ (control.calls.size(), 2u);
    EXPECT_TRUE (control.calls[0].rfind ("attached", 0) == 0);
    EXPECT_TRUE (control.calls[1].rfind ("value", 0) == 0);

    control.calls.clear();
    services.parameter (controlBaseDryWet).setValue (0.75f);
    EXPECT_TRUE (control.calls.empty());
    services.parameter (controlBaseRootNote).setValue (1.0f);
    EXPECT_EQ (control.calls, Calls { "value 1.000 11.000" });
}

TEST_F (ParameterControlBaseTest, NotificationFromAnotherThreadArrivesOnTheMessageThreadWithTheValueOfThen)
{
    RecordingParameterControl control (&services);
    control.attachToParameter (controlBaseDryWet);
    control.calls.clear();

    std::thread automation ([&]
                            { services.parameter (controlBaseDryWet).setValue (0.2f); });
    // Joining first guarantees that the notification has been raised before the value is changed
    // again.
    automation.join();
    // Leaves this control out of the notification, so the one call recorded below can come only
    // from the other thread's change to 0.2.
    services.parameter (controlBaseDryWet).setValueIgnoringListener (0.4f, &control);

    ASSERT_TRUE (MessageLoop::runPostedMessages());
    // The handler reads the parameter when it runs, not the value the notification was raised for.
    EXPECT_EQ (control.calls, Calls { "value 0.400 0.400" });
}

TEST_F (ParameterControlBaseTest, IndexWithoutParameterLeavesTheControlDetachedAndDeaf)
{
    RecordingParameterControl control (&services);
    // There is no parameter at index 17, so attaching must fail quietly: no attached call and no
    // value call.
    control.attachToParameter (17);

    EXPECT_FALSE (control.isAttached());
    EXPECT_EQ (control.getParameter(), nullptr);
    EXPECT_TRUE (control.calls.empty());

    // Calls the listener callback directly with each known id, to show that a detached control
    // does not take any of them for its own.
    for (const auto& id : ZARVeloxenParameterIDs)
        control.parameterValueChanged (id);
    EXPECT_TRUE (control.calls.empty());
}

TEST_F (ParameterControlBaseTest, WriteIsOneGestureInHostOrderAndTheWriterHearsIt)
{
    RecordingParameterControl control (&services);
    control.attachToParameter (controlBaseDryWet);
    control.calls.clear();
    // Adds the "set" entry to the shared log, which places the value change between the gesture's
    // begin and the host's notification.
    ParameterValueSpy valueSpy (services.parameter (controlBaseDryWet), services.log);

    control.writeParameterValue (0.25f);

    const std::vector<std::string> expected { "begin 2", "set 0.250", "host 2 0.250", "end 2" };
    EXPECT_EQ (services.log.events, expected);
    // The writer is not left out of its own change, so a control can update its display in the
    // value handler alone.
    EXPECT_EQ (control.calls, Calls { "value 0.250 0.250" });
}

TEST_F (ParameterControlBaseTest, DestroyedControlIsNoLongerCalled)
{
    auto control = std::make_unique<RecordingParameterControl> (&services);
    control->attachToParameter (controlBaseDryWet);

    // Leaves a notification waiting in the message queue while the control is destroyed.
    std::thread automation ([&]
                            { services.parameter (controlBaseDryWet).setValue (0.6f); });
    automation.join();
    control.reset();

    // Running the queue now must not reach the deleted control, so pending notifications may not
    // depend on it being alive.
    EXPECT_TRUE (MessageLoop::runPostedMessages());
}
} // namespace

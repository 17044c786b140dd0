/*
 * Checks the parameter object: its starting state, switches between unit mappings, the ramp that
 * smooths its value, its text conversion and its notifications. Most tests build a parameter from
 * a prepared row, attach a recording listener or a host listener, make one change and compare what
 * was heard with what the parameter now returns. The parameter's own listeners are expected on the
 * message thread, so changes made on another thread arrive only after the posted messages have
 * been run. Ramp tests read the smoothed value by advancing a given number of steps.
 */
#include "constants/ZARGlyphs.h"
#include "parameters/ZARParameter.h"
#include "parameters/ZARParameterTestRows.h"
#include "support/LogTail.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

#include <thread>

namespace Rows = ZARParameterTestRows;

namespace
{
// Everything a control would hear, in order, with the values it would read at that moment.
struct ParameterRecordingListener : ZARParameter::Listener
{
    // The listener registers itself here and unregisters in its destructor, so it must be
    // destroyed before the parameter. Declaring it after the parameter ensures that.
    explicit ParameterRecordingListener (ZARParameter& p)
        : parameter (p) { parameter.addListener (this); }
    ~ParameterRecordingListener() override { parameter.removeListener (this); }

    void parameterValueChanged (const juce::String& id) override { record ("value", id); }
    void mappingSkipModelChanged (const juce::String& id) override { record ("mapping", id); }
    void modulatorConnectionChanged (const juce::String& id, int slot) override { record ("modulator" + juce::String (slot), id); }
    void lockStateChanged (const juce::String& id) override { record ("lock", id); }

    void record (const juce::String& kind, const juce::String& id)
    {
        EXPECT_EQ (id, parameter.getParameterID());
        EXPECT_TRUE (juce::MessageManager::getInstance()->isThisTheMessageThread());
        calls.add (kind);
        // The value is read inside the callback, so valuesSeen[i] is what a control would have
        // read during calls[i].
        valuesSeen.push_back (parameter.getValue());
    }

    ZARParameter& parameter;
    juce::StringArray calls;
    std::vector<float> valuesSeen;
};

// What the host hears through the framework.
struct HostListener : juce::AudioProcessorParameter::Listener
{
    // The values arrive normalised. Unlike the recording listener, this one neither registers nor
    // unregisters itself, so each test does that by hand.
    void parameterValueChanged (int, float newValue) override { values.push_back (newValue); }
    // Counts the start and the end of a gesture alike.
    void parameterGestureChanged (int, bool) override { ++gestures; }

    std::vector<float> values;
    int gestures = 0;
};

float normalisedOf (const ZARParameter& p, float plain)
{
    // Uses the mapping that is current at the time of the call, so after a switch it converts in
    // the new units.
    return (float) p.getCurrentMapping().range.convertTo0to1 (plain);
}
} // namespace

TEST (ZARParameter, EveryRowStartsAtTheDefaultOfItsDefaultMapping)
{
    for (int i = 0; i < ZARVeloxenNode::numParameters; ++i)
    {
        const auto info = ZARVeloxenNode::getParameterInfo (i);
        ZARParameter p (info, nullptr);
        const auto& mapping = info.mappings.getReference (info.defaultMapping);
        SCOPED_TRACE (info.parameterID);
        EXPECT_EQ (p.getNodeParameterIndex(), i);
        EXPECT_EQ (p.getCurrentMappingIndex(), info.defaultMapping);
        // The plain default must come back exactly, while the normalised value has passed through
        // a range conversion and is compared with float tolerance.
        EXPECT_EQ (p.getPlainValue(), mapping.defaultValue);
        EXPECT_FLOAT_EQ (p.getValue(), (float) mapping.range.convertTo0to1 (mapping.defaultValue));
        EXPECT_EQ (p.getDefaultValue(), p.getValue());
        // A new parameter already counts as changed, conversion starts switched off, and the
        // mapping memory holds no type until a mapping has been selected.
        EXPECT_TRUE (p.changed.load());
        EXPECT_FALSE (p.convertOnMappingChange.load());
        EXPECT_EQ (p.getParameterID(), info.parameterID);
        EXPECT_EQ (p.getName (100), info.hostName);
        EXPECT_TRUE (p.getMappingMemory().lastMappingType.isEmpty());
        EXPECT_EQ (p.getMappingMemory().owner, &p);
    }
}

TEST (ZARParameter, SwitchableRowsStartInTheirDefaultUnits)
{
    const std::tuple<ZARParameterInfo, const char*, float> cases[] {
        { Rows::frequency(), "Hz", 650.0f },
        { Rows::modRate(), "SyncRateInverted", 7.0f },
        { Rows::pitchOffset(), "GenericSigned", 0.0f },
        { Rows::modShape(), "LFOShapes", 0.0f },
    };
    for (const auto& [info, type, plain] : cases)
    {
        ZARParameter p (info, nullptr);
        EXPECT_EQ (p.getCurrentMapping().typeName.toString(), type);
        EXPECT_EQ (p.getPlainValue(), plain);
    }
}

struct StepsCase
{
    const char* name;
    // A pointer to the row's function, not the row itself, so the row is built inside the running
    // test and not during static initialisation.
    ZARParameterInfo (*row)();
    int mapping;
    int steps;
};

class ZARParameterSteps : public ::testing::TestWithParam<StepsCase>
{
};

TEST_P (ZARParameterSteps, FollowTheCurrentMapping)
{
    ZARParameter p (GetParam().row(), nullptr);
    p.setCurrentMappingSkipModel (GetParam().mapping);
    EXPECT_EQ (p.getNumSteps(), GetParam().steps);
}

// The step count includes both ends: voices 1 to 8 make 8 steps. 2147483647 is the largest int and
// stands for a continuous range.
INSTANTIATE_TEST_SUITE_P (Mappings, ZARParameterSteps,
                          ::testing::Values (StepsCase { "NumVoices", Rows::numVoices, 0, 8 },
                                             StepsCase { "PitchGenericSigned", Rows::pitchOffset, 1, 97 },
                                             StepsCase { "PitchScaleDegrees", Rows::pitchOffset, 0, 57 },
                                             StepsCase { "FrequencyHz", Rows::frequency, 0, 2147483647 },
                                             StepsCase { "FrequencyNote", Rows::frequency, 1, 128 }),
                          [] (const auto& info)
                          { return std::string (info.param.name); });

// One mapping switch: the parameter starts at `startPlain` in mapping `from` and switches to `to`.
struct SwitchCase
{
    const char* name;
    ZARParameterInfo (*row)();
    bool convert;
    bool memoryKnowsType; // the node has already re-selected the current mapping once
    int from;
    float startPlain;
    int to;
    float expectedPlain;
    bool keepsNormalised;
    bool hostTold;
};

class ZARParameterMappingSwitch : public ::testing::TestWithParam<SwitchCase>
{
};

TEST_P (ZARParameterMappingSwitch, ConvertsOrKeepsTheValueAsTheTypesRequire)
{
    const auto& c = GetParam();
    ZARParameter p (c.row(), nullptr);
    // Selecting a mapping that is already current still records its type, so this call matters
    // even for rows whose default is `from`. The other branch must leave the memory empty and can
    // therefore only start from the default.
    if (c.memoryKnowsType)
        p.setCurrentMappingSkipModel (c.from);
    else
        ASSERT_EQ (p.getCurrentMappingIndex(), c.from) << "case needs the default mapping to start from";
    p.convertOnMappingChange = c.convert;
    // The start value is in the units of `from`, so it has to be set after that mapping is in
    // place.
    p.setPlainValue (c.startPlain);
    const auto before = p.getValue();

    HostListener host;
    // The host listener joins after the preparation, so it hears the switch alone.
    p.addListener (&host);
    p.setCurrentMappingSkipModel (c.to);
    p.removeListener (&host);

    EXPECT_EQ (p.getCurrentMappingIndex(), c.to);
    EXPECT_NEAR (p.getPlainValue(), c.expectedPlain, 1.0e-4f);
    if (c.keepsNormalised)
    {
        // Exact equality: a kept position must not even pass through a conversion to plain units
        // and back.
        EXPECT_EQ (p.getValue(), before);
    }
    else
    {
        EXPECT_FLOAT_EQ (p.getValue(), normalisedOf (p, c.expectedPlain));
    }

    // A switch tells the host at most once. This has to be an ASSERT because front() on an empty
    // list is undefined.
    ASSERT_EQ (host.values.size(), c.hostTold ? 1u : 0u);
    if (c.hostTold)
    {
        EXPECT_FLOAT_EQ (host.values.front(), p.getValue());
    }
    EXPECT_EQ (host.gestures, 0);
}

INSTANTIATE_TEST_SUITE_P (
    Rules, ZARParameterMappingSwitch,
    ::testing::Values (
        // Pitch and shape keep the normalised value; the plain value is re-derived and snapped.
        SwitchCase { "PitchGenericToDegrees", Rows::pitchOffset, false, true, 1, 12.0f, 0, 7.0f, true, true },
        SwitchCase { "PitchGenericToDegreesConversionOn", Rows::pitchOffset, true, true, 1, 12.0f, 0, 7.0f, true, true },
        SwitchCase { "ShapePercentToShapesSnaps", Rows::modShape, false, true, 0, 0.5f, 1, 2.0f, false, true },
        // Hertz and notes convert only once the editor has turned conversion on.
        SwitchCase { "Frequency440HzToNote", Rows::frequency, true, true, 0, 440.0f, 1, 69.0f, false, true },
        SwitchCase { "Frequency650HzToNote", Rows::frequency, true, true, 0, 650.0f, 1, 76.0f, false, true },
        SwitchCase { "FrequencyNoteToHz", Rows::frequency, true, true, 1, 69.0f, 0, 440.0f, false, true },
        // Unbound: 440 Hz sits at 0.4475 on the hertz curve, which is note 56.8 on the note range.
        SwitchCase { "FrequencyUnboundKeepsThePosition", Rows::frequency, false, true, 0, 440.0f, 1, 57.0f, false, true },
        // Hertz and tempo divisions at the default 120 bpm: 2 Hz is a quarter note, division 7 is 2 bars.
        SwitchCase { "ModRateHzToDivision", Rows::modRate, true, true, 0, 2.0f, 1, 15.0f, false, true },
        SwitchCase { "ModRateDivisionToHz", Rows::modRate, true, true, 1, 7.0f, 0, 0.25f, false, true },
        // Conversion on, but nothing known yet about the old units: only the mapping changes.
        SwitchCase { "ModRateFirstSwitchOnlyRemembers", Rows::modRate, true, false, 1, 7.0f, 0, 7.0f, true, false }),
    [] (const auto& info)
    { return std::string (info.param.name); });

TEST (ZARParameter, UnboundModRateSwitchKeepsTheNormalisedValue)
{
    // The plain value of the row above is whatever the hertz curve puts at the old position.
    ZARParameter p (Rows::modRate(), nullptr);
    // This row starts in tempo divisions, so 7 is a division and not a rate in hertz. Conversion
    // is left off, as it is in a new parameter.
    p.setPlainValue (7.0f);
    const auto n = p.getValue();
    p.setCurrentMappingSkipModel (0);
    EXPECT_EQ (p.getValue(), n);
    // The expected value is derived from the new range, so the test holds whatever shape the curve
    // has.
    EXPECT_FLOAT_EQ (p.getPlainValue(), (float) p.getCurrentMapping().range.convertFrom0to1 (n));
}

TEST (ZARParameter, MappingIndexOutsideTheListIsClamped)
{
    ZARParameter p (Rows::frequency(), nullptr);
    // The row has two mappings, so 5 becomes index 1 and -1 becomes index 0.
    p.setCurrentMappingSkipModel (5);
    EXPECT_EQ (p.getCurrentMappingIndex(), 1);
    p.setCurrentMappingSkipModel (-1);
    EXPECT_EQ (p.getCurrentMappingIndex(), 0);
}

TEST (ZARParameter, ReselectingTheCurrentMappingOnlyRemembersItsType)
{
    ZARParameter p (Rows::modShape(), nullptr);
    p.setCurrentMappingSkipModel (0);
    p.setRampLength (64);
    p.setValue (0.0f);
    // Aligning puts the ramp at rest on 0, so the next set starts a full 64-step ramp towards 1.
    p.alignRamp();
    p.setValue (1.0f);

    ParameterRecordingListener listener (p);
    HostListener host;
    p.addListener (&host);
    // Cleared after the preparation, so if the flag is raised again it can only be due to the call
    // below.
    p.changed = false;

    p.setCurrentMappingSkipModel (0);

    EXPECT_TRUE (listener.calls.isEmpty());
    EXPECT_TRUE (host.values.empty());
    EXPECT_EQ (p.getValue(), 1.0f);
    EXPECT_FALSE (p.changed.load());
    EXPECT_EQ (p.getMappingMemory().lastMappingType, "PercentScaled");
    // 32 of 64 steps from 0 to 1 give 0.5. A ramp aligned by the repeated selection would already
    // read 1.
    EXPECT_FLOAT_EQ (p.advanceSmoothing (32), 0.5f) << "the ramp is still on its way";
    p.removeListener (&host);
}

TEST (ZARParameter, ListenerHearsTheSwitchBeforeTheNewValue)
{
    ZARParameter p (Rows::modShape(), nullptr);
    p.setCurrentMappingSkipModel (0);
    p.setPlainValue (0.5f);
    ParameterRecordingListener listener (p);

    p.setCurrentMappingSkipModel (1);

    // A listener that reads the value during the mapping callback still gets the old 0.5. The new
    // position, 2/3 for shape 2 of 0 to 3, can be read from the value callback on.
    EXPECT_EQ (listener.calls, juce::StringArray ({ "mapping", "value" }));
    EXPECT_EQ (listener.valuesSeen.front(), 0.5f) << "still the previous mapping's value";
    EXPECT_FLOAT_EQ (listener.valuesSeen.back(), 2.0f / 3.0f);
}

TEST (ZARParameter, AppliedSwitchAlignsTheRampWithoutRamping)
{
    ZARParameter p (Rows::modShape(), nullptr);
    p.setCurrentMappingSkipModel (0);
    p.setRampLength (64);
    p.alignRamp();
    p.setPlainValue (0.5f);
    p.setCurrentMappingSkipModel (1);
    // Advancing by zero steps reads the ramp where it stands. It must already be at 2, in the new
    // plain units, although a length of 64 steps is set.
    EXPECT_EQ (p.advanceSmoothing (0), 2.0f);
}

// The value read for a block is kept between blocks while the ramp rests: a switch that leaves the
// normalised value where it was must still read in the new mapping's units.
TEST (ZARParameter, ASwitchThatKeepsTheNormalisedValueReadsInTheNewUnits)
{
    ZARParameter p (Rows::modShape(), nullptr);
    p.setValue (0.5f);
    // This read comes first so that a value from the old mapping has been taken before the switch.
    const auto before = p.advanceSmoothing (0);

    // With two mappings, 1 minus the index selects the other one.
    const auto other = 1 - p.getCurrentMappingIndex();
    p.convertOnMappingChange = true;
    p.setCurrentMappingSkipModel (other);
    // If the switch moved the normalised value, the reads below would prove nothing about a kept
    // one, so the test stops here.
    ASSERT_EQ (p.getValue(), 0.5f);

    const auto& range = p.getMapping (other).range;
    EXPECT_EQ (p.advanceSmoothing (0), (float) range.snapToLegalValue (range.convertFrom0to1 (0.5)));
    // Rules out that both mappings happen to give the same number, which would hide a stale value.
    EXPECT_NE (p.advanceSmoothing (0), before);
}

// A 0..1 parameter whose 64-step ramp is on its way from 0 to 1.
struct ZARParameterRamping : ::testing::Test
{
    // The framework builds a new fixture for each test, so no ramp state carries over.
    ZARParameter p { Rows::dryWet(), nullptr };

    void startRampFromZeroToOne()
    {
        p.setRampLength (64);
        p.setValue (0.0f);
        // Without this the ramp could still be on its way to 0 when the next target arrives, and
        // would not start from 0.
        p.alignRamp();
        p.setValue (1.0f);
    }
};

TEST_F (ZARParameterRamping, LengthZeroJumps)
{
    p.setRampLength (0);
    p.setValue (0.8f);
    // With no length, the new target is reached without advancing at all.
    EXPECT_FLOAT_EQ (p.advanceSmoothing (0), 0.8f);
}

TEST_F (ZARParameterRamping, MovesOverItsLengthAndLandsExactlyOnTheTarget)
{
    startRampFromZeroToOne();
    EXPECT_FLOAT_EQ (p.advanceSmoothing (32), 0.5f);
    // The two halves add up to 64 steps. The end is compared exactly, so rounding gathered along
    // the way must not remain in the final value.
    EXPECT_EQ (p.advanceSmoothing (32), 1.0f);
    EXPECT_EQ (p.advanceSmoothing (0), 1.0f);
}

TEST_F (ZARParameterRamping, SettingTheTargetAgainLeavesTheRampButStillTellsEveryone)
{
    startRampFromZeroToOne();
    p.advanceSmoothing (32);

    ParameterRecordingListener listener (p);
    p.changed = false;
    // The added amount is smaller than the spacing of floats near 1, so the sum rounds to exactly
    // 1.
    p.setValue (1.0f + 1.0e-8f); // approximately the target

    EXPECT_EQ (listener.calls, juce::StringArray ({ "value" }));
    EXPECT_TRUE (p.changed.load());
    // 48 of 64 steps give 0.75. A ramp restarted from 0.5 over a fresh 64 steps would stand at
    // 0.625 after 16.
    EXPECT_FLOAT_EQ (p.advanceSmoothing (16), 0.75f) << "not restarted over a fresh 64 steps";
}

TEST (ZARParameter, RampComparisonFollowsTheRelativeAndAbsoluteTolerances)
{
    // Floats just above 1 are about 1.19e-7 apart, so the first sum lies one step above 1 and the
    // second one three steps.
    EXPECT_TRUE (ZARParameterRamp::approximatelyEqual (1.0f, 1.0f + 1.0e-7f));
    EXPECT_FALSE (ZARParameterRamp::approximatelyEqual (1.0f, 1.0f + 3.0e-7f));
    // Next to zero a relative tolerance shrinks to nothing, so an absolute limit has to decide; it
    // lies between the two values tested here.
    EXPECT_TRUE (ZARParameterRamp::approximatelyEqual (0.0f, 1.0e-38f));
    EXPECT_FALSE (ZARParameterRamp::approximatelyEqual (0.0f, 1.0e-37f));
    const auto inf = std::numeric_limits<float>::infinity();
    // Subtracting equal infinities gives no number, so a comparison by difference alone would
    // reject them. Opposite infinities differ by infinity, which an infinite relative tolerance
    // would wrongly accept.
    EXPECT_TRUE (ZARParameterRamp::approximatelyEqual (inf, inf));
    EXPECT_FALSE (ZARParameterRamp::approximatelyEqual (inf, -inf));
}

TEST (ZARParameter, HostTextsCarryNoAccidentalGlyphsAndDoNotSnap)
{
    ZARParameter note (Rows::frequency(), nullptr);
    note.setCurrentMappingSkipModel (1);
    // The maximum length of 1 does not shorten the text: all three characters come back.
    EXPECT_EQ (note.getText (normalisedOf (note, 68.0f), 1), "G#3");

    ZARParameter gain (Rows::inputGain(), nullptr);
    // The bottom of the gain range is shown as minus infinity, not as a number of decibels.
    EXPECT_EQ (gain.getText (0.0f, 100), juce::String ("-") + ZARGlyphs::infinity + " dB");
}

TEST (ZARParameter, TextIsMadeFromTheUnsnappedValue)
{
    auto info = Rows::numVoices();
    auto& mapping = info.mappings.getReference (0);
    // The replacement prints two decimals, so a value that was not snapped becomes visible.
    // Halfway from 1 to 8 is 4.5, where snapping would give a whole number. The row must be
    // changed before the parameter is built from it.
    mapping.valueToText = [] (float value, bool)
    { return juce::String (value, 2); };
    ZARParameter voices (info, nullptr);
    EXPECT_EQ (voices.getText (0.5f, 100), "4.50");
}

TEST (ZARParameter, ParsedTextSnapsToTheNearestStepAndStaysInRange)
{
    ZARParameter voices (Rows::numVoices(), nullptr);
    // 4.4 snaps to 4 voices, which is (4 - 1) / 7 on the range 1 to 8. The next two inputs lie
    // outside the range and end at its limits.
    EXPECT_FLOAT_EQ (voices.getValueForText ("4.4"), 3.0f / 7.0f);
    EXPECT_EQ (voices.getValueForText ("100"), 1.0f);
    EXPECT_EQ (voices.getValueForText ("-5"), 0.0f);
}

TEST (ZARParameter, HostHearsOnlyTheNotifyingSetAndNeverAGesture)
{
    ZARParameter p (Rows::dryWet(), nullptr);
    HostListener host;
    p.addListener (&host);

    p.setValue (0.2f);
    p.setPlainValue (0.3f);
    // A null pointer here means that no listener is skipped.
    p.setValueIgnoringListener (0.4f, nullptr);
    EXPECT_TRUE (host.values.empty());

    p.setPlainValueNotifyingHost (0.6f);
    // The range is 0 to 1, so the plain 0.6 and the normalised value the host receives are the
    // same number.
    EXPECT_EQ (host.values, std::vector<float> ({ 0.6f }));
    EXPECT_EQ (host.gestures, 0);
    p.removeListener (&host);
}

TEST (ZARParameter, SetsReachEveryListenerButTheSkippedOne)
{
    ZARParameter p (Rows::dryWet(), nullptr);
    ParameterRecordingListener first (p), second (p);
    // The constructor has already added this listener. A second entry would show below as two
    // calls for one set.
    p.addListener (&first); // not twice
    p.changed = false;

    p.setValueIgnoringListener (0.25f, &first);
    EXPECT_TRUE (first.calls.isEmpty());
    EXPECT_EQ (second.calls, juce::StringArray ({ "value" }));
    EXPECT_TRUE (p.changed.load());
    EXPECT_EQ (p.getValue(), 0.25f);

    p.setValue (0.5f);
    // The first listener was skipped before and has heard just this set, while the second has
    // heard both.
    EXPECT_EQ (first.calls.size(), 1);
    EXPECT_EQ (second.calls.size(), 2);
}

TEST (ZARParameter, ModulatorChangeRetakesTheValueButALockChangeDoesNot)
{
    ZARParameter p (Rows::dryWet(), nullptr);
    ParameterRecordingListener listener (p);

    p.changed = false;
    // The lock message goes first because the flag is not cleared in between: after the modulator
    // message it is raised, and the lock check could no longer fail on its own account.
    p.sendLockStateChangedMessage();
    EXPECT_FALSE (p.changed.load());

    p.sendModulatorConnectionChangedMessage (2);
    EXPECT_TRUE (p.changed.load());
    EXPECT_EQ (listener.calls, juce::StringArray ({ "lock", "modulator2" }));
}

TEST (ZARParameter, NotificationsFromOtherThreadsArriveLaterInOrder)
{
    ZARParameter p (Rows::dryWet(), nullptr);
    ParameterRecordingListener listener (p);

    // These calls do not run on the message thread, so their notifications have to be posted and
    // not delivered on the spot.
    std::thread audio ([&p]
                       {
                           p.setPlainValue (0.1f);
                           p.sendLockStateChangedMessage();
                           p.sendModulatorConnectionChangedMessage (1);
                           p.setValue (0.9f); });
    audio.join();
    // The thread has finished, so an empty list means that delivery waits for the message loop and
    // not that the calls are still to come.
    EXPECT_TRUE (listener.calls.isEmpty());

    ASSERT_TRUE (MessageLoop::runPostedMessages());
    // The two value notifications stay separate, with the others in their place between them. By
    // now the parameter holds 0.9, so both would read that value.
    EXPECT_EQ (listener.calls, juce::StringArray ({ "value", "lock", "modulator1", "value" }));
}

TEST (ZARParameter, DeliveryPostedBeforeDestructionCallsNobody)
{
    const juce::String deletionLine { "[ERROR] ZARSafeListenerList reports an attempted list call after deletion." };
    // Created before anything can write the line it later counts.
    const LogTail tail;
    int calls = 0;
    {
        struct Counter : ZARParameter::Listener
        {
            explicit Counter (int& c)
                : count (c) {}
            void parameterValueChanged (const juce::String&) override { ++count; }
            int& count;
        } counter (calls);

        // Declared after the counter and therefore destroyed first. The counter stays registered
        // until then, so only the parameter's destruction can keep it from being called.
        ZARParameter p (Rows::dryWet(), nullptr);
        p.addListener (&counter);
        std::thread automation ([&p]
                                { p.setValue (0.3f); });
        automation.join();
    }
    // The notification was posted inside the block and is still pending here, after the parameter
    // is gone. Running it must reach nobody and leave exactly one log line.
    ASSERT_TRUE (MessageLoop::runPostedMessages());
    EXPECT_EQ (calls, 0);
    EXPECT_EQ (tail.count (deletionLine), 1);
}

TEST (ZARParameter, NotificationBeforeAnyListenerCallsNobody)
{
    ZARParameter p (Rows::dryWet(), nullptr);
    // No listener has been added at this point, so the notification must cope with having no list.
    p.setValue (0.3f);
    p.sendLockStateChangedMessage();
    // The cast chooses between the parameter's own listener type and the framework's, which a bare
    // nullptr would leave ambiguous.
    p.addListener ((ZARParameter::Listener*) nullptr); // only creates the list
    p.setValue (0.4f);
    EXPECT_EQ (p.getValue(), 0.4f);
}

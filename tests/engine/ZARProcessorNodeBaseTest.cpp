/*
 * Tests the behaviour a processor node gets from its base and its parameter handler, using a
 * ZARVeloxenNode bound to a stub host. Parameter values pass through ramps whose length depends on
 * the host's block and rate and on the node's own rate. Tempo and position come from the play
 * head, with fallbacks that carry over from block to block, so several tests call processBlock
 * just to start a new block. The remaining tests cover state defaults, pending reset flags,
 * mapping properties and locked properties.
 */
#include "constants/ZARConstants.h"
#include "core/ZARSessionInfo.h"
#include "engine/ZARNodeHandler_Parameters.h"
#include "engine/ZARVeloxenNode.h"
#include "engine/graph/GraphTestProcessors.h"
#include "parameters/ZARParameter.h"
#include "support/ZARStubProcessor.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// A service locator whose host processor runs at the rate and block size the test gives.
class HostStub : public ZARStubProcessor
{
public:
    // Members are built before this body runs, so the session already exists when its address is
    // stored. The pointer is non-owning.
    HostStub() { sessionInfo = &session; }
    juce::AudioProcessor* getAudioProcessor() override { return &host; }

    veloxen::test::GraphTestProcessor host { 2, 2 };
    ZARSessionInfo session { this };
};

// The position itself is present on each call, but the tempo or time inside it can be cleared.
// That lets a test tell "no play head" apart from "a play head that reports no tempo".
class FixedPlayHead : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override { return info; }
    PositionInfo info;
};

class ZARProcessorNodeBaseTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (int i = 0; i < ZARVeloxenNode::numParameters; ++i)
        {
            // The vector index equals the node's slot number. The vector owns the parameters and
            // the handler gets plain pointers, which stay valid as the vector grows because each
            // parameter is a separate heap object.
            parameters.push_back (std::make_unique<ZARParameter> (ZARVeloxenNode::getParameterInfo (i), &stub));
            node.getParameterHandler().setParameter (i, parameters.back().get());
        }
    }

    // The host's rate and the node's rate are separate so that a test can run the node faster than
    // its host, as oversampling does. The host details are set first so they are in place when the
    // node prepares.
    void prepare (int hostBlock, double hostRate, double nodeRate)
    {
        stub.host.setRateAndBufferSizeDetails (hostRate, hostBlock);
        node.prepareToPlay (nodeRate, hostBlock);
    }

    // Steps the slot's ramp one sample at a time; returns how many steps it took to reach its target.
    int samplesToReachTarget (int slot)
    {
        auto& handler = node.getParameterHandler();
        auto* parameter = parameters[(size_t) slot].get();
        const auto& range = parameter->getCurrentMapping().range;
        // The parameter holds a normalised value while the ramp returns plain ones, so the target
        // is converted through the current mapping first. The exact comparison below relies on the
        // ramp ending precisely on its target.
        const auto target = (float) range.convertFrom0to1 (parameter->getValue());

        for (int steps = 1; steps < 100000; ++steps)
            if (handler.getRampedValue (slot, parameter, true, 1) == target)
                return steps;
        // The limit of 99999 steps keeps a ramp that misses its target from looping forever; -1
        // matches no expected length.
        return -1;
    }

    // The node is constructed with the stub's address, so the stub must be declared first. Members
    // are destroyed in reverse order, which also keeps the stub alive longer than the node.
    HostStub stub;
    ZARVeloxenNode node { &stub };
    std::vector<std::unique_ptr<ZARParameter>> parameters;
};
} // namespace

//==============================================================================
struct NodeRampCase
{
    int hostBlock;
    double hostRate, nodeRate;
    int expectedSamples;
};

class ZARParameterRampLengthTest : public ZARProcessorNodeBaseTest,
                                   public ::testing::WithParamInterface<NodeRampCase>
{
};

TEST_P (ZARParameterRampLengthTest, RampSpansOneHostBlockInNodeSamplesFromTheFloatQuotient)
{
    const auto c = GetParam();
    // The value set before prepare is where the ramp starts, and the one set after it is the
    // target, so the steps counted cover a full 0 to 1 move.
    parameters[dryWetSlot]->setValue (0.0f);
    prepare (c.hostBlock, c.hostRate, c.nodeRate);

    parameters[dryWetSlot]->setValue (1.0f);
    EXPECT_EQ (samplesToReachTarget (dryWetSlot), c.expectedSamples);
    EXPECT_EQ (ZARNodeHandler_Parameters::computeRampLength (c.hostBlock, c.hostRate, c.nodeRate), c.expectedSamples);
}

// Each length is one short of the ideal because the block's duration is a float and the product is
// truncated. For 480 samples at 48000 the duration is 0.01, stored as about 0.0099999998; times
// 96000 that is about 959.99998, hence 959 rather than 960.
INSTANTIATE_TEST_SUITE_P (Rates, ZARParameterRampLengthTest,
                          ::testing::Values (NodeRampCase { 512, 44100.0, 44100.0, 511 },
                                             NodeRampCase { 512, 44100.0, 88200.0, 1023 },
                                             NodeRampCase { 480, 48000.0, 96000.0, 959 }),
                          [] (const ::testing::TestParamInfo<NodeRampCase>& info)
                          {
                              // GoogleTest accepts only letters, digits and underscores in these
                              // names, so the rates are cast to int to drop the decimal point, as
                              // in "480At48000To96000".
                              return std::to_string (info.param.hostBlock) + "At" + std::to_string ((int) info.param.hostRate)
                                     + "To" + std::to_string ((int) info.param.nodeRate);
                          });

TEST_F (ZARProcessorNodeBaseTest, RampWithoutAHostRateJumpsInsteadOfDividingByZero)
{
    EXPECT_EQ (ZARNodeHandler_Parameters::computeRampLength (512, 0.0, 44100.0), 0);
    EXPECT_EQ (ZARNodeHandler_Parameters::computeRampLength (0, 44100.0, 44100.0), 0);

    parameters[dryWetSlot]->setValue (0.0f);
    prepare (512, 0.0, 44100.0);
    parameters[dryWetSlot]->setValue (1.0f);
    // With a ramp length of 0 the very first one-sample step lands on the target, so the count is
    // 1.
    EXPECT_EQ (samplesToReachTarget (dryWetSlot), 1);
}

TEST_F (ZARProcessorNodeBaseTest, RampedValueMovesByTheBlockShareAndStoresTheNormalisedValue)
{
    parameters[dryWetSlot]->setValue (0.5f);
    // 100 / 25600 is 1/256, which a float holds exactly, so here no step is lost to truncation.
    prepare (100, 25600.0, 25600.0); // an exact quotient: 100 steps per ramp
    auto& handler = node.getParameterHandler();
    parameters[dryWetSlot]->setValue (0.6f);

    // The move from 0.5 to 0.6 over 100 steps is 0.001 per step, so 64 steps give 0.564.
    EXPECT_NEAR (handler.getRampedValue (dryWetSlot, parameters[dryWetSlot].get(), true, 64), 0.564f, 1.0e-4f);
    EXPECT_NEAR (handler.getLastValue (dryWetSlot), 0.564f, 1.0e-4f);
    EXPECT_EQ (handler.getModulationOffset (dryWetSlot), 0.0f);
    // The flag decides only whether the value is stored. The ramp still moves on: 64 + 35 = 99
    // steps give 0.599, while the last value stays at 0.564.
    EXPECT_NEAR (handler.getRampedValue (dryWetSlot, parameters[dryWetSlot].get(), false, 35), 0.599f, 1.0e-4f);
    EXPECT_NEAR (handler.getLastValue (dryWetSlot), 0.564f, 1.0e-4f); // not stored
    // One step is left, and asking for 128 stops at the target instead of running past it.
    EXPECT_FLOAT_EQ (handler.getRampedValue (dryWetSlot, parameters[dryWetSlot].get(), true, 128), 0.6f);
}

TEST_F (ZARProcessorNodeBaseTest, RampedValueSnapsSteppedMappingsAndLimitsTheRampToTheRange)
{
    prepare (512, 44100.0, 44100.0);
    auto& handler = node.getParameterHandler();
    auto* noteRate = parameters[noteRateSlot].get();

    // 0.51 of a 0 to 24 range is 12.24, which snaps to 12. Values outside 0 to 1 end at the range
    // limits. The 100000 samples asked for below exceed the ramp length, so the result is the end
    // value.
    const std::pair<float, float> cases[] = { { 0.51f, 12.0f }, { -0.2f, 0.0f }, { 1.3f, 24.0f } };
    for (const auto& [normalised, plain] : cases)
    {
        noteRate->setValue (normalised);
        EXPECT_EQ (handler.getRampedValue (noteRateSlot, noteRate, true, 100000), plain) << normalised;
    }
}

TEST_F (ZARProcessorNodeBaseTest, BindingWritesMappingPropertiesAndThePropertySwitchesTheMapping)
{
    // These properties are already there because SetUp bound the parameters; nothing in this test
    // sets them beforehand.
    auto& state = node.getState();
    EXPECT_EQ (state[ZARVeloxenNodeProperties::frequencyCurrentMapping], juce::var (0));
    EXPECT_EQ (state[ZARVeloxenNodeProperties::pitchOffsetCurrentMapping], juce::var (1));
    EXPECT_EQ (state[ZARVeloxenNodeProperties::modRateCurrentMapping], juce::var (1));
    EXPECT_EQ (state[ZARVeloxenNodeProperties::modShapeCurrentMapping], juce::var (1));

    state.setProperty (ZARVeloxenNodeProperties::frequencyCurrentMapping, 1, nullptr);
    EXPECT_EQ (parameters[5]->getCurrentMappingIndex(), 1);

    // A removed property switches nothing.
    state.removeProperty (ZARVeloxenNodeProperties::frequencyCurrentMapping, nullptr);
    EXPECT_EQ (parameters[5]->getCurrentMappingIndex(), 1);
}

//==============================================================================
TEST_F (ZARProcessorNodeBaseTest, NewNodeStateHasItsTypeAndDefaults)
{
    EXPECT_EQ (node.getState().getType().toString(), "ZARVeloxenNode_Main");
    EXPECT_EQ (node.getState()["SubPresetName"], juce::var ("DEFAULT"));
    // Held from the start, as a restore writes it: a fresh node saves what a restored one saves.
    EXPECT_EQ (node.getState()["Bypassed"], juce::var (false));
    EXPECT_EQ (node.getNodeTypeName(), "ZARVeloxenNode_Main");
    EXPECT_TRUE (node.startResetPending.load());
    EXPECT_FALSE (node.prepared.load());
    EXPECT_EQ (node.getInputChannels().size(), 2u);
    EXPECT_EQ (node.getOutputChannels().size(), 2u);

    // Ids 0 and 6 lie just outside the named range of 1 to 5, and both return the error name
    // instead of failing.
    EXPECT_EQ (ZARProcessorNodeBase::getNodeTypeNameForId (0), "ERROR");
    EXPECT_EQ (ZARProcessorNodeBase::getNodeTypeNameForId (6), "ERROR");
    EXPECT_EQ (ZARProcessorNodeBase::getNodeTypeNameForId (1), "AudioInputNode");
    EXPECT_EQ (ZARProcessorNodeBase::getNodeTypeNameForId (5), "MidiOutputNode");
}

TEST_F (ZARProcessorNodeBaseTest, PlayStateAndResetRequestsRaiseTheirPendingFlags)
{
    // A new node starts with this flag raised, so it must be lowered before the test can show that
    // state 2 raises neither flag, state 1 asks for a start reset and state 0 for a stop reset.
    node.startResetPending = false;
    node.playStateChanged (2);
    EXPECT_FALSE (node.startResetPending.load());
    EXPECT_FALSE (node.stopResetPending.load());

    node.playStateChanged (1);
    EXPECT_TRUE (node.startResetPending.load());
    node.playStateChanged (0);
    EXPECT_TRUE (node.stopResetPending.load());

    EXPECT_FALSE (node.resetPending.load());
    node.reset();
    EXPECT_TRUE (node.resetPending.load());
}

//==============================================================================
TEST_F (ZARProcessorNodeBaseTest, LockedPropertiesKeepTheirValuesUnlessLocksAreIgnored)
{
    using namespace ZARVeloxenNodeProperties;
    node.getState().setProperty (scaleType, 3, nullptr);
    stub.session.setPropertyLocked (3, scaleType, true);
    stub.session.setPropertyLocked (3, "NotANodeProperty", true);

    juce::ValueTree stored ("ZARVeloxenNode_Main");
    stored.setProperty (scaleType, 7, nullptr);
    stored.setProperty (flangerMode, 2, nullptr);
    stored.appendChild (juce::ValueTree ("Extra"), nullptr);

    // The stored tree replaces the state, children included, except that locked properties keep
    // their current value. A locked name that the node does not hold is not added.
    node.applyLockedProperties (stored, false);
    EXPECT_EQ (node.getState()[scaleType], juce::var (3));
    EXPECT_EQ (node.getState()[flangerMode], juce::var (2));
    EXPECT_FALSE (node.getState().hasProperty ("NotANodeProperty"));
    EXPECT_FALSE (node.getState().hasProperty (voicingMode)); // the stored tree lacks it
    EXPECT_EQ (node.getState().getNumChildren(), 1);
    EXPECT_EQ (stored[scaleType], juce::var (7)); // the caller's tree is left as it was

    node.applyLockedProperties (stored, true);
    EXPECT_EQ (node.getState()[scaleType], juce::var (7));
}

TEST_F (ZARProcessorNodeBaseTest, LockedPropertiesCreateTheMissingLockChild)
{
    node.applyLockedProperties (juce::ValueTree ("ZARVeloxenNode_Main"), false);
    EXPECT_TRUE (stub.session.getTree().getChildWithName ("LOCKED_PROPS_3").isValid());
    // Applying an empty tree also removes the defaults, since properties absent from the stored
    // tree are dropped rather than kept.
    EXPECT_EQ (node.getState().getNumProperties(), 0);
}

//==============================================================================
TEST_F (ZARProcessorNodeBaseTest, TempoFallsBackToThePreviousBlockThenTo120AndFollowsTheScalar)
{
    stub.session.getTree().setProperty ("GLOBAL_BPM_SCALAR", 2.0, nullptr);
    // The 120 fallback times the scalar 2. This result is not held for the rest of the block: a
    // play head attached right afterwards is asked at once and gives 200.
    EXPECT_FLOAT_EQ (node.getScaledHostBpm(), 240.0f); // no play head

    juce::AudioBuffer<float> buffer (2, 4);
    juce::MidiBuffer midi;
    FixedPlayHead playHead;
    playHead.info.setBpm (100.0);
    node.setPlayHead (&playHead);
    EXPECT_FLOAT_EQ (node.getScaledHostBpm(), 200.0f);

    playHead.info.setBpm (90.0);
    EXPECT_FLOAT_EQ (node.getScaledHostBpm(), 200.0f); // asked once per block

    // Processing a block ends the validity of the tempo already read, so the next query sees 90
    // and returns 90 * 2 = 180.
    node.processBlock (buffer, midi);
    EXPECT_FLOAT_EQ (node.getScaledHostBpm(), 180.0f);

    playHead.info.setBpm ({});
    node.processBlock (buffer, midi);
    EXPECT_FLOAT_EQ (node.getScaledHostBpm(), 240.0f); // position without a tempo

    node.setPlayHead (nullptr);
    node.processBlock (buffer, midi);
    EXPECT_FLOAT_EQ (node.getScaledHostBpm(), 240.0f); // previous block's 120
}

TEST_F (ZARProcessorNodeBaseTest, PositionFallsBackToThePreviousBlockThenToZero)
{
    EXPECT_EQ (node.getHostSamplePosition(), 0);

    FixedPlayHead playHead;
    playHead.info.setTimeInSamples (4800);
    node.setPlayHead (&playHead);
    juce::AudioBuffer<float> buffer (2, 4);
    juce::MidiBuffer midi;
    node.processBlock (buffer, midi);
    EXPECT_EQ (node.getHostSamplePosition(), 4800);

    // Without a play head the last known position stays, unlike the case further down, where a
    // play head is present but reports no time and the position drops to 0.
    node.setPlayHead (nullptr);
    node.processBlock (buffer, midi);
    EXPECT_EQ (node.getHostSamplePosition(), 4800);

    playHead.info.setTimeInSamples ({});
    node.setPlayHead (&playHead);
    node.processBlock (buffer, midi);
    EXPECT_EQ (node.getHostSamplePosition(), 0); // a position without a time counts as 0
}

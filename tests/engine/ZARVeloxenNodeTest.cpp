/*
 * Runs the effect node inside a complete processor and checks its sound, meters, display queues
 * and state. A test changes parameters or state properties, renders blocks, then looks at the
 * output or at the settings the engine last used. Property listeners act at once, but the engine's
 * settings follow when a block runs, and parameter ramps need about one block more, hence the many
 * short silent renders. Helpers synthesise signals and measure peaks or single frequencies. The
 * last test renders a sawtooth to WAV files and finds the comb's resonances in them.
 */
#include "constants/ZARConstants.h"
#include "core/ZARSessionInfo.h"
#include "engine/ZARAudioGraphManagerInterface.h"
#include "engine/dsp/ZARMusicalTime.h"
#include "engine/ZARNodeHandler_Parameters.h"
#include "engine/ZARVeloxenNode.h"
#include "parameters/ZARParameter.h"
#include "parameters/ZARParameterManagerInterface.h"
#include "support/AllocationCounter.h"
#include "support/ZAROfflineRender.h"
#include "support/ZARStubProcessor.h"
#include "support/ZARTestWavFile.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

using namespace ZAROfflineRender;

namespace
{
namespace props = ZARVeloxenNodeProperties;
using Slot = ZARVeloxenNode::Slot;

// The rig is prepared with this rate and the signal helpers use it too, so frequencies passed to
// them are true hertz in the rendered output.
constexpr double nodeSampleRate = 44100.0;
constexpr int nodeBlockSize = 256;

// A processor at 44.1 kHz without oversampling, its effect node bound to the seventeen parameters.
struct Rig
{
    Rig()
    {
        processor = makeProcessor();
        // Set before preparing, so that the node runs at the host's own rate and sample counts in
        // the tests match the node's.
        setOversamplingStages (*processor, 0);
        prepare (*processor, nodeSampleRate, nodeBlockSize);
        // The graph owns the node, so this pointer is valid only as long as the processor. The
        // cast gives null if node 3 is of another type.
        node = dynamic_cast<ZARVeloxenNode*> (processor->getAudioGraphManager()->getProcessorNode (3));
    }

    ZARParameter& parameter (int slot) { return *processor->getParameterManager()->getParameter (slot); }
    // Moves the parameter's target only; the node's value ramps there over about one block. Tests
    // that compare the exact value therefore run two blocks after this call.
    void setPlain (int slot, float plain) { parameter (slot).setPlainValue (plain); }
    // ValueTree listeners are called before setProperty returns and on the same thread, so mapping
    // changes can be checked without rendering a block.
    void setProperty (const juce::Identifier& property, const juce::var& value) { node->getState().setProperty (property, value, nullptr); }
    const ZARVeloxenSettings& settings() { return node->getEngine().getReadout().getSettings(); }

    std::vector<std::vector<float>> run (const std::vector<float>& input, int block = nodeBlockSize) { return render (*processor, input, block); }
    // Feeds silence in whole blocks. Engine state such as LFO phase, delay contents and ramps
    // carries over from one run to the next.
    void runBlocks (int numBlocks) { run (std::vector<float> ((size_t) (numBlocks * nodeBlockSize), 0.0f)); }

    float meter (const juce::String& name) { return node->getMeterValue (name)->load(); }

    // Empties the queue, so a later call returns only the values pushed in between.
    std::vector<float> drainFifo (int index)
    {
        std::vector<float> values;
        float value = 0.0f;
        while (node->getDisplayFifo (index)->pop (value))
            values.push_back (value);
        return values;
    }

    std::unique_ptr<VeloxenAudioProcessor> processor;
    ZARVeloxenNode* node = nullptr;
};

std::vector<float> sine (size_t length, double frequency, float amplitude)
{
    std::vector<float> signal (length);
    for (size_t i = 0; i < length; ++i)
        signal[i] = amplitude * (float) std::sin (juce::MathConstants<double>::twoPi * frequency * (double) i / nodeSampleRate);
    return signal;
}

// A naive sawtooth: every harmonic of the fundamental, each 1/n as loud.
std::vector<float> sawtooth (size_t length, double frequency, float amplitude)
{
    std::vector<float> signal (length);
    for (size_t i = 0; i < length; ++i)
    {
        // The phase runs from 0 up to just under 1 within each period, so the signal starts at
        // -amplitude and rises to just under +amplitude before dropping back.
        const auto phase = std::fmod (frequency * (double) i / nodeSampleRate, 1.0);
        signal[i] = amplitude * (float) (2.0 * phase - 1.0);
    }
    return signal;
}

float peakOf (const std::vector<float>& signal, size_t from = 0)
{
    float peak = 0.0f;
    for (size_t i = from; i < signal.size(); ++i)
        peak = std::max (peak, std::abs (signal[i]));
    return peak;
}

// The length comes from the first signal, so the second must be at least as long.
float maxDifference (const std::vector<float>& a, const std::vector<float>& b, size_t from)
{
    float difference = 0.0f;
    for (size_t i = from; i < a.size(); ++i)
        difference = std::max (difference, std::abs (a[i] - b[i]));
    return difference;
}

// Amplitude of one frequency in a signal, by a Hann-windowed single-bin transform.
double amplitudeAt (const std::vector<float>& signal, size_t from, double frequency)
{
    const auto n = signal.size() - from;
    double re = 0.0, im = 0.0, windowSum = 0.0;
    for (size_t i = 0; i < n; ++i)
    {
        // The window fades both ends to zero, which keeps strong neighbouring harmonics from
        // leaking into the measured frequency.
        const auto window = 0.5 - 0.5 * std::cos (juce::MathConstants<double>::twoPi * (double) i / (double) (n - 1));
        const auto angle = juce::MathConstants<double>::twoPi * frequency * (double) i / nodeSampleRate;
        re += window * signal[from + i] * std::cos (angle);
        im -= window * signal[from + i] * std::sin (angle);
        windowSum += window;
    }
    // A sine of amplitude A correlates to A / 2 times the window's sum, so the factor 2 and the
    // division give A back: an amplitude of 0.5 yields 0.25 * windowSum and returns as 0.5.
    return 2.0 * std::sqrt (re * re + im * im) / windowSum;
}

// The input must contain the frequency, since its amplitude is the divisor. Measuring against the
// input cancels the input's own spectrum.
double gainDb (const std::vector<float>& output, const std::vector<float>& input, size_t from, double frequency)
{
    return 20.0 * std::log10 (amplitudeAt (output, from, frequency) / amplitudeAt (input, from, frequency));
}
} // namespace

//==============================================================================
TEST (ZARVeloxenNode, FreshNodeHoldsItsDefaultsAndSessionEntries)
{
    Rig rig;
    ASSERT_NE (rig.node, nullptr);
    const auto& state = rig.node->getState();

    EXPECT_EQ (state.getType().toString(), "ZARVeloxenNode_Main");
    EXPECT_EQ (state.getProperty ("SubPresetName").toString(), "DEFAULT");
    EXPECT_EQ (state["Bypassed"], juce::var (false));

    const std::pair<juce::Identifier, juce::var> expected[] {
        { props::flangerMode, 0 },
        { props::scaleModeBypassed, true },
        { props::scaleType, -1 },
        { props::voicingMode, 1 },
        { props::modBypass, false },
        { props::stereoRandomizeActive, false },
        { props::inputSendMode, false },
        { props::outputLimiterMode, 0 },
        { props::frequencyCurrentMapping, 0 },
        { props::pitchOffsetCurrentMapping, 1 },
        { props::modRateCurrentMapping, 1 },
        { props::modShapeCurrentMapping, 1 },
    };
    for (const auto& [property, value] : expected)
    {
        ASSERT_TRUE (state.hasProperty (property)) << property.toString();
        EXPECT_EQ (state.getProperty (property), value) << property.toString();
    }

    for (const auto& name : { ZARMeterNames::inputAmpLeft, ZARMeterNames::inputAmpRight, ZARMeterNames::outputAmpLeft, ZARMeterNames::outputAmpRight })
        EXPECT_EQ (rig.meter (name), 0.0f) << name;
    ASSERT_EQ (rig.node->getNumDisplayFifos(), 2);
    EXPECT_EQ (rig.node->getDisplayFifo (0)->getCapacity(), 44100); // sized by the prepare above

    const auto& session = rig.processor->getSessionInfo()->getTree();
    EXPECT_TRUE (session.getChildWithName ("LOCKED_PROPS_3").isValid());
    ASSERT_TRUE (session.hasProperty ("PARAM_LOCK_ZARVeloxenNode_Main_RootNote"));
    EXPECT_FALSE ((bool) session.getProperty ("PARAM_LOCK_ZARVeloxenNode_Main_RootNote"));

    EXPECT_EQ (rig.node->getLockableParameters(), juce::StringArray ("ZARVeloxenNode_Main_RootNote"));
    ASSERT_EQ (rig.node->getLockableProperties().size(), 1u);
    EXPECT_EQ (rig.node->getLockableProperties()[0].first, 3);
    EXPECT_EQ (rig.node->getLockableProperties()[0].second, props::scaleType);
    EXPECT_FALSE (rig.node->readSharedFlag());
}

TEST (ZARVeloxenNode, UnpreparedNodeHasEmptyFifosAndKeepsAnExistingParameterLock)
{
    // Runs with both values so that an entry that is merely overwritten with a fixed default would
    // fail in one of the two passes.
    for (bool locked : { true, false })
    {
        ZARStubProcessor stub;
        ZARSessionInfo sessionInfo (&stub);
        stub.sessionInfo = &sessionInfo;
        sessionInfo.getTree().setProperty ("PARAM_LOCK_ZARVeloxenNode_Main_RootNote", locked, nullptr);
        sessionInfo.getTree().setProperty ("PARAM_LOCK_ZARVeloxenNode_Main_Frequency", locked, nullptr);
        sessionInfo.getTree().appendChild (juce::ValueTree ("LOCKED_PROPS_3").setProperty (props::scaleType, true, nullptr), nullptr);

        ZARVeloxenNode node (&stub);
        EXPECT_EQ ((bool) sessionInfo.getTree().getProperty ("PARAM_LOCK_ZARVeloxenNode_Main_RootNote"), locked);
        EXPECT_EQ ((bool) sessionInfo.getTree().getProperty ("PARAM_LOCK_ZARVeloxenNode_Main_Frequency"), locked);
        // This entry was absent before, so the node creates it as unlocked, while the two entries
        // set above keep their values.
        EXPECT_EQ (sessionInfo.getTree()["PARAM_LOCK_ZARVeloxenNode_Main_DryWet"], juce::var (false));
        // The lock child added above is reused; a second one of the same name would make the count
        // 2.
        EXPECT_EQ (sessionInfo.getTree().getNumChildren(), 1);
        EXPECT_TRUE ((bool) sessionInfo.getTree().getChildWithName ("LOCKED_PROPS_3").getProperty (props::scaleType));
        EXPECT_FALSE (node.prepared.load());
        EXPECT_EQ (node.getDisplayFifo (0)->getCapacity(), 0);
        EXPECT_EQ (node.getDisplayFifo (1)->getCapacity(), 0);

        node.prepareToPlay (48000.0, 512);
        EXPECT_TRUE (node.prepared.load());
        EXPECT_EQ (node.getDisplayFifo (1)->getCapacity(), 48000);
    }
}

TEST (ZARVeloxenNode, AttachingPropertyListenersRestoresTheSwitchesAndRebindsTheCachedCopies)
{
    Rig rig;
    rig.setProperty (props::flangerMode, 2);
    rig.setProperty (props::outputLimiterMode, 1);
    rig.setProperty (props::inputSendMode, true);
    rig.runBlocks (1);
    EXPECT_EQ (rig.settings().flangerMode, 2);
    EXPECT_EQ (rig.settings().outputLimiterMode, 1);
    EXPECT_TRUE (rig.settings().inputSendMode);

    // Puts the switches back to their defaults in the state at once. The engine's settings show
    // this only after the next block, which also proves that the node's cached copies still follow
    // the state.
    rig.node->attachPropertyListeners();
    EXPECT_EQ ((int) rig.node->getState().getProperty (props::flangerMode), 0);
    rig.runBlocks (1);
    EXPECT_EQ (rig.settings().flangerMode, 0);
    EXPECT_EQ (rig.settings().outputLimiterMode, 0);
    EXPECT_FALSE (rig.settings().inputSendMode);
}

//==============================================================================
TEST (ZARVeloxenNode, DefaultStateFlangesAndMetersTheLevelsAfterTheInputGain)
{
    Rig rig;
    const auto input = sine (8192, 441.0, 0.5f);
    const auto output = rig.run (input);

    // The comb and its sweep change the sound, but keep it in the input's order of magnitude.
    EXPECT_GT (maxDifference (output[0], input, 4096), 0.05f);
    EXPECT_GT (peakOf (output[0], 4096), 0.1f);
    EXPECT_LT (peakOf (output[0], 4096), 2.0f);

    // Meters hold the peak of the last block, not of the whole render. At 441 Hz a period is 100
    // samples, so any 256 samples contain a full peak of the sine.
    const auto lastBlock = std::vector<float> (input.end() - nodeBlockSize, input.end());
    EXPECT_FLOAT_EQ (rig.meter (ZARMeterNames::inputAmpLeft), peakOf (lastBlock));
    EXPECT_FLOAT_EQ (rig.meter (ZARMeterNames::outputAmpLeft), peakOf (std::vector<float> (output[0].end() - nodeBlockSize, output[0].end())));
    EXPECT_FLOAT_EQ (rig.meter (ZARMeterNames::outputAmpRight), peakOf (std::vector<float> (output[1].end() - nodeBlockSize, output[1].end())));

    rig.setPlain (Slot::inputGainSlot, -6.0f);
    rig.run (input);
    // -6 dB is a factor of 10^(-6/20) = 10^-0.3, about 0.501, which shows that the input meter
    // reads after the gain.
    EXPECT_NEAR (rig.meter (ZARMeterNames::inputAmpRight), peakOf (lastBlock) * std::pow (10.0f, -0.3f), 1.0e-6f);

    // At -60 dB the input is gone: the meters read 0 and only the feedback tail remains.
    rig.setPlain (Slot::inputGainSlot, -60.0f);
    const auto silenced = rig.run (input);
    EXPECT_EQ (rig.meter (ZARMeterNames::inputAmpLeft), 0.0f);
    EXPECT_LT (peakOf (silenced[0], input.size() - 2048), 1.0e-3f);
}

TEST (ZARVeloxenNode, OutputGainScalesTheProcessedBlock)
{
    Rig plain, quieter;
    Rig again;
    const auto a2 = again.run (sine (8192, 300.0, 0.3f));
    quieter.setPlain (Slot::outputGainSlot, -12.0f);
    const auto input = sine (8192, 300.0, 0.3f);
    const auto a = plain.run (input);
    const auto b = quieter.run (input);

    const auto gain = std::pow (10.0f, -12.0f / 20.0f);
    // Two rigs with equal settings give identical samples, so the difference from the quieter rig
    // can come only from its output gain: -12 dB, a factor of about 0.251.
    EXPECT_EQ (a[0], a2[0]);
    for (size_t i = 4096; i < input.size(); ++i)
        ASSERT_NEAR (b[0][i], a[0][i] * gain, 1.0e-5f) << i;
}

class ZARVeloxenNodeLimiterTest : public ::testing::TestWithParam<int>
{
};

TEST_P (ZARVeloxenNodeLimiterTest, LoudInputStaysUnderTheCeilingOnlyWithALimiterMode)
{
    // The clip reaches 1 only up to single-precision rounding, hence the hair above the ceiling.
    const auto mode = GetParam();
    Rig rig;
    rig.setProperty (props::outputLimiterMode, mode);
    // 12 dB is a factor of about 3.98, so the 0.9 sine reaches roughly 3.6 before the effect.
    // Without a limiter the output must pass 1, which shows that the input really is loud enough
    // to test the other modes.
    rig.setPlain (Slot::inputGainSlot, 12.0f);
    const auto output = rig.run (sine (16384, 200.0, 0.9f));

    for (const auto& channel : output)
    {
        if (mode == 0)
            EXPECT_GT (peakOf (channel, 8192), 1.0f);
        else
            EXPECT_LE (peakOf (channel), 0.9440609f + 1.0e-6f);
    }
    EXPECT_LE (rig.meter (ZARMeterNames::outputAmpLeft), mode == 0 ? 100.0f : 0.9440609f + 1.0e-6f);
}

INSTANTIATE_TEST_SUITE_P (Modes, ZARVeloxenNodeLimiterTest, ::testing::Values (0, 1, 2));

TEST (ZARVeloxenNode, DryWetZeroPassesTheInputAfterTheVoiceFadeIn)
{
    struct Case
    {
        bool inputSendMode;
        float inputGainDb;
        float expectedGain;
    };
    // Outside send mode the input gain also scales the dry signal, so -6 dB gives about 0.501. In
    // send mode the dry signal skips the gain: -20 dB still expects 1.
    for (const auto& c : { Case { false, 0.0f, 1.0f }, Case { false, -6.0f, std::pow (10.0f, -0.3f) }, Case { true, -20.0f, 1.0f } })
    {
        Rig rig;
        rig.setPlain (Slot::dryWetSlot, 0.0f);
        rig.setPlain (Slot::inputGainSlot, c.inputGainDb);
        rig.setProperty (props::inputSendMode, c.inputSendMode);
        const auto input = sine (8192, 523.0, 0.4f);
        const auto output = rig.run (input);

        for (size_t i = 4096; i < input.size(); ++i)
            for (const auto& channel : output)
                ASSERT_NEAR (channel[i], input[i] * c.expectedGain, 1.0e-5f) << i << " send " << c.inputSendMode;
    }
}

TEST (ZARVeloxenNode, ModBypassFlattensTheLfoDisplayAndAnEmptyBlockStillPushesOneValue)
{
    Rig rig;
    rig.runBlocks (4);
    const auto swept = rig.drainFifo (0);
    // One value per block and queue, whatever the block length: four blocks give four values. The
    // second queue is drained as well, so that the loop further down sees no values from before
    // the bypass.
    ASSERT_EQ (swept.size(), 4u);
    EXPECT_NE (swept.back(), 0.5f);
    EXPECT_EQ (rig.drainFifo (1).size(), 4u);

    rig.setProperty (props::modBypass, true);
    rig.runBlocks (8);
    for (int fifo : { 0, 1 })
        for (auto value : rig.drainFifo (fifo))
            EXPECT_EQ (value, 0.5f);

    // An empty block: settings applied, one value per FIFO, meters at 0.
    rig.setProperty (props::flangerMode, 1);
    // Passed to the node directly, because the render helper works from an input signal and a
    // zero-length buffer is the point here.
    juce::AudioBuffer<float> empty (2, 0);
    juce::MidiBuffer midi;
    rig.node->processBlock (empty, midi);
    EXPECT_EQ (rig.settings().flangerMode, 1);
    EXPECT_EQ (rig.drainFifo (0).size(), 1u);
    EXPECT_EQ (rig.drainFifo (1).size(), 1u);
    EXPECT_EQ (rig.meter (ZARMeterNames::inputAmpLeft), 0.0f);
}

//==============================================================================
TEST (ZARVeloxenNode, FrequencyFollowsItsMappingAndScaleModeUsesTheRootAboveNote72)
{
    Rig rig;
    rig.runBlocks (1);
    EXPECT_FLOAT_EQ (rig.settings().frequency, 650.0f);

    rig.setProperty (props::frequencyCurrentMapping, 1);
    rig.setPlain (Slot::frequencySlot, 57.0f);
    // Under mapping 1 the value is a note number: 440 * 2^((57 - 69) / 12) is 220 Hz.
    rig.runBlocks (2);
    EXPECT_NEAR (rig.settings().frequency, 220.0f, 1.0e-3f);

    rig.setPlain (Slot::rootNoteSlot, 2.0f);
    rig.setProperty (props::scaleModeBypassed, false);
    rig.runBlocks (2);
    EXPECT_TRUE (rig.settings().scaleMode);
    EXPECT_EQ (rig.settings().rootNote, 2);
    // Scale mode ignores the frequency knob, which still stands at note 57. Root 2 above note 72
    // is note 74, so 440 * 2^((74 - 69) / 12), about 587.33 Hz.
    EXPECT_NEAR (rig.settings().frequency, 440.0f * std::exp2 (5.0f / 12.0f), 1.0e-3f);
}

TEST (ZARVeloxenNode, SyncedLfoRateAndNoteRatePeriodFollowTheScaledTempo)
{
    Rig rig;
    rig.runBlocks (1);
    // Two bars of four beats are 8 beats, 4 seconds at 120 bpm, so one cycle every 4 seconds is
    // 0.25 Hz. Doubling the tempo below doubles the rate.
    EXPECT_FLOAT_EQ (rig.settings().lfoRate, 0.25f); // 2 bars at 120 bpm

    rig.processor->getSessionInfo()->getTree().setProperty ("GLOBAL_BPM_SCALAR", 2.0, nullptr);
    rig.runBlocks (1);
    EXPECT_FLOAT_EQ (rig.settings().lfoRate, 0.5f);

    for (int k : { 1, 4, 24 })
    {
        rig.setPlain (Slot::noteRateSlot, (float) k);
        rig.runBlocks (2);
        // The parameter counts from 1 and the division index from 0, hence k - 1. The tempo is the
        // fallback 120 times the scalar 2.
        EXPECT_NEAR (rig.settings().noteRatePeriod, ZARMusicalTime::getDivisionDuration (nodeSampleRate, k - 1, 240.0, false), 1.0e-6) << k;
    }
    // Note rate 1 is a 1/128 note: 1/32 of a beat.
    EXPECT_NEAR (ZARMusicalTime::getDivisionDuration (nodeSampleRate, 0, 240.0, false), nodeSampleRate * 0.25 / 32.0, 1.0e-9);

    // Free rate in hertz once the mapping switches.
    rig.setProperty (props::modRateCurrentMapping, 0);
    rig.setPlain (Slot::modRateSlot, 3.0f);
    rig.runBlocks (2);
    EXPECT_NEAR (rig.settings().lfoRate, 3.0f, 1.0e-4f);
}

TEST (ZARVeloxenNode, ScaleTypeSwitchesThePitchOffsetUnitKeepingTheKnobWhere)
{
    Rig rig;
    auto& pitch = rig.parameter (Slot::pitchOffsetSlot);
    pitch.setPlainValue (24.0f); // semitones, -48..48
    rig.runBlocks (1);
    // 24 within -48..48 sits at (24 + 48) / 96 = 0.75.
    ASSERT_FLOAT_EQ (pitch.getValue(), 0.75f);
    EXPECT_EQ (rig.settings().pitchOffset, 24);

    // Choosing a scale switches the unit from semitones to scale degrees but keeps the normalised
    // value. The same 0.75 now means -28 + 0.75 * 56 = 14 degrees.
    rig.setProperty (props::scaleType, 3);
    EXPECT_EQ ((int) rig.node->getState().getProperty (props::pitchOffsetCurrentMapping), 0);
    EXPECT_EQ (pitch.getCurrentMappingIndex(), 0);
    EXPECT_FLOAT_EQ (pitch.getValue(), 0.75f);
    rig.runBlocks (2);
    EXPECT_EQ (rig.settings().pitchOffset, 14); // scale degrees, -28..28

    // Another scale keeps the degrees.
    rig.setProperty (props::scaleType, 5);
    EXPECT_EQ (pitch.getCurrentMappingIndex(), 0);
    EXPECT_FLOAT_EQ (pitch.getValue(), 0.75f);

    // -1 means no scale, so the unit goes back to semitones and 0.75 reads as 24 again.
    rig.setProperty (props::scaleType, -1);
    EXPECT_EQ ((int) rig.node->getState().getProperty (props::pitchOffsetCurrentMapping), 1);
    EXPECT_EQ (pitch.getCurrentMappingIndex(), 1);
    EXPECT_FLOAT_EQ (pitch.getValue(), 0.75f);
    rig.runBlocks (2);
    EXPECT_EQ (rig.settings().pitchOffset, 24);
}

namespace
{
// ValueTree calls its listeners on the thread that makes the change, so counting calls made off
// the message thread reveals writes by the audio thread. The counter is atomic because such a call
// would arrive from that other thread.
struct ThreadRecorder : juce::ValueTree::Listener
{
    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override
    {
        if (! juce::MessageManager::getInstance()->isThisTheMessageThread())
            ++offMessageThread;
    }

    std::atomic<int> offMessageThread { 0 };
};
} // namespace

TEST (ZARVeloxenNode, AudioThreadNeverWritesTheNodeStateNorAllocatesAcrossAScaleChange)
{
    Rig rig;
    ThreadRecorder recorder;
    rig.node->getState().addListener (&recorder);
    rig.runBlocks (2);

    juce::AudioBuffer<float> buffer (2, nodeBlockSize);
    juce::MidiBuffer midi;
    for (int scale : { 4, -1, 7 })
    {
        rig.setProperty (props::scaleType, scale);
        rig.setProperty (props::scaleModeBypassed, scale < 0);
        // Starts at -1 so that a thread that never reached its final assignment fails the check
        // for 0.
        long allocations = -1;
        // A real second thread stands in for the host's audio thread, as the recorder would not
        // notice writes made on the message thread. The property changes above stay on the message
        // thread.
        std::thread audio ([&]
                           {
                               // Created inside the thread, so the allocations made to launch it
                               // are not counted.
                               ScopedAllocationCounter counter;
                               for (int block = 0; block < 3; ++block)
                               {
                                   buffer.clear();
                                   // One impulse per block, so the engine processes a signal and
                                   // not pure silence.
                                   buffer.setSample (0, 0, 1.0f);
                                   const juce::ScopedLock lock (rig.processor->getCallbackLock());
                                   rig.processor->processBlock (buffer, midi);
                               }
                               allocations = counter.count(); });
        // Joining first makes the thread's result and the engine's settings readable here without
        // a lock.
        audio.join();
        EXPECT_EQ (allocations, 0) << scale;
        EXPECT_EQ (rig.settings().scaleType, scale);
    }
    EXPECT_EQ (recorder.offMessageThread.load(), 0);
    // The recorder is declared after the rig and so is destroyed first; it must leave the listener
    // list before that.
    rig.node->getState().removeListener (&recorder);
}

TEST (ZARVeloxenNode, ResetRealignsTheLfosUnlessThePositionJumped)
{
    Rig rig;
    rig.runBlocks (40);
    auto& engine = rig.node->getEngine();
    ASSERT_GT (engine.getReadout().getLfoLeft().phase, 0.0);

    const auto before = engine.getReadout().getLfoLeft().phase;
    // With true, meaning the position jumped, the phase stays as it is. With false the LFOs are
    // aligned to the host position, which is 0 without a play head.
    rig.node->handleReset (true);
    EXPECT_EQ (engine.getReadout().getLfoLeft().phase, before);

    rig.node->handleReset (false); // no play head: position 0
    EXPECT_EQ (engine.getReadout().getLfoLeft().phase, 0.0);

    rig.runBlocks (10);
    // reset only raises a flag, and the next block carries it out. The block is empty so that the
    // LFO does not advance after the reset and its phase can be compared with exactly 0.
    rig.node->reset();
    EXPECT_TRUE (rig.node->resetPending.load());
    juce::AudioBuffer<float> empty (2, 0);
    juce::MidiBuffer midi;
    rig.node->processBlock (empty, midi);
    EXPECT_FALSE (rig.node->resetPending.load());
    EXPECT_EQ (engine.getReadout().getLfoLeft().phase, 0.0);
}

TEST (ZARVeloxenNode, ReadParametersSnapsTheRampsWhileTheBlockReadOutMovesAlongThem)
{
    Rig rig;
    rig.runBlocks (2);
    auto& dryWet = rig.parameter (Slot::dryWetSlot);
    dryWet.setPlainValue (1.0f);
    EXPECT_TRUE (dryWet.changed.load());

    // 64 samples are about a quarter of the ramp, which spans one 256-sample host block, so the
    // value slot must be between start and target. The handler's last value already holds the
    // target, and taking the change over lowers the changed flag.
    juce::AudioBuffer<float> buffer (2, 64);
    rig.node->readParametersForBlock (buffer);
    EXPECT_FALSE (dryWet.changed.load());
    EXPECT_FLOAT_EQ (rig.node->getParameterHandler().getLastValue (Slot::dryWetSlot), 1.0f);
    const auto partWay = rig.node->getValueSlot (Slot::dryWetSlot);
    EXPECT_GT (partWay, 0.5f);
    EXPECT_LT (partWay, 1.0f);

    // The voice count is not modulatable and takes the same path.
    rig.setPlain (Slot::numVoicesSlot, 5.0f);
    dryWet.setPlainValue (0.25f);
    // Unlike the block version, this goes straight to the targets, so both values are exact at
    // once without rendering.
    rig.node->readParameters();
    EXPECT_FLOAT_EQ (rig.node->getValueSlot (Slot::dryWetSlot), 0.25f);
    EXPECT_FLOAT_EQ (rig.node->getValueSlot (Slot::numVoicesSlot), 5.0f);
    EXPECT_FALSE (rig.parameter (Slot::numVoicesSlot).changed.load());

    // A peek reads without taking the change over.
    dryWet.setPlainValue (0.75f);
    rig.node->peekParameters();
    // The flag stays raised, so the next real read still picks the change up.
    EXPECT_TRUE (dryWet.changed.load());
}

//==============================================================================
// Renders a sawtooth through a few settings, keeps each as a WAV, and reads the comb back from the
// file: a comb tuned to f lifts the harmonics at multiples of f over those in between.
TEST (ZARVeloxenNode, RenderedSawtoothShowsTheTunedCombPeaks)
{
    // TemporaryFile supplies a unique unused path and creates nothing there, so the folder has to
    // be created explicitly.
    const juce::TemporaryFile folderName;
    const auto folder = folderName.getFile();
    ASSERT_TRUE (folder.createDirectory());

    struct Case
    {
        const char* name;
        std::function<void (Rig&)> setUp;
        double combFrequency; // 0: no comb check, the default sweeps
        bool oddOnly;
    };

    // Holds the comb in place so that its peaks can be measured: no modulation to move the tuning,
    // a single voice, high feedback for sharp resonances and no dry signal to fill the dips.
    const auto still = [] (Rig& rig)
    {
        rig.setProperty (props::modBypass, true);
        rig.setPlain (Slot::numVoicesSlot, 1.0f);
        rig.setPlain (Slot::feedbackSlot, 0.9f);
        rig.setPlain (Slot::dryWetSlot, 1.0f);
    };

    const Case cases[] {
        { "default", [] (Rig&) {}, 0.0, false },
        { "classic-440", [&] (Rig& rig)
          {
              still (rig);
              rig.setProperty (props::frequencyCurrentMapping, 1);
              rig.setPlain (Slot::frequencySlot, 69.0f);
          },
          440.0, false },
        { "scale-root-A", [&] (Rig& rig)
          {
              still (rig);
              // Root 9 above note 72 is note 81, an octave over 440 Hz, hence the expected 880.
              rig.setPlain (Slot::rootNoteSlot, 9.0f);
              rig.setProperty (props::scaleType, 0);
              rig.setProperty (props::scaleModeBypassed, false);
          },
          880.0, false },
        { "hollow-440", [&] (Rig& rig)
          {
              still (rig);
              // In this mode the resonances lie at the odd multiples of the comb frequency, so the
              // even ones serve as dips below.
              rig.setProperty (props::flangerMode, 1);
              rig.setProperty (props::frequencyCurrentMapping, 1);
              rig.setPlain (Slot::frequencySlot, 69.0f);
          },
          440.0, true },
    };

    // Every peak and dip measured must be a harmonic of the input, or there would be nothing to
    // compare. With 55 Hz this holds: 440 is the 8th harmonic, 220 the 4th and 660 the 12th.
    constexpr double fundamental = 55.0;
    const auto input = sawtooth (44100, fundamental, 0.25f);
    // Skips the first half second, so that fade-ins and the feedback build-up are over before
    // measuring.
    constexpr size_t settled = 22050;

    for (const auto& c : cases)
    {
        Rig rig;
        c.setUp (rig);
        const auto file = folder.getChildFile (juce::String (c.name) + ".wav");
        ASSERT_TRUE (writeTestWav (file, rig.run (input), nodeSampleRate)) << c.name;

        juce::AudioFormatManager formats;
        formats.registerBasicFormats();
        std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file));
        ASSERT_NE (reader, nullptr) << c.name;
        ASSERT_EQ (reader->lengthInSamples, (juce::int64) input.size());
        juce::AudioBuffer<float> read (2, (int) input.size());
        reader->read (&read, 0, (int) input.size(), 0, true, true);
        const std::vector<float> left (read.getReadPointer (0), read.getReadPointer (0) + input.size());

        for (auto sample : left)
            ASSERT_TRUE (std::isfinite (sample)) << c.name;

        // The 0 is a marker written as a literal in the table, so the exact comparison is
        // reliable. The default sweeps and has no fixed peaks; it only has to differ audibly from
        // the input.
        if (c.combFrequency == 0.0)
        {
            EXPECT_GT (maxDifference (left, input, settled), 0.05f) << c.name;
            continue;
        }

        // Peaks at the comb's multiples (odd ones only for hollow), dips halfway between.
        const auto f = c.combFrequency;
        for (int k = 1; k <= 3; ++k)
        {
            // For k = 2 at 440 Hz the plain comb compares a peak at 880 with a dip at 660, and the
            // hollow one a peak at 1320 with a dip at 1760.
            const auto peak = c.oddOnly ? (2 * k - 1) * f : k * f;
            const auto dip = c.oddOnly ? 2 * k * f : (k - 0.5) * f;
            // Both gains are relative to the input, so the sawtooth's falling harmonics cancel out
            // and only the comb's effect is left. 12 dB means the peak is raised about four times
            // as much as the dip.
            const auto lift = gainDb (left, input, settled, peak) - gainDb (left, input, settled, dip);
            EXPECT_GT (lift, 12.0) << c.name << ": " << peak << " Hz over " << dip << " Hz";
        }
    }
}

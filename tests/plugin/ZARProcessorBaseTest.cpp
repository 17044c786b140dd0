/*
 * Runs a complete processor offline and checks what a host would notice: latency, sound, MIDI,
 * tempo, transport, log lines and memory allocation. A processor test makes an instance, sets the
 * oversampling stages, prepares it at a rate and block size, then passes blocks through and reads
 * the output or the state of the graph and its nodes. Stages have to be set before the prepare
 * that takes them up; settings changed later through the global properties are taken up by the
 * next block. Stages are powers of two throughout, so 0, 1 and 2 mean 1x, 2x and 4x. The last test
 * drives a processing context by itself.
 */
#include "core/ZARLogger.h"
#include "plugin/ZARProcessingContext.h"
#include "core/ZARSessionInfo.h"
#include "engine/ZARAudioGraphManager.h"
#include "engine/ZARProcessorNodeBase.h"
#include "engine/ZARVeloxenNode.h"
#include "services/ZARAnalyticsManager.h"
#include "support/AllocationCounter.h"
#include "support/LogTail.h"
#include "support/MessageLoop.h"
#include "support/ZAROfflineRender.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>

#if JUCE_INTEL
#include <xmmintrin.h>
#endif

using namespace ZAROfflineRender;

namespace
{
// The cast result is dereferenced unchecked, so the processor's graph manager has to be a
// ZARAudioGraphManager. The reference is into the processor and must not outlive it.
ZARAudioGraphManager& graphOf (VeloxenAudioProcessor& processor)
{
    return *dynamic_cast<ZARAudioGraphManager*> (processor.getAudioGraphManager());
}

// Finds the effect by its fixed node number, 3. A graph built with other numbers needs this
// changed too, or the tests that use it look at the wrong node.
ZARProcessorNodeBase& effectNodeOf (VeloxenAudioProcessor& processor)
{
    return *processor.getAudioGraphManager()->getProcessorNode (3);
}

// Starts at 0.001 rather than zero and rises with every sample, so a dropped, repeated or shifted
// sample changes the comparison. The last value is length / 1000: 0.512 for 512 samples.
std::vector<float> ramp (size_t length)
{
    std::vector<float> signal (length);
    for (size_t i = 0; i < length; ++i)
        signal[i] = 0.001f * (float) (i + 1);
    return signal;
}

// Delay of a linear-phase response, from the centre of its energy; exact for a symmetric response,
// including one centred between two samples.
double energyCentre (const std::vector<float>& response)
{
    // Squaring makes the negative lobes of a filter response count like the positive ones. For {0,
    // 1, 1, 0} the sum is (1 + 2) / 2 = 1.5, the point between the two samples. A silent response
    // gives 0 / 0, a NaN, which fails the comparisons made with it.
    double weighted = 0.0, total = 0.0;
    for (size_t i = 0; i < response.size(); ++i)
    {
        const auto energy = (double) response[i] * (double) response[i];
        weighted += energy * (double) i;
        total += energy;
    }
    return weighted / total;
}
} // namespace

//==============================================================================
struct LatencyCase
{
    double sampleRate;
    // Number of doublings: the factor is 1 << stages.
    int stages;
};

// GoogleTest finds this overload by argument lookup and uses it to show the parameter of a failing
// case in words instead of raw bytes.
void PrintTo (const LatencyCase& c, std::ostream* os)
{
    *os << c.sampleRate << " Hz, " << (1 << c.stages) << "x";
}

class ZARProcessorLatencyTest : public ::testing::TestWithParam<LatencyCase>
{
};

TEST_P (ZARProcessorLatencyTest, ReportedLatencyIsTheMeasuredDelayOfAnImpulse)
{
    const auto [sampleRate, stages] = GetParam();
    auto processor = makeProcessor();
    // The order counts: the stages must be in place when the prepare reads them, and with the
    // effect node bypassed the delay that remains is that of the oversampling alone.
    setOversamplingStages (*processor, stages);
    prepare (*processor, sampleRate, 256);
    bypassEffectNode (*processor);

    // Sample 300 lies 44 samples into the second block of 256, so the response starts off a block
    // edge. The 1748 samples after it leave room for the whole filter response.
    constexpr size_t impulseAt = 300;
    std::vector<float> input (2048, 0.0f);
    input[impulseAt] = 1.0f;
    const auto output = render (*processor, input, 256);

    const auto reported = processor->getLatencySamples();
    for (const auto& channel : output)
    {
        // Cut at the impulse, so that an index into the response is directly a delay in samples.
        const std::vector<float> response (channel.begin() + (std::ptrdiff_t) impulseAt, channel.end());
        const auto measured = energyCentre (response);
        // The host is told a whole number while the filters' delay may be fractional, so up to
        // half a sample of difference is right. The extra 0.001 absorbs the float error of the
        // measurement.
        EXPECT_NEAR (measured, (double) reported, 0.5 + 1.0e-3);
        // A delay of exactly half a sample can be measured a hair too low. The nudge makes
        // 30.4999999 round to 31 like 30.5, so the rounding direction does not hang on float
        // error.
        EXPECT_EQ ((int) std::round (measured + 1.0e-6), reported) << "measured " << measured;

        // A centre of energy could come out right for a smeared or doubled impulse. The largest
        // magnitude must therefore also lie within one sample of the reported delay; one sample,
        // because a fractional delay splits its peak between two neighbours.
        const auto peak = std::max_element (response.begin(), response.end(), [] (float a, float b)
                                            { return std::abs (a) < std::abs (b); });
        EXPECT_LE (std::abs ((int) (peak - response.begin()) - reported), 1);
    }

    if (stages == 0)
    {
        // At 1x there is no filter in the path, so the output has to equal the input bit for bit.
        EXPECT_EQ (reported, 0);
        EXPECT_EQ (output[0], input);
    }
    else
    {
        EXPECT_GT (reported, 0);
    }
}

INSTANTIATE_TEST_SUITE_P (RatesAndFactors, ZARProcessorLatencyTest,
                          ::testing::Values (LatencyCase { 44100.0, 0 }, LatencyCase { 44100.0, 1 }, LatencyCase { 44100.0, 2 },
                                             LatencyCase { 48000.0, 0 }, LatencyCase { 48000.0, 1 }, LatencyCase { 48000.0, 2 },
                                             LatencyCase { 96000.0, 0 }, LatencyCase { 96000.0, 1 }, LatencyCase { 96000.0, 2 }));

TEST (ZARProcessorFrame, FactorChangeRequestedBySettingsReprepareInTheNextBlock)
{
    auto processor = makeProcessor();
    prepare (*processor, 44100.0, 256);
    // One block at 1x first, so that the change below meets a processor that is already running.
    render (*processor, std::vector<float> (256, 0.1f), 256);
    EXPECT_EQ (processor->getLatencySamples(), 0);

    // Two stages and block size index 5. The call only requests the change; the render after it is
    // what carries it out, as the flag checked at the end of the test shows.
    processor->getGlobalProperties()->applyPresetValues (2, 5);
    render (*processor, std::vector<float> (256, 0.1f), 256);
    EXPECT_EQ (processor->getProcessingContext().oversamplingFactor, 4);
    EXPECT_EQ (graphOf (*processor).getSampleRate(), 4.0 * 44100.0);

    // An instance prepared at 4x from the start gives the expected latency, so no filter length
    // has to be written down here.
    auto reference = makeProcessor();
    setOversamplingStages (*reference, 2);
    prepare (*reference, 44100.0, 256);
    EXPECT_EQ (processor->getLatencySamples(), reference->getLatencySamples());
    EXPECT_FALSE (processor->getGlobalProperties()->needsFullPrepare.load());
}

//==============================================================================
struct BlockSizeCase
{
    double sampleRate;
    // hostBlock counts samples at the host's rate, while expected is the graph's block size at the
    // oversampled rate.
    int stages, hostBlock, index, expected;
};

void PrintTo (const BlockSizeCase& c, std::ostream* os)
{
    *os << c.sampleRate << " Hz, " << (1 << c.stages) << "x, host block " << c.hostBlock << ", index " << c.index;
}

class ZARProcessorInternalBlockSizeTest : public ::testing::TestWithParam<BlockSizeCase>
{
};

TEST_P (ZARProcessorInternalBlockSizeTest, GraphIsPreparedWithTheScaledTableSize)
{
    const auto c = GetParam();
    auto processor = makeProcessor();
    setOversamplingStages (*processor, c.stages);
    // Written straight into the tree so that indexes outside the table, such as 99 and -1, reach
    // the code that has to cope with them. It must come before the prepare that reads it.
    processor->getGlobalProperties()->getTree().setProperty ("InternalBlockSize", c.index, nullptr);
    prepare (*processor, c.sampleRate, c.hostBlock);

    EXPECT_EQ (graphOf (*processor).getBlockSize(), c.expected);
    // The static function takes the rate and the host block already multiplied by the factor:
    // 44100 Hz, one stage and a host block of 128 go in as 88200 and 256.
    EXPECT_EQ (ZARProcessorBase::computeInternalBlockSize (c.index, c.sampleRate * (1 << c.stages), c.hostBlock << c.stages), c.expected);
}

// Index 0 stands for 8 samples and index 5 for 256 at 44.1 kHz. Higher rates scale that and drop
// the fraction: 256 * 48000 / 44100 = 278.6 gives 278. The 22050 Hz row keeps 64, so lower rates
// do not shrink it. Indexes outside the table act like 5, and the oversampled host block is the
// upper limit: at one stage, 128 gives 256 although 512 was scaled, and a host block of 100 stays
// 100.
INSTANTIATE_TEST_SUITE_P (Table, ZARProcessorInternalBlockSizeTest,
                          ::testing::Values (BlockSizeCase { 44100.0, 0, 512, 5, 256 },
                                             BlockSizeCase { 48000.0, 0, 512, 5, 278 },
                                             BlockSizeCase { 44100.0, 1, 128, 5, 256 },
                                             BlockSizeCase { 44100.0, 1, 512, 5, 512 },
                                             BlockSizeCase { 96000.0, 0, 1024, 5, 557 },
                                             BlockSizeCase { 44100.0, 0, 512, 0, 8 },
                                             BlockSizeCase { 22050.0, 0, 512, 3, 64 },
                                             BlockSizeCase { 44100.0, 0, 512, 6, 256 },
                                             BlockSizeCase { 44100.0, 0, 512, 99, 256 },
                                             BlockSizeCase { 44100.0, 0, 512, -1, 256 },
                                             BlockSizeCase { 44100.0, 0, 100, 5, 100 }));

TEST (ZARProcessorFrame, GraphReprepareRequestReadsTheBlockSizeIndexThen)
{
    auto processor = makeProcessor();
    prepare (*processor, 48000.0, 512);
    // The factor stays at 1x and only the index changes, which needs the graph prepared again. The
    // exact size would be 34.83, and the fraction is dropped.
    processor->getGlobalProperties()->applyPresetValues (0, 2);
    render (*processor, std::vector<float> (512, 0.0f), 512);

    EXPECT_EQ (graphOf (*processor).getBlockSize(), 34); // 32 at 44.1 kHz, scaled to 48 kHz
    EXPECT_FALSE (processor->getGlobalProperties()->needsGraphPrepare.load());
}

//==============================================================================
TEST (ZARProcessorFrame, MonoInputFeedsBothChannels)
{
    for (int stages : { 0, 1 })
    {
        auto processor = makeProcessor();
        setOversamplingStages (*processor, stages);
        // The last argument asks for a mono input bus; the output stays stereo.
        prepare (*processor, 44100.0, 128, true);
        bypassEffectNode (*processor);
        ASSERT_EQ (processor->getTotalNumInputChannels(), 1);

        const auto input = ramp (512);
        const auto output = render (*processor, input, 128);
        EXPECT_EQ (output[0], output[1]);
        // Oversampling delays and filters the ramp, so sample equality holds only at 1x. Otherwise
        // a level well above silence is enough to show that the right channel is fed.
        if (stages == 0)
            EXPECT_EQ (output[0], input);
        else
            EXPECT_GT (*std::max_element (output[1].begin(), output[1].end()), 0.1f);
    }
}

// Hosts prepare again after a layout change; one that does not still hears its input on both sides.
TEST (ZARProcessorFrame, ALayoutChangeReachesTheNextBlockWithoutAPrepare)
{
    auto processor = makeProcessor();
    prepare (*processor, 44100.0, 128);
    bypassEffectNode (*processor);
    const auto input = ramp (256);
    // Shows that the right side works with a stereo input first, so a failure further down can be
    // put down to the layout change.
    ASSERT_EQ (render (*processor, input, 128)[1], input);

    ASSERT_TRUE (processor->setBusesLayout (layoutOf (juce::AudioChannelSet::mono(), juce::AudioChannelSet::stereo())));
    const auto output = render (*processor, input, 128);
    EXPECT_EQ (output[0], input);
    EXPECT_EQ (output[1], input);
}

TEST (ZARProcessorFrame, PrepareWritesItsLineToTheLog)
{
    auto processor = makeProcessor();
    LogTail first;
    prepare (*processor, 44100.0, 512);
    EXPECT_TRUE (first.text().contains ("[INFO ] prepareToPlay: sampleRate=44100.00 blockSize=512 inputs=2 outputs=2 oversampling=0 nonRealtime=0"))
        << first.text();

    // Both settings have to precede the second prepare: its log line reports them, and the graph
    // is checked for the non-realtime state as well.
    processor->setNonRealtime (true);
    setOversamplingStages (*processor, 1);
    LogTail second;
    prepare (*processor, 48000.0, 333, true);
    EXPECT_TRUE (second.text().contains ("prepareToPlay: sampleRate=48000.00 blockSize=333 inputs=1 outputs=2 oversampling=1 nonRealtime=1"))
        << second.text();
    EXPECT_TRUE (graphOf (*processor).isNonRealtime());
}

TEST (ZARProcessorFrame, AudioThreadReprepareHandsItsLineToTheMessageThread)
{
    auto processor = makeProcessor();
    prepare (*processor, 44100.0, 257);
    processor->getGlobalProperties()->applyPresetValues (2, 5);
    // Opened after the first prepare, whose own line would otherwise be found by the check that
    // nothing has been logged yet.
    LogTail tail;

    // The block runs on a thread of its own to stand for the host's audio thread. The join comes
    // before any state is read, so the two threads do not use the processor at once.
    std::thread audioThread ([&]
                             { render (*processor, std::vector<float> (257, 0.0f), 257); });
    audioThread.join();
    EXPECT_EQ (processor->getProcessingContext().oversamplingFactor, 4);
    EXPECT_FALSE (tail.text().contains ("prepareToPlay"));

    // The line waits in the message queue until this thread runs its loop. Without this step it
    // would not reach the log, which is what the check before it relies on.
    MessageLoop::runFor (50);
    EXPECT_TRUE (tail.text().contains ("prepareToPlay: sampleRate=44100.00 blockSize=257 inputs=2 outputs=2 oversampling=2 nonRealtime=0"));
}

//==============================================================================
TEST (ZARProcessorFrame, HostTempoIsKeptUntilThePlayHeadGivesAnother)
{
    auto processor = makeProcessor();
    prepare (*processor, 44100.0, 64);
    EXPECT_FLOAT_EQ (processor->getHostBpm(), 120.0f);

    FakePlayHead playHead;
    processor->setPlayHead (&playHead);
    playHead.info.setBpm (97.5);
    render (*processor, std::vector<float> (64), 64);
    EXPECT_FLOAT_EQ (processor->getHostBpm(), 97.5f);

    // Two ways of having no tempo follow: a position without one, and no position at all. Neither
    // may fall back to the 120 of a new processor.
    playHead.info.setBpm (juce::nullopt);
    render (*processor, std::vector<float> (64), 64);
    EXPECT_FLOAT_EQ (processor->getHostBpm(), 97.5f);

    playHead.hasPosition = false;
    render (*processor, std::vector<float> (64), 64);
    EXPECT_FLOAT_EQ (processor->getHostBpm(), 97.5f);
    // The play head is declared after the processor and so is destroyed first; detaching it keeps
    // the processor from holding a dangling pointer.
    processor->setPlayHead (nullptr);
}

TEST (ZARProcessorFrame, BackwardJumpWhilePlayingIsFlaggedForExactlyThatBlock)
{
    auto processor = makeProcessor();
    prepare (*processor, 44100.0, 100);
    FakePlayHead playHead;
    processor->setPlayHead (&playHead);
    playHead.info.setIsPlaying (true);

    // Plays one block of 100 samples at the given position and returns the flag as that block left
    // it. A position of 140 after 40 follows on exactly, 0 after 240 goes back, and 5000 after 100
    // skips ahead. The stopped block at 0 is not remembered, so 5200 still follows 5100. The step
    // to -300 goes back by 5500 but is not flagged, as it lies before zero.
    const auto blockAt = [&] (juce::int64 position)
    {
        playHead.info.setTimeInSamples (position);
        render (*processor, std::vector<float> (100), 100);
        return processor->hasPlayPositionJumped();
    };

    EXPECT_FALSE (blockAt (40)); // a first block within one block of zero is no jump
    EXPECT_FALSE (blockAt (140));
    EXPECT_FALSE (blockAt (240));
    EXPECT_TRUE (blockAt (0));
    EXPECT_FALSE (blockAt (100));
    EXPECT_TRUE (blockAt (5000)); // forwards by more than a block
    EXPECT_FALSE (blockAt (5100));

    playHead.info.setIsPlaying (false);
    EXPECT_FALSE (blockAt (0)); // stopped: the host may move the position freely
    playHead.info.setIsPlaying (true);
    EXPECT_FALSE (blockAt (5200)); // ... and the last playing block still counts
    EXPECT_FALSE (blockAt (-300)); // pre-roll before zero
    EXPECT_FALSE (blockAt (-200));
    processor->setPlayHead (nullptr);
}

TEST (ZARProcessorFrame, TempoScalarChangesAndTransportChangesReachThePreparedNodes)
{
    auto processor = makeProcessor();
    prepare (*processor, 44100.0, 64);
    // The reference cast throws if node 3 is of another type, which ends the test instead of
    // reading a wrong object.
    auto& node = dynamic_cast<ZARVeloxenNode&> (effectNodeOf (*processor));
    ASSERT_TRUE (node.prepared.load());

    // The node consumes the requests in the same block; what it did with them shows in the engine.
    render (*processor, std::vector<float> (64), 64);
    EXPECT_FALSE (node.resyncPending.load());
    EXPECT_FALSE (node.startResetPending.load());
    EXPECT_FLOAT_EQ (node.getEngine().getReadout().getSettings().lfoRate, 0.25f);

    // Doubling the scalar doubles the tempo the LFO follows, so its rate goes from 0.25 to 0.5 Hz
    // with no change of tempo from a host.
    processor->getSessionInfo()->getTree().setProperty ("GLOBAL_BPM_SCALAR", 2.0, nullptr);
    render (*processor, std::vector<float> (64), 64);
    EXPECT_FALSE (node.resyncPending.load());
    EXPECT_FLOAT_EQ (node.getEngine().getReadout().getSettings().lfoRate, 0.5f);

    // Transport start realigns the LFOs to the host position: two seconds in, a 0.5 Hz LFO starts its
    // cycle again, then runs on for the block.
    FakePlayHead playHead;
    processor->setPlayHead (&playHead);
    playHead.info.setTimeInSamples (88200);
    playHead.info.setBpm (120.0);
    playHead.info.setIsPlaying (true);
    render (*processor, std::vector<float> (64), 64);
    EXPECT_FALSE (node.startResetPending.load());
    // 88200 samples are 2 s, and 2 s at 0.5 Hz is one whole cycle, so the phase starts at 0 and
    // ends the block at 64 * 0.5 / 44100 = 0.000726. One sample moves it by about 0.000011, so the
    // tolerance would catch an error of a single sample.
    EXPECT_NEAR (node.getEngine().getReadout().getLfoLeft().phase, 64.0 * 0.5 / 44100.0, 1.0e-6);
    playHead.info.setIsPlaying (false);
    render (*processor, std::vector<float> (64), 64);
    EXPECT_FALSE (node.stopResetPending.load());
    processor->setPlayHead (nullptr);
}

//==============================================================================
class ZARProcessorMidiTest : public ::testing::TestWithParam<int>
{
protected:
    // Host MIDI passes through the graph once its MIDI nodes are joined; returns (absolute output
    // position, note) for every event the host gets back over the blocks.
    std::vector<std::pair<int, int>> run (int stages, const std::vector<std::pair<int, int>>& eventsInFirstBlock, bool midiOut = true)
    {
        // Kept as a member so that a test can still ask for the latency after the run.
        processor = makeProcessor();
        setOversamplingStages (*processor, stages);
        prepare (*processor, 44100.0, blockSize);
        processor->getAudioGraphManager()->addConnection (2, TarnwickAudio::AudioProcessorGraph::midiChannelIndex,
                                                          5, TarnwickAudio::AudioProcessorGraph::midiChannelIndex, false);
        processor->setMidiOutputEnabled (midiOut);

        std::vector<std::pair<int, int>> received;
        juce::AudioBuffer<float> buffer (2, blockSize);
        // Events go in with the first block only. The three empty blocks after it give events
        // delayed by oversampling time to come out.
        for (int block = 0; block < 4; ++block)
        {
            // A new buffer for each block, so that an event left from an earlier block cannot be
            // counted twice.
            juce::MidiBuffer midi;
            if (block == 0)
                for (const auto& [position, note] : eventsInFirstBlock)
                    midi.addEvent (juce::MidiMessage::noteOn (1, note, 0.5f), position);
            buffer.clear();
            processor->processBlock (buffer, midi);
            // Turns a position within a block into one counted from the start of the run: position
            // 5 in block 1 is 64 + 5 = 69.
            for (const auto event : midi)
                received.emplace_back (block * blockSize + event.samplePosition, event.getMessage().getNoteNumber());
        }
        return received;
    }

    static constexpr int blockSize = 64;
    std::unique_ptr<VeloxenAudioProcessor> processor;
};

TEST_P (ZARProcessorMidiTest, EventsKeepTheirTimingAcrossBlocksWithTheAudio)
{
    const auto stages = GetParam();
    // One event inside the block, one on its last sample, one exactly at its end and one beyond
    // it. The notes rise in the same order, so a swap shows up as a wrong note.
    const auto received = run (stages, { { 3, 60 }, { blockSize - 1, 61 }, { blockSize, 62 }, { blockSize + 5, 63 } });
    const auto latency = processor->getLatencySamples();

    if (stages == 0)
    {
        // Without oversampling, host events at or beyond the block's end are dropped.
        const std::vector<std::pair<int, int>> expected { { 3, 60 }, { blockSize - 1, 61 } };
        EXPECT_EQ (received, expected);
        return;
    }

    // With oversampling every event comes back once, late by about the audio's own latency, in order.
    ASSERT_EQ (received.size(), 4u);
    const int sent[] = { 3, blockSize - 1, blockSize, blockSize + 5 };
    for (size_t i = 0; i < received.size(); ++i)
    {
        EXPECT_EQ (received[i].second, 60 + (int) i);
        EXPECT_LE (std::abs (received[i].first - (sent[i] + latency)), 1) << "note " << received[i].second;
    }
    EXPECT_GE (received.back().first, blockSize); // carried into a later block
}

TEST_P (ZARProcessorMidiTest, HostMidiIsLeftAsItCameWhileMidiOutputIsOff)
{
    // The event must keep position 3 at every factor: it is the host's own, neither delayed by the
    // latency nor joined by a second copy from the graph.
    const auto received = run (GetParam(), { { 3, 60 } }, false);
    const std::vector<std::pair<int, int>> expected { { 3, 60 } };
    EXPECT_EQ (received, expected);
}

INSTANTIATE_TEST_SUITE_P (Factors, ZARProcessorMidiTest, ::testing::Values (0, 1, 2));

//==============================================================================
TEST (ZARProcessorFrame, ClipsOnlyWithOversamplingAndOnlyWhenSwitchedOn)
{
    struct Case
    {
        int stages;
        bool clipping;
        bool expectClipped;
    };
    // The first row shows that the switch has no effect at 1x, and the second that oversampling
    // alone does not clip.
    for (const auto& c : { Case { 0, true, false }, Case { 1, false, false }, Case { 1, true, true }, Case { 2, true, true } })
    {
        auto processor = makeProcessor();
        setOversamplingStages (*processor, c.stages);
        prepare (*processor, 44100.0, 256);
        processor->setOutputClipping (c.clipping);

        // A constant 1.5 lies well above the clipping level, and 2048 samples give the filters
        // time to settle. The unclipped limit is 1.4 rather than 1.5 because the signal still
        // passes through the effect.
        const auto output = render (*processor, std::vector<float> (2048, 1.5f), 256);
        float peak = 0.0f;
        for (const auto& channel : output)
            for (auto sample : channel)
                peak = std::max (peak, std::abs (sample));

        if (c.expectClipped)
            EXPECT_FLOAT_EQ (peak, 0.999f) << (1 << c.stages) << "x";
        else
            EXPECT_GT (peak, 1.4f) << (1 << c.stages) << "x, clipping " << c.clipping;
    }
}

#if JUCE_INTEL
TEST (ZARProcessorFrame, FlushesDenormalsInsideTheBlockAndRestoresTheRegisterAfter)
{
    auto processor = makeProcessor();
    setOversamplingStages (*processor, 1);
    prepare (*processor, 44100.0, 128);

    const auto before = _mm_getcsr();
    // Clears flush-to-zero (0x8000) and denormals-are-zero (0x0040), so that the processor has to
    // switch them on itself. Left set, they would let the test pass without its doing so.
    _mm_setcsr (before & ~0x8040u);
    // 1.0e-39 is below the smallest normal float, about 1.18e-38, so every input sample is
    // denormal.
    const auto output = render (*processor, std::vector<float> (512, 1.0e-39f), 128);
    EXPECT_EQ (_mm_getcsr(), before & ~0x8040u);
    // Gives the thread back its own mode, since later tests run on it too. This must follow the
    // check of the register.
    _mm_setcsr (before);

    // Denormal input reads as zero and the filters' products are flushed: nothing but zeros comes out.
    for (const auto& channel : output)
        for (auto sample : channel)
            ASSERT_EQ (sample, 0.0f);
}
#endif

TEST (ZARProcessorFrame, CountsSecondsOfAudibleOutputOnly)
{
    auto processor = makeProcessor();
    prepare (*processor, 48000.0, 480);
    // With the effect bypassed, silence in means silence out, and a block is audible only if its
    // input is.
    bypassEffectNode (*processor);
    auto* analytics = dynamic_cast<ZARAnalyticsManager*> (processor->getAnalyticsManager());
    ASSERT_NE (analytics, nullptr);

    render (*processor, std::vector<float> (4800, 0.0f), 480);
    // Reports of the blocks stay pending until they are folded in, so this has to come before the
    // funnel is read.
    analytics->foldPendingReports();
    EXPECT_FALSE (analytics->isNewSessionFunnelRunning()); // silence is no activity

    std::vector<float> input (4800, 0.0f);
    input[100] = 0.25f;  // block 0
    input[4799] = -0.5f; // block 9
    render (*processor, input, 480);
    analytics->foldPendingReports();
    const auto funnel = analytics->getNewSessionFunnel();
    ASSERT_NE (funnel, nullptr);
    // Time is counted in whole blocks: a single audible sample makes its block of 480 count as
    // 0.01 s, so two such blocks give 0.02 s. The negative sample shows that magnitude matters and
    // not sign.
    EXPECT_FLOAT_EQ (funnel->audioUiClosedSeconds, 2.0f * (480.0f / 48000.0f));
}

//==============================================================================
struct BypassCase
{
    int stages;
    bool mono;
};

void PrintTo (const BypassCase& c, std::ostream* os)
{
    *os << (1 << c.stages) << "x, " << (c.mono ? "mono" : "stereo") << " input";
}

class ZARProcessorBypassTest : public ::testing::TestWithParam<BypassCase>
{
};

TEST_P (ZARProcessorBypassTest, OutputsTheInputDelayedByTheReportedLatency)
{
    const auto c = GetParam();
    auto processor = makeProcessor();
    setOversamplingStages (*processor, c.stages);
    prepare (*processor, 44100.0, 100, c.mono);
    const auto latency = processor->getLatencySamples();
    EXPECT_EQ (latency == 0, c.stages == 0);

    const auto input = ramp (1000);
    // The second period starts with a delay line that has already been used. Leftovers of the
    // first ramp or of the 0.7 blocks would show in its first samples, which have to be zero.
    for (int period = 0; period < 2; ++period)
    {
        render (*processor, std::vector<float> (300, 0.7f), 100); // processing in between leaves nothing in the ring
        // The last argument sends the blocks through the bypass path. Its output is compared
        // exactly, since bypass is a plain delay and not a pass through the filters.
        const auto output = render (*processor, input, 100, true);

        for (const auto& channel : output)
            for (size_t i = 0; i < channel.size(); ++i)
                ASSERT_EQ (channel[i], i < (size_t) latency ? 0.0f : input[i - (size_t) latency])
                    << "period " << period << ", sample " << i;
    }
}

INSTANTIATE_TEST_SUITE_P (Layouts, ZARProcessorBypassTest,
                          ::testing::Values (BypassCase { 0, false }, BypassCase { 0, true }, BypassCase { 1, false },
                                             BypassCase { 1, true }, BypassCase { 2, false }, BypassCase { 2, true }));

//==============================================================================
TEST (ZARProcessorFrame, SteadyBlocksAndBypassedBlocksAllocateNothing)
{
    for (int stages : { 0, 1, 2 })
    {
        auto processor = makeProcessor();
        setOversamplingStages (*processor, stages);
        prepare (*processor, 44100.0, 256);
        // Clipping and a running play head bring their code into the measured blocks as well.
        processor->setOutputClipping (true);
        FakePlayHead playHead;
        playHead.info.setIsPlaying (true);
        playHead.info.setBpm (128.0);
        processor->setPlayHead (&playHead);

        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        processor->processBlock (buffer, midi); // first block: tempo resync, transport start

        for (int block = 1; block < 4; ++block)
        {
            // Moves on by exactly one block each time, so no jump is flagged and the blocks stay
            // steady.
            playHead.info.setTimeInSamples (block * 256);
            for (int i = 0; i < 256; ++i)
                buffer.setSample (0, i, std::sin (0.05f * (float) i));
            // Created after the input is written, so that it covers the two processor calls and
            // not the test's own setup.
            ScopedAllocationCounter counter;
            processor->processBlock (buffer, midi);
            processor->processBlockBypassed (buffer, midi);
            EXPECT_EQ (counter.count(), 0) << (1 << stages) << "x";
        }
        processor->setPlayHead (nullptr);
    }
}

TEST (ZARProcessingContext, SwitchingFactorAllocatesNothing)
{
    ZARProcessingContext context (nullptr);
    // Reserves what every factor needs for blocks of up to 512, which is why the selections below
    // can do without allocating.
    context.allocate (512);

    ScopedAllocationCounter counter;
    // The order goes down, up and back to a factor used before, so a first use and a return are
    // both counted.
    for (int stages : { 2, 0, 1, 2 })
    {
        context.select (stages, 44100.0, 512);
        EXPECT_EQ (context.oversamplingFactor, 1 << stages);
        EXPECT_EQ (context.oversampledBlockSize, 512 << stages);
        ASSERT_NE (context.oversampler, nullptr);
        EXPECT_EQ (context.oversampler->getOversamplingFactor(), (size_t) 1 << stages);
    }
    EXPECT_EQ (counter.count(), 0);

    // The MIDI offsets are the two halves of the oversampler's latency.
    context.select (2, 44100.0, 512);
    // One sample of slack, because the two offsets may be rounded while the latency they add up to
    // can be fractional.
    EXPECT_LE (std::abs (context.midiInOffset + context.midiOutOffset - context.oversampler->getLatencyInSamples()), 1.0f);
    context.select (0, 44100.0, 512);
    EXPECT_EQ (context.midiInOffset, 0);
    EXPECT_EQ (context.midiOutOffset, 0);
}

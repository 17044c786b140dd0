/*
 * Checks that beginning a state change fades the output to silence and suspends the processor, and
 * that ending it resumes with a fade-in delayed by the latency. HostStream plays the host and
 * records the output; dividing that by the output of an undisturbed twin gives the gain of the
 * fade. The first tests supply blocks by hand from the test thread, which acts as the message
 * thread. The threaded fixture supplies them from a second thread, so the recording and the fade
 * are then shared and guarded by the processor's callback lock.
 */
#include "engine/dsp/ZARFunctionalFadeOut.h"
#include "support/ZAROfflineRender.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace ZAROfflineRender;

namespace
{
constexpr int stateChangeBlockSize = 512;
// The input is this constant throughout, so a twin that ran as many blocks has seen the same
// input. gainAt divides by the twin's output, which silence at the input would make useless.
constexpr float level = 0.5f;

// Drives a processor as the framework's wrapper does: under the callback lock, and while processing is
// suspended the host hears silence and the processor is not called. Keeps every processed sample of
// channel 0, so it can be compared with an undisturbed twin that processed as many blocks.
struct HostStream
{
    // Room for 2048 blocks of 512 samples, so appending need not reallocate before then.
    explicit HostStream (VeloxenAudioProcessor& p)
        : processor (p) { processed.reserve (1 << 20); }

    // One host block; false when the processor was suspended.
    bool block()
    {
        // Held from the suspension check until the samples are stored, so a suspension cannot slip
        // in between and a reader holding the lock sees whole blocks.
        const juce::ScopedLock scope (processor.getCallbackLock());
        if (processor.isSuspended())
            return false;

        // processBlock overwrites the buffer with its output, so the input has to be written
        // afresh for the next block.
        for (int channel = 0; channel < 2; ++channel)
            juce::FloatVectorOperations::fill (buffer.getWritePointer (channel), level, stateChangeBlockSize);
        processor.processBlock (buffer, midi);
        processed.insert (processed.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + stateChangeBlockSize);
        return true;
    }

    // Drops the result of block(), so blocks offered to a suspended processor add nothing to
    // processed.
    void blocks (int count)
    {
        for (int i = 0; i < count; ++i)
            block();
    }

    size_t processedCount()
    {
        const juce::ScopedLock scope (processor.getCallbackLock());
        return processed.size();
    }

    // Not owned: the processor has to outlive the stream.
    VeloxenAudioProcessor& processor;
    juce::AudioBuffer<float> buffer { 2, stateChangeBlockSize };
    juce::MidiBuffer midi;
    std::vector<float> processed;
};

// What the processor gives for the same number of blocks without any state change.
std::vector<float> undisturbed (int stages, double sampleRate, size_t numSamples)
{
    auto twin = makeProcessor();
    setOversamplingStages (*twin, stages);
    prepare (*twin, sampleRate, stateChangeBlockSize);
    HostStream stream (*twin);
    // Nothing is lost in the division, because recordings grow by whole blocks: 3072 samples are 6
    // blocks.
    stream.blocks ((int) (numSamples / stateChangeBlockSize));
    return stream.processed;
}

// Off the message thread beginStateChange returns without waiting, which lets a test supply the
// blocks of the fade-out itself. The join ensures that the change has begun before the first of
// those blocks.
void beginOnAnotherThread (VeloxenAudioProcessor& processor)
{
    std::thread other ([&]
                       { processor.beginStateChange(); });
    other.join();
}

// Polls about once a millisecond and returns false on timeout, so callers can assert on it. A
// condition that needs the callback lock takes it for itself; it is then free during the sleep and
// the audio thread can go on.
template <typename Condition>
bool waitFor (Condition&& condition, int milliseconds = 5000)
{
    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;
    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() > deadline)
            return false;
        juce::Thread::sleep (1);
    }
    return true;
}

// The gain the fade put on processed sample i, from the undisturbed twin's sample.
float gainAt (const std::vector<float>& faded, const std::vector<float>& reference, size_t i)
{
    // The reference must not be zero here, so callers ask only for samples after the start-up
    // latency.
    return faded[i] / reference[i];
}
} // namespace

//==============================================================================
struct FadeCase
{
    double sampleRate;
    // Power of two of the oversampling: 0 is 1x, 2 is 4x.
    int stages;
    int length;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// FadeCase.
void PrintTo (const FadeCase& c, std::ostream* os)
{
    *os << c.sampleRate << " Hz, " << (1 << c.stages) << "x";
}

class ZARStateChangeFadeTest : public ::testing::TestWithParam<FadeCase>
{
};

TEST_P (ZARStateChangeFadeTest, FadesOutSuspendsAndFadesInAfterTheLatency)
{
    const auto c = GetParam();
    auto processor = makeProcessor();
    setOversamplingStages (*processor, c.stages);
    prepare (*processor, c.sampleRate, stateChangeBlockSize);
    // Taken from the processor, so the same checks hold with and without oversampling.
    const auto latency = (size_t) processor->getLatencySamples();
    const auto L = (size_t) c.length;
    EXPECT_EQ (processor->getFade().getFadeLengthSamples(), c.length);

    HostStream stream (*processor);
    stream.blocks (8); // past the oversampler's own start-up
    const auto fadeStart = stream.processed.size();

    beginOnAnotherThread (*processor);
    int heard = 0;
    while (stream.block())
        ++heard;
    EXPECT_TRUE (processor->isSuspended());
    // Rounded up to whole blocks: a fade of 1764 samples takes 2275 / 512 = 4 blocks. One more
    // would mean that the suspension came later than the end of the fade.
    EXPECT_EQ ((size_t) heard, (L + stateChangeBlockSize - 1) / stateChangeBlockSize);
    EXPECT_FALSE (stream.block()); // suspended: the host outputs silence without calling the processor

    processor->endStateChange();
    EXPECT_FALSE (processor->isSuspended());
    const auto fadeInStart = stream.processed.size();
    // Reaches past the end of the fade-in: with no latency and L = 1764 this is 3 + 3 blocks, 3072
    // samples, of which 1308 follow the ramp.
    stream.blocks ((int) ((latency + L) / stateChangeBlockSize) + 3);

    const auto& out = stream.processed;
    // The twin runs only as many samples as were recorded, since the processor's state stands
    // still while it is suspended.
    const auto reference = undisturbed (c.stages, c.sampleRate, out.size());
    ASSERT_EQ (reference.size(), out.size());
    const auto Lf = (float) L;

    // The first sample still has full gain, and for L = 1764 sample 882 has half.
    for (size_t k = 0; k < L; ++k)
        ASSERT_NEAR (gainAt (out, reference, fadeStart + k), 1.0f - (float) k / Lf, 2.0e-6f) << "fade-out sample " << k;
    // The fade ends inside a block and the rest of that block must be silent: 2048 - 1764 = 284
    // samples in the shortest case.
    for (size_t i = fadeStart + L; i < fadeInStart; ++i)
        ASSERT_EQ (out[i], 0.0f) << "after the fade-out, sample " << i - fadeStart;

    // Inclusive, because the ramp's own first gain is 0 / L.
    for (size_t k = 0; k <= latency; ++k)
        ASSERT_EQ (out[fadeInStart + k], 0.0f) << "fade-in delay, sample " << k;
    for (size_t k = 1; k < L; ++k)
        ASSERT_NEAR (gainAt (out, reference, fadeInStart + latency + k), (float) k / Lf, 2.0e-6f) << "fade-in sample " << k;
    // Compared exactly: a finished fade must leave the samples untouched, not scale them by nearly
    // one.
    for (size_t i = fadeInStart + latency + L; i < out.size(); ++i)
        ASSERT_EQ (out[i], reference[i]) << "after the fade-in, sample " << i - fadeInStart;
    EXPECT_TRUE (processor->getFade().isIdle());
}

// The lengths are 40 ms at the host's rate. They stay the same with oversampling, so the fade is
// counted in host samples.
INSTANTIATE_TEST_SUITE_P (Rates, ZARStateChangeFadeTest,
                          ::testing::Values (FadeCase { 44100.0, 0, 1764 }, FadeCase { 48000.0, 0, 1920 }, FadeCase { 96000.0, 0, 3840 },
                                             FadeCase { 44100.0, 1, 1764 }, FadeCase { 48000.0, 2, 1920 }));

//==============================================================================
TEST (ZARStateChange, BeforeAnyAudioTheMessageThreadDoesNotWaitAndTheFadeStaysArmed)
{
    auto processor = makeProcessor();
    setOversamplingStages (*processor, 1);
    prepare (*processor, 44100.0, stateChangeBlockSize);

    // No block has run yet, so there is no audio thread to finish a fade-out and waiting would
    // only cost time.
    processor->beginStateChange();
    EXPECT_FALSE (processor->getFade().isIdle());
    EXPECT_FALSE (processor->isSuspended());

    processor->endStateChange();
    HostStream stream (*processor);
    // The recording must extend beyond latency + 1764 samples, because its last sample is compared
    // at full gain.
    stream.blocks (6);
    const auto latency = (size_t) processor->getLatencySamples();
    ASSERT_GT (latency, 0u);
    for (size_t k = 0; k <= latency; ++k)
        ASSERT_EQ (stream.processed[k], 0.0f) << k;
    const auto reference = undisturbed (1, 44100.0, stream.processed.size());
    EXPECT_NEAR (gainAt (stream.processed, reference, latency + 882), 0.5f, 1.0e-6f); // halfway up the 1764 samples
    EXPECT_EQ (stream.processed.back(), reference.back());
}

TEST (ZARStateChange, EndWithoutBeginOnlyResumesProcessing)
{
    auto processor = makeProcessor();
    prepare (*processor, 44100.0, stateChangeBlockSize);
    // Suspended directly, so the fade was never started. The exact match with the twin below then
    // shows that endStateChange added no fade-in.
    processor->suspendProcessing (true);

    processor->endStateChange();
    EXPECT_FALSE (processor->isSuspended());
    EXPECT_TRUE (processor->getFade().isIdle());
    HostStream stream (*processor);
    stream.blocks (1);
    EXPECT_EQ (stream.processed, undisturbed (0, 44100.0, stateChangeBlockSize));
}

TEST (ZARStateChange, BeginWhileSilentKeepsTheSilenceAndReturnsAtOnce)
{
    auto processor = makeProcessor();
    prepare (*processor, 44100.0, stateChangeBlockSize);
    HostStream stream (*processor);
    stream.blocks (1);
    beginOnAnotherThread (*processor);
    // Four blocks are 2048 samples, enough for the 1764 of the fade-out.
    stream.blocks (4);
    ASSERT_TRUE (processor->getFade().isSilent());

    const auto start = juce::Time::getMillisecondCounterHiRes();
    processor->beginStateChange(); // message thread, audio has run, nobody processing
    // With nobody supplying blocks, a begin that waited for another fade-out would use up the
    // whole fadeOutWaitMs.
    EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - start, (double) ZARProcessorBase::fadeOutWaitMs);
    EXPECT_TRUE (processor->getFade().isSilent());
    EXPECT_TRUE (processor->isSuspended());
}

TEST (ZARStateChange, WithoutBlocksTheMessageThreadGivesUpAfterTheBoundedWait)
{
    auto processor = makeProcessor();
    prepare (*processor, 44100.0, stateChangeBlockSize);
    HostStream stream (*processor);
    stream.blocks (1); // audio has run, then the host stops calling

    const auto start = juce::Time::getMillisecondCounterHiRes();
    processor->beginStateChange();
    // The 5 ms allow for a wait that ends slightly early by this clock.
    EXPECT_GE (juce::Time::getMillisecondCounterHiRes() - start, (double) ZARProcessorBase::fadeOutWaitMs - 5.0);
    // The fade-out was started but got no samples to finish on, so it is neither idle nor silent,
    // and the suspension that follows its end has not happened.
    EXPECT_FALSE (processor->isSuspended());
    EXPECT_FALSE (processor->getFade().isIdle());
    EXPECT_FALSE (processor->getFade().isSilent());
    processor->endStateChange();
}

TEST (ZARStateChange, OffTheMessageThreadBeginNeverWaits)
{
    auto processor = makeProcessor();
    prepare (*processor, 44100.0, stateChangeBlockSize);
    HostStream stream (*processor);
    stream.blocks (1);

    const auto start = juce::Time::getMillisecondCounterHiRes();
    beginOnAnotherThread (*processor);
    // Half the limit leaves time to start and join a thread, yet stays well below a full wait.
    EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - start, (double) ZARProcessorBase::fadeOutWaitMs / 2);
    EXPECT_FALSE (processor->getFade().isIdle());
}

//==============================================================================
// The host's audio thread runs blocks of about real time while the message thread brackets changes.
class ZARStateChangeThreadedTest : public ::testing::Test
{
protected:
    // The audio thread starts last, once the processor and stream it uses are ready. Waiting for
    // four blocks ensures that a test's beginStateChange finds audio running.
    void SetUp() override
    {
        processor = makeProcessor();
        setOversamplingStages (*processor, 1);
        prepare (*processor, 44100.0, stateChangeBlockSize);
        // The levels checked are the frame's own fade, not the flanger's.
        bypassEffectNode (*processor);
        stream = std::make_unique<HostStream> (*processor);
        audioThread = std::thread ([this]
                                   {
                                       while (! stop.load())
                                       {
                                           stream->block();
                                           // Sleeps outside block(), which leaves the callback
                                           // lock free for the test thread.
                                           std::this_thread::sleep_for (std::chrono::milliseconds (2));
                                       } });
        ASSERT_TRUE (waitFor ([this]
                              { return stream->processedCount() >= 4 * stateChangeBlockSize; }));
    }

    // The thread must be joined before the members go, since it uses the stream and destroying a
    // joinable std::thread ends the program.
    void TearDown() override
    {
        stop = true;
        audioThread.join();
    }

    // Reads both under one lock, so they describe the same moment between two blocks.
    bool silentAndSuspended()
    {
        const juce::ScopedLock scope (processor->getCallbackLock());
        return processor->getFade().isSilent() && processor->isSuspended();
    }

    std::unique_ptr<VeloxenAudioProcessor> processor;
    std::unique_ptr<HostStream> stream;
    std::atomic<bool> stop { false };
    std::thread audioThread;
};

TEST_F (ZARStateChangeThreadedTest, BeginReturnsOnlyOnceItsOwnFadeOutHasFinished)
{
    const auto before = stream->processedCount();
    processor->beginStateChange();
    EXPECT_TRUE (silentAndSuspended());
    // The count is taken before the call, so other blocks may be included; fewer than a full fade
    // would mean that begin returned early.
    EXPECT_GE (stream->processedCount() - before, (size_t) processor->getFade().getFadeLengthSamples());
    processor->endStateChange();
}

TEST_F (ZARStateChangeThreadedTest, ACompletionNobodyWaitedForDoesNotEndTheNextWaitEarly)
{
    // A bracket from another thread finishes its fade-out with nobody waiting ...
    beginOnAnotherThread (*processor);
    ASSERT_TRUE (waitFor ([this]
                          { return silentAndSuspended(); }));
    processor->endStateChange();
    ASSERT_TRUE (waitFor ([this]
                          {
                              // The fade belongs to the audio thread; the callback lock guards it.
                              const juce::ScopedLock scope (processor->getCallbackLock());
                              return processor->getFade().isIdle(); }));

    // ... and the next one on the message thread still waits for its own.
    processor->beginStateChange();
    // A completion left over from the first bracket would have let begin return while this
    // fade-out was still running, and this check would fail.
    EXPECT_TRUE (silentAndSuspended());
    processor->endStateChange();
}

TEST_F (ZARStateChangeThreadedTest, EndResumesTheAudioThreadWithTheDelayedRamp)
{
    processor->beginStateChange();
    ASSERT_TRUE (silentAndSuspended());

    size_t resumeAt = 0;
    {
        // Keeps the audio thread from adding a block between reading the index and ending the
        // change, so resumeAt is exactly the first sample of the fade-in. JUCE's CriticalSection
        // is re-entrant, so this thread may take it again inside the call.
        const juce::ScopedLock scope (processor->getCallbackLock());
        resumeAt = stream->processed.size();
        processor->endStateChange();
    }
    const auto latency = (size_t) processor->getLatencySamples();
    const auto L = (size_t) processor->getFade().getFadeLengthSamples();
    ASSERT_TRUE (waitFor ([&]
                          { return stream->processedCount() >= resumeAt + latency + L + stateChangeBlockSize; }));

    // Held to the end of the test, because the audio thread keeps appending and could move the
    // vector's storage.
    const juce::ScopedLock scope (processor->getCallbackLock());
    const auto& out = stream->processed;
    for (size_t k = 0; k <= latency; ++k)
        ASSERT_EQ (out[resumeAt + k], 0.0f) << k;
    EXPECT_GT (out[resumeAt + latency + 1], 0.0f);
    EXPECT_LT (out[resumeAt + latency + 1], out[resumeAt + latency + L / 2]);
    // Ten samples past the ramp the effect is bypassed and the fade is over, so the input level
    // comes through, within a small tolerance.
    EXPECT_NEAR (out[resumeAt + latency + L + 10], level, 1.0e-3f);
    EXPECT_TRUE (processor->getFade().isIdle());
}

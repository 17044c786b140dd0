#include "reliability/ReliabilityHarness.h"
#include "support/SanitizerSkip.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#if JUCE_LINUX
#include <linux/perf_event.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

using namespace Reliability;

namespace
{
// Instructions this thread retires, where the kernel offers the counter (not in most virtual machines).
class InstructionCounter
{
public:
    InstructionCounter()
    {
#if JUCE_LINUX
        perf_event_attr attributes {};
        attributes.type = PERF_TYPE_HARDWARE;
        attributes.size = sizeof (attributes);
        attributes.config = PERF_COUNT_HW_INSTRUCTIONS;
        attributes.exclude_kernel = 1;
        attributes.exclude_hv = 1;
        descriptor = (int) syscall (SYS_perf_event_open, &attributes, 0, -1, -1, 0);
#endif
    }

    ~InstructionCounter()
    {
#if JUCE_LINUX
        if (descriptor >= 0)
            close (descriptor);
#endif
    }

    bool available() const { return descriptor >= 0; }

    long long read() const
    {
        long long value = 0;
#if JUCE_LINUX
        if (descriptor >= 0 && ::read (descriptor, &value, sizeof (value)) != (ssize_t) sizeof (value))
            value = 0;
#endif
        return value;
    }

private:
    int descriptor = -1;
};

long long median (std::vector<long long> values)
{
    std::nth_element (values.begin(), values.begin() + (std::ptrdiff_t) values.size() / 2, values.end());
    return values[values.size() / 2];
}
} // namespace

// A decaying feedback loop passes through the subnormal range on its way to silence, where each operation
// can cost a hundred times more: after loud input at full feedback, 30 s of silence neither emits
// subnormals nor gets dearer per block.
TEST (ReliabilityDenormals, SilenceAfterLoudInputAtFullFeedbackStaysCleanAndCheap)
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;
    auto processor = makePrepared (sampleRate, blockSize);
    auto& parameters = processor->getParameters();
    parameters[13]->setValueNotifyingHost (1.0f); // feedback
    parameters[2]->setValueNotifyingHost (1.0f);  // fully wet
    parameters[14]->setValueNotifyingHost (0.0f); // no damping: the longest ring

    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    juce::Random random (6);
    long allocations = 0;

    for (int block = 0; block < 100; ++block)
    {
        fillNoise (buffer, random, 0.99f);
        allocations += processCounted (*processor, buffer, midi);
    }

    InstructionCounter instructions;
    std::vector<long long> costs;
    OutputReport silence;
    const auto numBlocks = (int) (30.0 * sampleRate) / blockSize;
    for (int block = 0; block < numBlocks; ++block)
    {
        buffer.clear();
        const auto before = instructions.read();
        allocations += processCounted (*processor, buffer, midi);
        costs.push_back (instructions.read() - before);
        silence.add (buffer, blockSize);
    }

    EXPECT_EQ (silence.nonFinite, 0);
    EXPECT_EQ (silence.subnormal, 0);
    EXPECT_EQ (allocations, 0);

    if (! instructions.available())
    {
        GTEST_SKIP() << "no instruction counter here: the per-block cost was not compared";
    }
    SKIP_UNDER_SANITIZER ("its checks add instructions to every block: the per-block cost was not compared");

    // The first second of the tail (still ringing) against the last second.
    const auto perSecond = (size_t) (sampleRate / blockSize);
    const std::vector<long long> early (costs.begin(), costs.begin() + (std::ptrdiff_t) perSecond);
    const std::vector<long long> late (costs.end() - (std::ptrdiff_t) perSecond, costs.end());
    EXPECT_LE (median (late), median (early) * 5 / 4) << median (early) << " instructions per block at first";
}

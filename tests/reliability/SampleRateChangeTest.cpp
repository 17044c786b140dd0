#include "parameters/ZARParameter.h"
#include "parameters/ZARParameterManagerInterface.h"
#include "reliability/ReliabilityHarness.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Reliability;

namespace
{
constexpr float tunedFrequency = 440.0f;

// One voice, fully wet, strong feedback, no sweep: a plain comb with its peaks at the tuned frequency
// and its multiples.
void tuneToASingleStillComb (VeloxenAudioProcessor& processor)
{
    auto* parameters = processor.getParameterManager();
    auto plain = [parameters] (int index, float value)
    { parameters->getParameter (index)->setPlainValueNotifyingHost (value); };
    parameters->getParameter (5)->setCurrentMappingSkipModel (0); // frequency in hertz
    plain (2, 1.0f);                                              // dry/wet
    plain (3, 1.0f);                                              // voices
    plain (4, 0.0f);                                              // spread
    plain (5, tunedFrequency);
    plain (6, 0.0f);  // pitch offset
    plain (7, 0.0f);  // mod depth
    plain (12, 0.0f); // stereo width
    plain (13, 0.9f); // feedback
    plain (14, 0.0f); // damping
}

// Steady-state gain of a sine through the processor, from the last quarter of a second.
double rateChangeGainAt (VeloxenAudioProcessor& processor, double sampleRate, double frequency, long& allocations)
{
    constexpr int blockSize = 512;
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    const auto total = (int) (0.75 * sampleRate);
    const auto measureFrom = total - (int) (0.25 * sampleRate);
    const auto omega = juce::MathConstants<double>::twoPi * frequency / sampleRate;
    double re = 0.0, im = 0.0;
    int measured = 0;

    for (int start = 0; start < total; start += blockSize)
    {
        for (int i = 0; i < blockSize; ++i)
            for (int channel = 0; channel < 2; ++channel)
                buffer.setSample (channel, i, (float) (0.25 * std::sin (omega * (start + i))));
        allocations += processCounted (processor, buffer, midi);
        for (int i = 0; i < blockSize; ++i)
            if (start + i >= measureFrom)
            {
                const auto y = (double) buffer.getSample (0, i);
                re += y * std::cos (omega * (start + i));
                im += y * std::sin (omega * (start + i));
                ++measured;
            }
    }
    return 2.0 * std::hypot (re, im) / measured / 0.25;
}

void expectCombPeakAtTheTunedFrequency (VeloxenAudioProcessor& processor, double sampleRate)
{
    long allocations = 0;
    const auto atPeak = rateChangeGainAt (processor, sampleRate, tunedFrequency, allocations);
    const auto between = rateChangeGainAt (processor, sampleRate, 1.5 * tunedFrequency, allocations);
    EXPECT_GT (atPeak, 2.0 * between) << sampleRate << " Hz: " << atPeak << " against " << between;

    // The largest response near the tuned frequency is at it, not a few percent off.
    double best = 0.0, bestRatio = 0.0;
    for (double ratio : { 0.94, 0.97, 1.0, 1.03, 1.06 })
    {
        const auto gain = rateChangeGainAt (processor, sampleRate, ratio * tunedFrequency, allocations);
        if (gain > best)
        {
            best = gain;
            bestRatio = ratio;
        }
    }
    EXPECT_EQ (bestRatio, 1.0) << sampleRate << " Hz";
    EXPECT_EQ (allocations, 0) << sampleRate << " Hz";
}

class ReliabilityRateChange : public ::testing::TestWithParam<bool>
{
};
} // namespace

// A host changing its rate re-prepares the plug-in, with or without releasing it first: the delay lines
// follow the new rate, so the comb stays in tune.
TEST_P (ReliabilityRateChange, CombStaysTunedAcrossRateChanges)
{
    const auto releaseBetween = GetParam();
    auto processor = ZAROfflineRender::makeProcessor();
    tuneToASingleStillComb (*processor);

    for (double sampleRate : { 44100.0, 192000.0, 48000.0 })
    {
        if (releaseBetween)
            processor->releaseResources();
        ZAROfflineRender::prepare (*processor, sampleRate, 512);
        expectCombPeakAtTheTunedFrequency (*processor, sampleRate);
    }
}

INSTANTIATE_TEST_SUITE_P (Release, ReliabilityRateChange, ::testing::Bool(),
                          [] (const auto& info)
                          { return info.param ? "WithRelease" : "WithoutRelease"; });

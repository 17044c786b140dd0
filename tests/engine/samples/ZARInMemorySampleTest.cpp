/*
 * Checks that audio files are loaded into memory whole, that failures are reported by cause, and
 * that conversion to another sample rate keeps length and pitch. The fixture gives each test its
 * own temporary folder and a format manager; a test writes files there, loads them by full path
 * and reads the result through the accessors. The resampling tests load generated sines and
 * measure their frequency afterwards, so they need no stored reference audio.
 */
#include "engine/samples/ZARInMemorySample.h"
#include "support/ZARTestWavFile.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>

namespace
{
class ZARInMemorySampleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A format manager starts out empty, so without this call no extension would be
        // recognised.
        formats.registerBasicFormats();
        // Test processes run side by side: the process id keeps their folders apart.
        folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                     .getNonexistentChildFile ("sample-test-" + juce::String (getpid()) + "-", "", false);
        // getNonexistentChildFile only picks a free name; the folder itself has to be created.
        folder.createDirectory();
    }

    void TearDown() override { folder.deleteRecursively(); }

    std::vector<float> sine (double frequency, double sampleRate, int length)
    {
        // The length is in samples, so a length equal to the sample rate gives one second.
        std::vector<float> signal ((size_t) length);
        for (int i = 0; i < length; ++i)
            signal[(size_t) i] = 0.5f * (float) std::sin (juce::MathConstants<double>::twoPi * frequency * i / sampleRate);
        return signal;
    }

    // Frequency from the count of rising zero crossings over the steady middle of the signal.
    static double measureFrequency (const float* samples, int length, double sampleRate)
    {
        int first = -1, last = -1, crossings = 0;
        // The middle half avoids the ends, where a resampler lacks neighbouring samples. For 44100
        // samples it covers 11025 to 33074. The length must be at least 4, or the read of i - 1
        // would start before the array.
        for (int i = length / 4; i < 3 * length / 4; ++i)
        {
            if (samples[i - 1] < 0.0f && samples[i] >= 0.0f)
            {
                if (first < 0)
                    first = i;
                last = i;
                ++crossings;
            }
        }
        // N crossings enclose N - 1 periods. A 440 Hz tone at 44100 Hz with 220 crossings spans
        // about 21950 samples, and 219 * 44100 / 21950 gives 440. Fewer than two crossings make
        // the divisor zero.
        return (double) (crossings - 1) * sampleRate / (double) (last - first);
    }

    juce::AudioFormatManager formats;
    juce::File folder;
};
} // namespace

TEST_F (ZARInMemorySampleTest, LoadReportsWhyAFileCouldNotBeRead)
{
    ZARInMemorySample sample (formats);
    // An empty path, a relative path and an absent file share one answer.
    EXPECT_EQ (sample.load (juce::String()), ZARInMemorySample::missingFile);
    EXPECT_EQ (sample.load ("relative/path.wav"), ZARInMemorySample::missingFile);
    EXPECT_EQ (sample.load (folder.getChildFile ("absent.wav").getFullPathName()), ZARInMemorySample::missingFile);

    // This file exists, so the result depends on its extension, which no registered format claims.
    const auto unknown = folder.getChildFile ("notes.xyz");
    unknown.replaceWithText ("whatever");
    EXPECT_EQ (sample.load (unknown.getFullPathName()), ZARInMemorySample::unknownExtension);

    // Here the extension is claimed but the content is not audio, and the result also tells
    // whether the file can be written.
    const auto text = folder.getChildFile ("not audio.wav");
    text.replaceWithText ("plain text, not a RIFF file");
    EXPECT_EQ (sample.load (text.getFullPathName()), ZARInMemorySample::unreadableWritable);
    EXPECT_FALSE (sample.isLoaded());

    // An account that may write anywhere still sees the writable answer.
    text.setReadOnly (true);
    EXPECT_EQ (sample.load (text.getFullPathName()),
               text.hasWriteAccess() ? ZARInMemorySample::unreadableWritable : ZARInMemorySample::unreadableReadOnly);
    text.setReadOnly (false);
    EXPECT_FALSE (sample.isLoaded());
}

TEST_F (ZARInMemorySampleTest, LoadsMonoAndStereoFilesWhole)
{
    const auto mono = folder.getChildFile ("mono.wav");
    ASSERT_TRUE (writeTestWav (mono, { { 0.1f, -0.2f, 0.3f } }, 48000.0));
    const auto stereo = folder.getChildFile ("stereo.wav");
    ASSERT_TRUE (writeTestWav (stereo, { { 0.1f, 0.2f }, { -0.1f, -0.2f } }, 44100.0));

    ZARInMemorySample sample (formats);
    ASSERT_EQ (sample.load (mono.getFullPathName()), ZARInMemorySample::loadedOk);
    EXPECT_TRUE (sample.isLoaded());
    EXPECT_EQ (sample.getLength(), 3);
    EXPECT_EQ (sample.getNumChannels(), 1);
    EXPECT_EQ (sample.getSampleRate(), 48000.0);
    // Mono audio is held once, with the right pointer equal to the left, so a caller can read two
    // channels without a special case.
    EXPECT_EQ (sample.getRight(), sample.getLeft());
    EXPECT_EQ (std::vector<float> (sample.getLeft(), sample.getLeft() + 3), (std::vector<float> { 0.1f, -0.2f, 0.3f }));

    // The same object is loaded again, so the stereo audio has to replace the mono audio.
    ASSERT_EQ (sample.load (stereo.getFullPathName()), ZARInMemorySample::loadedOk);
    EXPECT_EQ (sample.getNumChannels(), 2);
    EXPECT_EQ (sample.getRight()[1], -0.2f);

    // A failed load marks the sample unloaded; the audio held stays valid until another file opens.
    const auto* held = sample.getLeft();
    EXPECT_EQ (sample.load (folder.getChildFile ("absent.wav").getFullPathName()), ZARInMemorySample::missingFile);
    EXPECT_FALSE (sample.isLoaded());
    EXPECT_EQ (sample.getLeft(), held);
    EXPECT_EQ (sample.getLength(), 2);
}

TEST_F (ZARInMemorySampleTest, MonoAt48kHzResampledTo44k1HasTheConvertedLength)
{
    const auto file = folder.getChildFile ("mono48.wav");
    ASSERT_TRUE (writeTestWav (file, { sine (440.0, 48000.0, 48000) }, 48000.0));

    ZARInMemorySample sample (formats);
    ASSERT_EQ (sample.load (file.getFullPathName()), ZARInMemorySample::loadedOk);
    // 48000 samples * 44100 / 48000 gives 44100. Had the samples merely been relabelled with the
    // new rate, the tone would measure about 404 Hz instead of 440.
    sample.resample (44100.0f);
    EXPECT_EQ (sample.getLength(), 44100);
    EXPECT_EQ (sample.getSampleRate(), 44100.0);
    EXPECT_EQ (sample.getRight(), sample.getLeft());
    EXPECT_NEAR (measureFrequency (sample.getLeft(), sample.getLength(), 44100.0), 440.0, 1.0);
}

TEST_F (ZARInMemorySampleTest, ResamplingKeepsDurationAndPitch)
{
    const auto file = folder.getChildFile ("tone.wav");
    // The channels carry different tones, so swapped or shared channels would show up in the
    // measurement.
    ASSERT_TRUE (writeTestWav (file, { sine (1000.0, 44100.0, 44100), sine (250.0, 44100.0, 44100) }, 44100.0));

    ZARInMemorySample sample (formats);
    ASSERT_EQ (sample.load (file.getFullPathName()), ZARInMemorySample::loadedOk);
    for (const float rate : { 48000.0f, 96000.0f, 22050.0f })
    {
        sample.resample (rate);
        EXPECT_EQ (sample.getSampleRate(), (double) rate);
        EXPECT_EQ (sample.getLength(), (int) rate); // one second at every rate
        EXPECT_NEAR (measureFrequency (sample.getLeft(), sample.getLength(), rate), 1000.0, 1.0) << rate;
        EXPECT_NEAR (measureFrequency (sample.getRight(), sample.getLength(), rate), 250.0, 1.0) << rate;
    }

    const auto* before = sample.getLeft();
    // The first rate is already the current one, and the other two are not usable rates. In each
    // case the audio must stay in the same buffer.
    for (const float rate : { 22050.0f, 0.0f, -1.0f })
    {
        sample.resample (rate);
        EXPECT_EQ (sample.getLeft(), before);
        EXPECT_EQ (sample.getSampleRate(), 22050.0);
    }

    ZARInMemorySample unloaded (formats);
    // Resampling with nothing loaded must do nothing, which leaves the rate at zero.
    unloaded.resample (48000.0f);
    EXPECT_FALSE (unloaded.isLoaded());
    EXPECT_EQ (unloaded.getSampleRate(), 0.0);
}

#include "core/ZARGlobalInfoInterface.h"
#include "support/ZAROfflineRender.h"
#include "support/ZARTestWavFile.h"

#include <gtest/gtest.h>

using namespace ZAROfflineRender;

namespace
{
class ZARProcessorTestAudioTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("test-audio", "");
        folder.createDirectory();
    }

    void TearDown() override { folder.deleteRecursively(); }

    // The settings menu writes these through the global settings; the tree is what the processor listens to.
    static void setSetting (VeloxenAudioProcessor& processor, const char* key, const juce::var& value)
    {
        processor.getGlobalInfo()->getTree().setProperty (key, value, nullptr);
    }

    static std::vector<float> play (VeloxenAudioProcessor& processor, float inputLevel)
    {
        return render (processor, std::vector<float> (4, inputLevel), 4)[0];
    }

    juce::File folder;
};

const std::vector<float> samples { 0.1f, 0.2f, 0.3f };
} // namespace

// The playback position is shared by the whole process; this is the only test that advances it.
TEST_F (ZARProcessorTestAudioTest, StandaloneLoopsTheChosenSampleInPlaceOfTheInput)
{
    const auto file = folder.getChildFile ("three.wav");
    ASSERT_TRUE (writeTestWav (file, { samples }, 44100.0));

    auto processor = makeProcessor (juce::AudioProcessor::wrapperType_Standalone);
    prepare (*processor, 44100.0, 4);
    bypassEffectNode (*processor);
    setSetting (*processor, "STANDALONE_TEST_SAMPLE_PATH_ID", file.getFullPathName());
    setSetting (*processor, "PLAY_STANDALONE_TEST_SAMPLE", true);

    EXPECT_EQ (play (*processor, 0.9f), (std::vector<float> { 0.1f, 0.2f, 0.3f, 0.1f }));
    EXPECT_EQ (play (*processor, 0.9f)[0], 0.2f);

    // Switched off, the live input returns at once; switched on again, playback continues where it was.
    setSetting (*processor, "PLAY_STANDALONE_TEST_SAMPLE", false);
    EXPECT_EQ (play (*processor, 0.9f), (std::vector<float> (4, 0.9f)));
    setSetting (*processor, "PLAY_STANDALONE_TEST_SAMPLE", true);
    EXPECT_EQ (play (*processor, 0.9f)[0], 0.3f);

    // A folder or a missing file leaves the sample as it is.
    setSetting (*processor, "STANDALONE_TEST_SAMPLE_PATH_ID", folder.getFullPathName());
    setSetting (*processor, "STANDALONE_TEST_SAMPLE_PATH_ID", folder.getChildFile ("gone.wav").getFullPathName());
    EXPECT_NE (play (*processor, 0.9f)[0], 0.9f);

    // Each prepare takes the switch from the developer features again, which are off outside developer mode.
    prepare (*processor, 88200.0, 4);
    bypassEffectNode (*processor);
    EXPECT_EQ (play (*processor, 0.9f), (std::vector<float> (4, 0.9f)));

    // ... and converts the loaded sample to the new rate: the loop is now six samples long.
    setSetting (*processor, "PLAY_STANDALONE_TEST_SAMPLE", false);
    setSetting (*processor, "PLAY_STANDALONE_TEST_SAMPLE", true);
    std::vector<float> looped;
    for (int block = 0; block < 3; ++block)
        for (auto sample : play (*processor, 0.9f))
            looped.push_back (sample);
    for (size_t i = 0; i + 6 < looped.size(); ++i)
        EXPECT_EQ (looped[i], looped[i + 6]);
    EXPECT_NE (looped[0], looped[3]);
}

TEST_F (ZARProcessorTestAudioTest, UnreadableFileInstallsAnEmptySampleThatLeavesTheInputAlone)
{
    const auto text = folder.getChildFile ("text.wav");
    text.replaceWithText ("not audio");

    auto processor = makeProcessor (juce::AudioProcessor::wrapperType_Standalone);
    prepare (*processor, 44100.0, 4);
    bypassEffectNode (*processor);
    setSetting (*processor, "PLAY_STANDALONE_TEST_SAMPLE", true);
    setSetting (*processor, "STANDALONE_TEST_SAMPLE_PATH_ID", text.getFullPathName());
    EXPECT_EQ (play (*processor, 0.9f), (std::vector<float> (4, 0.9f)));
}

TEST_F (ZARProcessorTestAudioTest, PluginWrappersNeverTouchTheInput)
{
    const auto file = folder.getChildFile ("three.wav");
    ASSERT_TRUE (writeTestWav (file, { samples }, 44100.0));

    for (auto type : { juce::AudioProcessor::wrapperType_VST3, juce::AudioProcessor::wrapperType_VST })
    {
        auto processor = makeProcessor (type);
        prepare (*processor, 44100.0, 4);
        bypassEffectNode (*processor);
        setSetting (*processor, "STANDALONE_TEST_SAMPLE_PATH_ID", file.getFullPathName());
        setSetting (*processor, "PLAY_STANDALONE_TEST_SAMPLE", true);
        EXPECT_EQ (play (*processor, 0.9f), (std::vector<float> (4, 0.9f)));
    }
}

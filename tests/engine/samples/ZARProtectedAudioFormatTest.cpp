/*
 * Checks that protected WAV and MP3 data opens through its own formats while the framework's plain
 * readers refuse it. The tests make the protected data themselves by reading plain bytes through
 * the cipher stream, so no prepared files are needed. The WAV case goes through files and the
 * sample loader, where the extension selects the format; the MP3 case hands memory streams
 * straight to the formats. The last test follows who deletes the source stream when opening
 * succeeds or fails.
 */
#include "engine/samples/ZARCipherStreamInput.h"
#include "engine/samples/ZARInMemorySample.h"
#include "engine/samples/ZARTarnwickMP3Format.h"
#include "engine/samples/ZARTarnwickWavFormat.h"
#include "support/ZARTestWavFile.h"

#include <gtest/gtest.h>

namespace
{
// Flags its own destruction, to tell who ended up owning it.
class TrackedStream : public juce::MemoryInputStream
{
public:
    // The base class is told to keep its own copy of the data. The flag is held by reference and
    // must outlive the stream, since the destructor writes to it.
    TrackedStream (const juce::MemoryBlock& data, bool& destroyedFlag)
        : juce::MemoryInputStream (data, true)
        , destroyed (destroyedFlag)
    {
    }
    ~TrackedStream() override { destroyed = true; }

private:
    bool& destroyed;
};

// Returns what comes out when the plain bytes are read through the cipher stream; the WAV test
// asserts that the size does not change.
juce::MemoryBlock transformed (const juce::MemoryBlock& plain)
{
    juce::MemoryBlock result;
    ZARCipherStreamInput cipher (new juce::MemoryInputStream (plain, true), true);
    cipher.readIntoMemoryBlock (result);
    return result;
}

// MPEG-1 layer III frames at 128 kbit/s, 44.1 kHz, stereo, whose zero side information decodes to silence.
juce::MemoryBlock silentMp3 (int frames)
{
    // A frame of this kind takes 144 * 128000 / 44100 = 417.96 bytes, cut to 417 because the
    // header asks for no padding byte.
    constexpr int frameBytes = 417;
    // The second argument fills the block with zeros, so just the four header bytes of each frame
    // remain to be written.
    juce::MemoryBlock block ((size_t) (frames * frameBytes), true);
    auto* bytes = static_cast<std::uint8_t*> (block.getData());
    for (int f = 0; f < frames; ++f)
    {
        bytes[f * frameBytes + 0] = 0xFF;
        bytes[f * frameBytes + 1] = 0xFB;
        bytes[f * frameBytes + 2] = 0x90;
        bytes[f * frameBytes + 3] = 0x00;
    }
    return block;
}

class ZARProtectedAudioFormatTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        formats.registerBasicFormats();
        // The manager takes ownership of the formats registered here, so nothing deletes them by
        // hand. The false keeps them from becoming the default format.
        formats.registerFormat (new ZARTarnwickWavFormat(), false);
        formats.registerFormat (new ZARTarnwickMP3Format(), false);
        folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("protected-test", "");
        folder.createDirectory();
    }

    void TearDown() override { folder.deleteRecursively(); }

    juce::MemoryBlock plainWav()
    {
        const auto file = folder.getChildFile ("plain.wav");
        // EXPECT is used because an ASSERT returns without a value and cannot stand in a function
        // that returns one. The four sample values are exact in binary, which allows exact
        // comparison after loading.
        EXPECT_TRUE (writeTestWav (file, { { 0.25f, -0.5f, 0.75f, 0.0f } }, 48000.0));
        juce::MemoryBlock data;
        file.loadFileAsData (data);
        return data;
    }

    juce::AudioFormatManager formats;
    juce::File folder;
};
} // namespace

TEST_F (ZARProtectedAudioFormatTest, FormatsDescribeThemselves)
{
    ZARTarnwickWavFormat wav;
    ZARTarnwickMP3Format mp3;
    EXPECT_EQ (wav.getFormatName(), "Tarnwick Audio Wav");
    EXPECT_EQ (mp3.getFormatName(), "Tarnwick Audio Mp3");
    // The paths need not exist, as the extension alone decides here.
    EXPECT_TRUE (wav.canHandleFile (juce::File ("/x/kick.tw_wav")));
    EXPECT_TRUE (mp3.canHandleFile (juce::File ("/x/loop.tw_mp3")));
    EXPECT_FALSE (wav.canHandleFile (juce::File ("/x/kick.wav")));
    EXPECT_FALSE (mp3.canHandleFile (juce::File ("/x/kick.tw_wav")));
    EXPECT_EQ (wav.getPossibleSampleRates().size(), 14);
    EXPECT_EQ (wav.getPossibleBitDepths(), (juce::Array<int> { 8, 16, 24, 32 }));
    EXPECT_TRUE (mp3.getPossibleSampleRates().isEmpty());
    EXPECT_TRUE (mp3.getPossibleBitDepths().isEmpty());

    juce::MemoryOutputStream out;
    // The casts give both pointers one type; without them the loop's list could not be deduced.
    for (juce::AudioFormat* format : { (juce::AudioFormat*) &wav, (juce::AudioFormat*) &mp3 })
    {
        EXPECT_TRUE (format->canDoMono() && format->canDoStereo());
        EXPECT_FALSE (format->isCompressed());
        EXPECT_TRUE (format->getQualityOptions().isEmpty());
        // Both formats are read-only. The stream lives on the stack, so no writer may ever take
        // ownership of it.
        EXPECT_EQ (format->createWriterFor (&out, 44100.0, 1, 16, {}, 0), nullptr);
    }
}

TEST_F (ZARProtectedAudioFormatTest, ProtectedWavReadsOnlyThroughItsFormat)
{
    const auto plain = plainWav();
    const auto protectedData = transformed (plain);
    // The size must match, as the later file is written with it, and the inequality below proves
    // that the bytes really were changed.
    ASSERT_EQ (protectedData.getSize(), plain.getSize());
    EXPECT_NE (protectedData, plain);

    const auto protectedFile = folder.getChildFile ("kick.tw_wav");
    ASSERT_TRUE (protectedFile.replaceWithData (protectedData.getData(), protectedData.getSize()));

    ZARInMemorySample sample (formats);
    ASSERT_EQ (sample.load (protectedFile.getFullPathName()), ZARInMemorySample::loadedOk);
    EXPECT_EQ (sample.getSampleRate(), 48000.0);
    EXPECT_EQ (std::vector<float> (sample.getLeft(), sample.getLeft() + 4), (std::vector<float> { 0.25f, -0.5f, 0.75f, 0.0f }));

    juce::WavAudioFormat wav;
    // The true flag makes the format delete the stream when it cannot open it, so the refused
    // stream does not leak.
    EXPECT_EQ (wav.createReaderFor (new juce::MemoryInputStream (protectedData, true), true), nullptr);

    // The same bytes under a plain extension: the framework's WAV reader is the only candidate and fails.
    const auto disguised = folder.getChildFile ("kick.wav");
    ASSERT_TRUE (disguised.replaceWithData (protectedData.getData(), protectedData.getSize()));
    // The sample was loaded just before, so this also shows that a failed load clears the loaded
    // state.
    EXPECT_EQ (sample.load (disguised.getFullPathName()), ZARInMemorySample::unreadableWritable);
    EXPECT_FALSE (sample.isLoaded());
}

TEST_F (ZARProtectedAudioFormatTest, ProtectedMp3ReadsOnlyThroughItsFormat)
{
    const auto plain = silentMp3 (40);
    juce::MP3AudioFormat mp3;
    std::unique_ptr<juce::AudioFormatReader> check (mp3.createReaderFor (new juce::MemoryInputStream (plain, true), true));
    // This proves the frames are valid plain MP3 before the protected copy is judged. It has to be
    // an ASSERT because the reader is used further down.
    ASSERT_NE (check, nullptr) << "the hand-made frames should decode as plain MP3";

    const auto protectedData = transformed (plain);
    ZARTarnwickMP3Format protectedFormat;
    std::unique_ptr<juce::AudioFormatReader> reader (protectedFormat.createReaderFor (new juce::MemoryInputStream (protectedData, true), true));
    ASSERT_NE (reader, nullptr);
    EXPECT_EQ (reader->sampleRate, 44100.0);
    // The length is compared with the plain reader's, not with a fixed number, so the test does
    // not depend on how the decoder counts frames.
    EXPECT_EQ (reader->lengthInSamples, check->lengthInSamples);

    EXPECT_EQ (mp3.createReaderFor (new juce::MemoryInputStream (protectedData, true), true), nullptr);
}

TEST_F (ZARProtectedAudioFormatTest, SourceOwnershipFollowsTheCallersFlag)
{
    const auto good = transformed (plainWav());
    juce::MemoryBlock bad;
    // 32 is the length of the text without its terminating zero.
    bad.append ("not audio at all, not even close", 32);

    struct Case
    {
        const juce::MemoryBlock* data;
        bool deleteIfFails, opens, destroyedAfterCall;
    };
    // Of the four combinations, only a failed open with the flag set destroys the source during
    // the call.
    for (const auto& c : { Case { &bad, false, false, false }, Case { &bad, true, false, true },
                           Case { &good, false, true, false }, Case { &good, true, true, false } })
    {
        bool destroyed = false;
        auto* source = new TrackedStream (*c.data, destroyed);
        ZARTarnwickWavFormat format;
        std::unique_ptr<juce::AudioFormatReader> reader (format.createReaderFor (source, c.deleteIfFails));
        EXPECT_EQ (reader != nullptr, c.opens);
        EXPECT_EQ (destroyed, c.destroyedAfterCall);
        if (reader != nullptr)
        {
            // The open reader must delete its source even when deleteIfFails was false, since that
            // flag governs failure alone.
            reader.reset();
            EXPECT_TRUE (destroyed) << "an open reader owns its source";
        }
        else if (! destroyed)
        {
            // A failed open without the flag leaves the stream with the caller, who has to delete
            // it.
            delete source;
        }
    }
}

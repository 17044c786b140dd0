/*
 * Checks reading, writing, appending and counting samples in files that hold nothing but native
 * 32-bit floats. Each test works on real files in its own temp folder, writes known values and
 * compares what comes back. The return values follow one rule throughout: a count of samples on
 * success, which may be short or zero, and -1 when the path or the offset cannot be used.
 */
#include "dsp_routines/RawSampleFiles.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// A fresh temp folder per test, removed afterwards. Outside the anonymous namespace, as the
// tests derive from it.
class RawSampleFiles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = std::filesystem::temp_directory_path() / ("veloxen-raw-files-" + std::to_string (::testing::UnitTest::GetInstance()->random_seed()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // The folder name can repeat between runs, so leftovers of a run that ended before
        // TearDown are deleted first.
        std::filesystem::remove_all (folder);
        std::filesystem::create_directories (folder);
    }

    void TearDown() override { std::filesystem::remove_all (folder); }

    std::string pathOf (const std::string& name) const { return (folder / name).string(); }

    std::filesystem::path folder;
};

namespace
{
// Steps of 0.5 from the starts used here are exact in a float, so the tests can compare with ==
// after a round trip. For example, ramp (3, 100) gives 100, 100.5, 101.
std::vector<float> ramp (int n, float start)
{
    std::vector<float> values ((size_t) n);
    for (int i = 0; i < n; ++i)
        values[(size_t) i] = start + (float) i * 0.5f;
    return values;
}
} // namespace

TEST_F (RawSampleFiles, RoundTripIsNativeFloatsWithoutHeader)
{
    const auto path = pathOf ("round trip.raw");
    const auto written = ramp (8, -1.25f);

    ASSERT_EQ (fileWriteSamples (written.data(), 8, path.c_str(), false), 8);
    // 8 samples of 4 bytes; a header of even one byte would show here.
    EXPECT_EQ (std::filesystem::file_size (path), 32u);
    EXPECT_EQ (fileSampleCount (path.c_str()), 8);

    std::vector<float> read (8, 0.0f);
    ASSERT_EQ (fileReadSamples (read.data(), 8, path.c_str(), 0), 8);
    EXPECT_EQ (read, written);

    // Rewriting without append truncates.
    ASSERT_EQ (fileWriteSamples (written.data(), 3, path.c_str(), false), 3);
    EXPECT_EQ (fileSampleCount (path.c_str()), 3);
}

TEST_F (RawSampleFiles, AppendAddsToTheEndAndCreatesTheFile)
{
    const auto path = pathOf ("append.raw");
    const auto first = ramp (5, 1.0f);
    const auto second = ramp (3, 100.0f);

    // Append mode on a file that does not exist yet must create it rather than fail.
    ASSERT_EQ (fileWriteSamples (first.data(), 5, path.c_str(), true), 5);
    ASSERT_EQ (fileWriteSamples (second.data(), 3, path.c_str(), true), 3);
    ASSERT_EQ (fileSampleCount (path.c_str()), 8);

    std::vector<float> read (8, 0.0f);
    ASSERT_EQ (fileReadSamples (read.data(), 8, path.c_str(), 0), 8);
    EXPECT_EQ (std::vector<float> (read.begin() + 5, read.end()), second);
    EXPECT_EQ (std::vector<float> (read.begin(), read.begin() + 5), first);
}

TEST_F (RawSampleFiles, ReadsAtOffsetsShortenAtTheEnd)
{
    const auto path = pathOf ("offsets.raw");
    const auto written = ramp (8, 0.0f);
    ASSERT_EQ (fileWriteSamples (written.data(), 8, path.c_str(), false), 8);

    struct Case
    {
        int offset, count, expected;
    };
    // With 8 samples in the file, offset 6 leaves 2 of the 4 asked for. Starting at or past the
    // end, or asking for zero or fewer samples, is not an error and gives 0.
    for (const auto& c : { Case { 6, 4, 2 }, Case { 0, 3, 3 }, Case { 8, 4, 0 }, Case { 100, 4, 0 }, Case { 3, 0, 0 }, Case { 3, -5, 0 } })
    {
        // -7 does not occur in the written data, which runs from 0 to 3.5, so an element that
        // still holds it was not touched.
        std::vector<float> read (8, -7.0f);
        EXPECT_EQ (fileReadSamples (read.data(), c.count, path.c_str(), c.offset), c.expected) << "offset " << c.offset;
        for (int i = 0; i < c.expected; ++i)
            EXPECT_EQ (read[(size_t) i], written[(size_t) (c.offset + i)]);
        EXPECT_EQ (read[(size_t) c.expected], -7.0f) << "nothing beyond what was read is written";
    }
}

TEST_F (RawSampleFiles, OffsetsOutsideTheSigned32BitByteRangeFail)
{
    const auto path = pathOf ("range.raw");
    const auto written = ramp (4, 0.0f);
    ASSERT_EQ (fileWriteSamples (written.data(), 4, path.c_str(), false), 4);

    float sample = 0.0f;
    EXPECT_EQ (fileReadSamples (&sample, 1, path.c_str(), -1), -1);
    EXPECT_EQ (fileReadSamples (&sample, 1, path.c_str(), 0x20000000), -1); // byte 2^31
    EXPECT_EQ (fileReadSamples (&sample, 1, path.c_str(), 0x7fffffff), -1);
    // 0x1fffffff x 4 is 2147483644, the last multiple of 4 that fits a signed 32-bit position. The
    // offset is therefore valid, and the result is 0 instead of -1 because the file ends at byte
    // 16.
    EXPECT_EQ (fileReadSamples (&sample, 1, path.c_str(), 0x1fffffff), 0); // last reachable sample position
}

TEST_F (RawSampleFiles, OddByteCountsRoundDown)
{
    const auto path = pathOf ("odd.raw");
    {
        // The enclosing block closes the stream, so the bytes have reached the file before it is
        // counted.
        std::ofstream out (path, std::ios::binary);
        const float values[3] = { 1.5f, -2.5f, 9.0f };
        // 10 bytes are two whole floats and half of the third; the half sample is neither counted
        // nor read.
        out.write (reinterpret_cast<const char*> (values), 10);
    }

    EXPECT_EQ (fileSampleCount (path.c_str()), 2);
    std::vector<float> read (3, 0.0f);
    EXPECT_EQ (fileReadSamples (read.data(), 3, path.c_str(), 0), 2);
    EXPECT_EQ (read[0], 1.5f);
    EXPECT_EQ (read[1], -2.5f);
}

TEST_F (RawSampleFiles, EmptyAndUnreachablePathsFail)
{
    float sample = 1.0f;
    EXPECT_EQ (fileWriteSamples (&sample, 1, "", false), -1);
    EXPECT_EQ (fileWriteSamples (&sample, 1, nullptr, true), -1);
    EXPECT_EQ (fileReadSamples (&sample, 1, "", 0), -1);
    EXPECT_EQ (fileSampleCount (""), -1);
    EXPECT_TRUE (std::filesystem::is_empty (folder)) << "an empty path touches nothing";

    // The parent folder does not exist, and writing does not create it.
    const auto missing = pathOf ("missing/inside.raw");
    EXPECT_EQ (fileWriteSamples (&sample, 1, missing.c_str(), false), -1);
    EXPECT_EQ (fileReadSamples (&sample, 1, missing.c_str(), 0), -1);
    EXPECT_EQ (fileSampleCount (missing.c_str()), -1);
}

TEST_F (RawSampleFiles, ZeroCountStillCreatesOrTruncates)
{
    const auto path = pathOf ("empty.raw");
    const auto written = ramp (4, 0.0f);
    ASSERT_EQ (fileWriteSamples (written.data(), 4, path.c_str(), false), 4);

    // Without append, a count of 0 still opens the file for writing and so empties its 16 bytes.
    EXPECT_EQ (fileWriteSamples (written.data(), 0, path.c_str(), false), 0);
    EXPECT_EQ (fileSampleCount (path.c_str()), 0);
    // A negative count acts like 0: the null sample pointer does no harm and the file is still
    // created.
    EXPECT_EQ (fileWriteSamples (nullptr, -3, pathOf ("created.raw").c_str(), true), 0);
    EXPECT_TRUE (std::filesystem::exists (pathOf ("created.raw")));
}

TEST_F (RawSampleFiles, Utf8PathsWork)
{
    // The name mixes two-byte and three-byte UTF-8 sequences with spaces. Each hex escape ends
    // where it should because the character after it is not a hex digit.
    const auto path = pathOf ("Flanger \xc3\xa9t\xc3\xa9 \xe2\x99\xaa.raw");
    const float value = 0.25f;
    ASSERT_EQ (fileWriteSamples (&value, 1, path.c_str(), false), 1);
    EXPECT_EQ (fileSampleCount (path.c_str()), 1);
}

#include "engine/dsp/ZARVeloxenScenarios.h"
#include "engine/dsp/fixtures/ZARVeloxenReferenceSound.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

// The recorded scenarios against the sound of the engine before its per-block
// maths was approximated: a change counts as the same sound when the
// difference stays at or below -100 dB of full scale, RMS over the scenario.
// The reference holds every stride-th stereo frame, so the RMS is taken over
// those frames; a stride that is prime keeps them from lining up with blocks
// or sequencer steps.
namespace
{
using namespace ZARVeloxenScenarios;

constexpr int stride = ZARVeloxenReferenceFixture::frameStride;
constexpr double sameSoundDb = -100.0;

std::vector<float> sampledOutput (const Scenario& scenario, int kernelWidth)
{
    std::vector<float> samples;
    long frame = 0;

    renderScenario (scenario, kernelWidth, [&] (const float* left, const float* right, int numSamples)
                    {
                        for (int i = 0; i < numSamples; ++i, ++frame)
                        {
                            if (frame % stride == 0)
                            {
                                samples.push_back (left[i]);
                                samples.push_back (right[i]);
                            }
                        } });
    return samples;
}

std::vector<float> decode (const char* base64)
{
    juce::MemoryOutputStream bytes;
    juce::Base64::convertFromBase64 (bytes, base64);
    std::vector<float> samples (bytes.getDataSize() / sizeof (float));
    std::memcpy (samples.data(), bytes.getData(), samples.size() * sizeof (float));
    return samples;
}

double differenceDb (const std::vector<float>& a, const std::vector<float>& b)
{
    double sum = 0.0;

    for (size_t i = 0; i < a.size(); ++i)
    {
        const auto d = (double) a[i] - (double) b[i];
        sum += d * d;
    }

    const auto rms = std::sqrt (sum / (double) std::max<size_t> (1, a.size()));
    return rms > 0.0 ? 20.0 * std::log10 (rms) : -400.0;
}

class ZARVeloxenReferenceSound : public ::testing::TestWithParam<size_t>
{
};
} // namespace

TEST_P (ZARVeloxenReferenceSound, StaysWithin100DbOfTheReference)
{
    const auto scenario = scenarios()[GetParam()];
    ASSERT_EQ (std::string (ZARVeloxenReferenceFixture::names[GetParam()]), scenario.name);
    const auto reference = decode (ZARVeloxenReferenceFixture::samples[GetParam()]);

    for (int width = 4; width <= ZARVeloxen::getKernelWidth(); width *= 2)
    {
        const auto output = sampledOutput (scenario, width);
        ASSERT_EQ (output.size(), reference.size()) << scenario.name;

        const auto db = differenceDb (output, reference);
        RecordProperty ("difference_db_width_" + std::to_string (width), std::to_string (db));
        std::printf ("%s, kernel width %d: difference %.1f dB\n", scenario.name.c_str(), width, db);
        EXPECT_LE (db, sameSoundDb) << scenario.name << ", kernel width " << width;
    }
}

INSTANTIATE_TEST_SUITE_P (Recorded, ZARVeloxenReferenceSound, ::testing::Range ((size_t) 0, scenarios().size()), [] (const auto& info)
                          { return scenarios()[info.param].name; });

// Writes the reference header from the engine as it is. Run on purpose only:
// VELOXEN_RECORD_REFERENCE_SOUND=<path> veloxen_tests --gtest_also_run_disabled_tests
//     --gtest_filter='*RecordReferenceSound*'
TEST (ZARVeloxenReferenceSoundRecorder, DISABLED_RecordReferenceSound)
{
    const auto* path = std::getenv ("VELOXEN_RECORD_REFERENCE_SOUND");
    ASSERT_NE (path, nullptr);

    juce::String names, samples;

    for (const auto& scenario : scenarios())
    {
        const auto output = sampledOutput (scenario, 4);
        names << "    \"" << scenario.name << "\",\n";
        samples << "    \"" << juce::Base64::toBase64 (output.data(), output.size() * sizeof (float)) << "\",\n";
    }

    juce::String text;
    text << "#pragma once\n\n"
         << "// Every " << stride << "th stereo frame (left, right) of the recorded scenarios as the engine rendered\n"
         << "// them before its per-block maths was approximated: little-endian floats, base64. Written by\n"
         << "// ZARVeloxenReferenceSoundRecorder; never edited by hand.\n"
         << "namespace ZARVeloxenReferenceFixture\n{\n"
         << "constexpr int frameStride = " << stride << ";\n\n"
         << "constexpr const char* names[] = {\n"
         << names << "};\n\n"
         << "constexpr const char* samples[] = {\n"
         << samples << "};\n"
         << "} // namespace ZARVeloxenReferenceFixture\n";

    ASSERT_TRUE (juce::File (juce::String (path)).replaceWithText (text));
}

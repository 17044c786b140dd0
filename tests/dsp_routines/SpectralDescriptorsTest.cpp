/*
 * Checks the cepstrum, mel cepstrum, flatness, roll-off, flux and onset routines, mostly against
 * slow long double evaluations of their definitions; the mel cepstrum is compared with a fixture
 * table instead. Many inputs come from one helper that draws strictly positive spectra, and zeros
 * or silence are then put in by hand to reach the special cases. The cepstrum routines work in
 * place, so their tests copy the input before the call. The flux and onset routines keep a state
 * array between calls, so there the order of calls is part of what is tested.
 */
#include "dsp_routines/SpectralDescriptors.h"

#include "RoutineTestSupport.h"
#include "fixtures/SpectralDescriptorsFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
using routine_test::pi;

// The lower limit of 0.01 keeps the reference logarithms finite and the divisions by sums or
// single bins away from zero.
std::vector<float> positiveSpectrum (int n, unsigned seed)
{
    return routine_test::randomFloats (n, seed, 0.01f, 4.0f);
}
} // namespace

TEST (Cepstrum, MatchesTheInverseCosineTransformOfTheClampedLog)
{
    // A transform of size n takes n + 1 values, bins 0 to n inclusive, hence the n + 1 in the
    // buffer size and the inclusive loop further down.
    constexpr int n = 64;
    auto values = positiveSpectrum (n + 1, 11);
    values[5] = 0.0f;   // clamped up to 1e-10 of the largest
    values[9] = 1e-14f; // likewise
    const auto original = values;
    cepstrumFromSpectrum (values.data(), n);

    // The floor depends on the largest bin: with a largest value of 4 it is 4e-10, so both 0 and
    // 1e-14 are lifted to the same level.
    const float largest = *std::max_element (original.begin(), original.end());
    std::vector<long double> logs;
    for (const float v : original)
        logs.push_back (std::log ((long double) std::clamp (v, 1e-10f * largest, largest)));

    for (int j = 0; j <= n; ++j)
    {
        // Inverse DCT-I: (1/n) (L0/2 + (-1)^j Ln/2 + sum L_i cos (pi i j / n)).
        long double sum = 0.5L * logs[0] + ((j & 1) != 0 ? -0.5L : 0.5L) * logs[(size_t) n];
        // The end bins 0 and n are left out here because they have already gone into the sum at
        // half weight.
        for (int i = 1; i < n; ++i)
            sum += logs[(size_t) i] * std::cos (pi * i * j / n);

        EXPECT_NEAR (values[(size_t) j], (double) (sum / n), 2e-6) << j;
    }
}

// Going to the cepstrum and back must undo everything except the clamp, so the comparison is with
// the clamped input and not with the original.
TEST (Cepstrum, ThereAndBackGivesTheClampedSpectrum)
{
    for (const int n : { 2, 16, 256 })
    {
        auto values = positiveSpectrum (n + 1, (unsigned) n);
        // This bin comes back as the floor, not as zero, since the logarithm is taken after
        // clamping.
        values[1] = 0.0f;
        const auto original = values;
        const float largest = *std::max_element (original.begin(), original.end());

        cepstrumFromSpectrum (values.data(), n);
        cepstrumToSpectrum (values.data(), n);

        for (int i = 0; i <= n; ++i)
        {
            const float expected = std::clamp (original[(size_t) i], 1e-10f * largest, largest);
            // The tolerance scales with each expected value. A fixed one of 1e-5 would let the
            // clamped bin, near 1e-10, pass with any small result.
            EXPECT_NEAR (values[(size_t) i], expected, 1e-5f * expected) << n << " bin " << i;
        }
    }

    // Lengths the transforms cannot take leave the values alone.
    std::vector<float> odd { 1.0f, 2.0f, 3.0f, 4.0f };
    cepstrumFromSpectrum (odd.data(), 3);
    cepstrumToSpectrum (odd.data(), 3);
    EXPECT_EQ (odd, (std::vector<float> { 1.0f, 2.0f, 3.0f, 4.0f }));
}

TEST (MelCepstrum, MatchesTheReferenceBandsAndTransform)
{
    using namespace spectral_descriptors_fixtures;

    for (const auto& c : melCases)
    {
        std::vector<float> out (melCoeffs);
        // The upper band limit is passed before the lower one. Both are floats, so swapping them
        // would still compile.
        melCepstrum (melSpectrum, out.data(), melBins, c.bands, melCoeffs, c.sampleRate, c.highHz, c.lowHz);

        // The fast logarithm is good to about 4e-7 per band; the sums add float rounding.
        for (int k = 0; k < melCoeffs; ++k)
            EXPECT_NEAR (out[(size_t) k], c.coeffs[k], 2e-6 * c.bands + 1e-6 * std::fabs (c.coeffs[0])) << c.bands << " bands, coefficient " << k;
    }
}

TEST (MelCepstrum, WithoutBandsGivesZeros)
{
    // The output starts at 9 so that the zeros must have been written by the call.
    std::vector<float> spectrum (33, 1.0f), out (5, 9.0f);
    melCepstrum (spectrum.data(), out.data(), 32, 0, 5, 44100.0f, 16000.0f, 0.0f);
    EXPECT_EQ (out, std::vector<float> (5, 0.0f));
}

TEST (SpectralFlatness, IsTheRatioOfGeometricToArithmeticMeanOverTheBand)
{
    constexpr int nBins = 128;
    const auto spectrum = positiveSpectrum (nBins, 3);

    // 0.1 .. 0.3 cycles per sample: bins 26 .. 77 (rounded), in either order.
    long double logSum = 0.0L, sum = 0.0L;
    // With 128 bins covering 0 to 0.5 cycles per sample, a frequency f lies at bin 256 f: 0.1
    // gives 25.6, rounded to 26, and 0.3 gives 76.8, rounded to 77.
    for (int k = 26; k <= 77; ++k)
    {
        logSum += std::log ((long double) spectrum[(size_t) k]);
        sum += spectrum[(size_t) k];
    }

    // Both ends are included, so the band has 77 - 26 + 1 = 52 bins.
    const long double expected = std::exp (logSum / 52) / (sum / 52);
    EXPECT_NEAR (spectralFlatness (spectrum.data(), nBins, 0.1f, 0.3f), (double) expected, 1e-5);
    EXPECT_EQ (spectralFlatness (spectrum.data(), nBins, 0.3f, 0.1f), spectralFlatness (spectrum.data(), nBins, 0.1f, 0.3f));

    // A white band is flat; limits outside the spectrum are pulled in to bins 1 .. nBins - 1.
    const std::vector<float> white (nBins, 2.5f);
    EXPECT_NEAR (spectralFlatness (white.data(), nBins, -1.0f, 7.0f), 1.0f, 1e-6f);
}

TEST (SpectralFlatness, ZeroBinsAndSilentBands)
{
    std::vector<float> spectrum (64, 1.0f);
    spectrum[20] = 0.0f;
    // One zero bin inside the band makes the geometric mean zero, whatever the other bins hold.
    EXPECT_EQ (spectralFlatness (spectrum.data(), 64, 0.1f, 0.2f), 0.0f); // bins 13 .. 26

    const std::vector<float> silent (64, 0.0f);
    // For silence both means are zero and the ratio is undefined; the routine reports 1, the same
    // as for a flat band.
    EXPECT_EQ (spectralFlatness (silent.data(), 64, 0.1f, 0.2f), 1.0f);
}

TEST (SpectralRolloff, FindsTheFrequencyBelowWhichTheFractionLies)
{
    constexpr int n = 100;
    const auto spectrum = positiveSpectrum (n, 5);

    for (const float fraction : { 0.05f, 0.5f, 0.85f, 0.99f })
    {
        long double total = 0.0L;
        // Bin 0 is left out of the total, so the scans below run over bins 1 to n - 1 too.
        for (int i = 1; i < n; ++i)
            total += spectrum[(size_t) i];

        const long double threshold = fraction * total;

        // Direct definition: the bin where the running sum passes the threshold, and how far
        // into it (upwards) the threshold lies.
        long double running = 0.0L;
        int up = 1;
        // The scan has no bounds check. It ends inside the array because the fractions are below 1
        // and the bins are positive, so the running sum passes the threshold before the bins run
        // out.
        while (running + spectrum[(size_t) up] <= threshold)
            running += spectrum[(size_t) up++];
        // Bin b is taken as spread evenly from b - 0.5 to b + 0.5, and 0.5 / n turns bins into
        // cycles per sample. A threshold met halfway through bin 10 gives (0.5 + 10 - 0.5) * 0.5 /
        // 100 = 0.05.
        const long double expectedUp = ((threshold - running) / spectrum[(size_t) up] + up - 0.5L) * 0.5L / n;
        EXPECT_NEAR (spectralRolloff (spectrum.data(), n, fraction), (double) expectedUp, 1e-5) << fraction;

        running = 0.0L;
        int down = n - 1;
        while (running + spectrum[(size_t) down] <= threshold)
            running += spectrum[(size_t) down--];
        // Mirrored: the scan enters each bin at its upper edge, so the part used is subtracted
        // from down + 0.5.
        const long double expectedDown = (down + 0.5L - (threshold - running) / spectrum[(size_t) down]) * 0.5L / n;
        EXPECT_NEAR (spectralRolloffFromTop (spectrum.data(), n, fraction), (double) expectedDown, 1e-5) << fraction;
    }

    const std::vector<float> silent (n, 0.0f);
    // In silence each scan reports the end it starts from: 0 going up, 0.5 going down.
    EXPECT_EQ (spectralRolloff (silent.data(), n, 0.85f), 0.0f);
    EXPECT_EQ (spectralRolloffFromTop (silent.data(), n, 0.85f), 0.5f);

    // A threshold the total never passes.
    EXPECT_EQ (spectralRolloff (spectrum.data(), n, 1.5f), 0.5f);
    // When the threshold is out of reach, each scan reports the far end instead, the reverse of
    // the silent case.
    EXPECT_EQ (spectralRolloffFromTop (spectrum.data(), n, 1.5f), 0.0f);
}

TEST (SpectralFlux, CorrelationFluxIsTheAngleBetweenSuccessiveFrames)
{
    constexpr int n = 48;
    std::vector<float> state (n, 0.0f);
    const auto first = positiveSpectrum (n, 21), second = positiveSpectrum (n, 22);

    // This call also stores the first frame in the state, so it must come before the comparison
    // with the second.
    EXPECT_EQ (spectralCorrelationFlux (first.data(), state.data(), n), 0.0f); // no previous frame

    long double dot = 0.0L, a = 0.0L, b = 0.0L;
    // Bin 0 takes no part in the correlation; its slot in the state holds the frame's norm, as the
    // last check of this test shows.
    for (int i = 1; i < n; ++i)
    {
        dot += (long double) first[(size_t) i] * second[(size_t) i];
        a += (long double) first[(size_t) i] * first[(size_t) i];
        b += (long double) second[(size_t) i] * second[(size_t) i];
    }

    // The absolute value guards the root against a cosine that rounds to slightly more than 1.
    const long double expected = std::sqrt (std::fabs (1.0L - dot / std::sqrt (a * b)));
    EXPECT_NEAR (spectralCorrelationFlux (second.data(), state.data(), n), (double) expected, 2e-4);

    // The same shape louder: no change of direction.
    auto louder = second;
    for (auto& v : louder)
        v *= 4.0f;
    // The root magnifies rounding: an error of 1e-7 in the cosine becomes about 3e-4 here, hence
    // the wide tolerance.
    EXPECT_NEAR (spectralCorrelationFlux (louder.data(), state.data(), n), 0.0f, 1e-3f);
    // Exact equality is possible because a factor of 4 changes only the exponent of a float.
    EXPECT_EQ (state[0], std::sqrt ((float) b) * 4.0f);
}

TEST (SpectralFlux, LogFluxComparesTheDistanceWithItsAverage)
{
    constexpr int n = 32;
    std::vector<float> state (n, 0.0f);
    long double average = 0.0L;
    std::vector<float> previous (n, 0.0f);

    for (int frame = 0; frame < 6; ++frame)
    {
        auto spectrum = positiveSpectrum (n, 40u + (unsigned) frame);
        if (frame == 4)
            for (auto& v : spectrum)
                v *= 10.0f; // an onset

        // The small starting value keeps the logarithm finite when two frames are identical.
        long double distance = 1e-15L;
        for (int i = 1; i < n; ++i)
            distance += std::fabs ((long double) spectrum[(size_t) i] - previous[(size_t) i]);

        // The average takes in the new distance before the two are compared, so their ratio cannot
        // exceed 4. The first frame reaches that limit: the average is a quarter of the distance,
        // and 1.44 ln 4 is about 2.0.
        average += (distance - average) * 0.25L;
        const long double value = std::log (distance / average) * 1.44L;
        const float flux = spectralLogFlux (spectrum.data(), state.data(), n);

        EXPECT_NEAR (flux, (double) std::max (value, 0.0L), 1e-4) << frame;
        previous = spectrum;
    }

    // A repeated frame is no change at all.
    auto same = previous;
    // The distance is now only the tiny starting value, far below the average, so the logarithm is
    // negative and the result is cut to 0.
    EXPECT_EQ (spectralLogFlux (same.data(), state.data(), n), 0.0f);
}

TEST (OnsetEnvelopeDetect, FiresOnAStepThenHoldsTheBaseline)
{
    constexpr int n = 400;
    std::vector<float> x (n, 0.0f), out (n);
    // Alternating signs give a step whose magnitude is 0.5 from its very first sample.
    for (int t = 200; t < n; ++t)
        x[(size_t) t] = (t & 1) != 0 ? 0.5f : -0.5f;

    float state[3] = {};
    onsetEnvelopeDetect (x.data(), out.data(), state, n, 2.0f, 50.0f, 40.0f, 0.01f);

    for (int t = 0; t < 200; ++t)
        ASSERT_EQ (out[(size_t) t], 0.0f) << t;

    const int fired = (int) (std::find_if (out.begin(), out.end(), [] (float v)
                                           { return v > 1.0f; })
                             - out.begin());
    EXPECT_GE (fired, 200);
    // This bound also catches an output that never fires, since the search then returns n.
    EXPECT_LE (fired, 202);

    // While the hold runs the baseline sits on the envelope, so the function reads 0.
    for (int t = fired + 2; t < fired + 40; ++t)
        EXPECT_EQ (out[(size_t) t], 0.0f) << t;

    // The state carries across blocks: the same input in uneven blocks gives the same output.
    float split[3] = {};
    std::vector<float> blocks (n);
    // The block sizes run 1, 4, 13, 6, 2 and so on, always between 1 and 17. The start advances by
    // the old size before the next one is worked out.
    for (int start = 0, size = 1; start < n; start += size, size = size * 3 % 17 + 1)
    {
        const int count = std::min (size, n - start);
        onsetEnvelopeDetect (x.data() + start, blocks.data() + start, split, count, 2.0f, 50.0f, 40.0f, 0.01f);
    }
    // Compared bit for bit: splitting the input must not change even the rounding.
    EXPECT_EQ (blocks, out);
}

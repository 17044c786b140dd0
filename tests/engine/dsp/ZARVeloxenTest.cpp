/*
 * Exercises the flanger engine from outside, by rendering noise, sines, silence or non-finite
 * input and checking the sound, the readout or the pure laws. renderEngine gives the usual call
 * order: setSettings for a block, processBlock in place, then applyOutputStage. An engine keeps
 * its voices, fades and delay lines between renders, so tests that call renderEngine repeatedly on
 * one engine continue the same signal. Tests that need single-sample readouts, allocation counts
 * or raw kernel output drive the engine directly instead.
 */
#include "engine/dsp/ZARVeloxen.h"
#include "engine/dsp/ZARVeloxenLaws.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <vector>

namespace
{
constexpr double veloxenPi = 3.14159265358979323846;
// Both the size makeEngine prepares for and the step renderEngine takes; the line-wrapping test
// also relies on where these block edges fall.
constexpr int veloxenBlockSize = 256;

struct Render
{
    std::vector<float> left, right;
};

/** Runs the engine the way the node will: settings once per block, then the block. */
Render renderEngine (ZARVeloxen& engine, ZARVeloxenSettings s, int numSamples, const std::function<float (int)>& input)
{
    // The input is written here and then processed in place, so these vectors hold the input first
    // and the output on return.
    Render out { std::vector<float> ((size_t) numSamples), std::vector<float> ((size_t) numSamples) };

    // The input is called exactly once per sample, in order, before the engine runs. Stateful
    // sources such as noise or a recording lambda rely on this, and both channels get the same
    // value.
    for (int i = 0; i < numSamples; ++i)
        out.left[(size_t) i] = out.right[(size_t) i] = input (i);

    for (int start = 0; start < numSamples; start += veloxenBlockSize)
    {
        // The last block is shorter when numSamples is no multiple of the block size: 1200 samples
        // run as four blocks of 256 and one of 176.
        const auto n = std::min (veloxenBlockSize, numSamples - start);
        // The settings carry the block length, so it has to be updated before setSettings. s is a
        // copy, so the caller's settings keep their own value.
        s.numSamples = n;
        engine.setSettings (s, false);
        engine.processBlock (out.left.data() + start, out.right.data() + start, n);
        engine.applyOutputStage (out.left.data() + start, out.right.data() + start, n);
    }

    return out;
}

std::unique_ptr<ZARVeloxen> makeEngine (float sampleRate)
{
    auto engine = std::make_unique<ZARVeloxen>();
    engine->prepare (sampleRate, (float) veloxenBlockSize);
    return engine;
}

// A fully wet comb with its modulation bypassed, so that the pitch under test stays at the given
// frequency. The remaining settings keep their defaults.
ZARVeloxenSettings fixedComb (float frequency, int mode, float feedback)
{
    ZARVeloxenSettings s;
    s.frequency = frequency;
    s.flangerMode = mode;
    s.feedback = feedback;
    s.modBypass = true;
    s.dryWet = 1.0f;
    return s;
}

/** Welch-averaged power at one frequency (Hann-windowed segments). */
double powerAt (const std::vector<float>& x, int start, int segments, int length, double frequency, double sampleRate)
{
    // The sum is not divided by the segment count or the window's gain, so results compare only
    // between calls with the same segments and length. The range from start to start + segments *
    // length must lie inside x.
    double total = 0.0;
    const auto w = 2.0 * veloxenPi * frequency / sampleRate;

    for (int s = 0; s < segments; ++s)
    {
        // Reset for each segment, so that powers are added and not amplitudes. The phase may
        // restart at n = 0 each time because only the magnitude is used.
        double re = 0.0, im = 0.0;

        for (int n = 0; n < length; ++n)
        {
            const auto window = 0.5 - 0.5 * std::cos (2.0 * veloxenPi * n / (length - 1));
            const auto v = window * x[(size_t) (start + s * length + n)];
            re += v * std::cos (w * n);
            im -= v * std::sin (w * n);
        }

        total += re * re + im * im;
    }

    return total;
}

// Searches within 3 % of the expected frequency in steps of 0.1 % of it: around 500 Hz that is 485
// to 515 Hz in steps of 0.5 Hz. The result is a grid point, so it can't be finer than that step.
double peakNear (const std::vector<float>& x, int start, int segments, int length, double expected, double sampleRate)
{
    // A power is never below zero, so the first candidate beats -1. If the signal holds NaN no
    // comparison succeeds and 0 is returned, which fails the caller's check.
    double best = 0.0, bestPower = -1.0;

    for (double r = 0.97; r <= 1.03; r += 0.001)
    {
        const auto p = powerAt (x, start, segments, length, expected * r, sampleRate);

        if (p > bestPower)
        {
            bestPower = p;
            best = expected * r;
        }
    }

    return best;
}

std::function<float (int)> whiteNoise (unsigned seed, float amplitude = 0.25f)
{
    // std::function needs a copyable callable. The shared pointer lets copies draw from one
    // generator and continue a single sequence, instead of each repeating it.
    auto rng = std::make_shared<std::mt19937> (seed);
    return [rng, amplitude] (int)
    { return std::uniform_real_distribution<float> (-amplitude, amplitude) (*rng); };
}

// One comb mode, passed on as flangerMode, at one sample rate.
struct CombCase
{
    int mode;
    float sampleRate;
};

// Holds no state: each parameter set builds its own engine in the test body.
class CombResonance : public ::testing::TestWithParam<CombCase>
{
};
} // namespace

TEST_P (CombResonance, PeaksSitOnTheTunedHarmonics)
{
    const auto [mode, sampleRate] = GetParam();
    constexpr float f = 500.0f;
    auto engine = makeEngine (sampleRate);

    // Skips 0.3 s, 13230 samples at 44.1 kHz, so that the voice's fade-in and the build-up of the
    // resonance stay out of the measurement. The three segments then end exactly where the render
    // does.
    const auto warmUp = (int) (0.3f * sampleRate);
    constexpr int length = 8192, segments = 3;
    const auto out = renderEngine (*engine, fixedComb (f, mode, 0.9f), warmUp + segments * length, whiteNoise (3));

    // Hollow's negative feedback on a half-length line leaves only the odd multiples.
    const std::vector<int> harmonics = mode == ZARVeloxenSettings::hollow ? std::vector<int> { 1, 3, 5 }
                                                                          : std::vector<int> { 1, 2, 3, 4, 5 };

    for (auto k : harmonics)
    {
        const auto peak = peakNear (out.left, warmUp, segments, length, k * f, sampleRate);

        // Hollow's feedback high-pass sits five octaves below the half-length
        // line, an octave higher than Classic's; its phase lead at the
        // fundamental (where the loop turns only half a cycle) lifts it ~2 %.
        const auto tolerance = mode == ZARVeloxenSettings::hollow && k == 1 ? 0.03 : 0.01;
        // Compared as a ratio, so the tolerance is relative: 1 % allows 5 Hz at the fundamental
        // and 25 Hz at the fifth harmonic.
        EXPECT_NEAR (peak / (k * f), 1.0, tolerance) << "harmonic " << k;
    }

    if (mode == ZARVeloxenSettings::hollow)
    {
        // Between the odd peaks, where Classic would resonate, Hollow has a notch.
        const auto even = powerAt (out.left, warmUp, segments, length, 2 * f, sampleRate);
        // Measured with the same segments and length as the even multiple, which makes the two
        // unscaled powers comparable. The factor of 100 below is 20 dB.
        const auto odd = powerAt (out.left, warmUp, segments, length, 3 * f, sampleRate);
        EXPECT_LT (even * 100.0, odd);
    }
}

INSTANTIATE_TEST_SUITE_P (ModesAndRates,
                          CombResonance,
                          ::testing::Values (CombCase { 0, 44100.0f }, CombCase { 0, 48000.0f }, CombCase { 0, 96000.0f },
                                             CombCase { 1, 44100.0f }, CombCase { 1, 48000.0f }, CombCase { 1, 96000.0f },
                                             CombCase { 2, 44100.0f }, CombCase { 2, 48000.0f }, CombCase { 2, 96000.0f }));

TEST (ZARVeloxen, WithoutFeedbackASineAtThePitchComesOutInPhaseAtUnity)
{
    // At these values a period is exactly 64 samples, so the products of two sinusoids summed
    // below repeat every 32.
    constexpr float fs = 48000.0f, f = 750.0f;
    auto engine = makeEngine (fs);
    const auto sine = [] (int n)
    { return (float) std::sin (2.0 * veloxenPi * f * n / fs); };
    const auto out = renderEngine (*engine, fixedComb (f, 0, 0.0f), 24000, sine);

    double inRe = 0, inIm = 0, outRe = 0, outIm = 0;

    // The first quarter second is left out for settling. The remaining 12000 samples hold 375
    // whole repeats of 32, so the double-frequency terms cancel and the sums give amplitude and
    // phase without leakage.
    for (int n = 12000; n < 24000; ++n)
    {
        const auto w = 2.0 * veloxenPi * f * n / fs;
        inRe += sine (n) * std::cos (w);
        inIm += sine (n) * std::sin (w);
        outRe += out.left[(size_t) n] * std::cos (w);
        outIm += out.left[(size_t) n] * std::sin (w);
    }

    const auto gain = std::hypot (outRe, outIm) / std::hypot (inRe, inIm);
    const auto phase = std::atan2 (outIm, outRe) - std::atan2 (inIm, inRe);
    EXPECT_NEAR (gain, 1.0, 0.02);
    // The remainder folds the difference into -pi to pi, so two angles a full turn apart count as
    // equal. A tolerance of 0.05 radians is about half a sample of the 64-sample period.
    EXPECT_NEAR (std::remainder (phase, 2.0 * veloxenPi), 0.0, 0.05);
}

TEST (ZARVeloxen, DryWetZeroPassesTheDrySignalWithThreeVoices)
{
    auto engine = makeEngine (44100.0f);
    ZARVeloxenSettings s;
    s.numVoices = 3;
    s.feedback = 0.8f;
    s.dryWet = 0.0f;
    auto noise = whiteNoise (9);
    // Records the noise as it is drawn, since renderEngine overwrites its own copy. One call per
    // sample in order keeps input[n] lined up with out.left[n].
    std::vector<float> input;
    const auto out = renderEngine (*engine, s, 22050, [&] (int)
                                   { input.push_back (noise (0)); return input.back(); });

    // After the 50 ms fade-in the three shares of a third add up to the input.
    for (int n = 4410; n < 22050; ++n)
        ASSERT_NEAR (out.left[(size_t) n], input[(size_t) n], 1.0e-5f) << n;
}

TEST (ZARVeloxen, VoicesFadeInOverFiftyMilliseconds)
{
    constexpr float fs = 48000.0f;
    auto engine = makeEngine (fs);
    ZARVeloxenSettings s;
    s.numVoices = 2;
    // 2400 samples. The three renders below run 1200, 1199 and 1 samples on the same engine, so
    // the ramp has to carry over block edges and render calls alike.
    const auto fadeSamples = (int) (fs * 0.05f);

    renderEngine (*engine, s, fadeSamples / 2, [] (int)
                  { return 0.0f; });
    EXPECT_NEAR (engine->getReadout().getVoice (1).activeGain.getCurrentValue(), 0.5f, 0.02f);

    renderEngine (*engine, s, fadeSamples - fadeSamples / 2 - 1, [] (int)
                  { return 0.0f; });
    // After 2399 samples the gain must still be short of 1; the next single sample has to land on
    // it exactly, not merely close to it.
    EXPECT_LT (engine->getReadout().getVoice (1).activeGain.getCurrentValue(), 1.0f);

    renderEngine (*engine, s, 1, [] (int)
                  { return 0.0f; });
    EXPECT_EQ (engine->getReadout().getVoice (1).activeGain.getCurrentValue(), 1.0f);
}

TEST (ZARVeloxen, VoicesThatAreOffCostNothing)
{
    auto engine = makeEngine (44100.0f);
    renderEngine (*engine, ZARVeloxenSettings {}, 512, [] (int)
                  { return 0.1f; });
    EXPECT_EQ (engine->getReadout().getSoundingVoices(), 1u);

    ZARVeloxenSettings three;
    three.numVoices = 3;
    // 4410 samples are 100 ms, twice the fade, so the added voices are fully on before the count
    // drops.
    renderEngine (*engine, three, 4410, [] (int)
                  { return 0.1f; });
    EXPECT_EQ (engine->getReadout().getSoundingVoices(), 3u);

    // Going to two fades voice 2 out; it stops being processed once silent.
    ZARVeloxenSettings two;
    two.numVoices = 2;
    // 1024 samples are about 23 ms, inside the 50 ms fade of 2205 samples, so the fading voice
    // still counts as sounding. The next 2048 bring the total to 3072, past its end.
    renderEngine (*engine, two, 1024, [] (int)
                  { return 0.1f; });
    EXPECT_EQ (engine->getReadout().getSoundingVoices(), 3u);
    renderEngine (*engine, two, 2048, [] (int)
                  { return 0.1f; });
    EXPECT_EQ (engine->getReadout().getSoundingVoices(), 2u);
}

TEST (ZARVeloxen, SpreadTunesVoicesByTheIntervalTable)
{
    // Semitones above the base pitch: the row is the voice count minus one, the column the voice.
    // Entries left out are zero and are not read, because v stays below the voice count.
    const int intervals[8][8] = {
        { 0 },
        { 0, 31 },
        { 0, 12, 31 },
        { 0, 12, 24, 31 },
        { 0, 7, 12, 24, 31 },
        { 0, 7, 12, 19, 24, 31 },
        { 0, 7, 12, 17, 19, 24, 31 },
        { 0, 5, 7, 12, 17, 19, 24, 31 },
    };

    // One engine serves all voice counts and spreads, so each render also checks that a single
    // block of 256 samples is enough to leave the previous tuning.
    auto engine = makeEngine (48000.0f);

    for (int voices = 2; voices <= 8; ++voices)
    {
        for (const float spread : { 1.0f, -1.0f })
        {
            ZARVeloxenSettings s;
            s.numVoices = (uint64_t) voices;
            s.frequency = 200.0f;
            s.spread = spread;
            s.modBypass = true;
            renderEngine (*engine, s, 256, [] (int)
                          { return 0.0f; });

            for (int v = 0; v < voices; ++v)
            {
                // A negative spread mirrors the intervals downwards. With two voices, voice 1 is
                // 31 semitones away: about 1198.6 Hz at spread 1 and about 33.4 Hz at spread -1.
                const auto expected = 200.0 * std::pow (2.0, spread * intervals[voices - 1][v] / 12.0);
                EXPECT_NEAR (engine->getReadout().getVoice (v).frequencyL / expected, 1.0, 1.0e-4) << voices << " voices, voice " << v;
            }
        }
    }
}

TEST (ZARVeloxen, WidthDetunesTheLinesOnlyOutsideScaleMode)
{
    auto engine = makeEngine (48000.0f);
    ZARVeloxenSettings s;
    s.modBypass = true;
    s.width = 1.0f;
    renderEngine (*engine, s, 256, [] (int)
                  { return 0.0f; });

    // A quarter semitone between the lines at full width and no spread.
    const auto& v = engine->getReadout().getVoice (0);
    EXPECT_NEAR (12.0 * std::log2 (v.frequencyL / v.frequencyR), 0.25, 1.0e-4);

    s.scaleMode = true;
    // The same engine was detuned just before, so this also shows that scale mode takes an
    // existing detune back to exactly 1 with the width still at full.
    renderEngine (*engine, s, 256, [] (int)
                  { return 0.0f; });
    EXPECT_EQ (engine->getReadout().getDetuneLeft(), 1.0f);
    EXPECT_EQ (engine->getReadout().getDetuneRight(), 1.0f);
}

TEST (ZARVeloxen, WidthGainsAndVoiceSides)
{
    struct Case
    {
        float width;
        float near, far;
    };

    // In each case near and far add up to 2, so width moves level from one side to the other:
    // 1.1715729 + 0.8284271 at half width.
    for (const auto& c : { Case { 0.0f, 1.0f, 1.0f }, Case { 0.5f, 1.1715729f, 0.8284271f }, Case { 1.0f, 2.0f, 0.0f } })
    {
        const auto gains = ZARVeloxenLaws::stereoWidth (c.width);
        EXPECT_NEAR (gains.near, c.near, 2.0e-3f) << c.width;
        EXPECT_NEAR (gains.far, c.far, 2.0e-3f) << c.width;
    }

    auto engine = makeEngine (44100.0f);
    ZARVeloxenSettings s;
    s.numVoices = 2;
    s.width = 1.0f;
    renderEngine (*engine, s, 512, [] (int)
                  { return 0.0f; });
    EXPECT_FLOAT_EQ (engine->getReadout().getVoice (0).gainL.getCurrentValue(), 2.0f);
    EXPECT_NEAR (engine->getReadout().getVoice (0).gainR.getCurrentValue(), 0.0f, 1.0e-6f);
    EXPECT_NEAR (engine->getReadout().getVoice (1).gainL.getCurrentValue(), 0.0f, 1.0e-6f);
    EXPECT_FLOAT_EQ (engine->getReadout().getVoice (1).gainR.getCurrentValue(), 2.0f);

    // With an odd count voice 0 moves to the centre, so its gains must return from 2 and 0 to 1
    // and 1 at the same full width.
    s.numVoices = 3;
    renderEngine (*engine, s, 512, [] (int)
                  { return 0.0f; });
    EXPECT_FLOAT_EQ (engine->getReadout().getVoice (0).gainL.getCurrentValue(), 1.0f);
    EXPECT_FLOAT_EQ (engine->getReadout().getVoice (0).gainR.getCurrentValue(), 1.0f);

    // The sides swap with the width's sign and come back with it, after blocks that kept it.
    const auto sideGains = [&]
    {
        const auto& v = engine->getReadout().getVoice (1);
        // The pair holds copies of the values, so atFull stays as it was while the engine renders
        // on.
        return std::pair { v.gainL.getCurrentValue(), v.gainR.getCurrentValue() };
    };
    const auto atFull = sideGains();
    // Without a difference between the sides, the swap checks below would pass even if nothing
    // swapped.
    ASSERT_NE (atFull.first, atFull.second);

    for (const auto width : { -1.0f, 1.0f })
    {
        s.width = width;
        renderEngine (*engine, s, 512, [] (int)
                      { return 0.0f; });
        // The second render repeats an unchanged width, so a side that flipped again or reset on a
        // block without a change would show up here.
        renderEngine (*engine, s, 512, [] (int)
                      { return 0.0f; });
        const auto gains = sideGains();
        EXPECT_FLOAT_EQ (gains.first, width > 0.0f ? atFull.first : atFull.second) << width;
        EXPECT_FLOAT_EQ (gains.second, width > 0.0f ? atFull.second : atFull.first) << width;
    }
}

TEST (ZARVeloxen, DampingCutoffs)
{
    // None: note 136, about 21.1 kHz, whatever the pitch.
    EXPECT_NEAR (ZARVeloxenLaws::dampingCutoff (1.0f / 100.0f, 1.0f, 0.0f), 21096.2f, 1.0f);
    // A pitch fifty times higher gives the same cutoff, which shows that without damping the pitch
    // plays no part.
    EXPECT_NEAR (ZARVeloxenLaws::dampingCutoff (1.0f / 5000.0f, 1.0f, 0.0f), 21096.2f, 1.0f);

    // Full: two octaves above the pitch, at most note 112.
    EXPECT_NEAR (ZARVeloxenLaws::dampingCutoff (1.0f / 100.0f, 1.0f, 1.0f), 400.0f, 0.1f);
    // Two octaves above 5000 Hz would be 20000 Hz, so here the upper limit decides; the 400 Hz for
    // a 100 Hz pitch lies well below it.
    EXPECT_NEAR (ZARVeloxenLaws::dampingCutoff (1.0f / 5000.0f, 1.0f, 1.0f), 5274.0f, 1.0f);

    // A half-length line (negative feedback) still counts the full pitch.
    EXPECT_NEAR (ZARVeloxenLaws::dampingCutoff (0.5f / 100.0f, 0.5f, 1.0f), 400.0f, 0.1f);
}

TEST (ZARVeloxen, FeedbackLaw)
{
    struct Case
    {
        int mode;
        // A negative normalisation marks a case where only the gain is checked. The gain is
        // signed: mode 1 expects -0.9995 at full feedback.
        float feedback, gain, normalisation;
    };

    for (const auto& c : { Case { 0, 0.0f, 0.0f, 1.0f }, Case { 0, 1.0f, 0.9995f, 0.3344f }, Case { 1, 1.0f, -0.9995f, 0.3344f },
                           Case { 2, 1.0f, 0.9995f, 0.4011f }, Case { 0, 0.5f, 0.70675f, -1.0f }, Case { 2, 0.5f, 0.89557f, -1.0f } })
    {
        const auto law = ZARVeloxenLaws::feedbackLaw (c.mode, c.feedback);
        EXPECT_NEAR (law.gain, c.gain, 2.0e-4f) << c.mode << " " << c.feedback;

        if (c.normalisation > 0.0f)
        {
            EXPECT_NEAR (law.normalisation, c.normalisation, 2.0e-4f) << c.mode << " " << c.feedback;
        }
    }

    // Mode 1 halves the line and inverts the wet signal; mode 2 inverts it as well. These are
    // compared exactly because they are plain constants, not results of rounding.
    EXPECT_EQ (ZARVeloxenLaws::feedbackLaw (1, 0.5f).delayFactor, 0.5f);
    EXPECT_EQ (ZARVeloxenLaws::feedbackLaw (1, 0.5f).wetPolarity, -1.0f);
    EXPECT_EQ (ZARVeloxenLaws::feedbackLaw (2, 0.5f).wetPolarity, -1.0f);
}

TEST (ZARVeloxen, AVoiceSwitchedBackOnTakesTheFeedbackItHadBefore)
{
    // A voice switched on starts from no feedback and ramps to the one the others have, though
    // the feedback setting has not moved since it was on last.
    auto engine = makeEngine (44100.0f);
    ZARVeloxenSettings s;
    s.feedback = 0.5f;
    const auto gain = ZARVeloxenLaws::feedbackLaw (s.flangerMode, s.feedback).gain;

    // Voice 1 goes on, off and on again while the feedback stays at 0.5, so its ramp can be
    // started only by the voice being switched on, not by a changed setting.
    for (const auto voices : { 2, 1, 2 })
    {
        s.numVoices = (uint64_t) voices;
        renderEngine (*engine, s, 2048, [] (int)
                      { return 0.0f; });
    }

    // Voice 0 stays on throughout and serves as the reference that voice 1 has to reach again.
    EXPECT_FLOAT_EQ (engine->getReadout().getVoice (0).feedbackGain.getCurrentValue(), gain);
    EXPECT_FLOAT_EQ (engine->getReadout().getVoice (1).feedbackGain.getCurrentValue(), gain);
}

TEST (ZARVeloxen, SequencerRetunesVoicesInTurnUnderAHannWindow)
{
    auto engine = makeEngine (44100.0f);
    ZARVeloxenSettings s;
    s.numVoices = 4;
    s.scaleMode = true;
    s.scaleType = 0;
    s.noteRatePeriod = 1000.0;
    s.modDepth = 1.0f;
    s.lfoRate = 3.0f;

    std::vector<int> order;
    std::vector<float> levelOfVoice0;

    for (int block = 0; block < 8000 / 100; ++block)
    {
        // The settings announce 100 samples, which the loop below then processes one at a time
        // before the next setSettings.
        s.numSamples = 100;
        engine->setSettings (s, false);

        for (int i = 0; i < 100; ++i)
        {
            float l = 0.0f, r = 0.0f;
            // Single samples let the loop read the trigger flag and the level after each one; with
            // longer blocks only the state at the block's end would be seen.
            engine->processBlock (&l, &r, 1);

            for (int v = 0; v < 4; ++v)
                if (engine->getReadout().getVoice (v).triggered)
                    order.push_back (v);

            levelOfVoice0.push_back (engine->getReadout().getVoice (0).level);
        }
    }

    // Guards the loop below, which would pass on an empty list. Five triggers are also enough for
    // the turn to wrap: 1, 2, 3, 0, 1.
    ASSERT_GE (order.size(), 5u);

    for (size_t i = 0; i < order.size(); ++i)
        EXPECT_EQ (order[i], (int) ((i + 1) % 4)) << i; // step 0 starts without a trigger

    // Voice 0 triggers at 4000 samples: its level peaks two steps later, inside a window with room on both sides.
    const auto peak = std::max_element (levelOfVoice0.begin() + 4000, levelOfVoice0.begin() + 8000) - levelOfVoice0.begin();
    // Four voices at 1000 samples a step give a window of 4000 samples, from 4000 to 8000, so its
    // middle is 6000. The tolerance allows for the flat top of a Hann window.
    EXPECT_NEAR ((double) peak, 6000.0, 30.0);
    EXPECT_NEAR (levelOfVoice0[4005], 0.0f, 0.01f);
}

TEST (ZARVeloxen, HostileInputStaysFiniteBoundedAndDecaysWithoutDenormals)
{
    constexpr float fs = 44100.0f;
    auto engine = makeEngine (fs);
    ZARVeloxenSettings s;
    s.numVoices = 8;
    s.feedback = 1.0f;
    s.dryWet = 1.0f;
    s.spread = 1.0f;
    s.damping = 0.5f;

    std::mt19937 rng (5);
    const float specials[] = { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                               -std::numeric_limits<float>::infinity(), 1.0e6f, -1.0e6f };

    std::vector<float> left (veloxenBlockSize), right (veloxenBlockSize);
    float peak = 0.0f;

    // Captures s by reference, so a setting changed between runs takes effect in the next. The
    // length is rounded up to whole blocks. A failed ASSERT leaves only this lambda, not the test.
    auto runBlocks = [&] (int numSamples, const std::function<float()>& next)
    {
        for (int done = 0; done < numSamples; done += veloxenBlockSize)
        {
            for (int i = 0; i < veloxenBlockSize; ++i)
            {
                // Left and right draw separately, so a NaN on one side can meet an infinity or a
                // finite value on the other.
                left[(size_t) i] = next();
                right[(size_t) i] = next();
            }

            s.numSamples = veloxenBlockSize;
            engine->setSettings (s, false);
            engine->processBlock (left.data(), right.data(), veloxenBlockSize);
            engine->applyOutputStage (left.data(), right.data(), veloxenBlockSize);

            for (auto x : { left, right })
                for (auto v : x)
                {
                    ASSERT_TRUE (std::isfinite (v));
                    // Accepts exact zero or a magnitude of at least the smallest normal float, and
                    // so rejects subnormals, which can slow processing heavily on many processors.
                    ASSERT_TRUE (v == 0.0f || std::abs (v) >= std::numeric_limits<float>::min()) << "denormal";
                    peak = std::max (peak, std::abs (v));
                }
        }
    };

    runBlocks ((int) fs * 30, [&]
               { return specials[rng() % 5]; });
    // The largest finite input is 1e6, so the bound leaves a factor of ten thousand for resonance
    // in eight voices at full feedback.
    EXPECT_LT (peak, 1.0e10f);

    // Feedback is still full here, so the tail dies away slowly through ever smaller values, where
    // subnormals would appear.
    runBlocks ((int) fs * 2, []
               { return 0.0f; });

    // Without feedback the tails drain to exact zeros.
    s.feedback = 0.0f;
    runBlocks ((int) fs * 3, []
               { return 0.0f; });

    // Processing is in place, so left still holds the output of the last block.
    for (auto v : left)
        EXPECT_EQ (v, 0.0f);
}

TEST (ZARVeloxen, ProcessingAllocatesNothing)
{
    auto engine = makeEngine (48000.0f);
    ZARVeloxenSettings s;
    std::vector<float> left (512, 0.1f), right (512, 0.1f);

    // Counting starts after the engine and the buffers exist, since building and preparing them
    // may allocate.
    ScopedAllocationCounter counter;

    // The settings cycle with different periods, so that mode, voice count, scale and limiter
    // change against each other from block to block. Voice counts run from 1 to 8 and scale mode
    // is on for the last five blocks of each ten.
    for (int block = 0; block < 40; ++block)
    {
        s.numVoices = (uint64_t) (1 + block % 8);
        s.scaleMode = block % 10 >= 5;
        s.scaleType = block % 19;
        s.rootNote = block % 12;
        s.noteRatePeriod = block % 3 == 0 ? 0.0 : 300.0;
        s.flangerMode = block % 3;
        s.stereoRandomize = block % 4 < 2;
        s.outputLimiterMode = block % 3;
        s.numSamples = 512;
        engine->setSettings (s, block % 7 == 0);

        if (block % 9 == 0)
            engine->syncLfoPhase (block * 1000.0);

        // The buffers are not refilled, so each block takes the previous block's output as its
        // input.
        engine->processBlock (left.data(), right.data(), 512);
        engine->applyOutputStage (left.data(), right.data(), 512);
    }

    EXPECT_EQ (counter.count(), 0);
}

// The voices run four, eight or sixteen lines at a time depending on the
// processor; every kernel must give the very same samples as the narrow one,
// including while voices fade in and out (runs of voices not in order) and in
// every mode.
TEST (ZARVeloxen, WideAndNarrowKernelsGiveTheSameSamples)
{
    if (ZARVeloxen::getKernelWidth() == 4)
        GTEST_SKIP() << "this processor runs the narrow kernel only";

    struct Case
    {
        int mode;
        bool scaleMode;
    };

    // Tries each doubling up to the processor's width: 8 alone, or 8 and then 16.
    for (int width = 8; width <= ZARVeloxen::getKernelWidth(); width *= 2)
    {
        for (const auto& c : { Case { ZARVeloxenSettings::classic, false }, Case { ZARVeloxenSettings::hollow, false },
                               Case { ZARVeloxenSettings::vapor, false }, Case { ZARVeloxenSettings::classic, true } })
        {
            // Fresh engines for each case, so no voice or line state carries over from the mode
            // before.
            auto narrow = makeEngine (48000.0f);
            auto wide = makeEngine (48000.0f);
            narrow->setKernelWidth (4);
            wide->setKernelWidth (width);

            std::mt19937 rng (11);
            std::uniform_real_distribution<float> noise (-0.5f, 0.5f);
            std::vector<float> l (veloxenBlockSize), r (veloxenBlockSize);

            // 40 blocks are 10240 samples, over four times the 2400-sample fade, so each voice
            // count is heard both while fading and once settled.
            for (int block = 0; block < 120; ++block)
            {
                ZARVeloxenSettings s;
                // 8, then 3 (five voices fade out around the three left), then 6.
                s.numVoices = (uint64_t) (block < 40 ? 8 : (block < 80 ? 3 : 6));
                s.frequency = 220.0f;
                s.spread = 0.4f;
                s.feedback = 0.8f;
                s.damping = 0.4f;
                s.width = -0.6f;
                s.modDepth = 0.7f;
                s.lfoRate = 2.0f;
                s.dryWet = 0.6f;
                s.flangerMode = c.mode;
                s.scaleMode = c.scaleMode;
                s.scaleType = c.scaleMode ? 3 : -1;
                s.noteRatePeriod = c.scaleMode ? 2000.0 : 0.0;
                s.numSamples = veloxenBlockSize;

                for (int i = 0; i < veloxenBlockSize; ++i)
                {
                    l[(size_t) i] = noise (rng);
                    r[(size_t) i] = noise (rng);
                }

                // Copied before processing, because the narrow engine overwrites l and r in place
                // and the wide one needs the same input.
                auto wl = l, wr = r;

                for (auto* engine : { narrow.get(), wide.get() })
                    engine->setSettings (s, false);

                narrow->processBlock (l.data(), r.data(), veloxenBlockSize);
                wide->processBlock (wl.data(), wr.data(), veloxenBlockSize);

                // Compared for equality without a tolerance, so a difference in rounding between
                // kernels fails. Blocks are checked one by one because state that drifts apart
                // would hide where it began.
                ASSERT_EQ (l, wl) << "width " << width << ", mode " << c.mode << ", block " << block;
                ASSERT_EQ (r, wr) << "width " << width << ", mode " << c.mode << ", block " << block;
            }
        }
    }
}

// The lines wrap at their end every 2^19 samples at 48 kHz: a pass whose taps
// straddle that end cannot read them side by side, and one whose writes cross
// it cannot write whole runs of a line. Two engines settled in
// silence for different lengths, so that the second one's lines wrap in the
// middle of the noise, must give the very same samples: nothing else differs.
TEST (ZARVeloxen, LinesWrappingInsideABlockSoundAsAnywhereElse)
{
    constexpr float fs = 48000.0f;
    constexpr int lineSize = 1 << 19;
    constexpr int noiseLength = 8192;

    // fixedComb bypasses the modulation, so the length of the silence can't show up as a different
    // modulation phase.
    auto s = fixedComb (40.0f, ZARVeloxenSettings::classic, 0.8f);
    s.numVoices = 8;
    s.spread = 0.6f;
    s.damping = 0.3f;
    s.dryWet = 0.5f;

    std::mt19937 rng (3);
    std::uniform_real_distribution<float> noise (-0.5f, 0.5f);
    std::vector<float> input (noiseLength);

    for (auto& x : input)
        x = noise (rng);

    auto soundAfterSilence = [&] (int silence)
    {
        // A new engine each time, so the write position at the start of the noise depends on the
        // silence alone. The noise has its own renderEngine call, which starts its blocks at the
        // same samples of the noise in both runs.
        auto engine = makeEngine (fs);
        renderEngine (*engine, s, silence, [] (int)
                      { return 0.0f; });
        return renderEngine (*engine, s, noiseLength, [&] (int i)
                             { return input[(size_t) i]; });
    };

    // The write position starts at 0: the second silence ends 3000 samples
    // before the lines' end, so their end falls inside a block of the noise.
    const auto settled = soundAfterSilence (veloxenBlockSize * 200);
    // The end comes 3000 samples into the noise, 184 samples into the block that starts at 2816.
    // The settled engine writes only up to sample 59392 and so never reaches the end.
    const auto wrapping = soundAfterSilence (lineSize - 3000);

    EXPECT_EQ (settled.left, wrapping.left);
    EXPECT_EQ (settled.right, wrapping.right);
    // Two silent renders would also be equal, so this makes sure there was sound to compare.
    EXPECT_GT (*std::max_element (settled.left.begin(), settled.left.end()), 0.1f);
}

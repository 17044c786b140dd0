/*
 * Checks the band-limited oscillator's waveforms, its phase and pitch bookkeeping, and that
 * producing samples does not allocate. Phase and increment are both measured in cycles, so an
 * increment of 0.01 means a period of 100 samples. Most waveform tests set up an oscillator at a
 * chosen phase and read one sample without moving it. The others step it with advance or
 * sampleAndAdvance, where the phase carries over from call to call.
 */
#include "dsp_routines/PolyBLEP.h"

#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
constexpr double piDouble = 3.14159265358979323846;

// Returns an oscillator placed exactly at the given phase, since nothing here advances it. The
// default width of 0.5 serves the tests that do not vary it.
PolyBLEP oscillator (int waveform, double increment, double phase, double width = 0.5)
{
    PolyBLEP osc;
    osc.setWaveform (waveform);
    osc.setIncrement (increment);
    osc.setPulseWidth (width);
    osc.setPhase (phase);
    return osc;
}
} // namespace

TEST (PolyBLEP, DefaultsAreASilentSineAt44100)
{
    PolyBLEP osc;
    EXPECT_EQ (osc.frequency(), 0.0);
    // With a frequency of 0 the phase stays at 0, so the second sample is the sine of 0 again.
    EXPECT_EQ (osc.sampleAndAdvance(), 0.0);
    EXPECT_EQ (osc.sampleAndAdvance(), 0.0);
    osc.setFrequency (441.0);
    EXPECT_DOUBLE_EQ (osc.frequency(), 441.0);
    // advance returns the phase after the step: 0 + 441 / 44100 = 0.01.
    EXPECT_DOUBLE_EQ (osc.advance(), 0.01);
}

// Values away from every jump and corner, where the residuals are 0: the naive shapes.
TEST (PolyBLEP, WaveformsAwayFromTheirEdges)
{
    struct Case
    {
        int waveform;
        double phase, width, expected;
    };
    // A small increment keeps the corrected region around each edge narrow, so that the phases
    // below lie outside it.
    const double dt = 1e-3;
    // Several rows show how a level follows from the width. A pulse of width 0.25 sits at 1.5 and
    // -0.5, and 0.25 * 1.5 - 0.75 * 0.5 = 0, so it has no mean. The rectified sines peak at 2 less
    // their mean, 2 / pi or 4 / pi. Halving the skewed triangle's width doubles its slope: 2 * 0.1
    // / 0.5 = 0.4 against 2 * 0.1 / 0.25 = 0.8.
    for (const auto& c : std::vector<Case> {
             { PolyBLEP::Sine, 0.25, 0.5, 1.0 },
             { PolyBLEP::Cosine, 0.5, 0.5, -1.0 },
             { PolyBLEP::Triangle, 0.125, 0.5, 0.5 },
             { PolyBLEP::Triangle, 0.6, 0.5, -0.4 },
             { PolyBLEP::Square, 0.25, 0.5, 1.0 },
             { PolyBLEP::Square, 0.75, 0.5, -1.0 },
             { PolyBLEP::Pulse, 0.1, 0.25, 1.5 },
             { PolyBLEP::Pulse, 0.5, 0.25, -0.5 },
             { PolyBLEP::Sawtooth, 0.25, 0.5, 0.5 },
             { PolyBLEP::Sawtooth, 0.75, 0.5, -0.5 },
             { PolyBLEP::Ramp, 0.25, 0.5, 0.5 },
             { PolyBLEP::SkewedTriangle, 0.1, 0.5, 0.4 },
             { PolyBLEP::SkewedTriangle, 0.1, 0.25, 0.8 },
             { PolyBLEP::ThreeLevelSquare, 0.0, 0.5, 0.0 },
             { PolyBLEP::HalfRectifiedSine, 0.25, 0.5, 2.0 - 2.0 / piDouble },
             { PolyBLEP::HalfRectifiedSine, 0.75, 0.5, -2.0 / piDouble },
             { PolyBLEP::FullRectifiedSine, 0.25, 0.5, 2.0 - 4.0 / piDouble },
             { PolyBLEP::TrianglePulse, 0.4, 0.5, 0.3 },
             { PolyBLEP::TrianglePulse, 0.6, 0.5, -0.5 },
             { PolyBLEP::Trapezoid, 0.25, 0.5, 1.0 },
             { PolyBLEP::Trapezoid, 0.0625, 0.5, 0.5 },
             { PolyBLEP::VariableTrapezoid, 0.25, 0.5, 1.0 },
             { PolyBLEP::VariableTrapezoid, 0.0625, 0.5, 0.5 },
         })
        EXPECT_NEAR (oscillator (c.waveform, dt, c.phase, c.width).sample(), c.expected, 1e-12)
            << "waveform " << c.waveform << " at " << c.phase;
}

TEST (PolyBLEP, JumpsAreMetHalfway)
{
    // Square at phase 0: 1 + blep (0) = 0, midway through the jump from -1 to 1.
    EXPECT_NEAR (oscillator (PolyBLEP::Square, 0.01, 0.0).sample(), 0.0, 1e-15);
    // 25 increments away from either jump the residual is exactly 0, so equality is exact.
    EXPECT_EQ (oscillator (PolyBLEP::Square, 0.01, 0.25).sample(), 1.0);
    // Just before and after the saw's jump at half a cycle the residual pulls the two sides together.
    const double before = oscillator (PolyBLEP::Sawtooth, 0.01, 0.499).sample();
    // Both phases are a tenth of an increment from the jump, where the naive saw would read 0.998
    // and -0.998.
    const double after = oscillator (PolyBLEP::Sawtooth, 0.01, 0.501).sample();
    EXPECT_NEAR (before, -after, 1e-12);
    EXPECT_LT (std::fabs (before), 0.2) << "instead of the naive 1";
}

TEST (PolyBLEP, AtAQuarterOfTheSampleRateEveryWaveformIsASine)
{
    // The second harmonic of a tone at 0.25 cycles per sample already lies at half the sample
    // rate. The sine therefore replaces every number from 0 to 15, even 14, which selects no
    // waveform at lower pitches.
    for (int waveform = 0; waveform < 16; ++waveform)
        for (const double increment : { 0.25, 0.3, 0.49 })
        {
            const auto osc = oscillator (waveform, increment, 0.1);
            EXPECT_DOUBLE_EQ (osc.sample(), std::sin (2.0 * piDouble * 0.1)) << waveform;
        }

    // Below it an unknown waveform is silent.
    EXPECT_EQ (oscillator (14, 0.01, 0.3).sample(), 0.0);
    EXPECT_EQ (oscillator (-1, 0.01, 0.3).sample(), 0.0);
}

TEST (PolyBLEP, SetPhaseKeepsTheFractionAndReturnsTheWholeCycles)
{
    struct Case
    {
        double v, phase, result;
    };
    // Negative input is lifted by 1 plus its whole cycles, and that count is returned: -2.5 + 3 =
    // 0.5. For -1.0 this gives -1 + 2 = 1, so the phase may be exactly 1 until the next advance.
    for (const auto& c : { Case { 2.75, 0.75, 2.0 }, Case { -0.25, 0.75, 1.0 }, Case { -1.0, 1.0, 2.0 }, Case { 0.5, 0.5, 0.0 }, Case { -2.5, 0.5, 3.0 } })
    {
        PolyBLEP osc;
        EXPECT_EQ (osc.setPhase (c.v), c.result) << c.v;
        osc.setIncrement (0.0);
        // Advancing by 0 reads the phase back, but also wraps it, which turns a phase of 1 into 0.
        EXPECT_DOUBLE_EQ (osc.advance(), c.phase == 1.0 ? 0.0 : c.phase) << c.v;
    }

    PolyBLEP osc;
    osc.setPhase (0.9);
    osc.setIncrement (0.2);
    // 0.9 + 0.2 = 1.1 wraps to 0.1; the rounding of the subtraction is why this is not an exact
    // comparison.
    EXPECT_NEAR (osc.advance(), 0.1, 1e-12);
}

TEST (PolyBLEP, SkewedTriangleLimitsItsWidth)
{
    for (const double phase : { 0.0, 0.2, 0.49995, 0.7, 0.99 })
    {
        // Widths 0 and 1 must act exactly like the limits 1e-4 and 0.9999, so the samples are
        // compared for equality. The phase 0.49995 is half the upper limit.
        EXPECT_EQ (oscillator (PolyBLEP::SkewedTriangle, 0.01, phase, 0.0).sample(), oscillator (PolyBLEP::SkewedTriangle, 0.01, phase, 1e-4).sample());
        EXPECT_EQ (oscillator (PolyBLEP::SkewedTriangle, 0.01, phase, 1.0).sample(), oscillator (PolyBLEP::SkewedTriangle, 0.01, phase, 0.9999).sample());
    }
}

TEST (PolyBLEP, SampleRateChangesKeepThePitch)
{
    PolyBLEP osc;
    osc.setSampleRate (48000.0);
    osc.setFrequency (480.0);
    // The setter returns the new increment: 480 / 48000 = 0.01 becomes 480 / 96000 = 0.005, while
    // the frequency is kept.
    EXPECT_DOUBLE_EQ (osc.setSampleRate (96000.0), 0.005);
    EXPECT_DOUBLE_EQ (osc.frequency(), 480.0);
    EXPECT_DOUBLE_EQ (osc.setSampleRate (0.0), 0.005) << "ignored";
    EXPECT_DOUBLE_EQ (osc.setSampleRate (-1.0), 0.005);
}

TEST (PolyBLEP, ZeroMeanWaveformsAndNoAllocation)
{
    // Over whole cycles the rectified sines, the pulse and the triangle pulse average to about 0.
    for (const int waveform : { (int) PolyBLEP::Pulse, (int) PolyBLEP::HalfRectifiedSine, (int) PolyBLEP::FullRectifiedSine, (int) PolyBLEP::Sawtooth, (int) PolyBLEP::Triangle })
    {
        PolyBLEP osc;
        osc.setWaveform (waveform);
        osc.setPulseWidth (0.3);
        // A period of 200 samples makes the 2000 samples below exactly ten cycles; a partial cycle
        // would leave its own offset in the mean.
        osc.setIncrement (1.0 / 200.0);

        ScopedAllocationCounter counter;
        double sum = 0;
        for (int i = 0; i < 2000; ++i)
            sum += osc.sampleAndAdvance();
        EXPECT_EQ (counter.count(), 0);
        EXPECT_NEAR (sum / 2000.0, 0.0, 1e-3) << waveform;
    }
}

/*
 * Checks ZARMultiFilter against closed-form maths and against copies of itself. Measured sine
 * responses are held to analog prototypes, and paired filters given the same signal must agree,
 * often bit for bit. Filters come from makeFilter with a design still pending, which is carried
 * out as samples run, so the tests advance a filter before they read its coefficients or phase
 * times. The glide tests take a one-pole glide out with getOnePoleGlide, step or retarget it
 * outside the filter, return it with setOnePoleGlide and compare the result with a twin that did
 * everything itself.
 */
#include "engine/dsp/ZARMultiFilter.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <random>
#include <vector>

namespace
{
using cd = std::complex<double>;
constexpr double multiFilterPi = 3.14159265358979323846;
constexpr float fs = 48000.0f;

// Returns a filter that sits on its settings with no ramp running, but whose coefficients are not
// worked out until the first sample. A test that reads coefficients or phase times must therefore
// advance it once first.
ZARMultiFilter makeFilter (int type, float cutoff, float q = ZARMultiFilter::defaultQ, float gain = 1.0f,
                           float sampleRate = fs)
{
    ZARMultiFilter filter;
    filter.prepare (sampleRate, 512.0f);
    filter.reset();
    filter.setTypeAndCutoff (type, cutoff, true);
    // Q and gain are written straight into the parameters, past setTypeAndCutoff, so the design
    // has to be requested by hand below. Setting current and target together keeps either from
    // ramping.
    filter.parameters[ZARMultiFilter::qIndex].setCurrentAndTargetValue (q);
    filter.parameters[ZARMultiFilter::gainIndex].setCurrentAndTargetValue (gain);
    filter.needsDesign = true;
    return filter;
}

/** Complex response at a bin-aligned frequency, measured by running a sine
    through the filter and projecting input and output onto it. */
cd measureResponse (ZARMultiFilter& filter, double frequency, double sampleRate = fs)
{
    // One second of signal lets the start-up transient die away, so only the steady state is
    // projected.
    const int warmUp = (int) sampleRate;
    // At 48000 Hz this is 9600 samples, or 0.2 s, which holds 40 periods of 200 Hz. Over whole
    // periods the mirrored frequency of the real sine sums to zero; a frequency off the 5 Hz grid
    // would leak into the result.
    const int analysis = (int) sampleRate / 10 * 2; // whole periods of multiples of 5 Hz
    const auto w = 2.0 * multiFilterPi * frequency / sampleRate;
    cd in, out;

    for (int n = 0; n < warmUp + analysis; ++n)
    {
        const auto x = std::sin (w * n);
        // processSample works in place, so the input is kept in x and the sample holds the output
        // afterwards. The input sum uses the same float rounding that the filter saw.
        auto sample = (float) x;
        filter.processSample (sample);

        if (n >= warmUp)
        {
            const auto basis = std::polar (1.0, -w * n);
            in += (double) (float) x * basis;
            out += (double) sample * basis;
        }
    }

    // Dividing cancels the window length and the sine's own phase, which both sums share. What
    // remains is gain as the magnitude and phase shift as the angle.
    return out / in;
}

// Bilinear designs match their analog prototype at the pre-warped frequency.
cd expectedResponse (int type, double f, double fc, double Q, double gain)
{
    // Frequency relative to the cutoff after bilinear warping: exactly 1 at the cutoff, but about
    // 11.7 rather than 10 for 10000 Hz against 1000 Hz. The rate is fixed to fs, so a filter
    // prepared at another rate can't be compared with this.
    const auto omega = std::tan (multiFilterPi * f / fs) / std::tan (multiFilterPi * fc / fs);
    const cd s (0.0, omega);
    // Gain is a linear factor and A its square root. For the bell at the cutoff s is j, so the
    // fraction reduces to (A / Q) / (1 / (A * Q)) = A * A, the full gain.
    const auto A = std::sqrt (gain);
    const auto rootA = std::sqrt (A);
    const auto den = s * s + s / Q + 1.0;

    switch (type)
    {
        case 0:
            return 1.0 / den;
        case 1:
            return s / den;
        case 2:
            return s * s / den;
        case 3:
            return (s * s + 1.0) / den;
        case 4:
            return (s * s + s * (A / Q) + 1.0) / (s * s + s / (A * Q) + 1.0);
        case 5:
            // At zero frequency this gives A * A, the full gain, and far above the cutoff it tends
            // to 1. The next case is its mirror image, with the gain at the top.
            return A * (s * s + (rootA / Q) * s + A) / (A * s * s + (rootA / Q) * s + 1.0);
        case 6:
            return A * (A * s * s + (rootA / Q) * s + 1.0) / (s * s + (rootA / Q) * s + A);
        case 7:
            return (s / Q) / den;
        case 8:
            return (s * s - s / Q + 1.0) / den;
        case 9:
            // The first-order types have no resonance, so Q and gain play no part from here on.
            return 1.0 / (s + 1.0);
        case 10:
            return s / (s + 1.0);
        case 11:
            return (1.0 - s) / (1.0 + s);
        default:
            return 0.0;
    }
}

// A fixed seed makes equal calls return the same signal, so two filters can be compared exactly.
// Different seeds keep a warm-up signal distinct from the one under test.
std::vector<float> noise (int n, unsigned seed = 1)
{
    std::mt19937 rng (seed);
    std::uniform_real_distribution<float> dist (-1.0f, 1.0f);
    std::vector<float> v ((size_t) n);

    for (auto& x : v)
        x = dist (rng);

    return v;
}

// The signal is taken by value, so the caller's input stays intact for a second filter. The filter
// is taken by reference and carries its state and ramps on into the next call.
std::vector<float> run (ZARMultiFilter& filter, std::vector<float> signal)
{
    for (auto& x : signal)
        filter.processSample (x);

    return signal;
}
} // namespace

// One row of the response test. The type numbers are those of the switch in expectedResponse, and
// gain is linear, so 4 is a boost and 0.25 a cut.
struct FilterResponseCase
{
    int type;
    float Q;
    float gain;
};

class ZARFilterResponseTest : public ::testing::TestWithParam<FilterResponseCase>
{
};

TEST_P (ZARFilterResponseTest, SineGainAndPhaseMatchTheClosedForm)
{
    const auto [type, Q, gain] = GetParam();
    constexpr double fc = 1000.0;

    for (double f : { fc, 100.0, 10000.0, 3000.0 })
    {
        // A new filter for each frequency, so nothing left over from the previous sine reaches the
        // measurement.
        auto filter = makeFilter (type, (float) fc, Q, gain);
        const auto measured = measureResponse (filter, f);
        const auto expected = expectedResponse (type, f, fc, Q, gain);

        // The tolerance is relative above a gain of 1 and absolute below it. The notch needs this:
        // its expected value at the cutoff is zero, where a purely relative bound would allow no
        // error at all.
        EXPECT_NEAR (std::abs (measured), std::abs (expected), 2.0e-4 * std::max (1.0, std::abs (expected)))
            << "type " << type << " at " << f << " Hz";
        // The distance between the complex values also catches phase errors. For the all-pass
        // types 8 and 11 the magnitude is 1 at every frequency, so the check above says nothing
        // about their phase.
        EXPECT_LT (std::abs (measured - expected), 5.0e-4 * std::max (1.0, std::abs (expected)))
            << "type " << type << " at " << f << " Hz";
    }
}

INSTANTIATE_TEST_SUITE_P (AllTypes, ZARFilterResponseTest,
                          ::testing::Values (FilterResponseCase { 0, 0.70710677f, 1.0f },
                                             FilterResponseCase { 0, 4.0f, 1.0f },
                                             FilterResponseCase { 1, 2.0f, 1.0f },
                                             FilterResponseCase { 2, 0.70710677f, 1.0f },
                                             FilterResponseCase { 3, 0.70710677f, 1.0f },
                                             FilterResponseCase { 4, 1.0f, 4.0f },
                                             FilterResponseCase { 4, 2.0f, 0.25f },
                                             FilterResponseCase { 5, 0.70710677f, 4.0f },
                                             FilterResponseCase { 6, 0.70710677f, 0.5f },
                                             FilterResponseCase { 7, 2.0f, 1.0f },
                                             FilterResponseCase { 8, 0.70710677f, 1.0f },
                                             FilterResponseCase { 9, 0.70710677f, 1.0f },
                                             FilterResponseCase { 10, 0.70710677f, 1.0f },
                                             FilterResponseCase { 11, 0.70710677f, 1.0f }));

TEST (ZARMultiFilterTest, LandmarkGainsAtTheCutoff)
{
    auto gainAtCutoff = [] (int type, float Q = ZARMultiFilter::defaultQ, float gain = 1.0f)
    {
        auto filter = makeFilter (type, 1000.0f, Q, gain);
        return std::abs (measureResponse (filter, 1000.0));
    };

    // At the cutoff s * s + 1 vanishes and the second-order low pass is 1 / (s / Q), whose
    // magnitude is Q itself. The expected value thus also ties defaultQ to the square root of one
    // half.
    EXPECT_NEAR (gainAtCutoff (0), std::sqrt (0.5), 1.0e-4); // -3 dB
    EXPECT_NEAR (gainAtCutoff (2), std::sqrt (0.5), 1.0e-4);
    EXPECT_NEAR (gainAtCutoff (1, 3.0f), 3.0, 1.0e-3);              // peak gain Q
    EXPECT_NEAR (gainAtCutoff (7, 3.0f), 1.0, 1.0e-4);              // 0 dB peak
    EXPECT_LT (gainAtCutoff (3), 1.0e-3);                           // notch
    EXPECT_NEAR (gainAtCutoff (4, 1.0f, 4.0f), 4.0, 1.0e-3);        // bell: gain
    // With a gain of 4, A is 2, and at the cutoff the two halves of the shelf's fraction have
    // equal magnitude, so only the leading A is left.
    EXPECT_NEAR (gainAtCutoff (5, 0.70710677f, 4.0f), 2.0, 1.0e-3); // shelves: half way in dB
    EXPECT_NEAR (gainAtCutoff (8), 1.0, 1.0e-4);
    EXPECT_NEAR (gainAtCutoff (9), std::sqrt (0.5), 1.0e-4);
    EXPECT_NEAR (gainAtCutoff (10), std::sqrt (0.5), 1.0e-4);
    EXPECT_NEAR (gainAtCutoff (11), 1.0, 1.0e-4);
}

TEST (ZARMultiFilterTest, PhaseTimeMatchesMeasuredPhaseOfASine)
{
    for (int type : { 0, 2, 8, 9, 10, 11 })
    {
        for (double f : { 200.0, 1000.0, 5000.0 })
        {
            auto filter = makeFilter (type, 1000.0f);
            // Phase over angular frequency gives seconds, negative for a lag. The measurement also
            // runs the filter, so its design is in place when getPhaseTime is called below.
            const auto measuredSeconds = std::arg (measureResponse (filter, f)) / (2.0 * multiFilterPi * f);

            // A phase of exactly half a turn may come out as either sign.
            const auto difference = std::remainder (filter.getPhaseTime ((float) f) - measuredSeconds, 1.0 / f);
            // The remainder drops whole periods: at 1000 Hz, +0.5 ms and -0.5 ms differ by 1 ms,
            // one full period, and count as equal.
            EXPECT_NEAR (difference, 0.0, 1.0e-8) << type << " at " << f;
        }
    }
}

TEST (ZARMultiFilterTest, PhaseTimeAtLowFrequencyMatchesMeasuredGroupDelay)
{
    // Low passes only, because the delay below is divided by the sum of the impulse response, its
    // gain at zero frequency. A high pass would make that sum vanish.
    for (int type : { 0, 9 })
    {
        auto filter = makeFilter (type, 1000.0f);
        std::vector<float> impulse (20000, 0.0f);
        impulse[0] = 1.0f;
        const auto response = run (filter, impulse);

        double sum = 0.0, weighted = 0.0;

        for (size_t n = 0; n < response.size(); ++n)
        {
            sum += response[n];
            weighted += (double) n * response[n];
        }

        // The centre of gravity of the impulse response is the group delay at zero frequency, in
        // samples. At 5 Hz, far below the cutoff, phase delay and group delay nearly coincide; for
        // the one-pole type both are about 7.6 samples, or 159 microseconds.
        const auto groupDelaySeconds = weighted / sum / fs;
        EXPECT_NEAR (-filter.getPhaseTime (5.0f), groupDelaySeconds, 0.002 * groupDelaySeconds) << type;
    }
}

TEST (ZARMultiFilterTest, OnePoleLowPassLagsAnEighthPeriodAtItsCutoff)
{
    for (float fc : { 100.0f, 1000.0f, 5000.0f })
    {
        auto filter = makeFilter (9, fc);
        float x = 0.0f;
        // One silent sample makes the filter carry out its pending design without putting any
        // signal into its state.
        filter.processSample (x);
        // A one-pole low pass turns the phase by -45 degrees at its cutoff, an eighth of a period:
        // -125 microseconds at 1000 Hz. The tolerance scales with the period, so each cutoff is
        // held equally tightly.
        EXPECT_NEAR (filter.getPhaseTime (fc), -1.0 / (8.0 * fc), 1.0e-4 / fc) << fc;
    }
}

TEST (ZARMultiFilterTest, PhaseTimeAboveNyquistIsTakenAtNyquist)
{
    auto filter = makeFilter (9, 1000.0f);
    float x = 0.0f;
    filter.processSample (x);
    EXPECT_EQ (filter.getPhaseTime (40000.0f), filter.getPhaseTime (24000.0f));
    // A bilinear one-pole low pass has a zero at Nyquist, where the response vanishes and a phase
    // is hard to define. The result must still be a finite number.
    EXPECT_TRUE (std::isfinite (filter.getPhaseTime (24000.0f)));
}

TEST (ZARMultiFilterTest, DesignUsesTheRationalTangent)
{
    // Near Nyquist the rational tangent differs measurably from std::tan.
    const double fc = 20000.0;
    auto filter = makeFilter (9, (float) fc);
    float x = 0.0f;
    filter.processSample (x);

    const auto t = multiFilterPi * fc / fs;
    const auto t2 = t * t;
    // Must mirror the filter's own tangent term for term, in double precision; the bound of 1e-15
    // below leaves no room for another approximation.
    const auto pade = t * (135135.0 + t2 * (-17325.0 + t2 * (378.0 - t2))) / (135135.0 + t2 * (-62370.0 + t2 * (3150.0 - 28.0 * t2)));
    const auto exact = std::tan (t);

    // The bilinear one-pole low pass has b0 = t / (t + 1), where t is the warped cutoff. At 20000
    // Hz the tangent is about 3.73 and b0 about 0.789.
    EXPECT_NEAR (filter.coefficients.b0, pade / (pade + 1.0), 1.0e-15);
    // Shows that the check above can tell the two tangents apart: they differ here by far more
    // than its tolerance.
    EXPECT_GT (std::abs (filter.coefficients.b0 - exact / (exact + 1.0)), 1.0e-12);
}

TEST (ZARMultiFilterTest, UnsetFilterIsALowPassAtTheClampedDefaultCutoff)
{
    ZARMultiFilter unset;
    unset.prepare (44100.0f, 512.0f);
    unset.reset();
    // The limit at 44100 Hz lies just below Nyquist, 22050 Hz. The reference filter is set to this
    // very number, so equal output shows that the untouched filter runs there as type 0.
    EXPECT_FLOAT_EQ (unset.maxCutoff, 21939.75f);

    auto reference = makeFilter (0, 21939.75f, ZARMultiFilter::defaultQ, 1.0f, 44100.0f);
    const auto input = noise (2000);
    EXPECT_EQ (run (unset, input), run (reference, input));
}

TEST (ZARMultiFilterTest, CutoffsAreClampedToSafeRange)
{
    const auto input = noise (4000);

    auto tooHigh = makeFilter (0, 1.0e9f);
    auto atMax = makeFilter (0, tooHigh.maxCutoff);
    const auto high = run (tooHigh, input);
    // Exact equality means the two cutoffs lead to the same design, not merely to similar ones.
    EXPECT_EQ (high, run (atMax, input));

    auto tooLow = makeFilter (0, -50.0f);
    auto atMin = makeFilter (0, 2.5f);
    EXPECT_EQ (run (tooLow, input), run (atMin, input));

    // A NaN that reached the coefficients would enter the recursive state and spoil the outputs
    // after it, so the whole run is checked.
    auto notANumber = makeFilter (2, std::nanf (""));

    for (auto y : run (notANumber, input))
        ASSERT_TRUE (std::isfinite (y));
}

TEST (ZARMultiFilterTest, SwitchingOrderClearsTheState)
{
    const auto before = noise (500, 3);
    const auto after = noise (500, 4);

    // Types 0 and 9 differ in order, so state left by one has no meaning for the other. The cutoff
    // stays the same and is set at once, leaving old state as the only thing that could separate
    // the switched filter from a fresh one.
    auto switched = makeFilter (0, 500.0f);
    run (switched, before);
    switched.setTypeAndCutoff (9, 500.0f, true);

    auto fresh = makeFilter (9, 500.0f);
    EXPECT_EQ (run (switched, after), run (fresh, after));

    // And back from first to second order.
    auto back = makeFilter (9, 500.0f);
    run (back, before);
    back.setTypeAndCutoff (0, 500.0f, true);
    auto freshLowPass = makeFilter (0, 500.0f);
    EXPECT_EQ (run (back, after), run (freshLowPass, after));
}

TEST (ZARMultiFilterTest, SwitchingWithinAnOrderKeepsTheState)
{
    const auto before = noise (500, 3);
    const auto after = noise (500, 4);

    auto switched = makeFilter (0, 500.0f);
    run (switched, before);
    switched.setTypeAndCutoff (2, 500.0f, true);

    auto fresh = makeFilter (2, 500.0f);
    // Both filters have the same design by now, so a different first output can only come from the
    // state that the switched one kept. The fresh one starts from silence.
    EXPECT_NE (run (switched, after)[0], run (fresh, after)[0]);
}

TEST (ZARMultiFilterTest, CutoffRampsEvenlyInPitch)
{
    auto filter = makeFilter (0, 500.0f);
    float x = 0.0f;
    // Settles the first design at 500 Hz, so the ramp below starts from a filter at rest.
    filter.processSample (x);

    filter.setTypeAndCutoff (0, 2000.0f, false);
    const auto ramp = ZARDSPBase<4>::getRampLength (fs);

    for (int i = 0; i < ramp / 2; ++i)
        filter.processSample (x);

    // Half way through a multiplicative ramp from 500 to 2000 Hz lies 1000 Hz.
    EXPECT_NEAR (filter.parameters[ZARMultiFilter::cutoffIndex].getCurrentValue(), 1000.0f, 3.0f);

    // Starting at ramp / 2 makes both loops together run exactly the ramp length, also when it is
    // odd.
    for (int i = ramp / 2; i < ramp; ++i)
        filter.processSample (x);

    EXPECT_FALSE (filter.needsDesign);
    auto reference = makeFilter (0, 2000.0f);
    filter.reset();
    const auto input = noise (300);
    // Bit equality requires the ramp to end exactly on 2000 Hz; a rounding remainder in the last
    // step would show up here.
    EXPECT_EQ (run (filter, input), run (reference, input));
}

// Designing every few samples and gliding in between must sound like a design
// per sample: up and down sweeps of each one-pole type at the flanger's
// interval, and of a second-order type at a shorter one.
TEST (ZARMultiFilterTest, GlidedDesignTracksAPerSampleDesignDuringARamp)
{
    for (const auto& [type, interval] : { std::pair { 9, 32 }, std::pair { 10, 32 }, std::pair { 9, 16 }, std::pair { 0, 16 } })
    {
        for (const auto& [from, to] : { std::pair { 200.0f, 6000.0f }, std::pair { 6000.0f, 40.0f } })
        {
            auto exact = makeFilter (type, from);
            auto glided = makeFilter (type, from);
            // Only this filter gets a design interval. The other stays as makeFilter left it and
            // serves as the measure.
            glided.setDesignInterval (interval);

            const auto input = noise (4000, 5);
            std::vector<float> a, b;

            // Retargeted every 100 samples, so glides are cut short as in a sweep.
            for (int block = 0; block < 40; ++block)
            {
                // Targets are spaced evenly in pitch, and the last block reaches the end exactly.
                // From 200 to 6000 Hz each block multiplies the cutoff by 30 to the power 1/40, so
                // the first target is about 218 Hz.
                const auto cutoff = from * std::pow (to / from, (float) (block + 1) / 40.0f);
                exact.setTypeAndCutoff (type, cutoff, false);
                glided.setTypeAndCutoff (type, cutoff, false);
                const std::vector<float> part (input.begin() + block * 100, input.begin() + (block + 1) * 100);
                const auto x = run (exact, part);
                const auto y = run (glided, part);
                a.insert (a.end(), x.begin(), x.end());
                b.insert (b.end(), y.begin(), y.end());
            }

            double signal = 0.0, error = 0.0;

            for (size_t i = 0; i < a.size(); ++i)
            {
                signal += (double) a[i] * a[i];
                error += ((double) a[i] - b[i]) * ((double) a[i] - b[i]);
            }

            // The ratio is one of energies, so -80 dB means an error energy below 1e-8 of the
            // signal's, or 1e-4 in amplitude.
            EXPECT_LT (10.0 * std::log10 (error / signal), -80.0) << type << " every " << interval << ", " << from << " to " << to;

            // Once the ramp ends both land on the same design.
            run (exact, noise (400));
            run (glided, noise (400));
            EXPECT_FALSE (glided.needsDesign);
            EXPECT_EQ (glided.coefficients.a1, exact.coefficients.a1);
        }
    }
}

// An owner running many one-pole filters side by side lands their glides
// itself and hands them back; the filter must go on exactly as if it had run
// every sample: through a retarget, to the end of the ramp and after it.
TEST (ZARMultiFilterTest, GlidesLandedByTheOwnerGoOnAsTheFilterWould)
{
    // Runs of 70 samples hand glides over mid-way; runs of 64 end on a landing,
    // which the owner lands without planning the next glide.
    for (const int runLength : { 70, 64 })
        for (const int type : { ZARIIRFilter::onePoleLowPass, ZARIIRFilter::onePoleHighPass })
        {
            // One filter advances by itself on every sample and is the reference. The other is
            // stepped outside for whole runs, so both must have the same interval and ramp
            // settings.
            auto own = makeFilter (type, 300.0f);
            auto handed = makeFilter (type, 300.0f);

            for (auto* f : { &own, &handed })
            {
                f->setDesignInterval (32);
                f->parameters[ZARMultiFilter::cutoffIndex].reset (300);
            }

            int handedOver = 0, starts = 0, landedLast = 0;

            for (const float cutoff : { 5000.0f, 900.0f, 900.0f })
            {
                own.setTypeAndCutoff (type, cutoff, false);
                handed.setTypeAndCutoff (type, cutoff, false);

                for (int n = 0; n < 300;)
                {
                    ZARMultiFilter::OnePoleGlide glide;

                    // When no glide can be handed out, both filters advance by one sample on their
                    // own and the question is put again, which keeps them in step.
                    if (! handed.getOnePoleGlide (glide))
                    {
                        own.advanceCoefficients();
                        handed.advanceCoefficients();
                        ++n;
                        continue;
                    }

                    // Run by hand: a start, steps, landings and new plans.
                    auto b0 = handed.coefficients.b0, a1 = handed.coefficients.a1;
                    auto db0 = handed.getGlideStep().b0, da1 = handed.getGlideStep().a1;
                    // Index within this run of the next sample that needs more than a plain step.
                    // A glide about to start must be planned before its first step, hence 0; a
                    // running one first has its plain samples to go.
                    auto eventAt = glide.starting ? 0 : handed.getPlainSamples();
                    starts += glide.starting ? 1 : 0;
                    int k = 0;

                    for (; k < runLength && n + k < 300; ++k)
                    {
                        own.advanceCoefficients();

                        // A landing on the run's last sample only lands. The run is then handed
                        // back with nothing remaining, and the next glide is left to be planned
                        // later.
                        if (k == eventAt && k == runLength - 1 && ! glide.starting)
                        {
                            ZARMultiFilter::landOnePoleGlide (glide, b0, a1, db0, da1);
                            eventAt = -1;
                            ++landedLast;
                        }
                        else if (k == eventAt)
                        {
                            const auto next = ZARMultiFilter::runOnePoleGlide (glide, b0, a1, db0, da1);
                            // The returned count is relative to k. Without a further event the
                            // index becomes -1, which k never equals, so the rest of the run takes
                            // plain steps.
                            eventAt = next > 0 ? k + next : -1;
                        }
                        else
                        {
                            b0 += db0;
                            a1 += da1;
                        }
                    }

                    // The count handed back includes the landing itself: after 70 samples with the
                    // landing due at index 95, samples 70 to 95 remain, which is 26. Zero says
                    // that no landing is pending.
                    handed.setOnePoleGlide (glide, b0, a1, db0, da1, eventAt < 0 ? 0 : eventAt - k + 1);
                    n += k;
                    ++handedOver;

                    EXPECT_EQ (handed.coefficients.b0, own.coefficients.b0) << type << ", " << cutoff << ", sample " << n;
                    // Only b0 and a1 were stepped outside, so a matching b1 has to be supplied by
                    // the filter when it takes the glide back.
                    EXPECT_EQ (handed.coefficients.b1, own.coefficients.b1);
                    EXPECT_EQ (handed.coefficients.a1, own.coefficients.a1);
                    EXPECT_EQ (handed.needsDesign, own.needsDesign);
                }
            }

            // Guards on the test itself: glides must really have been handed over, started more
            // than once, and landed on a run's last sample only with runs of 64.
            EXPECT_GT (handedOver, 4);
            EXPECT_GT (starts, 1);
            EXPECT_EQ (landedLast > 0, runLength == 64);

            // Both rest on the same design once the ramp is over.
            for (int n = 0; n < 64; ++n)
            {
                own.advanceCoefficients();
                handed.advanceCoefficients();
            }

            EXPECT_FALSE (handed.needsDesign);
            EXPECT_EQ (handed.coefficients.b0, own.coefficients.b0);
            EXPECT_EQ (handed.coefficients.a1, own.coefficients.a1);
        }
}

// An owner may keep a glide between blocks and retarget it where it holds it;
// handed back, the filter must go on exactly as if it had been retargeted
// itself: before the glide starts, mid-way, one sample before it lands, to
// the cutoff it already ramps to and to another one.
TEST (ZARMultiFilterTest, AGlideRetargetedWhereItIsHeldGoesOnAsTheFilterWould)
{
    for (const int type : { ZARIIRFilter::onePoleLowPass, ZARIIRFilter::onePoleHighPass })
        for (const int advance : { 0, 1, 20, 31 })
            for (const float second : { 5000.0f, 900.0f })
            {
                auto own = makeFilter (type, 300.0f);
                auto held = makeFilter (type, 300.0f);

                for (auto* f : { &own, &held })
                {
                    f->setDesignInterval (32);
                    f->parameters[ZARMultiFilter::cutoffIndex].reset (300);
                    f->advanceCoefficients(); // the first design, at once
                    f->setTypeAndCutoff (type, 5000.0f, false);

                    for (int n = 0; n < advance; ++n)
                        f->advanceCoefficients();
                }

                ZARMultiFilter::OnePoleGlide glide;
                ASSERT_TRUE (held.getOnePoleGlide (glide));
                // getPlainSamples leaves out the landing, while setOnePoleGlide counts it, hence
                // the added 1. A glide that has not started has nothing remaining.
                auto remaining = glide.starting ? 0 : held.getPlainSamples() + 1;
                // Coefficients and slopes are read before the retarget and handed back unchanged;
                // a new cutoff must not make them jump.
                const auto b0 = held.coefficients.b0, a1 = held.coefficients.a1;
                const auto db0 = held.getGlideStep().b0, da1 = held.getGlideStep().a1;

                own.setTypeAndCutoff (type, second, false);
                bool stepWaits = false;
                ASSERT_TRUE (held.retargetOnePoleGlide (glide, remaining, type, second, stepWaits));
                auto& ramp = glide.start;

                // The retarget may leave the ramp's step to its caller. It is then worked out from
                // the current value, the target and the countdown, and must be in place before the
                // glide goes back.
                if (stepWaits)
                    ramp.setStep (ramp.multiplicativeStep (ramp.getTargetValue(), ramp.getCurrentValue(), (float) ramp.getCountdown()));

                held.setOnePoleGlide (glide, b0, a1, db0, da1, remaining);

                // The run goes well past the retarget, so later landings and plans are compared
                // too, not just the glide that was held. It stops at the first sample that
                // differs.
                for (int n = 0; n < 400; ++n)
                {
                    own.advanceCoefficients();
                    held.advanceCoefficients();
                    ASSERT_EQ (held.coefficients.b0, own.coefficients.b0) << type << ", " << advance << ", " << second << ", sample " << n;
                    ASSERT_EQ (held.coefficients.b1, own.coefficients.b1);
                    ASSERT_EQ (held.coefficients.a1, own.coefficients.a1);
                    ASSERT_EQ (held.needsDesign, own.needsDesign);
                }
            }
}

// Settings the held glide cannot take leave it as it was, for the filter itself.
TEST (ZARMultiFilterTest, AHeldGlideRefusesWhatOnlyTheFilterCanTake)
{
    auto filter = makeFilter (ZARIIRFilter::onePoleLowPass, 300.0f);
    filter.setDesignInterval (32);
    filter.advanceCoefficients();
    filter.setTypeAndCutoff (ZARIIRFilter::onePoleLowPass, 5000.0f, false);

    ZARMultiFilter::OnePoleGlide glide;
    ASSERT_TRUE (filter.getOnePoleGlide (glide));
    const auto target = glide.start.getTargetValue();
    int remaining = 0;
    bool stepWaits = false;

    // Another type, and a Q still ramping.
    EXPECT_FALSE (filter.retargetOnePoleGlide (glide, remaining, ZARIIRFilter::onePoleHighPass, 900.0f, stepWaits));
    // The type matches again in the next call, so the ramping Q is the only reason left to refuse.
    filter.parameters[ZARMultiFilter::qIndex].setTargetValue (2.0f);
    EXPECT_FALSE (filter.retargetOnePoleGlide (glide, remaining, ZARIIRFilter::onePoleLowPass, 900.0f, stepWaits));
    // Neither refused cutoff of 900 Hz may have reached the held glide, or the filter would later
    // be handed a half-applied change.
    EXPECT_EQ (glide.start.getTargetValue(), target);
}

TEST (ZARMultiFilterTest, UnchangedSettingsAfterARampNeedNoDesign)
{
    auto filter = makeFilter (2, 800.0f);
    filter.setTypeAndCutoff (2, 1200.0f, false);
    EXPECT_TRUE (filter.needsDesign);

    run (filter, noise (400));
    EXPECT_FALSE (filter.needsDesign);

    // Repeating the settings the filter already rests on must not request a design, whether the
    // change is to ramp or to apply at once. Otherwise every block with unchanged settings would
    // cost one.
    filter.setTypeAndCutoff (2, 1200.0f, false);
    EXPECT_FALSE (filter.needsDesign);
    filter.setTypeAndCutoff (2, 1200.0f, true);
    EXPECT_FALSE (filter.needsDesign);
}

// A host block that ends mid-glide retargets the filter to where it already
// heads: the glide must run on to its landing as if nothing had been set, and
// a new cutoff must still replan from where the ramp stands.
TEST (ZARMultiFilterTest, RetargetToTheSameCutoffKeepsTheRunningGlide)
{
    for (const int type : { ZARIIRFilter::onePoleLowPass, ZARIIRFilter::lowPass })
    {
        auto kept = makeFilter (type, 300.0f);
        auto untouched = makeFilter (type, 300.0f);

        for (auto* f : { &kept, &untouched })
        {
            f->setDesignInterval (32);
            f->setTypeAndCutoff (type, 4000.0f, false);
        }

        for (int n = 0; n < 300; ++n)
        {
            // Every 45 samples: never on a landing.
            if (n % 45 == 44)
            {
                // The distance to the landing must survive the call; a fresh plan would change it
                // and bend the glide away from the untouched twin.
                const auto remaining = kept.getPlainSamples();
                kept.setTypeAndCutoff (type, 4000.0f, false);
                EXPECT_EQ (kept.getPlainSamples(), remaining) << type << ", sample " << n;
            }

            kept.advanceCoefficients();
            untouched.advanceCoefficients();
            ASSERT_EQ (kept.coefficients.b0, untouched.coefficients.b0) << type << ", sample " << n;
            ASSERT_EQ (kept.coefficients.a1, untouched.coefficients.a1) << type << ", sample " << n;
        }

        EXPECT_FALSE (kept.needsDesign);

        // A changed cutoff mid-glide is a new ramp from where the parameter stands.
        kept.setTypeAndCutoff (type, 1000.0f, false);

        // Ten samples stop well inside an interval of 32, so the next change falls into a running
        // glide.
        for (int n = 0; n < 10; ++n)
            kept.advanceCoefficients();

        kept.setTypeAndCutoff (type, 2000.0f, false);
        // No plain samples left means the old glide is dropped and a new one is planned on the
        // next sample.
        EXPECT_EQ (kept.getPlainSamples(), 0) << type;
        EXPECT_TRUE (kept.needsDesign);
    }
}

// Worked out side by side, the phase times must be getPhaseTime's own, bit for
// bit: first-order filters in the usual range, and every case getPhaseTime
// handles apart (second order, no frequency, a NaN, above Nyquist), more filters
// than one pass takes.
TEST (ZARMultiFilterTest, PhaseTimesSideBySideAreEachFiltersOwn)
{
    std::vector<ZARMultiFilter> filters;
    std::vector<float> frequencies;
    const float cases[] = { 100.0f, 1000.0f, 5000.0f, 12000.0f, 23999.0f, 24000.0f, 40000.0f, 0.0f, -5.0f, NAN, 1.0e-30f, 3.0f };

    // Four types, three cutoffs and twelve frequencies give 144 filters. Ordinary and special
    // frequencies stand next to each other, so a special case that disturbed its neighbours would
    // show.
    for (const int type : { ZARIIRFilter::onePoleLowPass, ZARIIRFilter::onePoleHighPass, ZARIIRFilter::lowPass, ZARIIRFilter::onePoleAllPass })
        for (const float cutoff : { 30.0f, 2000.0f, 20000.0f })
            for (const float f : cases)
            {
                filters.push_back (makeFilter (type, cutoff));
                float x = 0.0f;
                filters.back().processSample (x);
                frequencies.push_back (f);
            }

    // The addresses are taken only once the vector is complete, because push_back may move the
    // filters and leave earlier pointers dangling.
    std::vector<const ZARMultiFilter*> pointers;

    for (const auto& f : filters)
        pointers.push_back (&f);

    std::vector<float> times (filters.size());
    ZARMultiFilter::getPhaseTimes (pointers.data(), frequencies.data(), times.data(), (int) filters.size());

    for (size_t i = 0; i < filters.size(); ++i)
    {
        const auto own = filters[i].getPhaseTime (frequencies[i]);

        // A NaN is unequal even to itself, so it needs a check of its own before the exact
        // comparison.
        if (std::isnan (own))
            EXPECT_TRUE (std::isnan (times[i])) << i;
        else
            EXPECT_EQ (times[i], own) << "filter " << i << " at " << frequencies[i] << " Hz";
    }
}

TEST (ZARMultiFilterTest, ProcessingDoesNotAllocate)
{
    auto filter = makeFilter (0, 1000.0f);
    float x = 0.25f;

    // Counting starts after the filter is built and prepared, so only changing settings, running
    // samples and asking for the phase time are covered.
    ScopedAllocationCounter counter;

    for (int type = 0; type < 12; ++type)
    {
        // Even types are set at once and odd ones ramp, so both ways of changing settings are
        // covered, along with switches between the two orders.
        filter.setTypeAndCutoff (type, 300.0f + 100.0f * (float) type, type % 2 == 0);

        for (int i = 0; i < 400; ++i)
            filter.processSample (x);

        // Writing to a volatile keeps the otherwise unused call from being optimised away.
        [[maybe_unused]] volatile auto t = filter.getPhaseTime (440.0f);
    }

    EXPECT_EQ (counter.count(), 0);
}

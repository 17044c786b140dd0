/*
 * Checks the digital and analog frequency-response and group-delay routines against references
 * computed mostly in long double. Coefficients run from the lowest power up; digital filters are
 * evaluated at z = exp (-j w) with frequencies in cycles per sample, analog ones at s = j w.
 * Reference phases come from std::arg and are unwrapped along the frequency list, and reference
 * group delays are minus the slope of that phase. The analog routines overwrite their frequency
 * list with angular values, so each non-empty analog call gets its own copy. Closed forms, zero
 * denominators and empty lists complete the set.
 */
#include "dsp_routines/FrequencyResponse.h"

#include "RoutineTestSupport.h"

#include <cmath>
#include <complex>
#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace
{
using Complex = std::complex<long double>;
using routine_test::pi;

// Horner's rule from the highest power down: { 4, 0, 1 } at z = 2j goes 1, 2j, then 2j * 2j + 4 =
// 0. An empty list gives 0.
template <typename Coefficient>
Complex evaluateAt (const std::vector<Coefficient>& c, Complex z)
{
    Complex value = 0.0L;

    for (size_t k = c.size(); k-- > 0;)
        value = value * z + (long double) c[k];

    return value;
}

// Polynomial with the given roots and its conjugates (so real coefficients), lowest power first.
std::vector<long double> fromRoots (const std::vector<Complex>& roots, long double gain)
{
    std::vector<Complex> c { gain };

    for (const Complex& root : roots)
        for (const Complex& r : { root, std::conj (root) })
        {
            // Each factor (z - r) raises the degree by one, so a root and its conjugate add two
            // coefficients. A real root is therefore counted twice.
            c.push_back (0.0L);

            // Going downwards keeps c[k - 1] at its old value until it has been used. With r = 2,
            // { -2, 1 } becomes { 4, -4, 1 }.
            for (size_t k = c.size() - 1; k > 0; --k)
                c[k] = c[k - 1] - r * c[k];

            c[0] = -r * c[0];
        }

    std::vector<long double> real;

    // The conjugate pairs cancel the imaginary parts up to rounding, so only the real parts are
    // kept.
    for (const Complex& value : c)
        real.push_back (value.real());

    return real;
}

// A stable digital filter in z = exp (-j w): H (z) = B (z) / A (z) with the roots of A outside the
// unit circle in z, poles of 1 / A inside it in 1 / z.
struct Filter
{
    std::vector<double> a, b;
};

// Draws roots at radius 1.15 or more, which keeps A away from zero on the unit circle, where the
// response is evaluated. A gets degree 2 * pairs and B degree 2 * pairs + 1, so the routines are
// tried with unequal lengths. A fixed seed repeats the same filter on a given standard library.
Filter randomDigitalFilter (unsigned seed, int pairs)
{
    std::mt19937 generator (seed);
    std::uniform_real_distribution<double> radius (1.15, 3.0), angle (0.0, 3.14159), coefficient (-1.0, 1.0);
    std::vector<Complex> roots;

    for (int i = 0; i < pairs; ++i)
        roots.push_back (std::polar ((long double) radius (generator), (long double) angle (generator)));

    const auto a = fromRoots (roots, 1.0L);
    Filter filter;

    // Scales a[0] to 1 without moving the roots. Before that, a[0] is a product of squared root
    // radii, so it cannot be zero.
    for (long double value : a)
        filter.a.push_back ((double) (value / a[0]));

    for (int k = 0; k <= 2 * pairs + 1; ++k)
        filter.b.push_back (coefficient (generator));

    return filter;
}

// f is in cycles per sample: 0.25 gives about -j. The angle and its cosine and sine are formed in
// float.
Complex unitCirclePoint (float f)
{
    const float w = f * 6.2831855f;
    return { std::cos (w), -std::sin (w) };
}

Complex responseAt (const Filter& filter, Complex z)
{
    return evaluateAt (filter.b, z) / evaluateAt (filter.a, z);
}

// Unwraps a phase track so that successive steps lie within [-pi, pi].
std::vector<long double> unwrapped (std::vector<long double> phase)
{
    // Compares with the already corrected predecessor, so a shift carries on to the later entries.
    // From 3.0 to -3.0 the step of -6 rounds to -1 cycle, which turns -3.0 into 3.283.
    for (size_t i = 1; i < phase.size(); ++i)
        phase[i] -= 2.0L * pi * std::round ((phase[i] - phase[i - 1]) / (2.0L * pi));

    return phase;
}

std::vector<float> frequencyGrid (int n, float step, float start = 0.0f)
{
    std::vector<float> frequencies ((size_t) n);

    for (int i = 0; i < n; ++i)
        frequencies[(size_t) i] = start + step * (float) i;

    return frequencies;
}
} // namespace

TEST (FrequencyResponse, DigitalResponseMatchesDirectEvaluation)
{
    for (unsigned seed : { 1u, 2u, 3u })
    {
        SCOPED_TRACE (seed);
        const Filter filter = randomDigitalFilter (seed, 2 + (int) seed);
        const auto frequencies = frequencyGrid (200, 0.0025f);
        const auto unchanged = frequencies;
        std::vector<float> magnitude (200), phase (200);

        freqResponseDigital (magnitude.data(), phase.data(), frequencies.data(), 200, filter.a.data(), (int) filter.a.size() - 1, filter.b.data(), (int) filter.b.size() - 1);
        EXPECT_EQ (frequencies, unchanged);

        std::vector<long double> referencePhase;

        for (float f : frequencies)
            referencePhase.push_back (std::arg (responseAt (filter, unitCirclePoint (f))));

        referencePhase = unwrapped (referencePhase);
        // The routine keeps its first phase as it stands; the track follows from there.
        const long double offset = referencePhase[0] - std::atan2 (std::sin (referencePhase[0]), std::cos (referencePhase[0]));

        for (size_t i = 0; i < frequencies.size(); ++i)
        {
            const long double h = std::abs (responseAt (filter, unitCirclePoint (frequencies[i])));
            // The relative part follows the size of h, and the absolute part covers points where
            // the response is nearly zero.
            EXPECT_NEAR (magnitude[i], (double) h, 1e-5 * (double) h + 1e-6) << i;
            EXPECT_NEAR (phase[i], (double) (referencePhase[i] - offset), 2e-5 * (1.0 + std::fabs ((double) referencePhase[i]))) << i;
        }
    }
}

TEST (FrequencyResponse, DigitalGroupDelayIsTheSlopeOfThePhase)
{
    for (unsigned seed : { 4u, 5u, 6u })
    {
        SCOPED_TRACE (seed);
        const Filter filter = randomDigitalFilter (seed, 2);
        const auto frequencies = frequencyGrid (100, 0.005f, 0.001f);
        std::vector<float> delay (100);

        groupDelayDigital (delay.data(), frequencies.data(), 100, filter.a.data(), (int) filter.a.size() - 1, filter.b.data(), (int) filter.b.size() - 1);

        for (size_t i = 0; i < frequencies.size(); ++i)
        {
            // -d(arg H)/dw by a central difference of the exact response.
            const long double w = 2.0L * pi * frequencies[i];
            const long double h = 1e-7L;
            // unitCirclePoint would not do here: a step of 1e-7 is about the spacing of floats
            // near 1, so the points are built in long double.
            const auto phaseAt = [&filter] (long double omega)
            { return std::arg (responseAt (filter, std::polar (1.0L, -omega))); };
            long double step = phaseAt (w + h) - phaseAt (w - h);
            // std::arg may jump by a full cycle between the two points; removing whole cycles
            // leaves the small true step.
            step -= 2.0L * pi * std::round (step / (2.0L * pi));
            const long double reference = -step / (2.0L * h);

            EXPECT_NEAR (delay[i], (double) reference, 2e-4 * (1.0 + std::fabs ((double) reference))) << frequencies[i];
        }
    }
}

TEST (FrequencyResponse, AnalogResponseAndGroupDelayOnTheImaginaryAxis)
{
    // Butterworth-like poles at -0.3 +- 1.1j and -0.8, a zero pair at +- 2j: float coefficients.
    const std::vector<float> a { 1.04f, 1.54f, 1.42f, 1.0f }; // (s + 0.8)(s^2 + 0.6 s + 1.3)
    const std::vector<float> b { 4.0f, 0.0f, 1.0f };
    const int n = 150;
    // Runs up to 0.5965 Hz, about 3.75 rad/s, so the grid passes the zero at 2 rad/s.
    const auto hertz = frequencyGrid (n, 0.004f, 0.0005f);

    auto frequencies = hertz;
    std::vector<float> magnitude (n), phase (n), delay (n);
    freqResponseAnalog (magnitude.data(), phase.data(), frequencies.data(), n, a.data(), 3, b.data(), 2);

    auto delayFrequencies = hertz;
    groupDelayAnalog (delay.data(), delayFrequencies.data(), n, a.data(), 3, b.data(), 2);

    const auto response = [&a, &b] (long double omega)
    { return evaluateAt (b, Complex (0.0L, omega)) / evaluateAt (a, Complex (0.0L, omega)); };
    std::vector<long double> referencePhase;

    for (int i = 0; i < n; ++i)
    {
        // Both routines leave the frequencies angular.
        EXPECT_EQ (frequencies[(size_t) i], hertz[(size_t) i] * 6.2831855f);
        EXPECT_EQ (delayFrequencies[(size_t) i], frequencies[(size_t) i]);
        referencePhase.push_back (std::arg (response (frequencies[(size_t) i])));
    }

    referencePhase = unwrapped (referencePhase);

    for (size_t i = 0; i < (size_t) n; ++i)
    {
        const long double omega = frequencies[i];
        const long double h = std::abs (response (omega));
        SCOPED_TRACE (::testing::Message() << "omega " << (double) omega);

        // Near the zero at 2 rad/s only the absolute error stays small.
        EXPECT_NEAR (magnitude[i], (double) h, 1e-5 * (double) h + 1e-6);
        EXPECT_NEAR (phase[i], (double) referencePhase[i], 2e-5 * (1.0 + std::fabs ((double) referencePhase[i])));

        const long double step = 1e-7L;
        long double difference = std::arg (response (omega + step)) - std::arg (response (omega - step));
        difference -= 2.0L * pi * std::round (difference / (2.0L * pi));
        const long double reference = -difference / (2.0L * step);

        // The phase jumps by half a cycle at the zero, so a difference taken across it says
        // nothing about the delay. The nearest grid points, about 1.989 and 2.014, lie outside
        // this margin.
        if (std::fabs (omega - 2.0L) > 1e-3L)
        {
            EXPECT_NEAR (delay[i], (double) reference, 2e-4 * (1.0 + std::fabs ((double) reference)));
        }
    }
}

TEST (FrequencyResponse, ClosedFormExamples)
{
    // Ends at 0.4851, short of 0.5, where the two-tap average vanishes and its phase is undefined.
    const auto frequencies = frequencyGrid (50, 0.0099f);
    const int n = (int) frequencies.size();
    std::vector<float> magnitude ((size_t) n), phase ((size_t) n), delay ((size_t) n);

    // Pass-through.
    const double one[] = { 1.0 };
    freqResponseDigital (magnitude.data(), phase.data(), frequencies.data(), n, one, 0, one, 0);

    for (int i = 0; i < n; ++i)
    {
        EXPECT_EQ (magnitude[(size_t) i], 1.0f);
        EXPECT_EQ (phase[(size_t) i], 0.0f);
    }

    // Two-tap average: |cos (pi f)| and the linear phase -pi f.
    const double average[] = { 0.5, 0.5 };
    freqResponseDigital (magnitude.data(), phase.data(), frequencies.data(), n, one, 0, average, 1);

    for (int i = 0; i < n; ++i)
    {
        const long double f = frequencies[(size_t) i];
        EXPECT_NEAR (magnitude[(size_t) i], (double) std::fabs (std::cos (pi * f)), 1e-6) << f;
        EXPECT_NEAR (phase[(size_t) i], (double) (-pi * f), 2e-6) << f;
    }

    // Pure delay of two samples, and a two-tap average's half sample.
    const double delayTwo[] = { 0.0, 0.0, 1.0 };
    groupDelayDigital (delay.data(), frequencies.data(), n, one, 0, delayTwo, 2);

    for (float d : delay)
        EXPECT_NEAR (d, 2.0f, 1e-6f);

    groupDelayDigital (delay.data(), frequencies.data(), n, one, 0, average, 1);

    for (float d : delay)
        EXPECT_NEAR (d, 0.5f, 1e-5f);

    // First-order analog low-pass 1 / (s + 1): 1 / sqrt (1 + w^2), -atan (w), 1 / (1 + w^2).
    const float lowPass[] = { 1.0f, 1.0f };
    const float unity[] = { 1.0f };
    auto angular = frequencies;
    freqResponseAnalog (magnitude.data(), phase.data(), angular.data(), n, lowPass, 1, unity, 0);
    auto angularForDelay = frequencies;
    groupDelayAnalog (delay.data(), angularForDelay.data(), n, lowPass, 1, unity, 0);

    for (int i = 0; i < n; ++i)
    {
        const long double w = angular[(size_t) i];
        EXPECT_NEAR (magnitude[(size_t) i], (double) (1.0L / std::sqrt (1.0L + w * w)), 1e-6);
        EXPECT_NEAR (phase[(size_t) i], (double) -std::atan (w), 2e-6);
        EXPECT_NEAR (delay[(size_t) i], (double) (1.0L / (1.0L + w * w)), 1e-6);
    }

    EXPECT_EQ (delay[0], 1.0f); // at w = 0
}

TEST (FrequencyResponse, PhaseIsUnwrappedInFrequencyOrder)
{
    // Ten samples of delay turn the phase through many cycles across the band.
    std::vector<double> delayTen (11, 0.0);
    delayTen[10] = 1.0;
    const double one[] = { 1.0 };
    // Each step turns the phase by 20 pi * 0.006 = 0.377, well under half a cycle, so the
    // unwrapping is unambiguous; the last point reaches about -29.8.
    const auto frequencies = frequencyGrid (80, 0.006f);
    std::vector<float> magnitude (80), phase (80);

    freqResponseDigital (magnitude.data(), phase.data(), frequencies.data(), 80, one, 0, delayTen.data(), 10);

    for (size_t i = 0; i < frequencies.size(); ++i)
        EXPECT_NEAR (phase[i], -20.0 * (double) pi * frequencies[i], 2e-4) << i;
}

TEST (FrequencyResponse, TinyAndZeroDenominators)
{
    const float f[] = { 0.0f, 0.25f };
    float magnitude[2], phase[2];

    // |A|^2 below the smallest normal float still inverts, through double precision.
    const double tiny[] = { 1e-20 };
    const double one[] = { 1.0 };
    freqResponseDigital (magnitude, phase, f, 2, tiny, 0, one, 0);
    EXPECT_FLOAT_EQ (magnitude[0], 1e20f);
    EXPECT_FLOAT_EQ (magnitude[1], 1e20f);

    // Gains whose square leaves the float range keep their size both ways.
    const double deep[] = { 1e-25 };
    // The square, 1e-50, is zero in float, so a magnitude taken through a float square would come
    // out as 0.
    freqResponseDigital (magnitude, phase, f, 2, one, 0, deep, 0);
    EXPECT_FLOAT_EQ (magnitude[0], 1e-25f);

    // 1 - z vanishes at f = 0: not a number there, finite elsewhere.
    const double differencer[] = { 1.0, -1.0 };
    // At f = 0.25, z is -j and |1 + j| is sqrt (2), hence the second magnitude.
    freqResponseDigital (magnitude, phase, f, 2, differencer, 1, one, 0);
    EXPECT_TRUE (std::isnan (magnitude[0]));
    EXPECT_FLOAT_EQ (magnitude[1], 1.0f / std::sqrt (2.0f));

    float delay[2];
    // As a numerator 1 - z delays by half a sample; as the denominator it counts negatively, hence
    // -0.5.
    groupDelayDigital (delay, f, 2, differencer, 1, one, 0);
    EXPECT_TRUE (std::isnan (delay[0]));
    EXPECT_NEAR (delay[1], -0.5f, 1e-6f);
}

TEST (FrequencyResponse, EmptyListWritesNothing)
{
    float frequency = 0.1f, magnitude = -1.0f, phase = -1.0f;
    const double one[] = { 1.0 };
    const float unity[] = { 1.0f };

    // A count of 0 must leave the -1 markers untouched, and also the frequency, which the analog
    // calls would otherwise convert to angular.
    freqResponseDigital (&magnitude, &phase, &frequency, 0, one, 0, one, 0);
    freqResponseAnalog (&magnitude, &phase, &frequency, 0, unity, 0, unity, 0);
    groupDelayDigital (&magnitude, &frequency, 0, one, 0, one, 0);
    groupDelayAnalog (&magnitude, &frequency, 0, unity, 0, unity, 0);

    EXPECT_EQ (magnitude, -1.0f);
    EXPECT_EQ (phase, -1.0f);
    EXPECT_EQ (frequency, 0.1f);
}

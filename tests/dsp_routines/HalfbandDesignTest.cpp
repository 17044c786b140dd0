/*
 * Checks the half-band design, delay and search routines against a reference response built here
 * in long double. Allpass sections multiply into a path, two paths average into the filter, and
 * magnitude, phase delay and group delay are measured from that response and compared with what
 * the routines return. The search tests take their targets from the delays of two known designs.
 * They fill the outputs with impossible values first, so anything a failed search writes shows up.
 */
#include "dsp_routines/HalfbandDesign.h"
#include "RoutineTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <limits>
#include <vector>

namespace
{
using Complex = std::complex<long double>;
using routine_test::pi;

// One allpass section (a + z^-2) / (1 + a z^-2), or with -z^-2 in phaser form, at f.
Complex section (double a, long double f, bool phaser = false)
{
    // f is in cycles per sample, so two samples of delay turn the phase by -4 pi f. At f = 0.25
    // that is -pi, and z^-2 in the plain form is -1.
    const Complex z2 = std::polar (phaser ? -1.0L : 1.0L, -4.0L * pi * f);
    return ((long double) a + z2) / (1.0L + (long double) a * z2);
}

// The two paths share one array, interleaved: first = 0 takes coefficients 0, 2, 4 and first = 1
// takes 1, 3. A path with no coefficients returns 1, a direct connection.
Complex path (const std::vector<double>& coefs, size_t first, long double f, bool phaser = false)
{
    Complex h = 1;

    for (size_t i = first; i < coefs.size(); i += 2)
        h *= section (coefs[i], f, phaser);

    return h;
}

// The half-band filter: the average of the first path and the delayed second path.
Complex twoPath (const std::vector<double>& coefs, long double f)
{
    // At DC both paths are 1 and the average is 1. At f = 0.5 each section is 1 again, but the
    // one-sample delay turns the second path to -1, so the two cancel. That is what makes the stop
    // band.
    return 0.5L * (path (coefs, 0, f) + std::polar (1.0L, -2.0L * pi * f) * path (coefs, 1, f));
}

std::vector<double> design (double attenuationDb, double transition)
{
    // The routine writes into the full buffer and returns how many coefficients it used, so the
    // buffer has to be large enough before the count is known. It is cut to that count afterwards.
    std::vector<double> coefs (256);
    coefs.resize ((size_t) halfbandDesign (coefs.data(), attenuationDb, transition));
    return coefs;
}

// Phase delay -phase / w, with the phase unwrapped by walking up from DC in small steps.
template <typename Response>
long double phaseDelayByWalking (Response response, long double f)
{
    // The steps have to be small enough that the true phase moves by less than pi in each one.
    // Otherwise the unwrapping below would pick the wrong turn.
    const int steps = 4000;
    long double phase = 0, previous = std::arg (response (0.0L));

    for (int i = 1; i <= steps; ++i)
    {
        const long double now = std::arg (response (f * i / steps));
        long double change = now - previous;
        // Removes whole turns from the step. Going from 3.1 to -3.1 gives -6.2, which rounds to -1
        // turn, so the change becomes about +0.083 instead of a false jump backwards.
        change -= 2.0L * pi * std::round (change / (2.0L * pi));
        phase += change;
        previous = now;
    }

    // The loop summed only changes since DC, so the starting phase is added back. f must not be
    // zero here.
    return -(phase + std::arg (response (0.0L))) / (2.0L * pi * f);
}

// Central difference over f - h to f + h. Taking the argument of the ratio, rather than
// subtracting two arguments, keeps a wrap at plus or minus pi between the two points from showing
// up as a jump.
template <typename Response>
long double groupDelayByDerivative (Response response, long double f)
{
    const long double h = 1e-7L;
    const long double change = std::arg (response (f + h) / response (f - h));
    // The two points lie 2h cycles per sample apart, which is 2 pi times 2h in radians. Dividing
    // by that gives the delay in samples.
    return -change / (2.0L * pi * 2.0L * h);
}

// A transition has to stay below 0.5 so that the stop edge, 0.25 plus half of it, lies under
// Nyquist. The widest one here, 0.4, puts the edge at 0.45.
const std::vector<std::pair<double, double>> specs { // attenuation dB, transition
                                                     { 60.0, 0.1 },
                                                     { 90.0, 0.05 },
                                                     { 40.0, 0.2 },
                                                     { 100.0, 0.01 },
                                                     { 20.0, 0.4 },
                                                     { 140.0, 0.02 }
};
} // namespace

//==============================================================================
TEST (HalfbandDesign, OrdersAreOddAndAtLeastThree)
{
    // Stays strictly inside 0 .. 0.5, the range in which the nome is a usable number. k and q
    // depend on the transition alone, so they are computed once for all the attenuations.
    for (double transition = 0.001; transition < 0.5; transition += 0.0123)
    {
        double k = 0, q = 0;
        halfbandTransitionParams (&k, &q, transition);
        EXPECT_GT (k, 0.0);
        EXPECT_LT (k, 1.0);

        for (const double attenuation : { 1.5, 3.0, 10.0, 40.0, 80.0, 120.0, 200.0 })
        {
            const int order = halfbandOrderFromAttenuation (attenuation, q);
            const int count = halfbandCountFromSpec (attenuation, transition);
            ASSERT_EQ (order % 2, 1) << attenuation << " dB, transition " << transition;
            ASSERT_GE (order, 3);
            ASSERT_GE (count, 1);
            // An order of 2n + 1 needs n coefficients: order 3 gives one and order 7 gives three.
            EXPECT_EQ (count, (order - 1) / 2);
        }
    }
}

TEST (HalfbandDesign, TwoPathMagnitudeMeetsTheStopBandAttenuation)
{
    for (const auto& [attenuation, transition] : specs)
    {
        SCOPED_TRACE (testing::Message() << attenuation << " dB, transition " << transition);
        const auto coefs = design (attenuation, transition);
        const int count = (int) coefs.size();
        EXPECT_EQ (count, halfbandCountFromSpec (attenuation, transition));
        // The count is a whole number, so the filter usually cannot hit the requested figure
        // exactly. It has to err on the side of more attenuation, never less.
        EXPECT_GE (halfbandAttenuationFromCount (count, transition), attenuation);

        // A section has its poles where z^2 = -a, so a coefficient below 1 in size keeps them
        // inside the unit circle and the section stable.
        for (const double a : coefs)
        {
            EXPECT_GT (a, 0.0);
            EXPECT_LT (a, 1.0);
        }

        // Stop band from a quarter of the sample rate plus half the transition, up to Nyquist.
        const long double stopEdge = 0.25L + transition / 2.0L;

        // Both ends are included. With a transition of 0.1 the sweep runs from 0.3 to 0.5. Should
        // the response be exactly zero at Nyquist, the level is minus infinity and still passes.
        for (int i = 0; i <= 2000; ++i)
        {
            const long double f = stopEdge + (0.5L - stopEdge) * i / 2000.0L;
            ASSERT_LE ((double) (20.0L * std::log10 (std::abs (twoPath (coefs, f)))), -attenuation) << "f " << (double) f;
        }

        // The pass band mirrors it: power complementary, so nearly exactly 0 dB.
        for (int i = 0; i <= 200; ++i)
        {
            const long double f = (0.25L - transition / 2.0L) * i / 200.0L;
            // The squared magnitudes at f and 0.5 - f add up to 1. A stop band at -40 dB therefore
            // leaves sqrt (1 - 0.0001), about 0.99995, at the mirrored pass-band point.
            ASSERT_GT ((double) std::abs (twoPath (coefs, f)), 1.0 - 1e-4);
        }
    }
}

TEST (HalfbandDesign, DesignForCountAndCoefficientAgree)
{
    const auto coefs = design (80.0, 0.06);
    std::vector<double> again (coefs.size());
    halfbandDesignForCount (again.data(), (int) again.size(), 0.06);
    // Exact equality is meant: once the count is settled, designing from a specification and
    // designing from a count must give identical coefficients.
    EXPECT_EQ (again, coefs);

    double k = 0, q = 0;
    halfbandTransitionParams (&k, &q, 0.06);
    // The last argument is the filter order, not the count, hence twice the count plus one. The
    // index is zero-based, and k and q must come from the same transition as the design.
    EXPECT_EQ (halfbandCoefficient (2, k, q, 2 * (int) coefs.size() + 1), coefs[2]);
}

TEST (HalfbandDesign, ThetaSeriesStopAndSurviveBadNomes)
{
    // With q = 0 only the first terms remain.
    EXPECT_DOUBLE_EQ (halfbandThetaNumerator (0.0, 7, 2), std::sin (2.0 * M_PI / 7.0));
    // The denominator series starts at m = 1, where the power of q is already q itself, so nothing
    // is left at q = 0.
    EXPECT_EQ (halfbandThetaDenominator (0.0, 7, 2), 0.0);

    // Against long sums in long double.
    const double q = 0.3;
    // Sixty terms are far more than needed. At q = 0.3 the numerator's m = 5 term already carries
    // 0.3^30, about 2e-16, below the tolerance used here.
    long double numerator = 0, denominator = 0;

    for (int m = 0; m < 60; ++m)
    {
        numerator += (m % 2 ? -1.0L : 1.0L) * std::pow ((long double) q, m * (m + 1)) * std::sin ((2 * m + 1) * 3 * pi / 11);

        if (m > 0)
            denominator += (m % 2 ? -1.0L : 1.0L) * std::pow ((long double) q, m * m) * std::cos (2 * m * 3 * pi / 11);
    }

    EXPECT_NEAR (halfbandThetaNumerator (q, 11, 3), (double) numerator, 1e-15);
    EXPECT_NEAR (halfbandThetaDenominator (q, 11, 3), (double) denominator, 1e-15);

    // A transition outside 0 .. 0.5 gives a not-a-number nome; the series must still end.
    double k = 0, badQ = 0;
    halfbandTransitionParams (&k, &badQ, -0.1);
    // A term that is not a number never compares as small, so a loop that waits for a small term
    // needs to end on this case too.
    EXPECT_TRUE (std::isnan (halfbandThetaNumerator (badQ, 7, 1)));
    // With q = 2 the powers grow instead of shrinking: 2^(m * m) overflows a double at m = 32. The
    // series has to return then, with a result that is not finite.
    EXPECT_FALSE (std::isfinite (halfbandThetaDenominator (2.0, 7, 1)));
}

//==============================================================================
TEST (HalfbandDelay, SectionDelaysMatchTheSectionsPhase)
{
    for (const bool phaser : { false, true })
        for (const double a : { 0.05, 0.3, 0.7, 0.95 })
        {
            SCOPED_TRACE (testing::Message() << "a " << a << (phaser ? " phaser" : ""));
            const auto response = [&] (long double f)
            { return section (a, f, phaser); };

            for (const double f : { 0.01, 0.1, 0.2, 0.3, 0.45 })
            {
                EXPECT_NEAR (halfbandSectionGroupDelay (a, f, phaser), (double) groupDelayByDerivative (response, f), 1e-5);

                // In phaser form a section is -1 at DC, so the walked phase would start half a
                // turn away from zero and dividing by f would blow that up near DC. The plain form
                // starts at 1, with no phase.
                if (! phaser)
                {
                    EXPECT_NEAR (halfbandSectionPhaseDelay (a, f, phaser), (double) phaseDelayByWalking (response, f), 1e-9);
                }
            }

            // At DC the low-frequency limit.
            const double c = phaser ? -1.0 : 1.0;
            EXPECT_DOUBLE_EQ (halfbandSectionPhaseDelay (a, 0.0, phaser), (a - c) * (-2.0 * c) / (a + c));
        }

    // The same limit with its numbers written out: -0.5 * -2 / 1.5, about 0.667 samples.
    EXPECT_DOUBLE_EQ (halfbandSectionPhaseDelay (0.5, 0.0, false), (0.5 - 1.0) * -2.0 / 1.5);
}

TEST (HalfbandDelay, FilterDelaysMatchTheDesignedFiltersPhase)
{
    const auto coefs = design (70.0, 0.08);
    const auto firstPath = [&] (long double f)
    { return path (coefs, 0, f); };
    const auto whole = [&] (long double f)
    { return twoPath (coefs, f); };

    // With a transition of 0.08 the pass band ends at 0.21, so all four frequencies lie inside it.
    for (const double f : { 0.005, 0.05, 0.12, 0.2 })
    {
        // The two routines describe different things: the group delay is compared with the first
        // path alone, the phase delay below with the averaged output of both paths.
        EXPECT_NEAR (halfbandGroupDelay (coefs.data(), (int) coefs.size(), f, false),
                     (double) groupDelayByDerivative (firstPath, f), 1e-5)
            << "f " << f;
        EXPECT_NEAR (halfbandPhaseDelay (coefs.data(), (int) coefs.size(), f, false),
                     (double) phaseDelayByWalking (whole, f), 1e-6)
            << "f " << f;
    }

    // No sections: the average of a direct path and a one-sample path.
    for (const double f : { 0.01, 0.2, 0.4 })
        EXPECT_NEAR (halfbandPhaseDelay (nullptr, 0, f, false), 0.5, 1e-12);

    // Phaser form or DC: the first path alone.
    EXPECT_DOUBLE_EQ (halfbandPhaseDelay (coefs.data(), 3, 0.1, true),
                      halfbandSectionPhaseDelay (coefs[0], 0.1, true) + halfbandSectionPhaseDelay (coefs[2], 0.1, true));
}

//==============================================================================
namespace
{
struct SearchResult
{
    int status;
    std::vector<double> coefs;
    double attenuation, transition;
};

SearchResult search (bool group, int count, double target, double tolerance, double minAttenuation = 0.0,
                     double maxAttenuation = 1000.0, double transitionA = 0.02, double transitionB = 0.3)
{
    // Coefficients lie between 0 and 1, and neither attenuation nor transition can be -1, so these
    // fill values reveal whether the search wrote an output. At least one element is kept so that
    // data() points at real storage even for a count of zero.
    SearchResult r { 0, std::vector<double> ((size_t) std::max (count, 1), -7.0), -1.0, -1.0 };
    const auto routine = group ? halfbandDesignForGroupDelay : halfbandDesignForPhaseDelay;
    // The fixed 0.05 is the frequency at which the delay must hit the target. Tests that compute a
    // target have to evaluate the delay at that same frequency.
    r.status = routine (r.coefs.data(), &r.attenuation, &r.transition, count, target, 0.05, tolerance,
                        minAttenuation, maxAttenuation, transitionA, transitionB);
    return r;
}
} // namespace

TEST (HalfbandSearch, FindsTheTransitionForATargetDelay)
{
    for (const bool group : { false, true })
    {
        SCOPED_TRACE (group ? "group delay" : "phase delay");
        const auto delay = group ? halfbandGroupDelay : halfbandPhaseDelay;
        std::vector<double> narrow (5), wide (5);
        halfbandDesignForCount (narrow.data(), 5, 0.02);
        halfbandDesignForCount (wide.data(), 5, 0.3);
        // The count stays at 5 and only the transition moves the delay. Halfway between the delays
        // at the two ends of the bracket, the target is sure to be enclosed.
        const double target = 0.5 * (delay (narrow.data(), 5, 0.05, false) + delay (wide.data(), 5, 0.05, false));

        const auto r = search (group, 5, target, 1e-9);
        ASSERT_EQ (r.status, halfbandSearchSuccess);
        EXPECT_NEAR (delay (r.coefs.data(), 5, 0.05, false), target, 1e-9);
        EXPECT_GT (r.transition, 0.02);
        EXPECT_LT (r.transition, 0.3);
        EXPECT_DOUBLE_EQ (r.attenuation, halfbandAttenuationFromCount (5, r.transition));

        std::vector<double> check (5);
        halfbandDesignForCount (check.data(), 5, r.transition);
        // The returned coefficients must belong exactly to the returned transition, not to a
        // neighbouring step of the search.
        EXPECT_EQ (check, r.coefs);

        // Null outputs are allowed.
        std::vector<double> coefs (5);
        const auto routine = group ? halfbandDesignForGroupDelay : halfbandDesignForPhaseDelay;
        EXPECT_EQ (routine (coefs.data(), nullptr, nullptr, 5, target, 0.05, 1e-9, 0.0, 1000.0, 0.02, 0.3), halfbandSearchSuccess);
        EXPECT_EQ (coefs, r.coefs);
    }
}

TEST (HalfbandSearch, ReachesEveryFailureStatus)
{
    std::vector<double> narrow (4), wide (4);
    halfbandDesignForCount (narrow.data(), 4, 0.02);
    halfbandDesignForCount (wide.data(), 4, 0.3);
    const double dNarrow = halfbandGroupDelay (narrow.data(), 4, 0.05, false);
    const double dWide = halfbandGroupDelay (wide.data(), 4, 0.05, false);
    const double middle = 0.5 * (dNarrow + dWide);

    // A target on a bound, or outside the bracket, is refused before anything is designed.
    for (const double target : { dNarrow, dWide, std::max (dNarrow, dWide) + 1.0, std::min (dNarrow, dWide) - 1.0 })
    {
        const auto r = search (true, 4, target, 1e-9);
        EXPECT_EQ (r.status, halfbandSearchNotBracketed) << target;
        EXPECT_EQ (r.coefs, std::vector<double> (4, -7.0));
        EXPECT_EQ (r.attenuation, -1.0);
    }

    // Converges, but the attenuation of the width found is outside the accepted range.
    const auto found = search (true, 4, middle, 1e-9);
    ASSERT_EQ (found.status, halfbandSearchSuccess);
    const auto tooStrict = search (true, 4, middle, 1e-9, found.attenuation + 1.0);
    EXPECT_EQ (tooStrict.status, halfbandSearchAttenuationOutOfRange);
    // The range check comes after the design, so the coefficients are filled in despite the
    // failure while the attenuation output keeps its old value. Callers must look at the status
    // before using either.
    EXPECT_EQ (tooStrict.coefs, found.coefs);
    EXPECT_EQ (tooStrict.attenuation, -1.0);
    EXPECT_EQ (search (true, 4, middle, 1e-9, 0.0, found.attenuation - 1.0).status, halfbandSearchAttenuationOutOfRange);

    // A tolerance that can never be met.
    const auto endless = search (true, 4, middle, -1.0);
    // An absolute error is never negative, so no step can satisfy this tolerance. The search has
    // to give up by itself and leave the transition output alone.
    EXPECT_EQ (endless.status, halfbandSearchNoConvergence);
    EXPECT_EQ (endless.transition, -1.0);
}

TEST (HalfbandSearch, CountOutsideTheScratchArraysIsRefusedWithNothingWritten)
{
    // Room for more than the search may design: a count past 256 must not touch any of it, nor
    // the fixed scratch arrays inside (run under AddressSanitizer to see the latter).
    for (const int count : { 0, -1, 257, 4096 })
        for (const bool group : { false, true })
        {
            // As long as the largest count tried, so even a wrongly accepted 4096 would write
            // inside this vector and be caught by the comparison.
            std::vector<double> coefs (4096, -7.0);
            double attenuation = -1.0, transition = -1.0;
            const auto routine = group ? halfbandDesignForGroupDelay : halfbandDesignForPhaseDelay;
            EXPECT_EQ (routine (coefs.data(), &attenuation, &transition, count, 3.0, 0.05, 1e-6, 0.0, 1000.0, 0.02, 0.3),
                       halfbandSearchCountOutOfRange)
                << count;
            EXPECT_EQ (coefs, std::vector<double> (4096, -7.0));
            EXPECT_EQ (attenuation, -1.0);
            EXPECT_EQ (transition, -1.0);
        }

    // 256 itself still fits.
    std::vector<double> coefs (256);
    // Only the count check matters here. The target of 1e9 samples is not meant to be reached, so
    // any status other than the count error passes.
    EXPECT_NE (halfbandSearchTransition (coefs.data(), nullptr, nullptr, 256, 1.0e9, 0.05, 1e-6, 0.0, 1000.0, 0.02, 0.3,
                                         { halfbandGroupDelay, 0 }),
               halfbandSearchCountOutOfRange);
}

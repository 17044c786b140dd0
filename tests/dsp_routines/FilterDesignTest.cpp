/*
 * Checks the filter design routines against stored reference results, against the same formulas in
 * long double, and against values that can be worked out by hand. Sections are often compared by
 * response: the helpers evaluate two coefficient sets at the same frequencies and compare
 * magnitude and phase. Analog designs are tied to digital ones through the bilinear transform,
 * with the frequency prewarped first so that both describe the same filter. Later tests cover the
 * routines that fill arrays of stage frequencies and Qs, and those that rescale them or turn them
 * into band-pass stages in place.
 */
#include "dsp_routines/FilterDesign.h"
#include "fixtures/FilterDesignFixtures.h"
#include "RoutineTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <vector>

namespace fx = filter_design_fixtures;

namespace
{
using Complex = std::complex<long double>;
using routine_test::pi;

// H(e^jw) of a digital section, coefficients in ascending powers of z^-1.
template <typename T>
Complex digitalResponse (const T* b, const T* a, int order, long double freq)
{
    // freq is a fraction of the sample rate, so 0 gives z^-1 = 1 and 0.5 gives -1, where the odd
    // coefficients enter negated.
    const Complex zInverse = std::polar (1.0L, -2.0L * pi * freq);
    Complex num = 0, den = 0, power = 1;

    for (int i = 0; i <= order; ++i)
    {
        num += (long double) b[i] * power;
        den += (long double) a[i] * power;
        power *= zInverse;
    }

    return num / den;
}

// H(s) of an analog section, ascending powers of s.
Complex analogResponse (const float* num, const float* den, int order, Complex s)
{
    Complex n = 0, d = 0, power = 1;

    for (int i = 0; i <= order; ++i)
    {
        n += (long double) num[i] * power;
        d += (long double) den[i] * power;
        power *= s;
    }

    return n / d;
}

// Two sections agree on a grid from DC to just below Nyquist in magnitude and in phase (where
// there is enough magnitude for a phase).
template <typename T, typename U>
void expectSameResponse (const T* b, const T* a, const U* bRef, const U* aRef, int order, long double tolerance)
{
    for (int i = 0; i < 64; ++i)
    {
        const long double freq = 0.4995L * i / 63.0L;
        const auto h = digitalResponse (b, a, order, freq);
        const auto ref = digitalResponse (bRef, aRef, order, freq);
        // The bound mixes absolute and relative error: with a tolerance of 1e-6, a reference
        // magnitude of 3 may be missed by 4e-6 and one near zero by 1e-6.
        ASSERT_NEAR ((double) std::abs (h), (double) std::abs (ref), (double) (tolerance * (1.0L + std::abs (ref)))) << "freq " << (double) freq;

        if (std::abs (ref) > 1e-4L)
        {
            // Taking the angle of the ratio avoids false differences at the wrap: 3.14 and -3.14
            // rad compare as nearly equal. The bound is 1e4 times looser, 0.01 rad for a tolerance
            // of 1e-6.
            ASSERT_NEAR ((double) std::arg (h / ref), 0.0, (double) tolerance * 1e4) << "freq " << (double) freq;
        }
    }
}

// The second-order designer's formulas, evaluated in long double.
void longDoubleBiquad (long double* a, long double* b, float freq, float q, int type, float gainDb)
{
    const long double w = 2.0L * pi * freq, sn = std::sin (w), cs = std::cos (w);
    // A positive q is a quality factor, converted to octaves as 2 / ln 2 * asinh (1 / (2q));
    // otherwise -q is the bandwidth in octaves. For q = sqrt 2, 0.3536 + 1.0607 = 1.4142, whose
    // logarithm 0.3466 times 2.88539 gives 1 octave. The constant stays rounded like the
    // designer's, which the 1e-12 comparison depends on.
    long double bw = q > 0 ? 2.88539L * std::log (std::sqrt (std::pow (0.5L / q, 2) + 1.0L) + 0.5L / q) : -(long double) q;

    // Band-pass, notch, peaking and all-pass sections widen their bandwidth to counter the squeeze
    // of the bilinear transform. At freq 0.25, w = 1.571 and 0.03225 * w^3 = 0.125, so one octave
    // becomes 1.571 / 1.125 = 1.396; at low frequencies little changes. freq must lie strictly
    // between 0 and 0.5, since sn is a divisor.
    if (type == 1 || type == 3 || type == 6 || type == 7)
        bw = (w / sn) / (0.03225L * w * w * w + 1.0L / bw);

    // Where bw came from q without the stretch, sinh undoes the logarithm above and alpha is sn /
    // (2q), apart from the rounded constant.
    const long double alpha = sn * std::sinh (std::log (2.0L) / 2.0L * bw);
    // A is the square root of the linear gain, since dividing by 40 halves the decibels: 12 dB
    // gives A = 1.995 and a gain A * A = 3.98.
    const long double A = std::pow (10.0L, gainDb / 40.0L), beta = 2.0L * std::sqrt (A) * alpha;
    long double b0 = 1, b1 = 0, b2 = 0, a0 = 1, a1 = 0, a2 = 0;
    const long double lp[] { 1.0L + alpha, -2.0L * cs, 1.0L - alpha };

    switch (type)
    {
        case 0:
            b0 = b2 = (1 - cs) / 2, b1 = 1 - cs, a0 = lp[0], a1 = lp[1], a2 = lp[2];
            break;
        case 1:
            b0 = alpha, b2 = -alpha, a0 = lp[0], a1 = lp[1], a2 = lp[2];
            break;
        case 2:
            b0 = b2 = (1 + cs) / 2, b1 = -(1 + cs), a0 = lp[0], a1 = lp[1], a2 = lp[2];
            break;
        case 3:
            b0 = b2 = 1, b1 = -2 * cs, a0 = lp[0], a1 = lp[1], a2 = lp[2];
            break;
        // Low shelf. At DC the numerator adds up to 4 A^2 (1 - cs) and the denominator to 4 (1 -
        // cs), so the gain is A^2. At half the sample rate both come to 4 A (1 + cs), so it is 1.
        // The high shelf below swaps the two ends.
        case 4:
            b0 = A * ((A + 1) - (A - 1) * cs + beta), b1 = 2 * A * ((A - 1) - (A + 1) * cs), b2 = A * ((A + 1) - (A - 1) * cs - beta);
            a0 = (A + 1) + (A - 1) * cs + beta, a1 = -2 * ((A - 1) + (A + 1) * cs), a2 = (A + 1) + (A - 1) * cs - beta;
            break;
        case 5:
            b0 = A * ((A + 1) + (A - 1) * cs + beta), b1 = -2 * A * ((A - 1) + (A + 1) * cs), b2 = A * ((A + 1) + (A - 1) * cs - beta);
            a0 = (A + 1) - (A - 1) * cs + beta, a1 = 2 * ((A - 1) - (A + 1) * cs), a2 = (A + 1) - (A - 1) * cs - beta;
            break;
        // At the centre the cosine terms cancel and leave alpha * A over alpha / A, a gain of A^2.
        case 6:
            b0 = 1 + alpha * A, b1 = -2 * cs, b2 = 1 - alpha * A, a0 = 1 + alpha / A, a1 = -2 * cs, a2 = 1 - alpha / A;
            break;
        // The numerator is the denominator read backwards, which gives magnitude 1 at each
        // frequency and changes just the phase.
        case 7:
            b0 = 1 - alpha, b1 = -2 * cs, b2 = 1 + alpha, a0 = lp[0], a1 = lp[1], a2 = lp[2];
            break;
        default:
            break;
    }

    a[0] = 1, a[1] = a1 / a0, a[2] = a2 / a0;
    b[0] = b0 / a0, b[1] = b1 / a0, b[2] = b2 / a0;
}

// The analog frequency whose bilinear image (k = sample rate) lands on `freq` (a fraction of it).
float prewarpedHz (double freq) { return (float) (fx::sampleRate / pi * std::tan (pi * freq)); }
} // namespace

//==============================================================================
TEST (FilterDesignBiquad, MatchesLongDoubleFormulasAndScipyBilinear)
{
    for (const auto& c : fx::biquadCases)
    {
        SCOPED_TRACE (testing::Message() << "type " << c.type << " freq " << c.freq << " q " << c.q << " gain " << c.gainDb);
        double a[3], b[3];
        filterDesignBiquad (a, b, c.freq, c.q, c.type, c.gainDb);
        EXPECT_EQ (a[0], 1.0);

        long double aRef[3], bRef[3];
        longDoubleBiquad (aRef, bRef, c.freq, c.q, c.type, c.gainDb);
        expectSameResponse (b, a, bRef, aRef, 2, 1e-12L);

        // scipy's transform uses the exact 2 / ln 2 where the designer has 2.88539.
        expectSameResponse (b, a, c.b, c.a, 2, 1e-6L);
    }
}

TEST (FilterDesignBiquad, ZeroGainShelvesAndPeakingPassThrough)
{
    // At 0 dB, A = 1 makes the shelf and peaking numerators equal their denominators, so the
    // coefficients can be compared one by one. The q of -2 takes the bandwidth branch, two
    // octaves.
    for (const int type : { filterTypeLowShelf, filterTypeHighShelf, filterTypePeaking })
        for (const float q : { 0.5f, 0.7071f, 4.0f, -2.0f })
        {
            double a[3], b[3];
            filterDesignBiquad (a, b, 0.05f, q, type, 0.0f);

            for (int i = 0; i < 3; ++i)
                EXPECT_NEAR (b[i], a[i], 1e-15) << "type " << type << " q " << q;
        }
}

TEST (FilterDesignBiquad, QualityFactorIsConvertedToTheSameBandwidth)
{
    // One octave: Q = 1 / (2 sinh (ln 2 / 2)) = sqrt 2; the float nearest to it gives the same
    // section to single-precision rounding.
    double aOctave[3], bOctave[3], aQ[3], bQ[3];
    filterDesignBiquad (aOctave, bOctave, 0.05f, -1.0f, filterTypeBandPass, 0.0f);
    filterDesignBiquad (aQ, bQ, 0.05f, 1.4142135f, filterTypeBandPass, 0.0f);

    for (int i = 0; i < 3; ++i)
    {
        EXPECT_NEAR (aQ[i], aOctave[i], 1e-6 * std::abs (aOctave[i]));
        EXPECT_NEAR (bQ[i], bOctave[i], 1e-6 * std::abs (bOctave[i]));
    }

    // A band-pass peaks at 0 dB on its centre.
    EXPECT_NEAR ((double) std::abs (digitalResponse (bQ, aQ, 2, 0.05L)), 1.0, 1e-12);
}

TEST (FilterDesignFirstOrder, MatchesScipyBilinearOfTheAnalogSection)
{
    for (const auto& c : fx::firstOrderCases)
    {
        SCOPED_TRACE (testing::Message() << "type " << c.type << " freq " << c.freq << " gain " << c.gainDb);
        float a[2], b[2];
        filterDesignFirstOrder (a, b, c.freq, c.type, c.gainDb);
        EXPECT_EQ (a[0], 1.0f);
        expectSameResponse (b, a, c.b, c.a, 1, 2e-6L);
    }

    // Quarter of the sample rate: K = 1, g = 1.
    float a[2], b[2];
    // tan (pi / 4) = 1 puts the pole at the origin, leaving (1 + z^-1) / 2: gain 1 at DC and 0 at
    // half the sample rate.
    filterDesignFirstOrder (a, b, 0.25f, filterTypeLowPass, 0.0f);
    EXPECT_NEAR (a[1], 0.0f, 1e-7f);
    EXPECT_NEAR (b[0], 0.5f, 1e-7f);
    EXPECT_NEAR (b[1], 0.5f, 1e-7f);
}

TEST (FilterDesignFirstOrder, HighShelfTurnsOverAtItsOwnFrequency)
{
    // 9 dB above the corner, 0 dB below, half the gain at the corner itself.
    float a[2], b[2];
    filterDesignFirstOrder (a, b, 0.02f, filterTypeHighShelf, 9.0f);
    const auto gainDb = [&] (long double f)
    { return 20.0 * std::log10 ((double) std::abs (digitalResponse (b, a, 1, f))); };
    EXPECT_NEAR (gainDb (0.0L), 0.0, 1e-5);
    EXPECT_NEAR (gainDb (0.5L), 9.0, 1e-5);
    // Half is meant in decibels: 4.5 dB is a factor of 1.679, the square root of the 2.818 that 9
    // dB amounts to.
    EXPECT_NEAR (gainDb (0.02L), 4.5, 1e-4);
}

//==============================================================================
TEST (FilterDesignBilinear, MatchesScipyForAnyOrder)
{
    for (const auto& c : fx::bilinearCases)
    {
        double a[6], b[6];
        filterDesignBilinear (a, b, c.den, c.num, c.order, c.k);

        for (int i = 0; i <= c.order; ++i)
        {
            // The coefficients themselves are compared here, not the response, so their common
            // scale has to match too.
            EXPECT_NEAR (a[i], c.denOut[i], 1e-12 * (1.0 + std::abs (c.denOut[i]))) << "order " << c.order << " i " << i;
            EXPECT_NEAR (b[i], c.numOut[i], 1e-12 * (1.0 + std::abs (c.numOut[i]))) << "order " << c.order << " i " << i;
        }
    }
}

TEST (FilterDesignBilinear, AnalogSectionsLandOnTheDigitalDesigners)
{
    const float freq = 0.03f, k = (float) fx::sampleRate;
    // Prewarping moves 0.03 of the sample rate up to tan (0.03 pi) / pi = 0.03009 of it; the
    // bilinear transform pulls it back to 0.03.
    const float hz = prewarpedHz (freq);

    // w / (s + w) with w = 2k tan (pi f) is the first-order low-pass at f.
    {
        const float w = 2.0f * k * std::tan (3.14159265f * freq);
        const float den[] { w, 1.0f }, num[] { w, 0.0f };
        double a[2], b[2];
        filterDesignBilinear (a, b, den, num, 1, k);
        float aDigital[2], bDigital[2];
        filterDesignFirstOrder (aDigital, bDigital, freq, filterTypeLowPass, 0.0f);
        expectSameResponse (b, a, bDigital, aDigital, 1, 1e-6L);
    }

    // The designers without a bandwidth stretch are bilinear images of their analog twins.
    for (const int type : { filterTypeLowPass, filterTypeHighPass, filterTypeLowShelf, filterTypeHighShelf })
    {
        SCOPED_TRACE (testing::Message() << "type " << type);
        float den[3], num[3];
        double a[3], b[3], aDigital[3], bDigital[3];
        // The analog design sits at hz, the digital one at freq. With the same frequency in both
        // calls the two sections would differ by the warping.
        filterDesignAnalogSecondOrder (den, num, hz, 1.3f, type, 7.5f);
        filterDesignBilinear (a, b, den, num, 2, k);
        filterDesignBiquad (aDigital, bDigital, freq, 1.3f, type, 7.5f);
        expectSameResponse (b, a, bDigital, aDigital, 2, 1e-5L);

        {
            float den1[2], num1[2], aFirst[2], bFirst[2];
            filterDesignAnalogFirstOrder (den1, num1, hz, type, -6.0f);
            filterDesignBilinear (a, b, den1, num1, 1, k);
            filterDesignFirstOrder (aFirst, bFirst, freq, type, -6.0f);
            expectSameResponse (b, a, bFirst, aFirst, 1, 1e-5L);
        }
    }
}

TEST (FilterDesignAnalog, SectionsHaveTheirGainsAtDcCentreAndHighFrequencies)
{
    struct Case
    {
        int type;
        double dc, centre, high; // magnitudes; negative: not checked
    };

    const double g = std::pow (10.0, 12.0 / 20.0); // the 12 dB used below
    // Low-pass and high-pass gains at the corner depend on Q, so they are marked -1. The shelves
    // are halfway in decibels there, sqrt (3.98) = 1.995. Type 42 stands for an unknown number and
    // must pass the signal unchanged.
    const Case cases[] {
        { filterTypeLowPass, 1, -1, 0 },
        { filterTypeBandPass, 0, 1, 0 },
        { filterTypeHighPass, 0, -1, 1 },
        { filterTypeNotch, 1, 0, 1 },
        { filterTypeLowShelf, g, std::sqrt (g), 1 },
        { filterTypeHighShelf, 1, std::sqrt (g), g },
        { filterTypePeaking, 1, g, 1 },
        { filterTypeAllPass, 1, 1, 1 },
        { 42, 1, 1, 1 },
    };

    const float hz = 500.0f;
    const long double w = 2.0L * pi * hz;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "type " << c.type);
        float den[3], num[3];
        filterDesignAnalogSecondOrder (den, num, hz, 0.9f, c.type, 12.0f);
        // Analog sections are normalised at the highest power of s, digital ones at a[0], the
        // constant term.
        EXPECT_EQ (den[2], 1.0f);
        const auto magnitude = [&] (long double omega)
        { return (double) std::abs (analogResponse (num, den, 2, Complex (0, omega))); };

        // Five decades from the corner stand in for zero and infinite frequency. The band-pass
        // still has a gain of 1e-5 / 0.9, about 1.1e-5, there, which the fixed 1e-4 absorbs.
        EXPECT_NEAR (magnitude (w * 1e-5L), c.dc, 1e-3 * c.dc + 1e-4);
        EXPECT_NEAR (magnitude (w * 1e5L), c.high, 1e-3 * c.high + 1e-4);

        if (c.centre >= 0)
        {
            EXPECT_NEAR (magnitude (w), c.centre, 1e-4 * c.centre + 1e-5);
        }

        // Relies on the numbering of the types: those above the high shelf get no first-order
        // check, and band-pass and notch are excluded by name. That leaves low-pass, high-pass and
        // the two shelves.
        if (c.type <= filterTypeHighShelf && c.type != filterTypeBandPass && c.type != filterTypeNotch)
        {
            float den1[2], num1[2];
            filterDesignAnalogFirstOrder (den1, num1, hz, c.type, 12.0f);
            EXPECT_EQ (den1[1], 1.0f);
            EXPECT_NEAR ((double) std::abs (analogResponse (num1, den1, 1, Complex (0, w * 1e-5L))), c.dc, 1e-3 * c.dc + 1e-4);
            EXPECT_NEAR ((double) std::abs (analogResponse (num1, den1, 1, Complex (0, w * 1e5L))), c.high, 1e-3 * c.high + 1e-4);
        }
    }

    // Bandwidth form: one octave is Q = 1.4142.
    float denOctave[3], numOctave[3], denQ[3], numQ[3];
    filterDesignAnalogSecondOrder (denOctave, numOctave, hz, -1.0f, filterTypeBandPass, 0.0f);
    filterDesignAnalogSecondOrder (denQ, numQ, hz, 1.4142136f, filterTypeBandPass, 0.0f);
    EXPECT_NEAR (denOctave[1], denQ[1], 1e-6f * denQ[1]);
}

//==============================================================================
namespace
{
// Two poles make a stage, and an odd order adds one for its single real pole: order 5 has 3
// stages. The bounds are relative, so an expected Q of 0 has to be met exactly.
void expectStages (const float* freqs, const float* qs, const fx::StageCase& c, double tolerance)
{
    for (int i = 0; i < (c.order + 1) / 2; ++i)
    {
        EXPECT_NEAR (freqs[i], c.stages[i].freq, tolerance * c.stages[i].freq) << "order " << c.order << " stage " << i;
        EXPECT_NEAR (qs[i], c.stages[i].q, tolerance * c.stages[i].q) << "order " << c.order << " stage " << i;
    }
}
} // namespace

TEST (FilterDesignStages, ButterworthAndChebyshevMatchPrototypePoles)
{
    float freqs[8], qs[8];

    for (const auto& c : fx::butterworthCases)
    {
        filterDesignButterworth (freqs, qs, c.order);
        expectStages (freqs, qs, c, 1e-6);
    }

    for (const auto& c : fx::chebyshevCases)
    {
        filterDesignChebyshev (freqs, qs, c.rippleDb, c.order);
        expectStages (freqs, qs, c, 1e-5);
    }

    // The worked examples: Butterworth 3 is (1, 1) and (1, 0); Chebyshev 3 at 1 dB has its real
    // pole at 0.494 and a stage of Q about 2.02. The ripple's sign does not matter.
    filterDesignButterworth (freqs, qs, 3);
    // A pole pair 60 degrees off the negative real axis has Q = 1 / (2 cos 60) = 1; the Q of 0 in
    // the next stage marks the real pole.
    EXPECT_NEAR (qs[0], 1.0f, 1e-6f);
    EXPECT_EQ (qs[1], 0.0f);
    filterDesignChebyshev (freqs, qs, -1.0f, 3);
    EXPECT_NEAR (freqs[1], 0.494f, 5e-4f);
    EXPECT_NEAR (qs[0], 2.02f, 5e-3f);
}

TEST (FilterDesignStages, BesselTableAgainstItsPolynomialToPrintedDigits)
{
    // Entries whose printed digits differ from the -3 dB-normalised poles of the reverse Bessel
    // polynomial (order, stage, is Q). The values stay as tabulated; this list records them, so
    // that a typing slip in any other entry still fails here.
    struct Known
    {
        int order, stage;
        bool isQ;
    };

    const std::vector<Known> knownDifferences {
        { 2, 0, false }, { 2, 0, true }, { 3, 0, false }, { 3, 1, false }, { 4, 0, false }, { 4, 1, false }, { 5, 0, false }, { 5, 1, false }, { 5, 2, false }, { 6, 0, false }, { 6, 1, false }, { 6, 2, false }, { 6, 2, true }, { 7, 0, false }, { 7, 1, false }, { 7, 2, false }, { 7, 2, true }, { 7, 3, false }, { 8, 0, false }, { 8, 1, false }, { 8, 2, false }, { 8, 3, false }, { 8, 3, true }, { 9, 0, false }, { 9, 1, false }, { 9, 2, false }, { 9, 3, false }, { 9, 4, false }, { 10, 0, false }, { 10, 1, false }, { 10, 2, false }, { 10, 3, false }, { 10, 4, false }
    };

    // Decimal places as printed: the fewest that reproduce the float.
    const auto printedDecimals = [] (float v)
    {
        // 2.485 leaves a remainder at 0, 1 and 2 decimals and none at 3, so it counts as printed
        // with 3. The 1e-3 margin absorbs the float's rounding after scaling.
        for (int d = 0; d < 6; ++d)
            if (std::abs (v * std::pow (10.0, d) - std::round (v * std::pow (10.0, d))) < 1e-3)
                return d;

        return 6;
    };

    std::vector<Known> differences;
    float freqs[5], qs[5];

    for (const auto& c : fx::besselCases)
    {
        filterDesignBessel (freqs, qs, c.order);

        // Walks through the stages in order, frequency before Q, as knownDifferences is listed.
        // The comparison at the end goes index by index and depends on this sequence.
        for (int i = 0; i < (c.order + 1) / 2; ++i)
            for (const bool isQ : { false, true })
            {
                const float value = isQ ? qs[i] : freqs[i];
                const double exact = isQ ? c.stages[i].q : c.stages[i].freq;
                const double scale = std::pow (10.0, printedDecimals (value));

                // The exact value is rounded to as many decimals as the table prints: at 3
                // decimals, 2.4853 would agree with 2.485 and 2.4856 would count as a difference.
                if (std::round (exact * scale) != std::round (value * scale))
                    differences.push_back ({ c.order, i, isQ });

                // Even where the digits differ, the table stays close to the polynomial.
                EXPECT_NEAR (value, exact, 0.015 * exact + 1e-6) << "order " << c.order << " stage " << i;
            }
    }

    // Ends the test when the counts differ, because the loop below indexes both lists with one
    // counter.
    ASSERT_EQ (differences.size(), knownDifferences.size());

    for (size_t i = 0; i < differences.size(); ++i)
    {
        EXPECT_EQ (differences[i].order, knownDifferences[i].order);
        EXPECT_EQ (differences[i].stage, knownDifferences[i].stage);
        EXPECT_EQ (differences[i].isQ, knownDifferences[i].isQ);
    }
}

TEST (FilterDesignStages, BesselBeyondTheTableAndNonPositiveOrders)
{
    float freqs[8], qs[8];
    std::fill (freqs, freqs + 8, -1.0f);
    // Order 13 needs 7 stages. Index 4 is the last one with a tabulated frequency, stages 5 and 6
    // get the largest float and a Q of 0, and slot 7 must keep its -1.
    filterDesignBessel (freqs, qs, 13);

    EXPECT_FLOAT_EQ (freqs[4], 2.485f);

    for (int i = 5; i < 7; ++i)
    {
        EXPECT_EQ (freqs[i], 3.4028235e+38f);
        EXPECT_EQ (qs[i], 0.0f);
    }

    EXPECT_EQ (freqs[7], -1.0f);

    // Arrays sized for (order + 1) / 2 stages: an order of zero or less writes nothing.
    for (const int order : { 0, -3 })
    {
        std::fill (freqs, freqs + 8, -1.0f);
        filterDesignBessel (freqs, qs, order);
        filterDesignButterworth (freqs, qs, order);
        filterDesignChebyshev (freqs, qs, 1.0f, order);
        EXPECT_EQ (freqs[0], -1.0f);
    }
}

//==============================================================================
TEST (FilterDesignPrewarp, ScalesAndMirrorsByTheWarpedCutoff)
{
    // Warping lifts 1000 Hz slightly, to about 1001.4 Hz at this sample rate. The function scales
    // the array in place by that value and also returns it.
    const float expected = (float) (std::tan (pi * 1000.0L / 48000.0L) * 48000.0L / pi);
    float freqs[] { 1.0f, 2.0f, 0.5f };
    EXPECT_NEAR (filterDesignPrewarpScale (freqs, 1000.0f, 3, 48000.0f), expected, 1e-3f);
    EXPECT_NEAR (freqs[1], 2.0f * expected, 2e-3f);

    float mirrored[] { 1.0f, 2.0f };
    // Each entry becomes cutoff / entry, the step that turns low-pass prototype frequencies into
    // high-pass ones: 2 maps to about 500.7.
    EXPECT_NEAR (filterDesignPrewarpInvert (mirrored, 1000.0f, 2, 48000.0f), expected, 1e-3f);
    EXPECT_NEAR (mirrored[1], expected / 2.0f, 1e-3f);

    // Without a sample rate the cutoff is used as it is.
    float plain[] { 3.0f };
    EXPECT_EQ (filterDesignPrewarpScale (plain, 100.0f, 1, 0.0f), 100.0f);
    EXPECT_EQ (plain[0], 300.0f);
}

TEST (FilterDesignBandpass, ButterworthPairSitsGeometricallyAboutTheCentre)
{
    const float centre = 1000.0f, bandwidth = 400.0f;
    float freqs[2], qs[2], gains[2];
    filterDesignButterworth (freqs, qs, 2);
    // Has to be saved before the next call, which overwrites qs with the band-pass values.
    const float lowPassQ = qs[0];
    // The single low-pass stage in slot 0 expands into two, so the arrays need twice as many slots
    // as the stage count passed in.
    filterDesignBandpass (freqs, qs, gains, centre, bandwidth, 1, 0.0f);

    EXPECT_NEAR (freqs[0] * freqs[1], centre * centre, 1e-3 * centre * centre);
    EXPECT_LT (freqs[0], centre);
    EXPECT_GT (freqs[1], centre);
    EXPECT_EQ (qs[0], qs[1]);
    EXPECT_EQ (gains[0], gains[1]);

    // The pair of stages g (s f / Q) / (s^2 + s f / Q + f^2) is the low-pass with s replaced by
    // (s^2 + c^2) / (B s).
    for (const long double omega : { 500.0L, 800.0L, 1000.0L, 1250.0L, 2000.0L })
    {
        // omega is in the same unit as the stage frequencies. No factor 2 pi is needed, because
        // the formulas depend on ratios alone.
        const Complex s (0, omega);
        Complex cascade = 1;

        for (int i = 0; i < 2; ++i)
            cascade *= (long double) gains[i] * (s * (long double) freqs[i] / (long double) qs[i])
                       / (s * s + s * (long double) freqs[i] / (long double) qs[i] + (long double) freqs[i] * freqs[i]);

        // p is zero at the centre, so the gain is 1 there. At 800 and 1250 its size is 1.125 in
        // both cases, giving 1 / sqrt (1 + 1.125^4) = 0.62 on either side.
        const Complex p = (s * s + (long double) centre * centre) / ((long double) bandwidth * s);
        const Complex lowPass = 1.0L / (p * p + p / (long double) lowPassQ + 1.0L);
        EXPECT_NEAR ((double) std::abs (cascade), (double) std::abs (lowPass), 1e-5) << (double) omega;
    }
}

TEST (FilterDesignBandpass, FirstOrderStageBecomesOneBandPassAndEdgesArePrewarped)
{
    // The second prototype stage has Q 0, a single real pole. It turns into one band-pass in slot
    // 2 with Q = 1000 / 250 = 4, and slot 3 is given Q 0 because the pair has no second half.
    float freqs[4] { 1.0f, 1.0f }, qs[4] { 0.7071068f, 0.0f }, gains[4];
    filterDesignBandpass (freqs, qs, gains, 1000.0f, 250.0f, 2, 0.0f);
    EXPECT_EQ (freqs[2], 1000.0f);
    EXPECT_EQ (freqs[3], 1000.0f);
    EXPECT_FLOAT_EQ (qs[2], 4.0f);
    EXPECT_EQ (qs[3], 0.0f);
    EXPECT_EQ (gains[2], 1.0f);

    // With a sample rate the band edges move up to where the bilinear transform will pull them
    // back: the centre rises.
    float warped[2] { 1.0f }, warpedQs[2] { 0.0f }, warpedGains[2];
    // Warping the centre frequency alone would give about 11724; the test asks just that the
    // result lies above 10000.
    filterDesignBandpass (warped, warpedQs, warpedGains, 10000.0f, 2000.0f, 1, 48000.0f);
    EXPECT_GT (warped[0], 10000.0f);
}

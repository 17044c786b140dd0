/*
 * Designs elliptic half-band filters in closed form. A transition width gives a modulus k and its
 * nome q; q ties the filter order to the attenuation, and k, q and order together give each
 * allpass coefficient through two fast-converging theta series. The delay functions evaluate a
 * finished coefficient list, and the search redesigns the filter at successive widths until such a
 * delay meets its target. Callers own the coefficient arrays; halfbandCountFromSpec returns the
 * same count that halfbandDesign will write, so it can size them beforehand.
 */
#include "dsp_routines/HalfbandDesign.h"

#include "dsp_routines/RoutineConstants.h"

#include <array>
#include <cmath>

namespace
{
// Halving exhausts the resolution of a double long before this, so the limit ends searches whose
// tolerance cannot be met.
constexpr int maxSearchIterations = 1000;

// Squares x once per bit of n and multiplies in the powers whose bits are set: n = 6 takes x^2
// times x^4. Zero gives 1.
double integerPower (double x, long long n)
{
    double result = 1.0;

    for (; n > 0; n >>= 1)
    {
        if ((n & 1) != 0)
            result *= x;

        x *= x;
    }

    return result;
}

// The series end after the first term of magnitude 1e-100 or less. A term that is not finite
// (q out of range) ends them too, rather than looping for ever.
bool seriesContinues (double term)
{
    return std::abs (term) > 1e-100 && std::isfinite (term);
}

double nomeFromTransition (double transition, double* kOut)
{
    double k = 0.0, q = 0.0;
    halfbandTransitionParams (&k, &q, transition);

    if (kOut != nullptr)
        *kOut = k;

    return q;
}

int mFromAttenuation (double attenuationDb, double q)
{
    // p is the stop-band power ratio. Inverting r = 4 q^(m/2) gives the smallest sufficient order:
    // 100 dB at a transition of 0.1 has q about 0.0204, the quotient is 12.54 and m is 13. The
    // attenuation must be above 0 dB, where p would reach 1 and r divide by zero.
    const double p = std::pow (10.0, -attenuationDb / 10.0);
    const double r = p / (1.0 - p);
    return (int) std::ceil (std::log (r * r / 16.0) / std::log (q));
}

void fillCoefficients (double* coefs, int count, double k, double q)
{
    const int order = 2 * count + 1;

    for (int i = 0; i < count; ++i)
        coefs[i] = halfbandCoefficient (i, k, q, order);
}
} // namespace

void halfbandTransitionParams (double* k, double* q, double transition)
{
    const double t = std::tan ((1.0 - 2.0 * transition) * pi / 4.0);
    const double kk = t * t;
    // Despite its name this is the square root of the complementary modulus, the form the nome
    // expansion needs.
    const double kPrime = std::pow (1.0 - kk * kk, 0.25);
    // e is the leading term of the nome and the polynomial below adds its e^5, e^9 and e^13
    // corrections. A width of 0.5 would make k and q zero, and the coefficient formula divides by
    // k.
    const double e = 0.5 * (1.0 - kPrime) / (1.0 + kPrime);
    const double e4 = e * e * e * e;

    *k = kk;
    *q = (((150.0 * e4 + 15.0) * e4 + 2.0) * e4 + 1.0) * e;
}

int halfbandOrderFromAttenuation (double attenuationDb, double q)
{
    const int m = mFromAttenuation (attenuationDb, q);
    // The order must be odd, so an even m goes up by one: 12 becomes 13, or six coefficients. The
    // minimum of 3 keeps one coefficient.
    return m < 2 ? 3 : (m | 1);
}

int halfbandCountFromSpec (double attenuationDb, double transition)
{
    const int m = mFromAttenuation (attenuationDb, nomeFromTransition (transition, nullptr));
    return m > 1 ? m >> 1 : 1;
}

double halfbandAttenuationFromOrder (double q, int order)
{
    // The inverse of mFromAttenuation: with q about 0.0204, order 13 gives about 103.9 dB, the
    // margin gained by rounding 12.54 up.
    const double p = std::exp (std::log (q) * order / 2.0);
    return -10.0 * std::log10 (4.0 * p / (1.0 + 4.0 * p));
}

double halfbandAttenuationFromCount (int count, double transition)
{
    return halfbandAttenuationFromOrder (nomeFromTransition (transition, nullptr), 2 * count + 1);
}

double halfbandThetaNumerator (double q, int order, int c)
{
    double sum = 0.0;

    for (long long m = 0;; ++m)
    {
        const double sign = (m & 1) != 0 ? -1.0 : 1.0;
        // The exponent m(m + 1) grows quadratically, so few terms are needed: with q near 0.02 the
        // series ends at m = 8.
        const double term = sign * integerPower (q, m * (m + 1)) * std::sin ((double) (2 * m + 1) * c * pi / order);
        sum += term;

        if (! seriesContinues (term))
            return sum;
    }
}

double halfbandThetaDenominator (double q, int order, int c)
{
    double sum = 0.0;

    // Starts at 1 because the constant term is added by halfbandCoefficient.
    for (long long m = 1;; ++m)
    {
        const double sign = (m & 1) != 0 ? -1.0 : 1.0;
        const double term = sign * integerPower (q, m * m) * std::cos ((double) (2 * m) * c * pi / order);
        sum += term;

        if (! seriesContinues (term))
            return sum;
    }
}

double halfbandCoefficient (int index, double k, double q, int order)
{
    const int c = index + 1;
    const double num = halfbandThetaNumerator (q, order, c);
    // Both theta functions carry a factor of 2 that cancels in the ratio, so the denominator's
    // leading 1 becomes 0.5.
    const double den = 0.5 + halfbandThetaDenominator (q, order, c);
    const double ratio = num * std::pow (q, 0.25) / den;
    const double w = ratio * ratio;
    // w rises with the index and would reach k at c = order / 2. Designs here stop short of that,
    // which keeps the root real, x above 0 and the coefficient below 1, as a stable section needs.
    const double x = std::sqrt ((1.0 - w / k) * (1.0 - w * k)) / (1.0 + w);
    return (1.0 - x) / (1.0 + x);
}

int halfbandDesign (double* coefs, double attenuationDb, double transition)
{
    double k = 0.0;
    const double q = nomeFromTransition (transition, &k);
    const int count = (halfbandOrderFromAttenuation (attenuationDb, q) - 1) / 2;
    fillCoefficients (coefs, count, k, q);
    return count;
}

void halfbandDesignForCount (double* coefs, int count, double transition)
{
    double k = 0.0;
    const double q = nomeFromTransition (transition, &k);
    fillCoefficients (coefs, count, k, q);
}

double halfbandSectionPhaseDelay (double a, double f, bool phaser)
{
    const double w = twoPi * f;
    const double c = phaser ? -1.0 : 1.0;

    if (w <= 0.0)
        return (a - c) * (-2.0 * c) / (a + c);

    const double s = std::sin (w) * (a - c);
    const double t = (a + c) * std::cos (w);
    // Section phase is twice the angle of a single complex number, so the double-angle forms of
    // sine and cosine give it in one atan2.
    const double phi = std::atan2 (2.0 * c * s * t, c * (t * t - s * s));

    // Phase taken on the branch that keeps the delay positive.
    if (c * -phi < 0.0)
        return (twoPi * c - phi) / w;

    return -phi / w;
}

double halfbandSectionGroupDelay (double a, double f, bool phaser)
{
    // The angle is doubled because the section works in z^-2. Without the phaser flag, a = 0 gives
    // two samples at any frequency, and a = 0.5 gives 0.67 at f = 0 and 6 at a quarter of the
    // sample rate.
    const double b = phaser ? -2.0 : 2.0;
    return 2.0 * (1.0 - a * a) / (1.0 + a * a + b * a * std::cos (2.0 * twoPi * f));
}

double halfbandPhaseDelay (const double* coefs, int count, double f, bool phaser)
{
    // The second path starts at 1 for its extra sample of delay; delays of cascaded sections then
    // simply add.
    double paths[2] = { 0.0, 1.0 };

    for (int i = 0; i < count; ++i)
        paths[i & 1] += halfbandSectionPhaseDelay (coefs[i], f, phaser);

    if (phaser || f <= 0.0)
        return paths[0];

    // The output is the two paths' average, whose phase lies halfway between theirs.
    const double w = twoPi * f;
    // delta is the phase difference between the paths. Delays of 2 and 3 samples at f = 0.1 give
    // 0.628, and half of that over w yields 2.5. Once the difference passes pi, atan2 follows the
    // sum's actual phase where a plain mean would not.
    const double delta = (paths[1] - paths[0]) * w;
    return paths[0] + std::atan2 (std::sin (delta), 1.0 + std::cos (delta)) / w;
}

double halfbandGroupDelay (const double* coefs, int count, double f, bool phaser)
{
    double sum = 0.0;

    // Steps by two to stay on the first path, so coefficients at odd positions have no effect.
    for (int i = 0; i < count; i += 2)
        sum += halfbandSectionGroupDelay (coefs[i], f, phaser);

    return sum;
}

int halfbandSearchTransition (double* coefs, double* attenuationOut, double* transitionOut, int count,
                              double targetDelay, double f, double tolerance, double minAttenuation,
                              double maxAttenuation, double transitionA, double transitionB,
                              HalfbandDelayFunction delay)
{
    // The bracket designs go to fixed scratch arrays; refuse a count they cannot hold.
    if (count < 1 || count > halfbandSearchMaxCount)
        return halfbandSearchCountOutOfRange;

    const bool phaser = delay.phaser != 0;
    std::array<double, halfbandSearchMaxCount> designA {}, designB {};
    // Both end designs stay in scratch arrays, so coefs is untouched if the target turns out not
    // to be bracketed.
    halfbandDesignForCount (designB.data(), count, transitionB);
    halfbandDesignForCount (designA.data(), count, transitionA);
    const double delayB = delay.function (designB.data(), count, f, phaser);
    const double delayA = delay.function (designA.data(), count, f, phaser);

    // The product is positive only with the target strictly between the two delays, whichever is
    // larger: delays 2 and 3 accept 2.5 but reject 2.
    if ((targetDelay - delayA) * (delayB - targetDelay) <= 0.0)
        return halfbandSearchNotBracketed;

    // The target stays between the delays at lo and hi throughout. Only the delay at lo is kept,
    // as its side of the target decides each step; lo may be the larger width.
    double lo = transitionA, hi = transitionB, delayLo = delayA;
    double mid = lo, attenuation = 0.0;
    bool converged = false;

    for (int iteration = 0; iteration < maxSearchIterations && ! converged; ++iteration)
    {
        mid = (lo + hi) * 0.5;
        double k = 0.0;
        const double q = nomeFromTransition (mid, &k);
        attenuation = halfbandAttenuationFromOrder (q, 2 * count + 1);
        fillCoefficients (coefs, count, k, q);
        const double d = delay.function (coefs, count, f, phaser);

        // Opposite signs mean the target is crossed between lo and mid, so the upper end moves in.
        if ((targetDelay - d) * (targetDelay - delayLo) < 0.0)
        {
            hi = mid;
        }
        else
        {
            lo = mid;
            delayLo = d;
        }

        converged = std::abs (d - targetDelay) <= tolerance;
    }

    if (! converged)
        return halfbandSearchNoConvergence;

    // Checked once the delay has converged, so coefs already holds the rejected design while the
    // optional outputs remain unwritten.
    if (attenuation < minAttenuation || attenuation > maxAttenuation)
        return halfbandSearchAttenuationOutOfRange;

    if (attenuationOut != nullptr)
        *attenuationOut = attenuation;

    if (transitionOut != nullptr)
        *transitionOut = mid;

    return halfbandSearchSuccess;
}

int halfbandDesignForPhaseDelay (double* coefs, double* attenuationOut, double* transitionOut, int count,
                                 double targetDelay, double f, double tolerance, double minAttenuation,
                                 double maxAttenuation, double transitionA, double transitionB)
{
    return halfbandSearchTransition (coefs, attenuationOut, transitionOut, count, targetDelay, f, tolerance,
                                     minAttenuation, maxAttenuation, transitionA, transitionB,
                                     { halfbandPhaseDelay, 0 });
}

// The target applies to the first path's delay, whereas halfbandDesignForPhaseDelay targets the
// averaged output.
int halfbandDesignForGroupDelay (double* coefs, double* attenuationOut, double* transitionOut, int count,
                                 double targetDelay, double f, double tolerance, double minAttenuation,
                                 double maxAttenuation, double transitionA, double transitionB)
{
    return halfbandSearchTransition (coefs, attenuationOut, transitionOut, count, targetDelay, f, tolerance,
                                     minAttenuation, maxAttenuation, transitionA, transitionB,
                                     { halfbandGroupDelay, 0 });
}

/*
 * Computes filter coefficients and stores them in the struct; no audio runs through here. design
 * picks one of two routes: peak and shelves go through designFromW0, the rest through kOf and
 * designFromK. Both routes scale the result so that the leading denominator coefficient is 1,
 * which is why none is stored. designOnePoles repeats the first-order sums for many cutoffs, so a
 * change to one copy must be made in both.
 */
#include "engine/dsp/ZARIIRFilter.h"

#include "engine/dsp/ZARVectorClones.h"

#include <juce_dsp/juce_dsp.h>

#include <cmath>

using Approx = juce::dsp::FastMathApproximations;

namespace
{
double kOf (double sampleRate, double cutoff) noexcept
{
    return Approx::tan (juce::MathConstants<double>::pi * cutoff / sampleRate);
}

// Bilinear designs written in K = tan(pi fc / fs).
void designFromK (ZARIIRFilter& f, int type, double K, double Q) noexcept
{
    // Relies on the first-order types having the highest numbers in the enum. Q plays no part in
    // them.
    if (type >= ZARIIRFilter::onePoleLowPass)
    {
        // With the cutoff at a quarter of the sample rate K is about 1: pole is 0, the low-pass
        // gets b0 = b1 = 0.5 and the high-pass 0.5 and -0.5.
        const auto inv = 1.0 / (K + 1.0);
        const auto pole = (K - 1.0) * inv;
        f.a1 = pole;
        f.a2 = 0.0;
        f.b2 = 0.0;
        f.order = 1;

        if (type == ZARIIRFilter::onePoleLowPass)
        {
            f.b0 = K * inv;
            f.b1 = K * inv;
        }
        else if (type == ZARIIRFilter::onePoleHighPass)
        {
            f.b0 = inv;
            f.b1 = -inv;
        }
        else
        {
            f.b0 = pole;
            f.b1 = 1.0;
        }
        return;
    }

    const auto K2 = K * K;
    const auto KoverQ = K / Q;
    // With K = 1 and Q = 1 norm is 1/3, so the low-pass has b0, b1, b2 = 1/3, 2/3, 1/3, a1 = 0 and
    // a2 = 1/3: a gain of 1 at DC. Q must not be 0.
    const auto norm = 1.0 / (1.0 + KoverQ + K2);
    const auto a1 = 2.0 * (K2 - 1.0) * norm;
    const auto a2 = (1.0 - KoverQ + K2) * norm;

    switch (type)
    {
        case ZARIIRFilter::lowPass:
            f.b0 = K2 * norm;
            f.b1 = 2.0 * f.b0;
            f.b2 = f.b0;
            break;
        case ZARIIRFilter::bandPassSkirt:
            f.b0 = K * norm;
            f.b1 = 0.0;
            f.b2 = -f.b0;
            break;
        case ZARIIRFilter::highPass:
            f.b0 = norm;
            f.b1 = -2.0 * norm;
            f.b2 = norm;
            break;
        case ZARIIRFilter::notch:
            f.b0 = (1.0 + K2) * norm;
            f.b1 = a1;
            f.b2 = f.b0;
            break;
        case ZARIIRFilter::bandPass:
            f.b0 = KoverQ * norm;
            f.b1 = 0.0;
            f.b2 = -f.b0;
            break;
        case ZARIIRFilter::allPass:
            // The numerator is the denominator in reverse order, so the magnitude stays 1 and only
            // the phase changes.
            f.b0 = a2;
            f.b1 = a1;
            f.b2 = 1.0;
            break;
        default:
            break;
    }

    f.a1 = a1;
    f.a2 = a2;
    f.order = 2;
}

// Cookbook peak and shelves, written in w0 and alpha.
void designFromW0 (ZARIIRFilter& f, int type, double w0, double Q, double gain) noexcept
{
    // A gain that is not positive has no square root: take -100 dB, and
    // unity for a NaN, rather than produce a NaN filter.
    if (std::isnan (gain))
        gain = 1.0;

    // gain is a linear factor, not decibels. A peak with gain 4 has A = 2; alpha times A above and
    // alpha over A below give A * A = 4 at the centre.
    const auto A = std::sqrt (std::max (gain, 1.0e-5));
    const auto cosW0 = Approx::cos (w0);
    const auto sinW0 = Approx::sin (w0);
    const auto alpha = sinW0 / (2.0 * Q);

    double b0 = 1.0, b1 = 0.0, b2 = 0.0, a0 = 1.0, a1 = 0.0, a2 = 0.0;

    if (type == ZARIIRFilter::peak)
    {
        b0 = 1.0 + alpha * A;
        b1 = -2.0 * cosW0;
        b2 = 1.0 - alpha * A;
        a0 = 1.0 + alpha / A;
        a1 = -2.0 * cosW0;
        a2 = 1.0 - alpha / A;
    }
    else
    {
        const auto twoSqrtAAlpha = 2.0 * std::sqrt (A) * alpha;
        // Flipping the sign of cosW0, b1 and a1 mirrors the low shelf into the high shelf, so one
        // set of sums serves both.
        const auto sign = type == ZARIIRFilter::lowShelf ? 1.0 : -1.0;
        const auto Ap = A + 1.0;
        const auto Am = A - 1.0;

        b0 = A * (Ap - sign * Am * cosW0 + twoSqrtAAlpha);
        b1 = sign * 2.0 * A * (Am - sign * Ap * cosW0);
        b2 = A * (Ap - sign * Am * cosW0 - twoSqrtAAlpha);
        a0 = Ap + sign * Am * cosW0 + twoSqrtAAlpha;
        a1 = -sign * 2.0 * (Am + sign * Ap * cosW0);
        a2 = Ap + sign * Am * cosW0 - twoSqrtAAlpha;
    }

    f.b0 = b0 / a0;
    f.b1 = b1 / a0;
    f.b2 = b2 / a0;
    f.a1 = a1 / a0;
    f.a2 = a2 / a0;
    f.order = 2;
}
} // namespace

void ZARIIRFilter::design (int type, double sampleRate, double cutoff, double Q, double gain) noexcept
{
    if (type < 0 || type >= numTypes)
        return;

    if (type == peak || type == lowShelf || type == highShelf)
    {
        // Only these three types raise a cutoff below 2 to 2; the others use it as given.
        const auto w0 = juce::MathConstants<double>::twoPi * std::max (2.0, cutoff) / sampleRate;
        designFromW0 (*this, type, w0, Q, gain);
        return;
    }

    designFromK (*this, type, kOf (sampleRate, cutoff), Q);
}

VELOXEN_VECTOR_CLONES
void ZARIIRFilter::designOnePoles (int count, const double* sampleRate, const double* cutoff,
                                   double* a1, double* lowPassB0, double* highPassB0) noexcept
{
    // designFromK's sums, in its order, so each filter comes out as its own design would.
    for (int i = 0; i < count; ++i)
    {
        // Both b0 values are written for each cutoff, so the loop needs no branch on type.
        const auto K = kOf (sampleRate[i], cutoff[i]);
        const auto inv = 1.0 / (K + 1.0);
        a1[i] = (K - 1.0) * inv;
        lowPassB0[i] = K * inv;
        highPassB0[i] = inv;
    }
}

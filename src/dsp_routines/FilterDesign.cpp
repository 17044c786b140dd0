/*
 * Computes filter coefficients and the stage lists of higher-order filters. A cascade starts from
 * the Butterworth, Bessel or Chebyshev function, which fills frequencies relative to 1 and a Q per
 * stage; a prewarp function or filterDesignBandpass then moves them to real frequencies. A stage
 * can next become an analog section, which filterDesignBilinear turns into digital coefficients.
 * filterDesignFirstOrder and filterDesignBiquad go straight to digital ones, with freq as a
 * fraction of the sample rate and no prewarping needed. Nothing is kept between calls.
 */
#include "dsp_routines/FilterDesign.h"

#include "dsp_routines/RoutineConstants.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <vector>

namespace
{

struct BesselStage
{
    float freq;
    float q;
};

// Bessel cascades, normalised for -3 dB at 1: frequency and Q per stage, the first-order stage
// (Q 0) last. Row n - 1 holds order n.
constexpr int besselMaxOrder = 10;
// Shorter rows are padded with zeros, so a reader must stop after (order + 1) / 2 entries.
constexpr BesselStage besselTable[besselMaxOrder][5] = {
    { { 1.0f, 0.0f } },
    { { 1.2736f, 0.5773f } },
    { { 1.4524f, 0.691f }, { 1.327f, 0.0f } },
    { { 1.4192f, 0.5219f }, { 1.5912f, 0.8055f } },
    { { 1.5611f, 0.5635f }, { 1.7607f, 0.9165f }, { 1.5069f, 0.0f } },
    { { 1.606f, 0.5103f }, { 1.6913f, 0.6112f }, { 1.9071f, 1.0234f } },
    { { 1.7174f, 0.5324f }, { 1.8235f, 0.6608f }, { 2.0507f, 1.1262f }, { 1.6853f, 0.0f } },
    { { 1.7837f, 0.506f }, { 1.8376f, 0.5596f }, { 1.9591f, 0.7109f }, { 2.1953f, 1.2258f } },
    { { 1.8794f, 0.5197f }, { 1.9488f, 0.5894f }, { 2.0815f, 0.7606f }, { 2.3235f, 1.322f }, { 1.8575f, 0.0f } },
    { { 1.949f, 0.504f }, { 1.987f, 0.538f }, { 2.068f, 0.62f }, { 2.211f, 0.81f }, { 2.485f, 1.415f } },
};

// Angle from the negative real axis of the i-th pole pair of an order-n Butterworth or Chebyshev
// prototype; odd orders keep the real pole for their last stage.
double stageAngle (int i, int order)
{
    // Both forms stay below pi / 2, so callers can divide by the cosine. Order 4 gives pi / 8 and
    // 3 pi / 8, order 3 gives pi / 3 for its only pair.
    return (order & 1) == 0 ? pi * (i + 0.5) / order : pi * (i + 1) / order;
}

float prewarpedCutoff (float cutoff, float sampleRate)
{
    // A rate of zero or less leaves the cutoff unwarped. Otherwise 12000 at a rate of 48000
    // becomes tan (pi / 4) * 48000 / pi = 15279; the cutoff must stay under half the rate.
    if (sampleRate <= 0.0f)
        return cutoff;

    return (float) (std::tan (pi * cutoff / sampleRate) * sampleRate / pi);
}

// Coefficients of sum p[i] (2k (1 - z^-1))^i (1 + z^-1)^(order - i) in ascending powers of z^-1.
void bilinearPolynomial (double* out, const float* p, int order, double twoK)
{
    // power holds the i-th power of 2k (1 - z^-1); term is a copy raised to full degree by factors
    // of (1 + z^-1). For p = {2, 1} and twoK = 2, out goes from {2, 2} to {4, 0}. Both buffers are
    // allocated on each call.
    std::vector<double> power ((size_t) order + 1, 0.0);
    std::vector<double> term ((size_t) order + 1, 0.0);
    std::fill (out, out + order + 1, 0.0);
    power[0] = 1.0;

    for (int i = 0; i <= order; ++i)
    {
        std::copy (power.begin(), power.end(), term.begin());

        // Running j downward multiplies in place, because term[j - 1] must still be the old value
        // when it is added.
        for (int m = 0; m < order - i; ++m)
            for (int j = i + m + 1; j > 0; --j)
                term[(size_t) j] += term[(size_t) j - 1];

        for (int j = 0; j <= order; ++j)
            out[j] += (double) p[i] * term[(size_t) j];

        if (i < order)
            for (int j = i + 1; j >= 0; --j)
                power[(size_t) j] = twoK * (power[(size_t) j] - (j > 0 ? power[(size_t) j - 1] : 0.0));
    }
}
} // namespace

void filterDesignFirstOrder (float* den, float* num, float freq, int type, float gainDb)
{
    // With t = tan (w), g is 2t / (1 + t), which puts the pole at z = 1 - g. At freq 0.25 g is 1,
    // den[1] is 0 and the low-pass averages two samples.
    const float w = piFloat * freq;
    const float g = 2.0f * std::sin (w) / (std::cos (w) + std::sin (w));
    den[0] = 1.0f;

    switch (type)
    {
        case filterTypeLowPass:
            den[1] = g - 1.0f;
            num[0] = num[1] = g * 0.5f;
            return;

        case filterTypeHighPass:
            den[1] = g - 1.0f;
            num[0] = 1.0f - g * 0.5f;
            num[1] = -num[0];
            return;

        case filterTypeLowShelf:
        case filterTypeHighShelf:
        {
            // a is 10^(dB/40), the gain at the corner, and aa the full shelf gain: 20 dB gives
            // 3.162 and 10, so the corner sits halfway in dB.
            const float a = std::exp (gainDb * 2.3025851f / 40.0f);
            const float aa = a * a;

            if (type == filterTypeLowShelf)
            {
                const float k = std::tan (w) / a;
                const float h = 1.0f / (k + 1.0f);
                den[1] = (k - 1.0f) * h;
                num[0] = (aa * k + 1.0f) * h;
                num[1] = (aa * k - 1.0f) * h;
            }
            else
            {
                // Reciprocal of the low shelf's K: with tan(w) / a the corner would land at the
                // mirror frequency 0.5 - freq.
                const float k = 1.0f / (std::tan (w) * a);
                const float h = 1.0f / (k + 1.0f);
                den[1] = (1.0f - k) * h;
                num[0] = (aa * k + 1.0f) * h;
                num[1] = (1.0f - aa * k) * h;
            }

            return;
        }

        case filterTypeAllPass:
            // The numerator is the denominator reversed, which keeps the magnitude at 1 and
            // changes only the phase.
            den[1] = num[0] = g - 1.0f;
            num[1] = 1.0f;
            return;

        default:
            den[1] = 0.0f;
            num[0] = 1.0f;
            num[1] = 0.0f;
            return;
    }
}

void filterDesignBiquad (double* den, double* num, float freq, float q, int type, float gainDb)
{
    const double w = 2.0 * pi * (double) freq;
    const double sn = std::sin (w);
    const double cs = std::cos (w);

    // A q of zero or less already means minus the bandwidth in octaves and is kept. Q 0.7071
    // becomes 1.9 octaves, and the sinh in alpha turns that back into 1 / (2Q) = 0.7071.
    double width = (double) q;

    // A quality factor becomes minus the bandwidth in octaves: 2 / ln 2 * asinh (1 / (2Q)).
    if (width > 0.0)
    {
        const double half = 0.5 / width;
        width = -2.88539 * std::log (std::sqrt (half * half + 1.0) + half);
    }

    // For the types adjusted next, w / sin w widens the band and the cubic term holds that back:
    // one octave at freq 0.25 becomes 1.5708 / 1.125 = 1.396.
    double bw = -width;

    // Bandwidth-defined types: stretch the bandwidth against the bilinear transform's squeeze.
    if (type == filterTypeBandPass || type == filterTypeNotch || type == filterTypePeaking || type == filterTypeAllPass)
        bw = (w / sn) / (0.03225 * w * w * w + 1.0 / bw);

    const double alpha = sn * std::sinh (0.34657359027997264 * bw);
    double b0 = 1.0, b1 = 0.0, b2 = 0.0, a0 = 1.0, a1 = 0.0, a2 = 0.0;

    const auto lowPassDenominator = [&]
    {
        a0 = 1.0 + alpha;
        a1 = -2.0 * cs;
        a2 = 1.0 - alpha;
    };

    switch (type)
    {
        case filterTypeLowPass:
            b0 = b2 = (1.0 - cs) * 0.5;
            b1 = 1.0 - cs;
            lowPassDenominator();
            break;

        case filterTypeBandPass:
            // Scaling by alpha makes the gain at the centre 1 whatever the bandwidth.
            b0 = alpha;
            b2 = -alpha;
            lowPassDenominator();
            break;

        case filterTypeHighPass:
            b0 = b2 = (1.0 + cs) * 0.5;
            b1 = -(1.0 + cs);
            lowPassDenominator();
            break;

        case filterTypeNotch:
            b0 = b2 = 1.0;
            b1 = -2.0 * cs;
            lowPassDenominator();
            break;

        case filterTypeLowShelf:
        case filterTypeHighShelf:
        {
            // a is 10^(dB/40) and sq its square root. At DC the low shelf reduces to 4 a^2 (1 -
            // cos w) over 4 (1 - cos w), so a^2 is the full gain.
            const double a = std::exp ((double) gainDb * 2.302585092994046 / 40.0);
            const double sq = std::exp ((double) gainDb * 2.302585092994046 / 80.0);
            const double beta = 2.0 * sq * alpha;
            const double sign = type == filterTypeLowShelf ? 1.0 : -1.0;

            // The high shelf is the low shelf with the sign of cos w turned over in each sum.
            b0 = a * ((a + 1.0) - sign * (a - 1.0) * cs + beta);
            b1 = sign * 2.0 * a * ((a - 1.0) - sign * (a + 1.0) * cs);
            b2 = a * ((a + 1.0) - sign * (a - 1.0) * cs - beta);
            a0 = (a + 1.0) + sign * (a - 1.0) * cs + beta;
            a1 = -sign * 2.0 * ((a - 1.0) + sign * (a + 1.0) * cs);
            a2 = (a + 1.0) + sign * (a - 1.0) * cs - beta;
            break;
        }

        case filterTypePeaking:
        {
            // The centre gain is alpha a over alpha / a, that is a^2. An equal cut swaps numerator
            // and denominator and so undoes the boost, up to rounding.
            const double a = std::exp ((double) gainDb * 2.302585092994046 / 40.0);
            b0 = 1.0 + alpha * a;
            b1 = -2.0 * cs;
            b2 = 1.0 - alpha * a;
            a0 = 1.0 + alpha / a;
            a1 = -2.0 * cs;
            a2 = 1.0 - alpha / a;
            break;
        }

        case filterTypeAllPass:
            b0 = 1.0 - alpha;
            b1 = -2.0 * cs;
            b2 = 1.0 + alpha;
            lowPassDenominator();
            break;

        default:
            break;
    }

    // Dividing by a0 makes den[0] 1. An unlisted type arrives with b0 = a0 = 1 and passes the
    // signal unchanged.
    den[0] = 1.0;
    den[1] = a1 / a0;
    den[2] = a2 / a0;
    num[0] = b0 / a0;
    num[1] = b1 / a0;
    num[2] = b2 / a0;
}

void filterDesignBilinear (double* denOut, double* numOut, const float* den, const float* num, int order, float k)
{
    if (order < 0)
        return;

    // s becomes 2k (1 - z^-1) / (1 + z^-1), so k is the sample rate in the unit of the analog
    // frequencies. Both polynomials carry the factor (1 + z^-1)^order, which cancels.
    const double twoK = 2.0 * (double) k;
    bilinearPolynomial (denOut, den, order, twoK);
    bilinearPolynomial (numOut, num, order, twoK);

    // Copied out because the first pass of the loop turns denOut[0] into 1.
    const double scale = denOut[0];

    for (int i = 0; i <= order; ++i)
    {
        denOut[i] /= scale;
        numOut[i] /= scale;
    }
}

void filterDesignAnalogFirstOrder (float* den, float* num, float freq, int type, float gainDb)
{
    const float w = 2.0f * piFloat * freq;
    den[1] = 1.0f;

    switch (type)
    {
        case filterTypeLowPass:
            den[0] = w;
            num[0] = w;
            num[1] = 0.0f;
            return;

        case filterTypeHighPass:
            den[0] = w;
            num[0] = 0.0f;
            num[1] = 1.0f;
            return;

        case filterTypeLowShelf:
        case filterTypeHighShelf:
        {
            // The DC gain is num[0] / den[0], the high-frequency gain num[1]: c^2 and 1 for the
            // low shelf, 1 and c^2 for the high one.
            const float c = std::exp (gainDb * 2.3025851f / 40.0f);
            den[0] = type == filterTypeLowShelf ? w / c : w * c;
            num[0] = w * c;
            num[1] = type == filterTypeLowShelf ? 1.0f : c * c;
            return;
        }

        case filterTypeAllPass:
            den[0] = w;
            num[0] = -w;
            num[1] = 1.0f;
            return;

        default:
            den[0] = 1.0f;
            num[0] = 1.0f;
            num[1] = 1.0f;
            return;
    }
}

void filterDesignAnalogSecondOrder (float* den, float* num, float freq, float q, int type, float gainDb)
{
    const float w = 2.0f * piFloat * freq;
    // e is 1 / Q. A negative q is minus the bandwidth in octaves: one octave gives 2 sinh (0.3466)
    // = 0.7071, a Q of 1.414.
    const float e = q > 0.0f ? 1.0f / q : 2.0f * std::sinh (-q * 0.3465736f);
    const float ww = w * w;

    den[0] = ww;
    den[1] = e * w;
    den[2] = 1.0f;

    switch (type)
    {
        case filterTypeLowPass:
            num[0] = ww;
            num[1] = num[2] = 0.0f;
            return;

        case filterTypeBandPass:
            num[0] = num[2] = 0.0f;
            num[1] = e * w;
            return;

        case filterTypeHighPass:
            num[0] = num[1] = 0.0f;
            num[2] = 1.0f;
            return;

        case filterTypeNotch:
            num[0] = ww;
            num[1] = 0.0f;
            num[2] = 1.0f;
            return;

        case filterTypeLowShelf:
        {
            // Zeros at w a and poles at w / a give a^4, the full gain, at DC and 1 at high
            // frequencies.
            const float a = std::exp (gainDb * 2.3025851f / 80.0f);
            num[0] = ww * a * a;
            num[1] = e * w * a;
            num[2] = 1.0f;
            den[0] = ww / (a * a);
            den[1] = e * w / a;
            return;
        }

        case filterTypeHighShelf:
        {
            // Zeros at w / a, poles at w a: 0 dB at DC, a^4 (the full gain) at high frequencies.
            const float a = std::exp (gainDb * 2.3025851f / 80.0f);
            const float a2 = a * a;
            num[0] = ww * a2;
            num[1] = e * w * a2 * a;
            num[2] = a2 * a2;
            den[0] = ww * a2;
            den[1] = e * w * a;
            return;
        }

        case filterTypePeaking:
        {
            // At the centre only the s terms remain, giving c / (1 / c) = c^2, the full gain.
            const float c = std::exp (gainDb * 2.3025851f / 40.0f);
            num[0] = ww;
            num[1] = e * w * c;
            num[2] = 1.0f;
            den[1] = e * w / c;
            return;
        }

        case filterTypeAllPass:
            num[0] = ww;
            num[1] = -e * w;
            num[2] = 1.0f;
            return;

        default:
            den[0] = den[1] = 1.0f;
            num[0] = num[1] = num[2] = 1.0f;
            return;
    }
}

void filterDesignButterworth (float* freqs, float* qs, int order)
{
    if (order <= 0)
        return;

    // The real pole of an odd order goes last, with Q 0 marking a first-order stage; the arrays
    // need (order + 1) / 2 slots.
    if ((order & 1) != 0)
    {
        freqs[(order - 1) / 2] = 1.0f;
        qs[(order - 1) / 2] = 0.0f;
    }

    for (int i = 0; i < order / 2; ++i)
    {
        freqs[i] = 1.0f;
        // Q rises with i: order 4 gives 0.5412 and 1.3066.
        qs[i] = (float) (0.5 / std::cos (stageAngle (i, order)));
    }
}

void filterDesignBessel (float* freqs, float* qs, int order)
{
    // Nothing for orders of zero or less: the caller sized the arrays for (order + 1) / 2 stages.
    if (order <= 0)
        return;

    // Orders above 10 reuse row 10: order 13 takes five stages from it and fills the other two of
    // its seven below.
    const int tabulated = std::min (order, besselMaxOrder);
    const int tabulatedStages = (tabulated + 1) / 2;

    for (int i = 0; i < tabulatedStages; ++i)
    {
        freqs[i] = besselTable[tabulated - 1][i].freq;
        qs[i] = besselTable[tabulated - 1][i].q;
    }

    // Beyond the table: first-order stages at the largest float, which pass everything.
    for (int i = tabulatedStages; i < (order + 1) / 2; ++i)
    {
        freqs[i] = FLT_MAX;
        qs[i] = 0.0f;
    }
}

void filterDesignChebyshev (float* freqs, float* qs, float rippleDb, int order)
{
    if (order <= 0)
        return;

    // eps is sqrt (10^(dB/10) - 1) for either sign of rippleDb, which must not be 0 because eps is
    // a divisor. v is asinh (1 / eps) / order and sets how flat the ellipse of poles is.
    const double eps = std::sqrt (std::exp (std::abs ((double) rippleDb) * 0.23025851) - 1.0);
    const double inverse = 1.0 / eps;
    const double v = std::log (std::sqrt (inverse * inverse + 1.0) + inverse) / order;
    const double sinhV = std::sinh (v);
    const double coshV = std::cosh (v);

    if ((order & 1) != 0)
    {
        freqs[(order - 1) / 2] = (float) sinhV;
        qs[(order - 1) / 2] = 0.0f;
    }

    for (int i = 0; i < order / 2; ++i)
    {
        // The poles have real part -c sinh v and radius f, and Q is f over twice the size of that
        // real part. Order 2 with eps = 1 gives f = 0.8409 and Q = 1.307.
        const double c = std::cos (stageAngle (i, order));
        const double f = std::sqrt (coshV * coshV - c * c);
        freqs[i] = (float) f;
        qs[i] = (float) (f * 0.5 / (c * sinhV));
    }
}

float filterDesignPrewarpScale (float* freqs, float cutoff, int count, float sampleRate)
{
    // Scaling moves the prototype's edge from 1 to the cutoff; Q does not depend on scale and
    // stays as it is.
    const float c = prewarpedCutoff (cutoff, sampleRate);

    for (int i = 0; i < count; ++i)
        freqs[i] *= c;

    return c;
}

float filterDesignPrewarpInvert (float* freqs, float cutoff, int count, float sampleRate)
{
    const float c = prewarpedCutoff (cutoff, sampleRate);

    // c / f mirrors low-pass stages into high-pass ones. A Bessel filler at FLT_MAX lands next to
    // 0, where a high-pass also passes everything. No frequency may be 0.
    for (int i = 0; i < count; ++i)
        freqs[i] = c / freqs[i];

    return c;
}

void filterDesignBandpass (float* freqs, float* qs, float* gains, float centre, float bandwidth, int stages, float sampleRate)
{
    // The input frequencies must still be relative to 1, and each array must hold 2 * stages
    // values.
    double fc = centre;
    double bw = bandwidth;

    if (sampleRate > 0.0f)
    {
        // The band edges (s + bw) / 2 and (s - bw) / 2 have product fc^2 and difference bw: fc = 2
        // and bw = 3 give 4 and 1. Each edge is warped, so the upper one must lie below half the
        // sample rate.
        const double s = std::sqrt (bw * bw + 4.0 * fc * fc);
        const double k = pi / sampleRate;
        const double t1 = std::tan ((s + bw) * k * 0.5);
        const double t2 = std::tan ((s - bw) * k * 0.5);
        bw = (t1 - t2) / k;
        fc = std::sqrt (t1 * t2) / k;
    }

    // Last stage first: stage i writes slots 2i and 2i + 1, never a stage not yet read.
    for (int i = stages - 1; i >= 0; --i)
    {
        // Copied first because stage 0 writes over its own slot.
        const double f = freqs[i];
        const double q = qs[i];

        // A stage with Q below 0.5, such as a first-order one with Q 0, gives one band-pass at the
        // centre and a slot with Q 0, which keeps two slots per stage. For the rest, the inner
        // square root below cannot go negative.
        if (q < 0.5)
        {
            freqs[2 * i] = freqs[2 * i + 1] = (float) fc;
            qs[2 * i] = (float) (fc / bw);
            qs[2 * i + 1] = 0.0f;
            gains[2 * i] = gains[2 * i + 1] = 1.0f;
            continue;
        }

        const double b = bw * f;
        const double c4 = 4.0 * fc * fc;
        const double e = c4 + b * b;
        // The new frequencies multiply to fc^2 and share one Q. For fc = bw = f = 1 and q =
        // 0.7071, r is 4.56 and u 2.136, giving 0.693 and 1.443 with Q 1.51.
        const double r = (std::sqrt (e * e - b * b * c4 / (q * q)) + e) * 0.5;
        const double u = std::sqrt (r);
        const double t = std::sqrt (r - c4);
        freqs[2 * i] = (float) ((u - t) * 0.5);
        freqs[2 * i + 1] = (float) ((u + t) * 0.5);
        qs[2 * i] = qs[2 * i + 1] = (float) (u * q / b);
        // Two band-passes of peak gain 1 tuned either side of fc each lose level there; in the
        // example 0.662 * 1.51 brings it back to 1.
        gains[2 * i] = gains[2 * i + 1] = (float) (u * q / fc);
    }
}

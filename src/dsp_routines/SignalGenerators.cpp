#include "dsp_routines/SignalGenerators.h"

#include "dsp_routines/RoutineConstants.h"

#include <cmath>

namespace
{
// Below this tau, e^(-0.5 / tau) is under single-precision resolution: the halfway value is end.
constexpr float halfwayIsEndBelowTau = 0.031362936f;

float wrappedPhase (float x) { return x - std::floor (x); }

float startPhase (float cycles, float phase, bool centre) { return phase - (centre ? cycles * 0.5f : 0.0f); }

// Turns (c, s) by the angle whose cosine and sine are given.
void rotatePhasor (double& c, double& s, double cosStep, double sinStep)
{
    const double nextC = c * cosStep - s * sinStep;
    s = s * cosStep + c * sinStep;
    c = nextC;
}

// The rotation shared by the sine and the complex exponential: sines only, or (cosine, sine)
// pairs. Rotating in double precision keeps the drift over long blocks far below float resolution.
void rotateSine (float* out, int n, double start, double step, bool withCosine)
{
    double c = std::cos (start), s = std::sin (start);
    const double cosStep = std::cos (step), sinStep = std::sin (step);

    for (int i = 0; i < n; ++i)
    {
        if (withCosine)
        {
            out[2 * i] = (float) c;
            out[2 * i + 1] = (float) s;
        }
        else
        {
            out[i] = (float) s;
        }

        rotatePhasor (c, s, cosStep, sinStep);
    }
}
} // namespace

void generateLinear (float* out, int n, float start, float end)
{
    if (n <= 0)
        return;

    if (n == 1)
    {
        out[0] = (start + end) * 0.5f;
        return;
    }

    const double step = (double) (end - start) / (double) (n - 1);
    double value = start;

    for (int i = 0; i < n; ++i)
    {
        out[i] = (float) value;
        value += step;
    }
}

void generateExponentialCurve (float* out, int n, float start, float end, float tau)
{
    if (n <= 0)
        return;

    if (n == 1)
    {
        out[0] = tau < halfwayIsEndBelowTau ? end : start + (end - start) / (1.0f + std::exp (-0.5f / tau));
        return;
    }

    if (tau <= 0.0f)
    {
        out[0] = start;
        for (int i = 1; i < n; ++i)
            out[i] = end;
        return;
    }

    // When one block is a tiny fraction of the time constant, 1 - e^(-1/tau) loses its digits;
    // the curve is a straight line to well below float resolution there.
    if ((double) tau * 0x1p-26 > 1.0 / (double) (n - 1))
    {
        generateLinear (out, n, start, end);
        return;
    }

    const double asymptote = ((double) end - start) / (1.0 - std::exp (-1.0 / tau)) + start;
    const double ratio = std::exp (-1.0 / ((double) tau * (n - 1)));
    double offset = start - asymptote;

    for (int i = 0; i < n; ++i)
    {
        out[i] = (float) (asymptote + offset);
        offset *= ratio;
    }
}

void generateGeometric (float* out, int n, float start, float end)
{
    if (n <= 0)
        return;

    if (! (start * end > 0.0f))
    {
        for (int i = 0; i < n; ++i)
            out[i] = 0.0f;
        return;
    }

    if (n == 1)
    {
        out[0] = std::copysign (std::sqrt (start * end), start);
        return;
    }

    const double ratio = std::pow ((double) (end / start), 1.0 / (double) (n - 1));
    double value = start;

    for (int i = 0; i < n; ++i)
    {
        out[i] = (float) value;
        value *= ratio;
    }
}

float generateSine (float* out, int n, float cycles, float phase, bool centre)
{
    const float p = startPhase (cycles, phase, centre);

    if (n == 1)
        out[0] = std::sin (twoPiFloat * p);
    else if (n > 1)
        rotateSine (out, n, twoPi * p, twoPi * cycles / (double) (n - 1), false);

    return wrappedPhase (p + cycles);
}

float generateComplexExponential (float* out, int n, float cycles, float phase, bool centre)
{
    const float p = startPhase (cycles, phase, centre);

    if (n == 1)
    {
        out[0] = (float) std::cos (twoPi * p);
        out[1] = (float) std::sin (twoPi * p);
    }
    else if (n > 1)
    {
        rotateSine (out, n, twoPi * p, twoPi * cycles / (double) (n - 1), true);
    }

    return wrappedPhase (p + cycles);
}

float generateChirpLinear (float* out, int n, float f0, float f1, float phase)
{
    if (n == 1)
    {
        out[0] = std::sin (twoPiFloat * phase);
    }
    else if (n > 1)
    {
        // The phase is quadratic in i, so its step grows by a constant angle per sample: both
        // the signal and its step angle are rotations.
        const double m = n - 1;
        const double growth = twoPi * ((double) f1 - f0) / (m * m);
        const double firstStep = twoPi * f0 / m + 0.5 * growth;
        double c = std::cos (twoPi * phase), s = std::sin (twoPi * phase);
        double cosStep = std::cos (firstStep), sinStep = std::sin (firstStep);
        const double cosGrowth = std::cos (growth), sinGrowth = std::sin (growth);

        for (int i = 0; i < n; ++i)
        {
            out[i] = (float) s;
            rotatePhasor (c, s, cosStep, sinStep);
            rotatePhasor (cosStep, sinStep, cosGrowth, sinGrowth);
        }
    }

    return wrappedPhase (phase + (f0 + f1) * 0.5f);
}

float generateChirpExponential (float* out, int n, float f0, float f1, float phase)
{
    const double low = f0 > smallestNormal ? f0 : smallestNormal;
    const double high = f1 > smallestNormal ? f1 : smallestNormal;
    const double p = phase - std::floor ((double) phase);
    const double logRatio = std::log (high / low);

    if (n > 0)
    {
        const double m = n >= 3 ? n - 1 : 1;
        const double perSample = logRatio / m;
        const double ratio = std::exp (perSample);
        // Sum of the step sizes up to sample i: scale * (ratio^i - 1) / (ratio - 1), which is
        // low * ((high/low)^t - 1) / ln (high/low); a plain f0 per block when flat.
        double step = (std::fabs (perSample) > 1e-7 ? (ratio - 1.0) * low / perSample : low) / m;
        double x = p;

        for (int i = 0; i < n; ++i)
        {
            out[i] = (float) ((x - std::trunc (x)) * twoPi);
            x += step;
            step *= ratio;
        }

        for (int i = 0; i < n; ++i)
            out[i] = std::sin (out[i]);
    }

    const double last = p + (logRatio != 0.0 ? low * (high / low - 1.0) / logRatio : low);
    return (float) (last - std::trunc (last));
}

float generateTriangle (float* out, int n, float cycles, float width, float phase, bool centre)
{
    const float p = startPhase (cycles, phase, centre);
    const float w = std::fmin (std::fmax (width, 0x1p-23f), 0.99999988f);
    const float start = p - std::floor (p);
    const double step = n >= 2 ? 2.0 * cycles / (double) (n - 1) : 0.0;
    double x = 2.0 * start;

    for (int i = 0; i < n; ++i)
    {
        if (x > 1.0)
            x -= 2.0;

        const float y = (float) x;

        if (std::fabs (y) <= w)
            out[i] = y / w;
        else
            out[i] = (y >= 0.0f ? y - 1.0f : y + 1.0f) / (w - 1.0f);

        x += step;
    }

    return wrappedPhase (start + cycles);
}

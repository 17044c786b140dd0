/*
 * Generates periodic waveforms from a phase counted in cycles and softens their jumps and corners
 * with polynomial residuals to reduce aliasing. sample() picks a shape by number, and the shape
 * methods with edges compute a plain waveform, add a correction near each edge and scale the
 * result by amplitude. Reading a sample leaves the phase alone; advance() moves it by increment,
 * and sampleAndAdvance() does both in that order. Pitch is held as cycles per sample, so the hertz
 * functions convert through sampleRate.
 */
#include "PolyBLEP.h"

#include "RoutineConstants.h"

#include <algorithm>
#include <cmath>

namespace
{
// The means of a half-rectified and a full-rectified sine of peak 2, subtracted below to remove
// their DC offset.
constexpr double twoOverPi = 0.6366197723675814;
constexpr double fourOverPi = 1.2732395447351628;

// Truncates toward zero, so a negative argument stays negative: -0.25 gives -0.25, not 0.75.
// Callers that subtract a width add 1 first for this reason.
double frac (double v) { return v - std::trunc (v); }

// Two-sample residual of a unit step (for jumps) and of a unit ramp (for corners); both
// comparisons are strict so a phase exactly dt away gets no correction.
double blep (double t, double dt)
{
    // Scaled for a jump from -1 to +1 at t = 0. With dt = 0.1, t = 0.95 adds 0.25 to -1 and t =
    // 0.05 takes 0.25 from +1, giving -0.75 and 0.75. A dt of 0 enters neither branch, so nothing
    // is divided by it.
    if (t < dt)
    {
        const double x = t / dt - 1.0;
        return -x * x;
    }

    if (t > 1.0 - dt)
    {
        const double x = (t - 1.0) / dt + 1.0;
        return x * x;
    }

    return 0.0;
}

double blamp (double t, double dt)
{
    // Peaks at 1/3 on the corner itself. Callers multiply by dt and half the change of slope per
    // cycle, positive where the waveform bends upward and negative where it bends downward.
    if (t < dt)
    {
        const double x = t / dt - 1.0;
        return -x * x * x / 3.0;
    }

    if (t > 1.0 - dt)
    {
        const double x = (t - 1.0) / dt + 1.0;
        return x * x * x / 3.0;
    }

    return 0.0;
}

// 0 at t = 0, +1 at 0.25, -1 at 0.75.
double naiveTriangle (double t)
{
    const double u = 4.0 * t;

    if (u >= 3.0)
        return u - 4.0;

    if (u > 1.0)
        return 2.0 - u;

    return u;
}
} // namespace

PolyBLEP::PolyBLEP() = default;

PolyBLEP::~PolyBLEP() = default;

void PolyBLEP::setWaveform (int number) { waveform = number; }

void PolyBLEP::setPulseWidth (double width) { pulseWidth = width; }

void PolyBLEP::setIncrement (double cyclesPerSample) { increment = cyclesPerSample; }

void PolyBLEP::setFrequency (double hertz) { increment = hertz / sampleRate; }

double PolyBLEP::setSampleRate (double rate)
{
    if (rate > 0.0 && std::isfinite (rate))
    {
        // Rescales with the old rate before it is overwritten, which keeps the frequency in hertz:
        // 0.01 at 44100 becomes 0.0091875 at 48000. A rejected rate changes nothing.
        increment = increment * sampleRate / rate;
        sampleRate = rate;
    }

    return increment;
}

double PolyBLEP::frequency() const { return increment * sampleRate; }

double PolyBLEP::setPhase (double v)
{
    // Returns the number of whole cycles removed, or added for a negative v, as a positive number
    // either way: 2.25 gives phase 0.25 and returns 2, while -1.25 gives phase 0.75 and also
    // returns 2.
    if (v >= 0.0)
    {
        const double whole = std::trunc (v);
        phase = v - whole;
        return whole;
    }

    const double result = 1.0 - std::trunc (v);
    phase = v + result;
    return result;
}

double PolyBLEP::advance()
{
    phase = frac (phase + increment);
    return phase;
}

double PolyBLEP::sampleAndAdvance()
{
    const double value = sample();
    advance();
    return value;
}

double PolyBLEP::sample() const
{
    // Two-sample residuals cannot shape a waveform whose period is four samples or less.
    if (increment * sampleRate >= sampleRate * 0.25)
        return amplitude * std::sin (2.0 * pi * phase);

    // waveform is a plain number that setWaveform does not check; an unknown one yields silence
    // here.
    switch (waveform)
    {
        case Sine:
            return sine();
        case Cosine:
            return cosine();
        case Triangle:
            return triangle();
        case Square:
            return square();
        case Pulse:
            return pulse();
        case Sawtooth:
            return sawtooth();
        case Ramp:
            return ramp();
        case SkewedTriangle:
            return skewedTriangle();
        case ThreeLevelSquare:
            return threeLevelSquare();
        case HalfRectifiedSine:
            return halfRectifiedSine();
        case FullRectifiedSine:
            return fullRectifiedSine();
        case TrianglePulse:
            return trianglePulse();
        case Trapezoid:
            return trapezoid();
        case VariableTrapezoid:
            return variableTrapezoid();
        default:
            return 0.0;
    }
}

double PolyBLEP::sine() const { return amplitude * std::sin (2.0 * pi * phase); }

double PolyBLEP::cosine() const { return amplitude * std::cos (2.0 * pi * phase); }

double PolyBLEP::triangle() const
{
    const double t = phase, dt = increment;
    // The slope turns from -4 to 4 at phase 0.75 and back at 0.25, hence the factor 4 dt. With dt
    // = 0.03 the peaks are rounded to 0.96 and -0.96.
    return amplitude * (naiveTriangle (t) + 4.0 * dt * (blamp (frac (t + 0.25), dt) - blamp (frac (t + 0.75), dt)));
}

double PolyBLEP::square() const
{
    const double t = phase, dt = increment;
    return amplitude * ((t < 0.5 ? 1.0 : -1.0) + blep (t, dt) - blep (frac (t + 0.5), dt));
}

double PolyBLEP::pulse() const
{
    const double t = phase, dt = increment, w = pulseWidth;
    // The two levels average to zero at any width from 0 to 1 and stay 2 apart: w = 0.25 gives 1.5
    // and -0.5.
    return amplitude * ((t < w ? 2.0 - 2.0 * w : -2.0 * w) + blep (t, dt) - blep (frac (1.0 + t - w), dt));
}

double PolyBLEP::sawtooth() const
{
    // The half-cycle shift puts the downward jump at phase 0.5 and the zero crossing at phase 0.
    const double s = frac (phase + 0.5);
    return amplitude * (2.0 * s - 1.0 - blep (s, increment));
}

double PolyBLEP::ramp() const
{
    const double s = frac (phase);
    return amplitude * (1.0 - 2.0 * s + blep (s, increment));
}

double PolyBLEP::skewedTriangle() const
{
    const double t = phase, dt = increment;
    // Keeps both slopes finite, since w and 1 - w are divisors below. At w = 0.5 the result is the
    // plain triangle.
    const double w = std::clamp (pulseWidth, 1e-4, 0.9999);
    const double u = 2.0 * t;
    double naive;

    if (u >= 2.0 - w)
        naive = (u - 2.0) / w;
    else if (u >= w)
        naive = 1.0 - (u - w) / (1.0 - w);
    else
        naive = u / w;

    return amplitude * (naive + dt / (w - w * w) * (blamp (frac (t + w / 2.0), dt) - blamp (frac (1.0 + t - w / 2.0), dt)));
}

double PolyBLEP::threeLevelSquare() const
{
    const double t = phase, dt = increment, w = pulseWidth;
    // Averages two square waves set (1 - w) / 2 cycles apart, so +1 and -1 last w / 2 cycles each
    // with zero between them. This shift keeps the +1 level centred on phase 0.25 whatever the
    // width.
    const double d = (w - 0.5) / 4.0;
    const double e = frac (0.875 + t + d);
    const double a = frac (t + 0.375 + d);
    const double l = frac (e + (1.0 - w) / 2.0);
    const double m = frac (a + (1.0 - w) / 2.0);

    const double first = (e < 0.5 ? 1.0 : -1.0) + blep (e, dt) - blep (a, dt);
    const double second = (l < 0.5 ? 1.0 : -1.0) + blep (l, dt) - blep (m, dt);
    return amplitude * 0.5 * (first + second);
}

double PolyBLEP::halfRectifiedSine() const
{
    const double t = phase, dt = increment;
    const double naive = t < 0.5 ? 2.0 * std::sin (2.0 * pi * t) - twoOverPi : -twoOverPi;
    return amplitude * (naive + 2.0 * pi * dt * (blamp (t, dt) + blamp (frac (t + 0.5), dt)));
}

double PolyBLEP::fullRectifiedSine() const
{
    // The single corner of each cycle falls at s = 0, which is phase 0.75, and the peak at phase
    // 0.25.
    const double s = frac (phase + 0.25);
    return amplitude * (2.0 * std::sin (pi * s) - fourOverPi + 2.0 * pi * increment * blamp (s, increment));
}

double PolyBLEP::trianglePulse() const
{
    const double t = phase, dt = increment, w = pulseWidth;
    const double b = frac (w / 2.0 + t + 0.75);
    double value;

    if (b >= w)
        value = -w;
    else
        value = (2.0 * w <= 4.0 * b ? 4.0 - 4.0 * b / w : 4.0 * b / w) - w;

    // Corrects the foot, the peak and the second foot; the peak bends twice as far, the other way.
    // The guard avoids dividing by a zero width, where the pulse has vanished.
    if (w > 0.0)
        value += 2.0 * dt / w * (blamp (b, dt) - 2.0 * blamp (frac (1.0 + b - w / 2.0), dt) + blamp (frac (1.0 + b - w), dt));

    return amplitude * value;
}

double PolyBLEP::trapezoid() const
{
    const double t = phase, dt = increment;
    // Clipping a doubled triangle puts corners at phases 0.125, 0.375, 0.625 and 0.875, and each
    // gets its own residual.
    const double naive = std::clamp (2.0 * naiveTriangle (t), -1.0, 1.0);
    const double d = frac (t + 0.125);
    const double a = frac (t + 0.375);
    return amplitude
           * (naive + 4.0 * dt * (blamp (d, dt) - blamp (frac (d + 0.5), dt)) + 4.0 * dt * (blamp (a, dt) - blamp (frac (a + 0.5), dt)));
}

double PolyBLEP::variableTrapezoid() const
{
    const double t = phase, dt = increment;
    // The cap keeps k finite. A width of 0 gives the triangle, 0.5 gives k = 2 and so the fixed
    // trapezoid, and widths near 1 approach a square.
    const double w = std::min (pulseWidth, 0.9999);
    const double k = 1.0 / (1.0 - w);
    const double naive = std::clamp (k * naiveTriangle (t), -1.0, 1.0);
    const double e = frac (t + 0.25 - w / 4.0);
    const double b = frac (t + 0.25 + w / 4.0);
    return amplitude
           * (naive + 2.0 * k * dt * (blamp (e, dt) - blamp (frac (e + 0.5), dt)) + 2.0 * k * dt * (blamp (b, dt) - blamp (frac (b + 0.5), dt)));
}

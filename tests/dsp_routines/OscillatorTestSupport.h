#pragma once

#include <cmath>
#include <complex>
#include <cstdint>
#include <vector>

// Shared by the oscillator tests: the frequency of a rendered signal from its rising zero
// crossings, and the energy at one frequency by a Goertzel sum in long double.
namespace oscillator_test
{
/** Cycles per second between the first and the last rising zero crossing (linearly
    interpolated); 0 when there are fewer than two. */
inline double risingCrossingFrequency (const std::vector<float>& x, double sampleRate)
{
    double first = -1.0, last = -1.0;
    int crossings = 0;

    for (size_t i = 0; i + 1 < x.size(); ++i)
        if (x[i] < 0.0f && x[i + 1] >= 0.0f)
        {
            const double t = (double) i + (double) -x[i] / ((double) x[i + 1] - (double) x[i]);
            if (crossings == 0)
                first = t;
            last = t;
            ++crossings;
        }

    return crossings < 2 ? 0.0 : (crossings - 1) * sampleRate / (last - first);
}

/** |sum x[n] e^{-2 pi i f n / sampleRate}| / (N / 2): the amplitude of a sinusoid at f. */
inline long double amplitudeAt (const std::vector<float>& x, double frequency, double sampleRate)
{
    constexpr long double pi = 3.141592653589793238462643383279502884L;
    std::complex<long double> sum = 0;
    const long double w = 2.0L * pi * frequency / sampleRate;
    for (size_t n = 0; n < x.size(); ++n)
        sum += (long double) x[n] * std::polar (1.0L, -w * (long double) n);
    return std::abs (sum) / ((long double) x.size() / 2.0L);
}

/** The frequency a pitch control plays: low (high / low)^pitch. */
inline double mappedFrequency (double low, double high, double pitch) { return low * std::pow (high / low, pitch); }
} // namespace oscillator_test

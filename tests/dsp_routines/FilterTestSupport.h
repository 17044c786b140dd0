#pragma once

#include "OscillatorTestSupport.h"
#include "RoutineTestSupport.h"

#include <cmath>
#include <functional>
#include <vector>

// Shared by the stateful filter tests: run a processor over a signal in blocks, and measure the
// gain a sine comes out with once the filter has settled.
namespace filter_test
{
inline constexpr double pi = 3.14159265358979323846;

inline std::vector<float> sine (double frequency, double sampleRate, int count, double amplitude = 1.0)
{
    std::vector<float> x ((size_t) count);
    for (int n = 0; n < count; ++n)
        x[(size_t) n] = (float) (amplitude * std::sin (2.0 * pi * frequency * n / sampleRate));
    return x;
}

/** Runs process (block pointer, block length) over x in blocks of blockSize. */
inline void inBlocks (std::vector<float>& x, int blockSize, const std::function<void (float*, int)>& process)
{
    for (size_t start = 0; start < x.size(); start += (size_t) blockSize)
        process (x.data() + start, (int) std::min ((size_t) blockSize, x.size() - start));
}

/** The amplitude at frequency of the second half of y, relative to amplitude: a least-squares
    fit of a sine, a cosine and a constant, so tails of any length measure without leakage. */
inline double settledGain (const std::vector<float>& y, double frequency, double sampleRate, double amplitude = 1.0)
{
    // Normal equations of the three-column fit, solved by Cramer's rule in long double.
    long double m[3][3] {}, r[3] {};
    const long double w = 2.0L * pi * frequency / sampleRate;
    for (size_t n = y.size() / 2; n < y.size(); ++n)
    {
        const long double basis[3] = { std::sin (w * (long double) n), std::cos (w * (long double) n), 1.0L };
        for (int i = 0; i < 3; ++i)
        {
            r[i] += basis[i] * (long double) y[n];
            for (int j = 0; j < 3; ++j)
                m[i][j] += basis[i] * basis[j];
        }
    }

    const auto det = [] (long double a[3][3])
    { return a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) - a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) + a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]); };
    const long double d = det (m);
    long double coefficient[2];
    for (int k = 0; k < 2; ++k)
    {
        long double c[3][3];
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                c[i][j] = j == k ? r[i] : m[i][j];
        coefficient[k] = det (c) / d;
    }
    return (double) std::hypot (coefficient[0], coefficient[1]) / amplitude;
}

inline bool allFinite (const std::vector<float>& y)
{
    for (float v : y)
        if (! std::isfinite (v))
            return false;
    return true;
}

inline float peak (const std::vector<float>& y, size_t from = 0)
{
    float p = 0.0f;
    for (size_t i = from; i < y.size(); ++i)
        p = std::fmax (p, std::fabs (y[i]));
    return p;
}
} // namespace filter_test

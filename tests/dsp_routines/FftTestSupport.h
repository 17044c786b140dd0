#pragma once

// Shared helpers of the transform tests: seeded noise, conversions and a comparison against
// long double references relative to the reference's largest magnitude.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace ffttest
{
constexpr long double twoPiL = 6.283185307179586476925286766559L;
constexpr long double piL = twoPiL / 2;

template <typename T>
struct Tolerance;

template <>
struct Tolerance<float>
{
    static constexpr double relative = 1.0e-6;
};

template <>
struct Tolerance<double>
{
    static constexpr double relative = 1.0e-13;
};

// cos and sin of 2 pi k / count for k < count, so direct sums cost no trigonometry per term.
inline std::vector<std::pair<long double, long double>> unitCircle (int count)
{
    std::vector<std::pair<long double, long double>> unit ((size_t) count);
    for (int k = 0; k < count; ++k)
        unit[(size_t) k] = { std::cos (twoPiL * k / count), std::sin (twoPiL * k / count) };
    return unit;
}

// Noise in [-1, 1) already rounded to T, so references see exactly the twin's input.
template <typename T>
std::vector<long double> noise (int n, unsigned seed)
{
    std::mt19937 rng (seed);
    std::uniform_real_distribution<double> dist (-1.0, 1.0);
    std::vector<long double> v ((size_t) n);
    for (auto& x : v)
        x = (long double) (T) dist (rng);
    return v;
}

template <typename T>
std::vector<T> toType (const std::vector<long double>& v)
{
    return std::vector<T> (v.begin(), v.end());
}

template <typename T>
void expectClose (const std::vector<T>& actual, const std::vector<long double>& expected, double relative, const std::string& label)
{
    ASSERT_EQ (actual.size(), expected.size()) << label;
    long double largest = 0.0L;
    for (auto v : expected)
        largest = std::max (largest, std::fabs (v));
    const long double bound = relative * largest;

    long double worst = 0.0L;
    size_t worstIndex = 0;
    for (size_t i = 0; i < actual.size(); ++i)
    {
        const long double error = std::fabs ((long double) actual[i] - expected[i]);
        if (! (error <= worst))
        {
            worst = error;
            worstIndex = i;
        }
    }
    EXPECT_LE (worst, bound) << label << ": worst error at " << worstIndex << " (got " << (double) actual[worstIndex]
                             << ", want " << (double) expected[worstIndex] << ", largest " << (double) largest << ")";
}
} // namespace ffttest

#include "dsp_routines/NoiseGenerators.h"

#include "dsp_routines/VectorRoutines.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <mutex>

namespace
{
constexpr std::uint32_t multiplier = 663608941u;
// 255 draws of 23 bits still sum below 2^31.
constexpr int maximumTerms = 255;

// Constant-initialised, so they hold 1 before any code of the module runs.
std::uint32_t uniformState = 1;
std::uint32_t gaussianState = 1;

// Function-local statics: created on first use, thread-safe, released at exit.
std::mutex& uniformLock()
{
    static std::mutex lock;
    return lock;
}

std::mutex& gaussianLock()
{
    static std::mutex lock;
    return lock;
}

std::uint32_t step (std::uint32_t state) { return state * multiplier; }

// Sign 0 and the exponent of 2.0 around the state's 23 high bits give a float in [2, 4).
float uniformFromState (std::uint32_t state) { return std::bit_cast<float> (0x40000000u | (state >> 9)) - 3.0f; }

// tan (pi x / 2) for |x| <= 1/2, as a ratio of odd and even polynomials.
float tanHalfPiNear (float x)
{
    const float x2 = x * x;
    return (0.26903224f * x2 - 1.5839151f) * x / (x2 - 1.0083305f);
}

// tan (pi x / 2) = 1 / tan (pi (1 - x) / 2) near the poles; the offset one ulp beyond +-1
// keeps the reflected argument away from 0.
float tanHalfPiFar (float x)
{
    const float y = (x > 0.0f ? 1.0000001f : -1.0000001f) - x;
    const float y2 = y * y;
    return (y2 - 1.0083305f) / ((0.26903224f * y2 - 1.5839151f) * y);
}
} // namespace

void noiseUniform (float* out, int n)
{
    const std::lock_guard<std::mutex> hold (uniformLock());
    std::uint32_t state = uniformState;

    for (int i = 0; i < n; ++i)
    {
        state = step (state);
        out[i] = uniformFromState (state);
    }

    uniformState = state;
}

void noiseGaussian (float* out, int n, int terms)
{
    if (n <= 0)
        return;

    if (terms <= 0)
    {
        for (int i = 0; i < n; ++i)
            out[i] = std::numeric_limits<float>::quiet_NaN();
        return;
    }

    const int m = terms < maximumTerms ? terms : maximumTerms;
    const float scale = std::sqrt (3.0f / (float) m) * 0x1p-22f;
    const std::int32_t centre = m << 22;

    const std::lock_guard<std::mutex> hold (gaussianLock());
    std::uint32_t state = gaussianState;

    for (int i = 0; i < n; ++i)
    {
        std::int32_t sum = 0;

        for (int k = 0; k < m; ++k)
        {
            state = step (state);
            sum += (std::int32_t) (state >> 9);
        }

        out[i] = (float) (sum - centre) * scale;
    }

    gaussianState = state;
}

void noiseExponential (float* out, int n)
{
    noiseUniform (out, n);

    // Maps [-1, 1) onto [0, 1).
    vectorScale (out, 0.5f, n);
    vectorAddScalar (out, 0.5f, n);
    vectorLogFast (out, n);
    vectorScale (out, -1.0f, n);
}

void noiseCauchy (float* out, int n)
{
    noiseUniform (out, n);

    for (int i = 0; i < n; ++i)
        out[i] = std::fabs (out[i]) <= 0.5f ? tanHalfPiNear (out[i]) : tanHalfPiFar (out[i]);
}

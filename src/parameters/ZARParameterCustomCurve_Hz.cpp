/*
 * Builds both directions of an exponential curve as callables that receive the range bounds on
 * each call. Each copies the exponent, so it outlives the curve object and ignores later changes
 * to it. The two formulas must stay inverses, or a stored position would read back as another
 * value.
 */
#include "parameters/ZARParameterCustomCurve_Hz.h"

#include <cmath>

ZARParameterCustomCurve_Hz::Remap ZARParameterCustomCurve_Hz::from0to1() const
{
    return [e = exponent] (double startIn, double endIn, double proportionIn)
    {
        const auto start = (float) startIn, end = (float) endIn, p = (float) proportionIn;
        // With exponent 3, base is 1000 and k is 999: a range of 20 to 20000 at 0.5 gives 20 +
        // 19980 * 30.62 / 999, about 632.
        const auto base = std::pow (10.0f, e);
        const auto k = base - 1.0f;

        if (end > 0.0f && start < 0.0f)
        {
            if (p > 0.5f)
                return (double) (end * (std::pow (base, 2.0f * p - 1.0f) - 1.0f) / k);

            return (double) -((-start) * (std::pow (base, 1.0f - 2.0f * p) - 1.0f) / k);
        }

        if (start >= 0.0f)
            return (double) (start + (end - start) * (std::pow (base, p) - 1.0f) / k);

        return 0.0;
    };
}

ZARParameterCustomCurve_Hz::Remap ZARParameterCustomCurve_Hz::to0to1() const
{
    return [e = exponent] (double startIn, double endIn, double valueIn)
    {
        const auto start = (float) startIn, end = (float) endIn, v = (float) valueIn;
        const auto k = std::pow (10.0f, e) - 1.0f;

        if (end > 0.0f && start < 0.0f)
        {
            if (v >= 0.0f)
                return (double) (0.5f + 0.5f * std::log10 (v / end * k + 1.0f) / e);

            // Both v and start are negative, so their ratio is positive; v equal to start gives
            // 0.5 - 0.5 * 3 / 3 = 0.
            return (double) (0.5f - 0.5f * std::log10 (v / start * k + 1.0f) / e);
        }

        if (start >= 0.0f)
            return (double) (std::log10 ((v - start) / (end - start) * k + 1.0f) / e);

        return 0.0;
    };
}

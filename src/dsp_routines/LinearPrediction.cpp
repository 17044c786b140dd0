/*
 * Derives a linear predictor from an autocorrelation and runs the matching filters over blocks of
 * samples. lpcLevinson yields the same predictor in two forms: the direct filters take a, the
 * lattice filters take k. Both lattice functions run latticeStep once per sample. Filter memory
 * belongs to the caller and must be passed on from block to block for a continuous signal.
 */
#include "dsp_routines/LinearPrediction.h"

#include "dsp_routines/BlockFilters.h"
#include "dsp_routines/RoutineConstants.h"
#include "dsp_routines/VectorRoutines.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
void clearPredictor (double* a, double* k, int p)
{
    // a[0] is left alone. The caller has already set it to 1, so the cleared predictor passes a
    // signal through unchanged.
    std::fill (a + 1, a + 1 + p, 0.0);
    std::fill (k, k + p, 0.0);
}

// One sample through the all-pole lattice; k and s both have p >= 1 entries.
double latticeStep (double input, const double* k, double* s, int p)
{
    double b = input - k[p - 1] * s[p - 1];

    // Runs from the last stage down, so s[j + 1] is overwritten only after the stage above has
    // used its old value.
    for (int j = p - 2; j >= 0; --j)
    {
        b -= k[j] * s[j];
        s[j + 1] = k[j] * b + s[j];
    }

    // Flushed before it is stored, so the zero also enters the lattice state.
    if (std::abs (b) < flushLevel)
        b = 0.0;

    s[0] = b;
    return b;
}
} // namespace

FloatPair lpcLevinson (double* a, double* k, const float* r, int p)
{
    if (p < 0)
        return { 0.0f, 1.0f };

    a[0] = 1.0;

    // Written as a negated comparison so that a not-a-number r[0] is caught as well.
    if (! (r[0] >= smallestNormal))
    {
        clearPredictor (a, k, p);
        return { 0.0f, 1.0f };
    }

    double error = r[0];
    double largestSquare = 0.0;

    for (int i = 1; i <= p; ++i)
    {
        double acc = r[i];

        // For r = {1, 0.5, 0.25}, order 1 gives kappa = -0.5 and error 0.75. Order 2 then gives
        // acc = 0.25 - 0.5 * 0.5 = 0, so the second reflection is 0.
        for (int j = 1; j < i; ++j)
            acc += a[j] * r[i - j];

        // The smallest normal double keeps a fully predicted input from dividing by zero.
        const double kappa = -acc / (error + 2.2250738585072014e-308);
        const double square = kappa * kappa;

        // Also true for not-a-number. Entries of a and k from earlier orders are wiped, so no
        // partial predictor is left behind.
        if (! (square < 1.0))
        {
            clearPredictor (a, k, p);
            return { 1.0f, 1.0f };
        }

        k[i - 1] = kappa;
        a[i] = kappa;

        // Updates a from both ends at once because each new value needs the old value of its
        // mirror. For even i the middle entry is its own mirror and must be written once only.
        for (int j = 1; j <= i / 2; ++j)
        {
            const double low = a[j], high = a[i - j];
            a[j] = low + kappa * high;

            if (j != i - j)
                a[i - j] = high + kappa * low;
        }

        largestSquare = std::max (largestSquare, square);
        error -= square * error;
    }

    return { (float) std::sqrt (largestSquare), (float) error / r[0] };
}

void lpcAnalysisFilter (float* x, float* history, const double* a, int n, int p)
{
    if (n <= 0 || p < 0)
        return;

    std::vector<float> taps ((size_t) p + 1);
    convertDoubleToFloat (taps.data(), a, p + 1);
    filterFirFloat (x, n, taps.data(), p, history);
}

void lpcSynthesisFilter (float* x, double* state, const double* a, int n, int p)
{
    filterAllPole (x, n, a, p, state);
}

void lpcLatticeSynthesis (float* x, double* state, const double* k, int n, int p)
{
    if (p <= 0)
        return;

    for (int t = 0; t < n; ++t)
        x[t] = (float) latticeStep (x[t], k, state, p);
}

void lpcLatticeSynthesisInterpolated (float* x, double* state, const double* kStart, const double* kEnd, int n, int p)
{
    if (n <= 0 || p <= 0)
        return;

    std::vector<double> current ((size_t) p), increment ((size_t) p);

    if (n == 1)
    {
        for (int j = 0; j < p; ++j)
            current[(size_t) j] = (kStart[j] + kEnd[j]) * 0.5;

        lpcLatticeSynthesis (x, state, current.data(), 1, p);
        return;
    }

    for (int j = 0; j < p; ++j)
    {
        current[(size_t) j] = kStart[j];
        // n - 1 steps put kEnd exactly on the last sample: 0 to 0.6 over four samples runs 0, 0.2,
        // 0.4, 0.6. This is why n == 1 is handled apart. Values between two reflections of
        // magnitude below 1 also stay below 1.
        increment[(size_t) j] = (kEnd[j] - kStart[j]) / (double) (n - 1);
    }

    for (int t = 0; t < n; ++t)
    {
        x[t] = (float) latticeStep (x[t], current.data(), state, p);

        for (int j = 0; j < p; ++j)
            current[(size_t) j] += increment[(size_t) j];
    }
}

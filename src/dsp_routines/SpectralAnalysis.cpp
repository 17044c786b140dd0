#include "dsp_routines/SpectralAnalysis.h"

#include "dsp_routines/CoefficientArrays.h"
#include "dsp_routines/ComplexVectorRoutines.h"
#include "dsp_routines/RoutineConstants.h"
#include "dsp_routines/SignalGenerators.h"
#include "dsp_routines/TransformFrontEnds.h"
#include "dsp_routines/VectorRoutines.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{

bool isPowerOfTwoSize (int n)
{
    return n > 0 && (n & (n - 1)) == 0;
}

// Transforms a windowed copy and drops the Nyquist value, so bin 0 reads (DC, 0) like the rest.
void windowedSpectrum (float* a, const float* window, int N)
{
    vectorMultiply (a, window, N);
    transformRealForwardFloat (a, N);
    a[1] = 0.0f;
}

float binPower (const float* spectrum, int k)
{
    return spectrum[2 * k] * spectrum[2 * k] + spectrum[2 * k + 1] * spectrum[2 * k + 1];
}

// Offset of the peak at bin i from the bin centre, by a parabola through the log powers: a
// Gaussian-like main lobe is a parabola in the log domain.
float logParabolicOffset (const float* spectrum, int i)
{
    const float left = std::log (binPower (spectrum, i - 1) + smallestNormal);
    const float centre = std::log (binPower (spectrum, i) + smallestNormal);
    const float right = std::log (binPower (spectrum, i + 1) + smallestNormal);
    return 0.25f * (right - left) / (centre - 0.5f * (left + right));
}

void pickPeaks (float* peakOut, const float* spectrum, const float* freqOut, int N, const float* correction)
{
    const int half = N / 2;
    peakOut[0] = spectrum[0];
    peakOut[half - 1] = 0.0f;

    int i = 1;

    while (i < half - 1)
    {
        const float power = binPower (spectrum, i);
        bool isPeak = power >= binPower (spectrum, i - 1) && power > binPower (spectrum, i + 1);
        float d = 0.0f;

        if (isPeak)
        {
            // The reassigned frequency minus the stored bin centre, in bins.
            d = freqOut != nullptr ? (freqOut[i] - freqOut[half + i]) * (float) N
                                   : logParabolicOffset (spectrum, i);
            isPeak = ! (freqOut != nullptr && std::fabs (d) >= 1.0f);
        }

        if (! isPeak)
        {
            peakOut[i] = 0.0f;
            ++i;
            continue;
        }

        const float d2 = d * d;
        const float gain = 1.0f + d2 * (correction[0] + d2 * (correction[1] + d2 * (correction[2] + d2 * correction[3])));
        peakOut[i] = 2.0f * std::sqrt (power) * gain;
        peakOut[i + 1] = 0.0f;
        i += 2;
    }
}

// Multiplies the spectrum of a differently windowed copy by the reciprocal frame spectrum in
// work, leaving the complex ratio in `a`.
void reassignmentRatio (float* a, const float* otherWindow, const float* work, int N)
{
    windowedSpectrum (a, otherWindow, N);
    complexMultiply (a, work, N / 2);
}
} // namespace

void spectralPeakPick (float* frame, float* freqOut, float* peakOut, float* timeOut, int N,
                       const float* window, const float* freqWindow, const float* timeWindow,
                       float* work, const float* correction)
{
    if (N < 4 || ! isPowerOfTwoSize (N))
        return;

    const int half = N / 2;

    if (freqOut != nullptr)
        vectorCopy (freqOut, frame, N);

    if (timeOut != nullptr)
        vectorCopy (timeOut, frame, N);

    windowedSpectrum (frame, window, N);

    if (freqOut != nullptr || timeOut != nullptr)
    {
        // Bins far below the frame's level are raised to a floor before the division, so
        // their ratios stay finite instead of amplifying rounding noise.
        vectorCopy (work, frame, N);
        const float floor = std::max (1e-6f * complexRms (work, half), 2.1684043e-19f);
        complexGate (work, floor, floor, half);
        complexReciprocal (work, half);

        if (freqOut != nullptr)
        {
            reassignmentRatio (freqOut, freqWindow, work, N);
            complexImagPart (freqOut, freqOut, half);
            generateLinear (freqOut + half, half, 0.0f, 0.5f - 1.0f / (float) N);
            vectorAdd (freqOut, freqOut + half, half);
        }

        if (timeOut != nullptr)
        {
            reassignmentRatio (timeOut, timeWindow, work, N);
            complexRealPart (timeOut, timeOut, half);
        }
    }

    if (peakOut != nullptr)
        pickPeaks (peakOut, frame, freqOut, N, correction);
}

void spectralWindowPrepare (float* window, float* freqWindow, float* timeWindow, float* correction, int N)
{
    if (N <= 0)
        return;

    vectorScale (window, 1.0f / vectorSum (window, N), N + 1);

    // d/du with u running 0..1 over the frame is N d/dn; dividing by -2 pi N turns the
    // reassignment ratio into a frequency offset in cycles per sample.
    vectorCopy (freqWindow, window, N + 1);
    vectorDerivative (freqWindow, N + 1);
    vectorScale (freqWindow, -1.0f / (twoPiFloat * (float) N), N);

    generateLinear (timeWindow, N + 1, -0.5f, 0.5f);
    vectorMultiply (timeWindow, window, N);

    // The main lobe sampled finely: 17 window samples in a 1024-point transform put one
    // analysis bin at 64 transform bins. R is the amplitude lost at each fractional offset.
    constexpr int fineLength = 1024, binSpan = 64, taps = 17;
    std::vector<float> fine ((size_t) fineLength, 0.0f);
    const int stride = N / 16;

    for (int k = 0; k < taps; ++k)
        fine[(size_t) (fineLength / 2 - taps / 2 + k)] = window[k * stride];

    transformRealForwardFloat (fine.data(), fineLength);
    fine[1] = 0.0f;

    std::vector<float> magnitude ((size_t) binSpan + 1);
    complexMagnitude (magnitude.data(), fine.data(), binSpan + 1);

    std::vector<float> loss (2 * (size_t) binSpan + 1);

    for (int j = -binSpan; j <= binSpan; ++j)
        loss[(size_t) (j + binSpan)] = magnitude[0] / magnitude[(size_t) std::abs (j)];

    double series[9] = {};
    chebFitSamples (series, 8, loss.data(), 2 * binSpan + 1);
    chebToPower (series, 8);

    for (int i = 0; i < 4; ++i)
        correction[i] = (float) (series[2 * i + 2] / series[0]);
}

void pursuitGreedyDecompose (float* amplitudes, int* indices, int K, const float* atoms, int numAtoms,
                             float* residual, int len)
{
    if (K <= 0 || numAtoms <= 0)
        return;

    std::vector<float> scores ((size_t) numAtoms);

    for (int step = 0; step < K; ++step)
    {
        for (int j = 0; j < numAtoms; ++j)
            scores[(size_t) j] = vectorDot (atoms + (size_t) j * (size_t) std::max (len, 0), residual, len);

        const int best = vectorFarthest (scores.data(), 0.0f, numAtoms);
        const float score = scores[(size_t) best];
        indices[step] = best;
        amplitudes[step] = score;
        vectorMultiplyAdd (residual, atoms + (size_t) best * (size_t) std::max (len, 0), -score, len);
    }
}

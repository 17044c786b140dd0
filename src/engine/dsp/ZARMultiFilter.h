#pragma once

#include "engine/dsp/ZARDSPBase.h"
#include "engine/dsp/ZARIIRFilter.h"

#include <cstdint>

/** One-channel biquad with a selectable response and smoothed cutoff, Q and
    gain; transposed direct form II in double precision. */
class ZARMultiFilter : public ZARDSPBase<4>
{
public:
    enum ParameterIndex
    {
        cutoffIndex = 0, // Hz, multiplicative so sweeps are even in pitch
        qIndex = 1,
        gainIndex = 2,   // linear amplitude, peak and shelf types only
        spareIndex = 3   // read by no design
    };

    static constexpr float defaultCutoff = 22000.0f;
    static constexpr float defaultQ = 0.70710677f;

    ZARMultiFilter() noexcept;

    void prepare (float newSampleRate, float newBlockSize) override;

    /** Cutoff is clamped to [1, half the sample rate]; Q and gain return to their defaults. */
    void setTypeAndCutoff (int type, float cutoff, bool immediate) noexcept;

    void processSample (float& sample) noexcept
    {
        if (needsDesign || designPending != 0)
            updateCoefficients();

        const double x = sample;
        const double y = coefficients.b0 * x + s1;
        s1 = coefficients.b1 * x + s2 - coefficients.a1 * y;
        s2 = coefficients.b2 * x - coefficients.a2 * y;
        sample = (float) y;
    }

    /** Phase of the response at a frequency, as time in seconds: negative for
        a filter that lags. Frequencies above Nyquist are taken at Nyquist. */
    float getPhaseTime (float frequency) const noexcept;

    void reset() noexcept;

    ZARIIRFilter coefficients;
    double s1 = 0.0;
    double s2 = 0.0;
    int stateOrder = 2;
    int32_t filterType = 0;
    bool needsDesign = true;
    int32_t designPending = 2;
    float maxCutoff = 22027.951f;

private:
    void updateCoefficients() noexcept;
    bool anyParameterSmoothing() const noexcept;
};

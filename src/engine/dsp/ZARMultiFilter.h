#pragma once

#include "engine/dsp/ZARDSPBase.h"
#include "engine/dsp/ZARIIRFilter.h"

#include <algorithm>
#include <cstdint>
#include <limits>

/** One-channel biquad with a selectable response and smoothed cutoff, Q and
    gain; transposed direct form II in double precision. */
class ZARMultiFilter : public ZARDSPBase<4>
{
public:
    enum ParameterIndex
    {
        cutoffIndex = 0, // Hz, multiplicative so sweeps are even in pitch
        qIndex = 1,
        gainIndex = 2, // linear amplitude, peak and shelf types only
        spareIndex = 3 // read by no design
    };

    static constexpr float defaultCutoff = 22000.0f;
    static constexpr float defaultQ = 0.70710677f;

    ZARMultiFilter() noexcept;

    void prepare (float newSampleRate, float newBlockSize) override;

    /** Cutoff is clamped to [1, half the sample rate]; Q and gain return to their defaults. */
    void setTypeAndCutoff (int type, float cutoff, bool immediate) noexcept;

    /** While a parameter ramps, designs only every `samples` samples and
        glides the coefficients linearly in between; 1 designs every sample. */
    void setDesignInterval (int samples) noexcept;

    /** Moves the coefficients on by one sample: a design or a glide step when due. */
    void advanceCoefficients() noexcept
    {
        if (needsDesign || designPending != 0)
        {
            if (glideRemaining > 0)
                glideCoefficients();
            else
                updateCoefficients();
        }
    }

    /** How many of the coming samples only add getGlideStep() to the
        coefficients (a resting filter: all of them, with a zero step), so an
        owner running several filters side by side can do that itself. */
    int getPlainSamples() const noexcept
    {
        if (! (needsDesign || designPending != 0))
            return std::numeric_limits<int>::max();

        return glideRemaining > 1 ? glideRemaining - 1 : 0;
    }

    /** The step of a running glide; zero for a resting filter. */
    const ZARIIRFilter& getGlideStep() const noexcept { return glideRemaining > 0 ? glideStep : restingStep; }

    /** Takes back count plain samples run elsewhere and the coefficients they reached. */
    void applyPlainSamples (int count, const ZARIIRFilter& reached) noexcept
    {
        coefficients = reached;

        if (glideRemaining > 0)
            glideRemaining -= count;
    }

    /** A one-pole glide while only the cutoff ramps, or one about to start:
        the state an owner running many filters side by side needs to plan,
        step and land their glides itself, with runOnePoleGlide. */
    struct OnePoleGlide
    {
        using Ramp = ZARSmoothedValue::MultiplicativeRamp;

        bool starting = false;                 // planned on the next sample, from the ramp as it stands
        double targetB0 = 0.0, targetA1 = 0.0; // where the running glide lands
        Ramp start;                            // the cutoff ramp where the glide began...
        Ramp ahead;                            // ...and where it lands
        int interval = 1;
        double intervalScale = 1.0; // 1 / interval, divided once rather than on every plan
        int32_t type = 0;
        float sampleRate = 44100.0f, maxCutoff = 22027.951f;

        /** b1 is b0 for the low-pass and -b0 for the high-pass, glides included. */
        double b1Sign() const noexcept { return type == ZARIIRFilter::onePoleHighPass ? -1.0 : 1.0; }
    };

    /** Fills glide when this filter is in such a glide; false otherwise. */
    bool getOnePoleGlide (OnePoleGlide& glide) noexcept;

    /** Takes back a glide run elsewhere: coefficients and step where they
        stand, and the samples left before it lands (0: landed on its target,
        whence the filter plans the next glide itself if the cutoff still moves).
        A glide not started yet gives back only its cutoff ramp, which its owner
        may have retargeted, and is planned on the next sample. */
    void setOnePoleGlide (const OnePoleGlide& glide, double b0, double a1, double stepB0, double stepA1, int remaining) noexcept;

    /** setTypeAndCutoff, not immediate, for this filter's glide held elsewhere
        (remaining: samples to its landing, 0 when it starts on the next sample):
        false, with nothing changed, when the new values need the filter itself.
        A restarted cutoff ramp waits for its step (stepWaits): the holder works
        it out, side by side with others, by the ramp's multiplicativeStep. */
    bool retargetOnePoleGlide (OnePoleGlide& glide, int& remaining, int type, float cutoff, bool& stepWaits) const noexcept;

    /** What the filter itself does on the sample a glide starts or lands: a
        start plans it and takes its first step; a landing puts the
        coefficients on the target and plans the next one. Returns the samples
        to the next landing, or 0 once the cutoff has come to rest (the steps
        are then zero). */
    static int runOnePoleGlide (OnePoleGlide& glide, double& b0, double& a1, double& stepB0, double& stepA1) noexcept;

    /** The landing of a running glide without planning the next one: for an
        owner whose run ends on that sample. The next glide, planned on the
        following sample from the same ramp, is the one runOnePoleGlide would
        have planned, so the coefficients come out the same. */
    static void landOnePoleGlide (OnePoleGlide& glide, double& b0, double& a1, double& stepB0, double& stepA1) noexcept
    {
        b0 = glide.targetB0;
        a1 = glide.targetA1;
        glide.start = glide.ahead;
        stepB0 = stepA1 = 0.0;
    }

    /** runOnePoleGlide in steps, so an owner can design the targets of many glides side by side
        (ZARIIRFilter::designOnePoles) in between: begin, then for a glide that goes on, the cutoff
        to design, aim at that design, finish. begin returns false when the glide landed and the
        cutoff has come to rest. finish takes whether the glide was starting before begin and
        returns the samples to the next landing. */
    static bool beginOnePoleGlide (OnePoleGlide& glide, double& b0, double& a1, double& stepB0, double& stepA1) noexcept
    {
        // A start is planned from where the ramp stands.
        if (glide.starting)
        {
            glide.starting = false;
            return true;
        }

        landOnePoleGlide (glide, b0, a1, stepB0, stepA1);
        return glide.start.isSmoothing();
    }

    static float lookAheadOnePoleGlide (OnePoleGlide& glide) noexcept
    {
        // The look-ahead runs on a copy, as planGlide's does.
        glide.ahead = glide.start;
        return designCutoff (glide.ahead.skip (glide.interval), glide.maxCutoff);
    }

    static void aimOnePoleGlide (OnePoleGlide& glide, double b0, double a1, double targetB0, double targetA1, double& stepB0, double& stepA1) noexcept
    {
        stepB0 = (targetB0 - b0) * glide.intervalScale;
        stepA1 = (targetA1 - a1) * glide.intervalScale;
        glide.targetB0 = targetB0;
        glide.targetA1 = targetA1;
    }

    static int finishOnePoleGlide (const OnePoleGlide& glide, bool wasStarting, double& b0, double& a1, double stepB0, double stepA1) noexcept
    {
        if (! wasStarting)
            return glide.interval;

        // A glide's first sample takes its first step.
        b0 += stepB0;
        a1 += stepA1;
        return glide.interval - 1;
    }

    void processSample (float& sample) noexcept
    {
        advanceCoefficients();

        const double x = sample;
        const double y = coefficients.b0 * x + s1;
        s1 = coefficients.b1 * x + s2 - coefficients.a1 * y;
        s2 = coefficients.b2 * x - coefficients.a2 * y;
        sample = (float) y;
    }

    /** Phase of the response at a frequency, as time in seconds: negative for
        a filter that lags. Frequencies above Nyquist are taken at Nyquist. */
    float getPhaseTime (float frequency) const noexcept;

    /** getPhaseTime of count filters, each at its own frequency, worked out side by side: the same values. */
    static void getPhaseTimes (const ZARMultiFilter* const* filters, const float* frequencies, float* times, int count) noexcept;

    void reset() noexcept;

    ZARIIRFilter coefficients;
    double s1 = 0.0;
    double s2 = 0.0;
    int stateOrder = 2;
    int32_t filterType = 0;
    bool needsDesign = true;
    int32_t designPending = 2;
    float maxCutoff = 22027.951f;

    /** Moves on with every prepare or new design interval, so an owner holding
        this filter's glide between blocks knows its copy is stale. */
    uint32_t epoch = 0;

private:
    /** What setTypeAndCutoff sets Q, gain and the spare to. */
    static constexpr float otherValues[3] = { defaultQ, 1.0f, 0.0f };

    /** Cutoffs are clamped to [1, half the sample rate], so that a NaN lands on the upper bound. */
    float clampCutoff (float cutoff) const noexcept { return cutoff < 1.0f ? 1.0f : std::min (halfSampleRate, cutoff); }

    /** Q, gain and the spare resting on otherValues: then only the cutoff moves. */
    bool othersAtRest() const noexcept;

    /** Keeps tan away from pi/2 and from zero. */
    static float designCutoff (float cutoff, float maxCutoff) noexcept { return cutoff < 2.5f ? 2.5f : std::min (maxCutoff, cutoff); }

    void updateCoefficients() noexcept;
    void startGlide() noexcept;
    bool planGlide() noexcept;
    static void planOnePoleGlide (OnePoleGlide& glide, double b0, double a1, double& stepB0, double& stepA1) noexcept;
    void finishGlide() noexcept;
    void landGlideParameters() noexcept;

    void glideCoefficients() noexcept
    {
        auto& c = coefficients;

        if (--glideRemaining == 0)
        {
            finishGlide();
            return;
        }

        c.a1 += glideStep.a1;
        c.a2 += glideStep.a2;
        c.b0 += glideStep.b0;
        c.b1 += glideStep.b1;
        c.b2 += glideStep.b2;
    }

    bool anyParameterSmoothing() const noexcept;

    int designInterval = 1;
    int glideRemaining = 0;
    bool designAtOnce = true;
    ZARIIRFilter glideTarget, glideStep, restingStep;
    decltype (parameters) glideParameters {};
    bool glideAhead[4] = {};
};

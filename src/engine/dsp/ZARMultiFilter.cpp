#include "engine/dsp/ZARMultiFilter.h"

#include "engine/dsp/ZARFastMath.h"
#include "engine/dsp/ZARFloatCompare.h"
#include "engine/dsp/ZARVectorClones.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>

ZARMultiFilter::ZARMultiFilter() noexcept
{
    parameters[cutoffIndex].multiplicative = true;
    restingStep.b0 = 0.0;
}

void ZARMultiFilter::prepare (float newSampleRate, float newBlockSize)
{
    ZARDSPBase<4>::prepare (newSampleRate, newBlockSize);

    s1 = 0.0;
    s2 = 0.0;
    maxCutoff = newSampleRate * 0.5f * 0.995f;
    filterType = 0;
    parameters[cutoffIndex].setCurrentAndTargetValue (defaultCutoff);
    parameters[qIndex].setCurrentAndTargetValue (defaultQ);
    parameters[gainIndex].setCurrentAndTargetValue (1.0f);
    parameters[spareIndex].setCurrentAndTargetValue (0.0f);
    needsDesign = true;
    designAtOnce = true;
    glideRemaining = 0;
    ++epoch;
}

void ZARMultiFilter::setDesignInterval (int samples) noexcept
{
    designInterval = std::max (1, samples);
    ++epoch;
}

bool ZARMultiFilter::othersAtRest() const noexcept
{
    for (size_t i = 1; i < parameters.size(); ++i)
        if (parameters[i].isSmoothing() || parameters[i].getTargetValue() != otherValues[i - 1])
            return false;

    return true;
}

bool ZARMultiFilter::anyParameterSmoothing() const noexcept
{
    return std::any_of (parameters.begin(), parameters.end(), [] (const auto& p)
                        { return p.isSmoothing(); });
}

void ZARMultiFilter::setTypeAndCutoff (int type, float cutoff, bool immediate) noexcept
{
    cutoff = clampCutoff (cutoff);

    const float values[4] = { cutoff, otherValues[0], otherValues[1], otherValues[2] };

    // Q, gain and the spare resting on their values already (the usual case:
    // only the cutoff moves) would come out of every step below unchanged.
    const bool onlyCutoff = othersAtRest();
    const size_t numParameters = onlyCutoff ? 1 : parameters.size();

    // The same type and cutoff again, ramping on or at rest: nothing changes, and a running glide,
    // planned from this very ramp, goes on to its landing rather than being planned afresh.
    if (onlyCutoff && ! immediate && type == filterType
        && ZARFloatCompare::approximatelyEqual (cutoff, parameters[cutoffIndex].getTargetValue()))
    {
        needsDesign = needsDesign || parameters[cutoffIndex].isSmoothing();
        return;
    }

    // A new ramp starts from where the parameters stand at this sample, not
    // from the end of the running glide; the glide is designed afresh.
    if (glideRemaining > 0)
    {
        for (size_t i = 0; i < numParameters; ++i)
            parameters[i].skip (designInterval - glideRemaining);

        glideRemaining = 0;
        needsDesign = true;
    }

    for (size_t i = 0; i < numParameters; ++i)
    {
        auto& parameter = parameters[i];

        if (immediate)
        {
            if (parameter.getTargetValue() != values[i])
            {
                needsDesign = true;
                designAtOnce = true;
                glideRemaining = 0;
            }

            parameter.setCurrentAndTargetValue (values[i]);
        }
        else
        {
            parameter.setTargetValue (values[i]);
        }
    }

    if (type != filterType)
    {
        filterType = type;
        needsDesign = true;
        designAtOnce = true;
        glideRemaining = 0;
    }

    if (onlyCutoff ? parameters[cutoffIndex].isSmoothing() : anyParameterSmoothing())
        needsDesign = true;
}

void ZARMultiFilter::updateCoefficients() noexcept
{
    // A ramp within one order glides; a first design, a jump or a change of type designs at once.
    if (designInterval > 1 && ! designAtOnce && designPending == 0 && anyParameterSmoothing())
    {
        startGlide();
        return;
    }

    designPending = 0;
    designAtOnce = false;

    auto cutoff = parameters[cutoffIndex].getNextValue();
    const auto q = parameters[qIndex].getNextValue();
    const auto gain = parameters[gainIndex].getNextValue();
    parameters[spareIndex].getNextValue();

    coefficients.design (filterType, sampleRate, designCutoff (cutoff, maxCutoff), q, gain);

    // The state of one order means nothing to the other.
    if (coefficients.order != stateOrder)
    {
        s1 = 0.0;
        s2 = 0.0;
        stateOrder = coefficients.order;
    }

    needsDesign = anyParameterSmoothing();
}

void ZARMultiFilter::startGlide() noexcept
{
    if (planGlide())
    {
        // This sample takes the first step; the last one lands on the design.
        glideCoefficients();
        return;
    }

    // Orders never change within a ramp, but a glide between them would be meaningless.
    coefficients = glideTarget;
    s1 = 0.0;
    s2 = 0.0;
    stateOrder = glideTarget.order;
    landGlideParameters();
    needsDesign = anyParameterSmoothing();
}

bool ZARMultiFilter::planGlide() noexcept
{
    const auto steps = designInterval;

    // Looked ahead on copies of the ramping parameters: the parameters
    // themselves move on as the glide is used. A resting one skips to where it is.
    float values[4];

    for (size_t i = 0; i < parameters.size(); ++i)
    {
        glideAhead[i] = parameters[i].isSmoothing();

        if (glideAhead[i])
        {
            glideParameters[i] = parameters[i];
            values[i] = glideParameters[i].skip (steps);
        }
        else
        {
            values[i] = parameters[i].getTargetValue();
        }
    }

    glideTarget = coefficients;
    glideTarget.design (filterType, sampleRate, designCutoff (values[cutoffIndex], maxCutoff), values[qIndex], values[gainIndex]);

    if (glideTarget.order != coefficients.order)
        return false;

    const auto scale = 1.0 / (double) steps;
    glideStep.a1 = (glideTarget.a1 - coefficients.a1) * scale;
    glideStep.a2 = (glideTarget.a2 - coefficients.a2) * scale;
    glideStep.b0 = (glideTarget.b0 - coefficients.b0) * scale;
    glideStep.b1 = (glideTarget.b1 - coefficients.b1) * scale;
    glideStep.b2 = (glideTarget.b2 - coefficients.b2) * scale;
    glideRemaining = steps;
    needsDesign = true;
    return true;
}

void ZARMultiFilter::landGlideParameters() noexcept
{
    for (size_t i = 0; i < parameters.size(); ++i)
        if (glideAhead[i])
            parameters[i] = glideParameters[i];
}

void ZARMultiFilter::finishGlide() noexcept
{
    // Land exactly on the design rather than on the summed steps. The
    // parameters stood still through the glide, so they land where the
    // look-ahead put them, without working the multiplicative step out again.
    coefficients = glideTarget;
    landGlideParameters();
    needsDesign = anyParameterSmoothing();

    // A ramp still running glides on from the next sample. Planned here, the
    // next glide is exactly the one the next sample would start, and an owner
    // running filters side by side meets one design per glide instead of two.
    // A failed plan leaves the next sample to design as before.
    if (needsDesign && ! designAtOnce && designPending == 0 && ! planGlide())
        glideRemaining = 0;
}

bool ZARMultiFilter::getOnePoleGlide (OnePoleGlide& glide) noexcept
{
    const bool onePole = filterType == ZARIIRFilter::onePoleLowPass || filterType == ZARIIRFilter::onePoleHighPass;

    if (! onePole || ! needsDesign || designAtOnce || designPending != 0 || designInterval <= 1
        || coefficients.order != 1
        || parameters[qIndex].isSmoothing() || parameters[gainIndex].isSmoothing() || parameters[spareIndex].isSmoothing()
        || ! parameters[cutoffIndex].multiplicative)
        return false;

    auto& start = parameters[cutoffIndex].getMultiplicativeRamp();
    glide.starting = glideRemaining <= 0;

    if (glide.starting)
    {
        // The next sample plans a glide from where the ramp stands.
        if (! start.isSmoothing())
            return false;
    }
    else
    {
        if (glideTarget.order != 1 || ! glideAhead[cutoffIndex] || glideAhead[qIndex] || glideAhead[gainIndex] || glideAhead[spareIndex])
            return false;

        glide.targetB0 = glideTarget.b0;
        glide.targetA1 = glideTarget.a1;
        glide.ahead = glideParameters[cutoffIndex].getMultiplicativeRamp();
    }

    // Worked out here once, the power then travels with the ramp through every look-ahead.
    start.getPower (designInterval);
    glide.start = start;
    glide.interval = designInterval;
    glide.intervalScale = 1.0 / (double) designInterval;
    glide.type = filterType;
    glide.sampleRate = sampleRate;
    glide.maxCutoff = maxCutoff;
    return true;
}

void ZARMultiFilter::setOnePoleGlide (const OnePoleGlide& glide, double b0, double a1, double stepB0, double stepA1, int remaining) noexcept
{
    // Not started yet: only the ramp may have moved, and the next sample plans from it.
    if (glide.starting)
    {
        parameters[cutoffIndex].getMultiplicativeRamp() = glide.start;
        glideRemaining = 0;
        needsDesign = true;
        return;
    }

    const auto sign = glide.b1Sign();

    coefficients.b0 = b0;
    coefficients.b1 = sign * b0;
    coefficients.a1 = a1;
    parameters[cutoffIndex].getMultiplicativeRamp() = glide.start;

    if (remaining <= 0)
    {
        glideRemaining = 0;
        needsDesign = glide.start.isSmoothing();
        return;
    }

    glideTarget = coefficients;
    glideTarget.b0 = glide.targetB0;
    glideTarget.b1 = sign * glide.targetB0;
    glideTarget.a1 = glide.targetA1;
    glideStep = {};
    glideStep.b0 = stepB0;
    glideStep.b1 = sign * stepB0;
    glideStep.a1 = stepA1;
    glideParameters[cutoffIndex] = parameters[cutoffIndex];
    glideParameters[cutoffIndex].getMultiplicativeRamp() = glide.ahead;
    glideAhead[cutoffIndex] = true;
    glideAhead[qIndex] = glideAhead[gainIndex] = glideAhead[spareIndex] = false;
    glideRemaining = remaining;
    needsDesign = true;
}

bool ZARMultiFilter::retargetOnePoleGlide (OnePoleGlide& glide, int& remaining, int type, float cutoff, bool& stepWaits) const noexcept
{
    stepWaits = false;

    // setTypeAndCutoff's steps when only the cutoff moves.
    if (type != filterType || ! othersAtRest())
        return false;

    cutoff = clampCutoff (cutoff);
    auto& ramp = glide.start;

    if (remaining > 0)
    {
        if (ZARFloatCompare::approximatelyEqual (cutoff, ramp.getTargetValue()))
            return true;

        ramp.skip (designInterval - remaining);
        remaining = 0;
        glide.starting = true;
    }

    stepWaits = ramp.setTargetLeavingStep (cutoff);
    return true;
}

int ZARMultiFilter::runOnePoleGlide (OnePoleGlide& glide, double& b0, double& a1, double& stepB0, double& stepA1) noexcept
{
    const bool wasStarting = glide.starting;

    if (! beginOnePoleGlide (glide, b0, a1, stepB0, stepA1))
        return 0;

    planOnePoleGlide (glide, b0, a1, stepB0, stepA1);
    return finishOnePoleGlide (glide, wasStarting, b0, a1, stepB0, stepA1);
}

void ZARMultiFilter::planOnePoleGlide (OnePoleGlide& g, double b0, double a1, double& stepB0, double& stepA1) noexcept
{
    const double sampleRateToUse = g.sampleRate, cutoff = lookAheadOnePoleGlide (g);
    double targetA1, lowPassB0, highPassB0;
    ZARIIRFilter::designOnePoles (1, &sampleRateToUse, &cutoff, &targetA1, &lowPassB0, &highPassB0);
    const auto targetB0 = g.type == ZARIIRFilter::onePoleHighPass ? highPassB0 : lowPassB0;
    aimOnePoleGlide (g, b0, a1, targetB0, targetA1, stepB0, stepA1);
}

void ZARMultiFilter::reset() noexcept
{
    s1 = 0.0;
    s2 = 0.0;
    stateOrder = coefficients.order;
}

float ZARMultiFilter::getPhaseTime (float frequency) const noexcept
{
    const double f = std::min (frequency, halfSampleRate);

    // No phase is defined at or below DC; no correction is the safe answer.
    if (! (f > 0.0))
        return 0.0f;

    const auto w = juce::MathConstants<double>::twoPi * f / (double) sampleRate;
    const auto& c = coefficients;

    // z^-1 = cos w - j sin w; the response's angle is that of the numerator
    // times the denominator's conjugate, which needs no division.
    const auto [sinW, cosW] = ZARFastMath::sinCos (w);
    double numRe = c.b0 + c.b1 * cosW, numIm = -c.b1 * sinW;
    double denRe = 1.0 + c.a1 * cosW, denIm = -c.a1 * sinW;

    if (c.order >= 2)
    {
        const auto cos2W = cosW * cosW - sinW * sinW;
        const auto sin2W = 2.0 * sinW * cosW;
        numRe += c.b2 * cos2W;
        numIm -= c.b2 * sin2W;
        denRe += c.a2 * cos2W;
        denIm -= c.a2 * sin2W;
    }

    constexpr auto nan = std::numeric_limits<double>::quiet_NaN();

    if (denRe == 0.0 && denIm == 0.0)
        return (float) nan;

    const auto re = numRe * denRe + numIm * denIm;
    const auto im = numIm * denRe - numRe * denIm;

    if (! std::isfinite (re) || ! std::isfinite (im))
    {
        // Products too large for a double: the library's division scales its operands.
        const auto h = std::complex<double> (numRe, numIm) / std::complex<double> (denRe, denIm);

        if (! std::isfinite (h.real()) || ! std::isfinite (h.imag()))
            return (float) nan;

        return (float) (std::atan2 (h.imag(), h.real()) / juce::MathConstants<double>::twoPi / f);
    }

    return (float) (ZARFastMath::atan2 (im, re) / juce::MathConstants<double>::twoPi / f);
}

VELOXEN_VECTOR_CLONES
void ZARMultiFilter::getPhaseTimes (const ZARMultiFilter* const* filters, const float* frequencies, float* times, int count) noexcept
{
    constexpr int lanes = 16;
    constexpr auto twoPi = juce::MathConstants<double>::twoPi;

    for (int from = 0; from < count; from += lanes)
    {
        const auto n = std::min (lanes, count - from);
        double f[lanes], sr[lanes], b0[lanes], b1[lanes], a1[lanes], time[lanes];
        bool firstOrder[lanes];

        for (int i = 0; i < n; ++i)
        {
            const auto& filter = *filters[from + i];
            f[i] = std::min (frequencies[from + i], filter.halfSampleRate);
            sr[i] = filter.sampleRate;
            b0[i] = filter.coefficients.b0;
            b1[i] = filter.coefficients.b1;
            a1[i] = filter.coefficients.a1;
            firstOrder[i] = filter.coefficients.order < 2;
        }

        // getPhaseTime's sums for first-order filters in its usual range, in its order;
        // a NaN marks a filter left to getPhaseTime itself.
        for (int i = 0; i < n; ++i)
        {
            const auto w = twoPi * f[i] / sr[i];
            const auto [sinW, cosW] = ZARFastMath::sinCosInRange (w);
            const auto numRe = b0[i] + b1[i] * cosW, numIm = -b1[i] * sinW;
            const auto denRe = 1.0 + a1[i] * cosW, denIm = -a1[i] * sinW;
            const auto re = numRe * denRe + numIm * denIm;
            const auto im = numIm * denRe - numRe * denIm;
            double angle;
            const bool inRange = ZARFastMath::atan2InRange (im, re, angle) & (f[i] > 0.0) & (w <= 3.1415926535897932);
            const auto t = angle / twoPi / f[i];
            time[i] = inRange ? t : std::numeric_limits<double>::quiet_NaN();
        }

        for (int i = 0; i < n; ++i)
            times[from + i] = firstOrder[i] && ! std::isnan (time[i]) ? (float) time[i] : filters[from + i]->getPhaseTime (frequencies[from + i]);
    }
}

#include "engine/dsp/ZARVeloxen.h"

#include "engine/dsp/ZARSimd4.h"
#include "engine/dsp/ZARVeloxenLaws.h"
#include "engine/dsp/ZARVoiceKernel.h"
#include "engine/dsp/ZARVoiceKernelAvx2.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

namespace
{
using Laws = ZARVeloxenLaws;

constexpr float minimumFrequency = Laws::minimumFrequency;

// NaN takes the fallback, so no unchecked value reaches the voices.
float clampOr (float value, float low, float high, float fallback) noexcept
{
    if (std::isnan (value))
        return fallback;

    return std::clamp (value, low, high);
}

// Rational tanh-like curve: odd, 0 at 0, +-1 from +-3 on.
float softClip (float x) noexcept
{
    if (x > 3.0f)
        return 1.0f;

    if (x < -3.0f)
        return -1.0f;

    const auto x2 = x * x;
    return (x2 + 27.0f) * x / (9.0f * x2 + 27.0f);
}

// A NaN or infinity fed back into a line would ring there for good.
float finiteOrZero (float x) noexcept
{
    return std::isfinite (x) ? x : 0.0f;
}

template <typename Smoothed>
void setValue (Smoothed& value, float target, bool immediate) noexcept
{
    if (immediate)
        value.setCurrentAndTargetValue (target);
    else
        value.setTargetValue (target);
}

int lineLengthFor (float sampleRate) noexcept
{
    // 64 periods of MIDI note 0, rounded up to a power of two so indexes wrap by mask.
    const auto n = (int) (sampleRate / (8.1757984f * 0.0625f * 0.25f));
    auto m = n | (n >> 1) | (n >> 2) | (n >> 3);
    m |= m >> 4;
    m |= m >> 8;
    m |= m >> 16;
    return m + 1;
}
} // namespace

namespace
{
using Filters = ZARVeloxen::Lanes::Filters;
using Glides = ZARVeloxen::FilterGlides;

constexpr int noEvent = std::numeric_limits<int>::max();

// The next sample, from `from` on, on which the filter must design or land a glide itself.
int nextEventOf (const ZARMultiFilter& filter, int from) noexcept
{
    const auto plain = filter.getPlainSamples();
    return plain >= ZARVeloxen::chunkSize ? noEvent : from + plain;
}

void loadFilterLane (Filters& f, Glides& g, int j, ZARMultiFilter& filter, int start) noexcept
{
    const auto& c = filter.coefficients;
    const auto& d = filter.getGlideStep();
    f.b0[j] = c.b0;
    f.b1[j] = c.b1;
    f.b2[j] = c.b2;
    f.a1[j] = c.a1;
    f.a2[j] = c.a2;
    f.db0[j] = d.b0;
    f.db1[j] = d.b1;
    f.db2[j] = d.b2;
    f.da1[j] = d.a1;
    f.da2[j] = d.a2;
    f.s1[j] = filter.s1;
    f.s2[j] = filter.s2;
    f.filter[j] = &filter;
    f.eventAt[j] = nextEventOf (filter, start);
    f.syncedAt[j] = start;
    g.own[j] = filter.getOnePoleGlide (g.glide[j]);
}

// Hands the samples run since the last sync back to the filter.
void syncFilterLane (Filters& f, Glides& g, int j, int upTo) noexcept
{
    auto& filter = *f.filter[j];

    if (g.own[j])
    {
        // A glide landing at eventAt has that many samples left, counted from upTo.
        const auto remaining = f.eventAt[j] == noEvent ? 0 : f.eventAt[j] - upTo + 1;
        filter.setOnePoleGlide (g.glide[j], f.b0[j], f.a1[j], f.db0[j], f.da1[j], remaining);
    }
    else
    {
        auto reached = filter.coefficients;
        reached.b0 = f.b0[j];
        reached.b1 = f.b1[j];
        reached.b2 = f.b2[j];
        reached.a1 = f.a1[j];
        reached.a2 = f.a2[j];
        filter.applyPlainSamples (upTo - f.syncedAt[j], reached);
    }

    filter.s1 = f.s1[j];
    filter.s2 = f.s2[j];
    f.syncedAt[j] = upTo;
}

// Sample n is a design or the end of a glide for these lanes. A glide of
// a one-pole filter whose cutoff alone ramps starts, lands and plans the
// next one here; anything else the filter itself moves on.
int runFilterEvents (Filters& f, Glides& g, int numLanes, int n, bool& filterMoved) noexcept
{
    int next = noEvent;
    filterMoved = false;

    for (int j = 0; j < numLanes; ++j)
    {
        if (f.eventAt[j] == n)
        {
            if (g.own[j])
            {
                const auto sign = g.glide[j].b1Sign();
                const auto next = ZARMultiFilter::runOnePoleGlide (g.glide[j], f.b0[j], f.a1[j], f.db0[j], f.da1[j]);
                f.b1[j] = sign * f.b0[j];
                f.db1[j] = sign * f.db0[j];
                f.eventAt[j] = next > 0 ? n + next : noEvent;
            }
            else
            {
                syncFilterLane (f, g, j, n);
                f.filter[j]->advanceCoefficients();
                loadFilterLane (f, g, j, *f.filter[j], n + 1);
                filterMoved = true;
            }
        }

        next = std::min (next, f.eventAt[j]);
    }

    return next;
}

// An event sample takes its coefficients from the filter, not a glide step.
void holdEventLanes (Filters& f, int numLanes, int n) noexcept
{
    for (int j = 0; j < numLanes; ++j)
        if (f.eventAt[j] == n)
            f.db0[j] = f.db1[j] = f.db2[j] = f.da1[j] = f.da2[j] = 0.0;
}

// The loop filters are first order: their second-order terms are zeros
// that need no glide and feed no state.
bool anySecondOrder (const Filters& f, int numLanes) noexcept
{
    bool any = false;

    for (int j = 0; j < numLanes; ++j)
        any |= f.b2[j] != 0.0 || f.a2[j] != 0.0 || f.db2[j] != 0.0 || f.da2[j] != 0.0;

    return any;
}

void stepCoefficients (Filters& f, int numLanes, bool secondOrder) noexcept
{
    for (int j = 0; j < numLanes; ++j)
    {
        f.b0[j] += f.db0[j];
        f.b1[j] += f.db1[j];
        f.a1[j] += f.da1[j];
    }

    if (secondOrder)
    {
        for (int j = 0; j < numLanes; ++j)
        {
            f.b2[j] += f.db2[j];
            f.a2[j] += f.da2[j];
        }
    }
}

void loadRamp (const ZARVeloxenVoice::LinearValue& ramp, float* value, float* target, float* step, int* count, int j) noexcept
{
    value[j] = ramp.getCurrentValue();
    target[j] = ramp.getTargetValue();
    step[j] = ramp.getStep();
    count[j] = ramp.getCountdown();
}
} // namespace

ZARVeloxen::ZARVeloxen() = default;

const std::array<float, ZARVeloxen::stepWindowSize>& ZARVeloxen::getStepWindowTable()
{
    static const auto table = []
    {
        std::array<float, stepWindowSize> window {};

        for (int i = 0; i < stepWindowSize; ++i)
        {
            const auto s = std::sin ((float) i / (float) (stepWindowSize - 1) * 3.1415927f);
            window[(size_t) i] = s * s;
        }

        return window;
    }();

    return table;
}

std::vector<int> ZARVeloxen::getSpanDegrees (int type)
{
    return ZARVoicingTable::getSpanDegrees (type);
}

void ZARVeloxen::prepare (float newSampleRate, float newBlockSize)
{
    ZARDSPBase<4>::prepare (newSampleRate, newBlockSize);

    const auto length = lineLengthFor (newSampleRate);

    try
    {
        for (auto& voice : voices)
            voice.prepare (newSampleRate, newBlockSize, length);

        lineSize = length;
        lineMask = length - 1;
    }
    catch (const std::bad_alloc&)
    {
        for (auto& voice : voices)
            voice.releaseLines();

        lineSize = 0;
        lineMask = 0;
    }

    writeIndex = 0;

    for (auto* lfo : { &lfoLeft, &lfoRight, &displayLfoLeft, &displayLfoRight })
        lfo->prepare (newSampleRate, newBlockSize);

    displayLfoLeft.copyRandomPointsFrom (lfoLeft);
    displayLfoRight.copyRandomPointsFrom (lfoRight);

    inputGainBlock.prepare (newSampleRate, newBlockSize);
    outputGainBlock.prepare (newSampleRate, newBlockSize);
    limiter.prepare (newSampleRate, newBlockSize);
    diffuser.prepare (newSampleRate, newBlockSize);

    stepWindow = &getStepWindowTable();

    setSettings (ZARVeloxenSettings {}, true);

    stepPhase = 0.0;
    stepCounter = 0;
    stepFraction = 0.0f;

    for (auto& voice : voices)
        voice.reset();

    outputL = outputR = 0.0f;
    diffuser.reset();
}

bool ZARVeloxen::anyVoiceActive() const noexcept
{
    return std::any_of (voices.begin(), voices.end(), [] (const auto& v)
                        { return v.isActive; });
}

void ZARVeloxen::setSettings (const ZARVeloxenSettings& newSettings, bool force) noexcept
{
    auto s = newSettings;
    s.numVoices = std::clamp<uint64_t> (s.numVoices, 1, maxVoices);
    s.frequency = clampOr (s.frequency, minimumFrequency, halfSampleRate, minimumFrequency);
    s.modDepth = clampOr (s.modDepth, -1.0f, 1.0f, 0.0f);
    s.modPhaseOffset = clampOr (s.modPhaseOffset, -1.0f, 1.0f, 0.0f);
    s.feedback = clampOr (s.feedback, 0.0f, 1.0f, 0.0f);
    s.flangerMode = std::clamp (s.flangerMode, 0, 2);
    s.width = clampOr (s.width, -1.0f, 1.0f, 0.0f);
    s.damping = clampOr (s.damping, 0.0f, 1.0f, 0.0f);
    s.voicingMode = std::clamp (s.voicingMode, 1, ZARVoicingTable::numSpanTypes);
    s.numSamples = std::max (s.numSamples, 0);
    s.spread = clampOr (s.spread, -1.0f, 1.0f, 0.0f);
    s.rootNote = std::clamp (s.rootNote, 0, 11);
    s.scaleType = std::clamp (s.scaleType, -1, 18);
    s.dryWet = clampOr (s.dryWet, 0.0f, 1.0f, 0.0f);

    // Without a note rate, scale mode still requantises every 32/44100 s.
    if (! (s.noteRatePeriod >= 1.0))
        s.noteRatePeriod = (double) sampleRate * 0.0007256235827664399;

    const bool full = force || s.scaleMode != settings.scaleMode;

    if (! force)
    {
        if (s.scaleMode != settings.scaleMode)
        {
            stepPhase = 0.0;
            stepCounter = 0;
            stepFraction = 0.0f;

            for (auto& voice : voices)
                voice.reset();
        }

        if (s.numVoices != settings.numVoices || ! anyVoiceActive())
        {
            voices[0].setActive (true);

            for (int k = 1; k < maxVoices; ++k)
                voices[(size_t) k].setActive (s.numVoices >= (uint64_t) k + 1);
        }

        // Compared after clamping, so an out-of-range mode cannot reset it every block.
        if (s.flangerMode != settings.flangerMode)
            diffuser.reset();

        // Two advances put the right LFO's random points out of step with the left's.
        if (s.stereoRandomize && ! settings.stereoRandomize)
        {
            for (auto* lfo : { &lfoRight, &displayLfoRight })
            {
                lfo->advanceRandomPoints();
                lfo->advanceRandomPoints();
            }
        }
    }

    const auto bypassTarget = newSettings.noteRatePeriod <= 0.0 || newSettings.numVoices < 2 ? 1.0f : 0.0f;

    settings = s;

    setValue (wetAmount(), s.dryWet, full);

    for (auto [block, db] : { std::pair { &inputGainBlock, s.inputGainDb }, std::pair { &outputGainBlock, s.outputGainDb } })
    {
        setValue (block->gainDb(), db, full);
        block->isRamping = full || block->gainDb().isSmoothing();
    }

    limiter.setMode (s.outputLimiterMode);

    setValue (stepLength(), (float) s.noteRatePeriod, full);
    setValue (sequencerBypass(), bypassTarget, full);

    for (int v = 0; v < maxVoices; ++v)
        spreadRatios[v] = Laws::spreadRatio ((int) s.numVoices, v, s.spread);

    if (s.scaleMode)
    {
        detuneLeft = detuneRight = 1.0f;
    }
    else
    {
        // At most a quarter semitone apart each way, less as the spread grows.
        detuneLeft = std::exp2 (s.width * 0.125f * (1.0f - s.spread) / 12.0f);
        detuneRight = 1.0f / detuneLeft;
    }

    applyFeedbackLaw (full);

    if (s.scaleType != lastScaleType || s.rootNote != lastRoot)
    {
        scaleNotes.setRootAndScale (s.rootNote, s.scaleType);
        lastScaleType = s.scaleType;
        lastRoot = s.rootNote;
        voicingTable.rebuild (scaleNotes, s.scaleType == ZARScaleNotes::chromatic);
    }

    for (int v = 0; v < maxVoices; ++v)
    {
        auto& voice = voices[(size_t) v];
        voice.baseFrequency = s.frequency;

        if (full)
        {
            voice.frequencyL = voice.frequencyR = s.frequency * spreadRatios[v];
            voice.noteL = voice.noteR = Laws::roundedNote (voice.frequencyL);
        }
    }

    applyLfoSettings();

    if (! s.stereoRandomize)
    {
        lfoRight.copyRandomPointsFrom (lfoLeft);
        displayLfoRight.copyRandomPointsFrom (displayLfoLeft);
    }

    // Outside scale mode the LFOs move once per block; the delay ramps carry the sweep in between.
    if (! s.scaleMode)
    {
        lfoLeft.tick (s.numSamples);
        lfoRight.tick (s.numSamples);
    }

    effectiveModDepth = s.modBypass ? 0.0f : std::abs (s.modDepth);

    for (int v = 0; v < maxVoices; ++v)
        if (voices[(size_t) v].isActive)
            updateVoiceDelay (voices[(size_t) v], v, effectiveModDepth, full);

    for (auto& voice : voices)
        if (voice.isActive)
            applyVoiceFilters (voice, full);

    applyStereoWidth (full);

    setValue (diffuser.size(), 0.2f * diffuser.sampleRate, full);
}

void ZARVeloxen::applyFeedbackLaw (bool full) noexcept
{
    const auto law = Laws::feedbackLaw (settings.flangerMode, settings.feedback);

    feedbackGain = law.gain;
    wetPolarity = law.wetPolarity;
    delayFactor = law.delayFactor;

    setValue (wetNormalisation(), law.normalisation, full);

    for (auto& voice : voices)
        if (voice.isActive)
            setValue (voice.feedbackGain, std::clamp (feedbackGain, -1.0f, 1.0f), full);
}

void ZARVeloxen::applyVoiceFilters (ZARVeloxenVoice& voice, bool full) noexcept
{
    const auto targetL = voice.delayL.getTargetValue();
    const auto targetR = voice.delayR.getTargetValue();

    voice.dampingL.setTypeAndCutoff (ZARIIRFilter::onePoleLowPass, Laws::dampingCutoff (targetL, delayFactor, settings.damping), full);
    voice.dampingR.setTypeAndCutoff (ZARIIRFilter::onePoleLowPass, Laws::dampingCutoff (targetR, delayFactor, settings.damping), full);
    voice.highPassL.setTypeAndCutoff (ZARIIRFilter::onePoleHighPass, Laws::highPassCutoff (targetL), full);
    voice.highPassR.setTypeAndCutoff (ZARIIRFilter::onePoleHighPass, Laws::highPassCutoff (targetR), full);
}

void ZARVeloxen::applyStereoWidth (bool full) noexcept
{
    const auto gains = Laws::stereoWidth (settings.width);
    const auto numVoices = (int) settings.numVoices;

    for (int v = 0; v < maxVoices; ++v)
    {
        auto& voice = voices[(size_t) v];

        if (! voice.isActive)
            continue;

        const auto side = Laws::voiceSide (numVoices, v);

        if (side == Laws::Side::centre)
        {
            voice.setStereoGains (1.0f, 1.0f, full);
            continue;
        }

        const bool nearIsLeft = (side == Laws::Side::left) == (settings.width >= 0.0f);
        voice.setStereoGains (nearIsLeft ? gains.near : gains.far, nearIsLeft ? gains.far : gains.near, full);
    }
}

void ZARVeloxen::applyLfoSettings() noexcept
{
    const auto& s = settings;

    for (auto* lfo : { &lfoLeft, &lfoRight, &displayLfoLeft, &displayLfoRight })
    {
        lfo->useFixedShape = s.lfoShapesMode;

        if (s.lfoShapesMode)
            lfo->fixedShape = (int32_t) std::round (s.modShape);

        const bool isLeft = lfo == &lfoLeft || lfo == &displayLfoLeft;

        lfo->rate = s.lfoRate;
        lfo->phaseOffset = (isLeft ? 0.5 : -0.5) * (double) s.modPhaseOffset;
        lfo->morph = s.modShape;
        lfo->randomAmount = s.modRandomize;
        lfo->depth = 1.0f;
        lfo->gainRampLength = 0;
        lfo->gainRampCounter = 0;
        lfo->outputGain = 1.0f;
        lfo->gainRampActive = false;
        lfo->gainRampReversed = false;
    }
}

void ZARVeloxen::updateVoiceDelay (ZARVeloxenVoice& voice, int index, float modAmount, bool force) noexcept
{
    float fL, fR;

    if (settings.scaleMode)
    {
        fL = std::max (minimumFrequency, voice.frequencyL);
        fR = voice.frequencyR;
    }
    else
    {
        auto l = lfoLeft.applyDepthAndGain (lfoLeft.lastShapeValue);
        auto r = lfoRight.applyDepthAndGain (lfoRight.lastShapeValue);

        if (settings.modDepth < 0.0f)
        {
            l = 1.0f - l;
            r = 1.0f - r;
        }

        // Full depth sweeps four octaves either way.
        const auto baseNote = Laws::frequencyToNote (voice.baseFrequency);
        const auto shiftL = (2.0f * l - 1.0f) * 48.0f * modAmount;
        const auto shiftR = (2.0f * r - 1.0f) * 48.0f * modAmount;

        fL = std::min (Laws::noteToFrequency (baseNote + shiftL) * spreadRatios[index] * detuneLeft, halfSampleRate);
        fR = std::min (Laws::noteToFrequency (baseNote + shiftR) * spreadRatios[index] * detuneRight, halfSampleRate);
        voice.frequencyL = fL;
        voice.frequencyR = fR;
        fL = std::max (minimumFrequency, fL);
    }

    const auto pL = delayFactor / fL;
    const auto pR = delayFactor / std::max (minimumFrequency, fR);

    // The damping filter lags; shortening the line by that lag keeps the comb in tune.
    auto compensated = [] (const ZARMultiFilter& filter, float period)
    {
        const auto e = period < 0.000001f ? 1000000.0f : 1.0f / period;
        const auto phaseTime = filter.getPhaseTime (e);
        return std::max (0.0f, period + (std::isfinite (phaseTime) ? phaseTime : 0.0f));
    };

    setValue (voice.delayL, compensated (voice.dampingL, pL), force);
    setValue (voice.delayR, compensated (voice.dampingR, pR), force);
}

int ZARVeloxen::quantizeNote (int index, float v) const noexcept
{
    if (settings.modDepth < 0.0f)
        v = 1.0f - v;

    const auto shift = effectiveModDepth * 48.0f * (2.0f * v - 1.0f);
    const auto f = Laws::noteToFrequency (Laws::frequencyToNote (voices[(size_t) index].baseFrequency) + shift);
    const auto n = Laws::roundedNote (f * spreadRatios[index]);

    if (settings.scaleType == ZARScaleNotes::chromatic)
        return n + settings.pitchOffset;

    return scaleNotes.transposeByDegrees (voicingTable.get (n, settings.voicingMode), settings.pitchOffset);
}

std::pair<int, int> ZARVeloxen::quantizePitch (int index, float lfoLeftValue, float lfoRightValue) const noexcept
{
    return { quantizeNote (index, lfoLeftValue), quantizeNote (index, lfoRightValue) };
}

void ZARVeloxen::setVoiceNotes (ZARVeloxenVoice& voice, int nL, int nR) noexcept
{
    if (nL != voice.noteL)
    {
        voice.noteL = nL;
        voice.frequencyL = Laws::noteToFrequency ((float) nL);
    }

    if (nR != voice.noteR)
    {
        voice.noteR = nR;
        voice.frequencyR = Laws::noteToFrequency ((float) nR);
    }
}

void ZARVeloxen::advanceSequencer() noexcept
{
    const auto n = (int) settings.numVoices;
    const auto K = stepLengthValue;
    const auto J = sequencerBypassValue;
    const auto frac = (float) (stepPhase / K);
    const bool trigger = stepFraction > 0.5f && frac < 0.5f && settings.scaleMode;
    const auto current = (int) (stepCounter % (uint64_t) n);

    for (int i = 0; i < maxVoices; ++i)
    {
        stepTriggered[i] = trigger && i == current;
        stepEnvelope[i] = i < n ? 1.0f : 0.0f;
    }

    // Each voice follows a Hann window n steps long from its own trigger.
    if (settings.scaleMode && n > 1)
    {
        const auto& window = *stepWindow;

        for (int i = 0; i < n; ++i)
        {
            // (stepCounter + n - i) mod n, from the one division above.
            const auto shifted = current + n - i;
            const auto a = shifted >= n ? shifted - n : shifted;
            const auto x = ((float) a + frac) / (float) n;
            const auto p = x > 1.0f ? 2048.0f : std::max (0.0f, x) * 2048.0f;
            const auto k = (int) p;
            const auto t = p - (float) k;
            stepEnvelope[i] = (1.0f - t) * window[(size_t) (k & 2047)] + t * window[(size_t) ((k + 1) & 2047)];
        }
    }

    stepFraction = frac;
    stepPhase += 1.0;

    if (stepPhase >= K)
    {
        stepPhase = std::fmod (stepPhase, K);
        ++stepCounter;
    }

    if (trigger)
    {
        lfoLeft.tick (K);
        lfoRight.tick (K);
    }

    for (int i = 0; i < n; ++i)
    {
        auto& voice = voices[(size_t) i];

        if (! voice.isActive)
            continue;

        voice.triggered = stepTriggered[i];
        const auto e = stepEnvelope[i];
        voice.level = (1.0f - e) * J + e;

        if (! (settings.scaleMode && voice.triggered))
            continue;

        const auto l = lfoLeft.applyDepthAndGain (lfoLeft.lastShapeValue);
        const auto r = lfoRight.applyDepthAndGain (lfoRight.lastShapeValue);
        const auto [nL, nR] = quantizePitch (i, l, r);

        // A retuned line starts empty and fades in over a quarter step, or 5 ms if shorter.
        if (J < 0.001f)
        {
            const auto restart = [&] (ZARVoiceDelayLine& line, ZARMultiFilter& damping, ZARMultiFilter& highPass, float& fadeIn)
            {
                line.clear();
                damping.reset();
                highPass.reset();
                voice.fadeInStep = std::max (1.0f / (float) std::max (1.0, K * 0.25), voice.defaultFadeInStep);
                fadeIn = 0.0f;
            };

            if (nL != voice.noteL)
                restart (voice.lineL, voice.dampingL, voice.highPassL, voice.fadeInL);

            if (nR != voice.noteR)
                restart (voice.lineR, voice.dampingR, voice.highPassR, voice.fadeInR);
        }

        setVoiceNotes (voice, nL, nR);

        updateVoiceDelay (voice, i, effectiveModDepth, true);
    }
}

int ZARVeloxen::getKernelWidth() noexcept
{
#if VELOXEN_AVX2_KERNEL
    static const bool hasAvx2 = __builtin_cpu_supports ("avx2");
    return hasAvx2 ? 8 : 4;
#else
    return 4;
#endif
}

void ZARVeloxen::runKernel (int width, const ZARVoiceLanes::Pass& pass, bool damperSecondOrder, bool highPassSecondOrder) noexcept
{
#if VELOXEN_AVX2_KERNEL
    if (width == 8)
    {
        ZARVoiceKernelAvx2::run (pass, damperSecondOrder, highPassSecondOrder);
        return;
    }
#endif

    ZARVoiceKernel<ZARSimd4>::run (pass, damperSecondOrder, highPassSecondOrder);
}

void ZARVeloxen::processVoiceLanes (const int* voiceList, int numListed, int start, int end) noexcept
{
    auto& L = lanes;
    const int usedLanes = 2 * numListed;
    // Up to two voices fill the narrow kernel, which then costs less than the wide one.
    const int width = usedLanes <= 4 ? 4 : kernelWidth;
    // Whole groups of the kernel's width, padded with silent lanes.
    const int numLanes = (usedLanes + width - 1) / width * width;

    // Spare lanes run silent: no taps, no filter events, nothing in the mix.
    for (int j = usedLanes; j < numLanes; ++j)
    {
        L.delay[j] = L.delayTarget[j] = L.delayStep[j] = 0.0f;
        L.feedback[j] = L.feedbackTarget[j] = L.feedbackStep[j] = 0.0f;
        L.gain[j] = L.gainTarget[j] = L.gainStep[j] = 0.0f;
        L.delayCount[j] = L.feedbackCount[j] = L.gainCount[j] = 0;
        L.fadeIn[j] = 1.0f;
        L.fadeInStep[j] = 0.0f;
        L.written[j] = 0;
        L.data[j] = nullptr;

        for (auto& f : L.filters)
        {
            f.b0[j] = f.b1[j] = f.b2[j] = f.a1[j] = f.a2[j] = 0.0;
            f.db0[j] = f.db1[j] = f.db2[j] = f.da1[j] = f.da2[j] = 0.0;
            f.s1[j] = f.s2[j] = 0.0;
            f.eventAt[j] = noEvent;
            f.syncedAt[j] = start;
            f.filter[j] = nullptr;
        }

        glides[0].own[j] = glides[1].own[j] = false;
    }

    for (int k = 0; k < numListed; ++k)
    {
        auto& voice = voices[(size_t) voiceList[k]];

        for (int ch = 0; ch < 2; ++ch)
        {
            const int j = 2 * k + ch;
            auto& line = ch == 0 ? voice.lineL : voice.lineR;
            loadRamp (ch == 0 ? voice.delayL : voice.delayR, L.delay, L.delayTarget, L.delayStep, L.delayCount, j);
            loadRamp (voice.feedbackGain, L.feedback, L.feedbackTarget, L.feedbackStep, L.feedbackCount, j);
            loadRamp (ch == 0 ? voice.gainL : voice.gainR, L.gain, L.gainTarget, L.gainStep, L.gainCount, j);
            L.fadeIn[j] = ch == 0 ? voice.fadeInL : voice.fadeInR;
            L.fadeInStep[j] = voice.fadeInStep;
            L.data[j] = line.getData();
            L.written[j] = line.getWrittenCount();
            loadFilterLane (L.filters[0], glides[0], j, ch == 0 ? voice.dampingL : voice.dampingR, start);
            loadFilterLane (L.filters[1], glides[1], j, ch == 0 ? voice.highPassL : voice.highPassR, start);
        }
    }

    int nextEvent[2];
    bool secondOrder[2];

    for (int f = 0; f < 2; ++f)
    {
        nextEvent[f] = noEvent;
        secondOrder[f] = anySecondOrder (L.filters[f], numLanes);

        for (int j = 0; j < numLanes; ++j)
            nextEvent[f] = std::min (nextEvent[f], L.filters[f].eventAt[j]);
    }

    // What a line holds since its last clear only grows through the run, so
    // its count at the first sample bounds where direct reads may go.
    for (int j = 0; j < numLanes; ++j)
        L.wholeLimit[j] = j < usedLanes ? std::min (lineSize, L.written[j] + 1) - 2 : 0;

    // The kernel loads a group's gains and shares with one load: voices 0, 1,
    // 2 ... in order (the usual run) read them as they are, others from a copy
    // in their order.
    bool inOrder = true;

    for (int k = 0; k < numListed; ++k)
        inOrder = inOrder && voiceList[k] == k;

    if (! inOrder)
    {
        for (int n = start; n < end; ++n)
        {
            for (int k = 0; k < numListed; ++k)
            {
                chunk.listedGain[n][k] = chunk.activeGain[n][voiceList[k]];
                chunk.listedShare[n][k] = chunk.share[n][voiceList[k]];
            }
        }
    }

    ZARVoiceLanes::Pass pass { &L, &chunk,
                               inOrder ? chunk.activeGain : chunk.listedGain,
                               inOrder ? chunk.share : chunk.listedShare,
                               numListed, start, start, start, false,
                               writeIndex, lineSize, lineMask, sampleRate, wetPolarity };

    for (int n = start; n < end;)
    {
        pass.from = n;
        pass.coefficientsStepped = false;

        // A design, or a glide starting or landing, on some lanes: those move on before the kernel runs.
        if (n == std::min (nextEvent[0], nextEvent[1]))
        {
            for (int f = 0; f < 2; ++f)
                if (n == nextEvent[f])
                    holdEventLanes (L.filters[f], numLanes, n);

            stepCoefficients (L.filters[0], numLanes, secondOrder[0]);
            stepCoefficients (L.filters[1], numLanes, secondOrder[1]);

            for (int f = 0; f < 2; ++f)
            {
                if (n == nextEvent[f])
                {
                    bool filterMoved = false;
                    nextEvent[f] = runFilterEvents (L.filters[f], glides[f], numLanes, n, filterMoved);

                    // Glides run here stay first order; only a filter's own move can change that.
                    if (filterMoved)
                        secondOrder[f] = anySecondOrder (L.filters[f], numLanes);
                }
            }

            pass.coefficientsStepped = true;
        }

        pass.to = std::min (end, std::max (n + 1, std::min (nextEvent[0], nextEvent[1])));
        runKernel (width, pass, secondOrder[0], secondOrder[1]);
        n = pass.to;
    }

    const auto last = end - 1;

    for (int k = 0; k < numListed; ++k)
    {
        const auto v = voiceList[k];
        auto& voice = voices[(size_t) v];
        const int l = 2 * k, r = 2 * k + 1;

        voice.delayL.setRampState (L.delay[l], L.delayCount[l]);
        voice.delayR.setRampState (L.delay[r], L.delayCount[r]);
        voice.feedbackGain.setRampState (L.feedback[l], L.feedbackCount[l]);
        voice.gainL.setRampState (L.gain[l], L.gainCount[l]);
        voice.gainR.setRampState (L.gain[r], L.gainCount[r]);
        voice.fadeInL = L.fadeIn[l];
        voice.fadeInR = L.fadeIn[r];
        voice.outputL = L.out[l];
        voice.outputR = L.out[r];
        voice.inputL = chunk.inL[last] * chunk.activeGain[last][v];
        voice.inputR = chunk.inR[last] * chunk.activeGain[last][v];
        voice.lineL.markWritten (end - start);
        voice.lineR.markWritten (end - start);

        for (int f = 0; f < 2; ++f)
        {
            syncFilterLane (L.filters[f], glides[f], l, end);
            syncFilterLane (L.filters[f], glides[f], r, end);
        }
    }
}

bool ZARVeloxen::sequencerTriggersNext() const noexcept
{
    if (! settings.scaleMode)
        return false;

    auto peek = parameters[0];
    const auto K = std::max (1.0, (double) peek.getNextValue());
    return stepFraction > 0.5f && (float) (stepPhase / K) < 0.5f;
}

bool ZARVeloxen::isSteady() const noexcept
{
    // Outside scale mode nothing triggers; with the engine's ramps at rest
    // every per-sample value of a chunk is the same.
    return ! settings.scaleMode
           && ! parameters[0].isSmoothing() && ! parameters[1].isSmoothing()
           && ! parameters[2].isSmoothing() && ! parameters[3].isSmoothing();
}

void ZARVeloxen::advanceSteadySequencer (int numSamples) noexcept
{
    const auto n = (int) settings.numVoices;
    const auto K = stepLengthValue;

    for (int i = 0; i < maxVoices; ++i)
    {
        stepTriggered[i] = false;
        stepEnvelope[i] = i < n ? 1.0f : 0.0f;
    }

    for (int i = 0; i < n; ++i)
    {
        auto& voice = voices[(size_t) i];

        // Every envelope is 1, so the window leaves the level at 1 whatever the bypass.
        if (voice.isActive)
        {
            voice.triggered = false;
            voice.level = 1.0f;
        }
    }

    // The step clock runs on, so scale mode picks up where it stands.
    for (int i = 0; i < numSamples; ++i)
    {
        if (i == numSamples - 1)
            stepFraction = (float) (stepPhase / K);

        stepPhase += 1.0;

        if (stepPhase >= K)
        {
            stepPhase = std::fmod (stepPhase, K);
            ++stepCounter;
        }
    }
}

void ZARVeloxen::advanceEngineValues() noexcept
{
    wetMix = wetAmount().getNextValue();
    dryMix = 1.0f - wetMix;
    stepLengthValue = std::max (1.0, (double) stepLength().getNextValue());
    wetNormalisationValue = wetNormalisation().getNextValue();
    sequencerBypassValue = sequencerBypass().getNextValue();
}

int ZARVeloxen::prepareChunk (const float* left, const float* right, int numSamples) noexcept
{
    int n = 0;
    chunkIsSteady = isSteady();

    if (chunkIsSteady)
    {
        advanceEngineValues();
        advanceSteadySequencer (numSamples);

        std::fill (chunk.wetMix, chunk.wetMix + numSamples, wetMix);
        std::fill (chunk.dryMix, chunk.dryMix + numSamples, dryMix);
        std::fill (chunk.wetNormalisation, chunk.wetNormalisation + numSamples, wetNormalisationValue);
        std::fill (chunk.sequencerBypass, chunk.sequencerBypass + numSamples, sequencerBypassValue);

        for (int i = 0; i < numSamples; ++i)
            for (int v = 0; v < maxVoices; ++v)
                chunk.level[i][v] = voices[(size_t) v].level;

        n = numSamples;
    }
    else
    {
        for (; n < numSamples; ++n)
        {
            // A retune must see the voices as they stand at its own sample.
            if (n > 0 && sequencerTriggersNext())
                break;

            advanceEngineValues();
            advanceSequencer();

            chunk.wetMix[n] = wetMix;
            chunk.dryMix[n] = dryMix;
            chunk.wetNormalisation[n] = wetNormalisationValue;
            chunk.sequencerBypass[n] = sequencerBypassValue;

            for (int v = 0; v < maxVoices; ++v)
                chunk.level[n][v] = voices[(size_t) v].level;
        }
    }

    for (int i = 0; i < n; ++i)
    {
        chunk.dryL[i] = chunk.inL[i] = finiteOrZero (left[i]);
        chunk.dryR[i] = chunk.inR[i] = finiteOrZero (right[i]);
    }

    inputGainBlock.processBlock (chunk.inL, chunk.inR, n);

    // The dry path takes the signal after the input gain unless sent before it.
    if (! settings.inputSendMode)
    {
        std::copy (chunk.inL, chunk.inL + n, chunk.dryL);
        std::copy (chunk.inR, chunk.inR + n, chunk.dryR);
    }

    applyInputStage (n);
    std::fill (chunk.normalisation, chunk.normalisation + n, 0.0f); // the voices' total level, until summed
    std::fill (chunk.outL, chunk.outL + n, 0.0f);
    std::fill (chunk.outR, chunk.outR + n, 0.0f);
    return n;
}

void ZARVeloxen::applyInputStage (int numSamples) noexcept
{
    if (settings.flangerMode == ZARVeloxenSettings::hollow)
    {
        for (int i = 0; i < numSamples; ++i)
        {
            chunk.inL[i] = softClip (chunk.inL[i]);
            chunk.inR[i] = softClip (chunk.inR[i]);
        }
    }
    else if (settings.flangerMode == ZARVeloxenSettings::vapor)
    {
        for (int i = 0; i < numSamples; ++i)
            diffuser.processStereo (chunk.inL[i], chunk.inR[i]);
    }
}

void ZARVeloxen::processBlock (float* left, float* right, int numSamples) noexcept
{
    if (! linesAllocated())
        return;

    // Feedback tails decay towards denormals, which would cost far more than the voices.
    juce::ScopedNoDenormals noDenormals;

    for (int start = 0; start < numSamples;)
    {
        const auto length = prepareChunk (left + start, right + start, std::min (chunkSize, numSamples - start));
        int runs[maxVoices] = {};

        // A voice fading out stops for good once its gain is gone, so it sounds
        // for a leading run of the chunk. Fading voices count in the mix too,
        // so a voice leaving does not jump it.
        for (int v = 0; v < maxVoices; ++v)
        {
            auto& voice = voices[(size_t) v];
            auto& run = runs[v];

            // A voice on at a steady gain sounds through the chunk at that gain.
            if (voice.isActive && ! voice.activeGain.isSmoothing())
            {
                const auto current = voice.activeGain.getCurrentValue();
                const auto next = voice.activeGain.getTargetValue();

                if (chunkIsSteady)
                {
                    // Its level is the same all through the chunk too.
                    const auto part = current * voice.level;

                    for (int n = 0; n < length; ++n)
                        chunk.normalisation[n] += part;
                }
                else
                {
                    for (int n = 0; n < length; ++n)
                        chunk.normalisation[n] += current * chunk.level[n][v];
                }

                for (; run < length; ++run)
                    chunk.activeGain[run][v] = next;
            }

            for (; run < length && voice.isSounding(); ++run)
            {
                chunk.normalisation[run] += voice.activeGain.getCurrentValue() * chunk.level[run][v];
                chunk.activeGain[run][v] = voice.activeGain.getNextValue();
            }
        }

        for (int n = 0; n < length; ++n)
            chunk.normalisation[n] = 1.0f / std::max (0.25f, chunk.normalisation[n]);

        // Each voice's share of the mix, sample by sample; a voice not
        // sounding gets one too, from values it no longer uses.
        for (int n = 0; n < length; ++n)
        {
            using S = ZARSimd4;
            const auto normalisation = S::splat (chunk.normalisation[n]);
            const auto mix = S::splat (chunk.wetNormalisation[n] * chunk.wetMix[n] + chunk.dryMix[n]);

            for (int v = 0; v < maxVoices; v += S::width)
                S::store (chunk.share[n] + v, S::load (chunk.activeGain[n] + v) * normalisation * S::load (chunk.level[n] + v) * mix);
        }

        uint64_t sounding = 0;

        for (int v = 0; v < maxVoices; ++v)
            if (runs[v] == length)
                ++sounding;

        // The voices sounding through the whole of a stretch run together; a
        // voice whose fade ends leaves at the end of its run.
        for (int from = 0; from < length;)
        {
            int list[maxVoices];
            int listed = 0;
            int to = length;

            for (int v = 0; v < maxVoices; ++v)
            {
                if (runs[v] > from)
                {
                    list[listed++] = v;
                    to = std::min (to, runs[v]);
                }
            }

            if (listed == 0)
                break;

            processVoiceLanes (list, listed, from, to);
            from = to;
        }

        soundingVoices = sounding;

        std::copy (chunk.outL, chunk.outL + length, left + start);
        std::copy (chunk.outR, chunk.outR + length, right + start);
        outputL = chunk.outL[length - 1];
        outputR = chunk.outR[length - 1];

        writeIndex = (writeIndex + length) & lineMask;
        start += length;
    }
}

void ZARVeloxen::applyOutputStage (float* left, float* right, int numSamples) noexcept
{
    outputGainBlock.processBlock (left, right, numSamples);

    const auto mode = limiter.mode;

    if (mode != 1 && mode != 2)
        return;

    // Half a decibel of headroom around the clip, so the limiter does most of the work.
    constexpr float preGain = 1.0592537f;
    constexpr float postGain = 0.9440609f;

    auto shape = [mode] (float x)
    {
        if (mode == 2)
            x *= x * x * (x * x * 0.2033f + 0.31755f) + 1.0f;

        return softClip (x) * postGain;
    };

    for (int i = 0; i < numSamples; ++i)
    {
        auto l = left[i] * preGain;
        auto r = right[i] * preGain;
        limiter.processSample (l, r);
        left[i] = shape (l);
        right[i] = shape (r);
    }
}

void ZARVeloxen::syncLfoPhase (double position) noexcept
{
    const auto L = std::max (1.0, (double) stepLength().getTargetValue());
    stepCounter = (uint64_t) std::max (0.0, std::floor (position / L));
    stepPhase = std::fmod (position, L);
    stepFraction = (float) (stepPhase / L);

    const auto t = settings.scaleMode ? (std::floor (position / L) + 1.0) * L : position;

    for (auto [lfo, display] : { std::pair { &lfoLeft, &displayLfoLeft }, std::pair { &lfoRight, &displayLfoRight } })
    {
        const auto period = (double) sampleRate / lfo->rate;
        auto u = (float) (std::fmod (t, period) / period);
        u -= std::floor (u);

        // A zero rate or a NaN leaves no meaningful phase: start the cycle.
        const auto phase = u >= 0.0f ? std::min ((double) u, 0.9999999999999998) : 0.0;
        lfo->phase = phase;
        display->phase = phase;
    }

    if (! settings.scaleMode)
        return;

    for (auto* lfo : { &lfoLeft, &lfoRight, &displayLfoLeft, &displayLfoRight })
        lfo->tick (0.0);

    const auto l = lfoLeft.applyDepthAndGain (lfoLeft.lastShapeValue);
    const auto r = lfoRight.applyDepthAndGain (lfoRight.lastShapeValue);

    for (int i = 0; i < maxVoices; ++i)
    {
        auto& voice = voices[(size_t) i];

        if (! voice.isActive)
            continue;

        const auto [nL, nR] = quantizePitch (i, l, r);

        setVoiceNotes (voice, nL, nR);
    }
}

#include "engine/dsp/ZARVoiceLaneDriver.h"

#include "engine/dsp/ZARSimd4.h"
#include "engine/dsp/ZARVectorClones.h"
#include "engine/dsp/ZARVoiceKernel.h"
#include "engine/dsp/ZARVoiceKernelAvx2.h"
#include "engine/dsp/ZARVoiceKernelAvx512.h"

#include <algorithm>
#include <limits>

namespace
{
using Filters = ZARVoiceLanes::Filters;
using Glides = ZARVoiceLaneDriver::FilterGlides;

constexpr int noEvent = std::numeric_limits<int>::max();

// The next sample, from `from` on, on which the filter must design or land a glide itself.
int nextEventOf (const ZARMultiFilter& filter, int from) noexcept
{
    const auto plain = filter.getPlainSamples();
    return plain >= ZARVoiceLanes::chunkSize ? noEvent : from + plain;
}

// Whether a glide has more to do after this run: samples left to its landing, or a
// cutoff still moving, from which the next one is planned.
bool goesOn (const ZARMultiFilter::OnePoleGlide& glide, int remaining) noexcept
{
    return remaining > 0 || glide.start.isSmoothing();
}

// Hands a glide held in lane j back to its filter, unless a prepare made it stale.
void releaseGlide (Filters& f, Glides& g, int j) noexcept
{
    auto* filter = g.held[j];
    g.held[j] = nullptr;

    if (filter != nullptr && g.heldEpoch[j] == filter->epoch)
        filter->setOnePoleGlide (g.glide[j], f.b0[j], f.a1[j], f.db0[j], f.da1[j], g.heldRemaining[j]);
}

void loadFilterLane (Filters& f, Glides& g, int j, ZARMultiFilter& filter, int start) noexcept
{
    const bool held = g.held[j] == &filter && g.heldEpoch[j] == filter.epoch;
    g.held[j] = nullptr;
    f.filter[j] = &filter;
    f.syncedAt[j] = start;
    // The filter's state may have been reset since.
    f.s1[j] = filter.s1;
    f.s2[j] = filter.s2;

    if (held)
    {
        // Coefficients, steps and glide stand in the lane as the last run left them.
        const auto remaining = g.heldRemaining[j];
        f.eventAt[j] = remaining > 0 ? start + remaining - 1 : start;

        if (remaining <= 0)
            f.db0[j] = f.db1[j] = f.da1[j] = 0.0;

        g.own[j] = true;
        return;
    }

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
    f.eventAt[j] = nextEventOf (filter, start);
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

// At the end of a run: a glide that goes on stays in its lane for the next run,
// and only what others read of its filter between blocks goes back there: the
// coefficients (its phase) and the state (a reset clears it). Anything else is
// handed back.
void holdFilterLane (Filters& f, Glides& g, int j, int upTo) noexcept
{
    auto& filter = *f.filter[j];
    auto& glide = g.glide[j];
    // A glide taken over on the run's last sample starts on the next one.
    const auto remaining = f.eventAt[j] == noEvent || glide.starting ? 0 : f.eventAt[j] - upTo + 1;

    if (! g.own[j] || ! goesOn (glide, remaining))
    {
        syncFilterLane (f, g, j, upTo);
        return;
    }

    filter.coefficients.b0 = f.b0[j];
    filter.coefficients.b1 = f.b1[j];
    filter.coefficients.a1 = f.a1[j];
    filter.s1 = f.s1[j];
    filter.s2 = f.s2[j];
    // A landed glide whose cutoff still moves plans the next one on the next sample.
    glide.starting = remaining <= 0;
    g.held[j] = &filter;
    g.heldEpoch[j] = filter.epoch;
    g.heldRemaining[j] = remaining;
}

// Sample n is a design or the end of a glide for these lanes. A glide of
// a one-pole filter whose cutoff alone ramps starts, lands and plans the
// next one here, the designs of every lane planning one worked out together;
// anything else the filter itself moves on. A glide landing on the run's
// last sample is not planned on: the next block most often retargets the
// filter, which drops such a plan, and otherwise the filter plans the same
// glide itself.
// b1 is b0 for the low-pass and -b0 for the high-pass, glides included.
void mirrorB1 (Filters& f, int j, double sign) noexcept
{
    f.b1[j] = sign * f.b0[j];
    f.db1[j] = sign * f.db0[j];
}

// Puts lane j's running glide on its target, with nothing planned after it.
void landLane (Filters& f, Glides& g, int j) noexcept
{
    ZARMultiFilter::landOnePoleGlide (g.glide[j], f.b0[j], f.a1[j], f.db0[j], f.da1[j]);
    mirrorB1 (f, j, g.glide[j].b1Sign());
    f.eventAt[j] = noEvent;
}

int runFilterEvents (Filters& f, Glides& g, int numLanes, int n, int lastSample, bool& filterMoved) noexcept
{
    using Filter = ZARMultiFilter;

    int planned[ZARVoiceLanes::size];
    bool wasStarting[ZARVoiceLanes::size];
    double sampleRate[ZARVoiceLanes::size], cutoff[ZARVoiceLanes::size];
    double targetA1[ZARVoiceLanes::size], lowPassB0[ZARVoiceLanes::size], highPassB0[ZARVoiceLanes::size];
    int numPlanned = 0;
    filterMoved = false;

    // The lanes' ramps and filters move on, and the glides going on say what they land on.
    for (int j = 0; j < numLanes; ++j)
    {
        if (f.eventAt[j] != n)
            continue;

        if (! g.own[j])
        {
            syncFilterLane (f, g, j, n);
            f.filter[j]->advanceCoefficients();
            loadFilterLane (f, g, j, *f.filter[j], n + 1);
            filterMoved = true;
            continue;
        }

        auto& glide = g.glide[j];
        const auto starting = glide.starting;

        if (n == lastSample && ! starting)
        {
            landLane (f, g, j);
            continue;
        }

        if (! Filter::beginOnePoleGlide (glide, f.b0[j], f.a1[j], f.db0[j], f.da1[j]))
        {
            mirrorB1 (f, j, glide.b1Sign());
            f.eventAt[j] = noEvent;
            continue;
        }

        planned[numPlanned] = j;
        wasStarting[numPlanned] = starting;
        sampleRate[numPlanned] = glide.sampleRate;
        cutoff[numPlanned] = Filter::lookAheadOnePoleGlide (glide);
        ++numPlanned;
    }

    ZARIIRFilter::designOnePoles (numPlanned, sampleRate, cutoff, targetA1, lowPassB0, highPassB0);

    for (int k = 0; k < numPlanned; ++k)
    {
        const auto j = planned[k];
        auto& glide = g.glide[j];
        const auto sign = glide.b1Sign();
        const auto targetB0 = sign < 0.0 ? highPassB0[k] : lowPassB0[k];
        Filter::aimOnePoleGlide (glide, f.b0[j], f.a1[j], targetB0, targetA1[k], f.db0[j], f.da1[j]);
        const auto toNext = Filter::finishOnePoleGlide (glide, wasStarting[k], f.b0[j], f.a1[j], f.db0[j], f.da1[j]);
        mirrorB1 (f, j, sign);
        f.eventAt[j] = toNext > 0 ? n + toNext : noEvent;
    }

    int next = noEvent;

    for (int j = 0; j < numLanes; ++j)
        next = std::min (next, f.eventAt[j]);

    return next;
}

// Whether every lane with an event on sample n only lands a glide there.
bool onlyLandingsAt (const Filters& f, const Glides& g, int numLanes, int n) noexcept
{
    for (int j = 0; j < numLanes; ++j)
        if (f.eventAt[j] == n && ! (g.own[j] && ! g.glide[j].starting))
            return false;

    return true;
}

// Lands the glides that end on sample n, after the kernel ran through it.
void landGlidesAt (Filters& f, Glides& g, int numLanes, int n) noexcept
{
    for (int j = 0; j < numLanes; ++j)
        if (f.eventAt[j] == n)
            landLane (f, g, j);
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

int ZARVoiceLaneDriver::getKernelWidth() noexcept
{
#if VELOXEN_AVX512_KERNEL
    static const bool hasAvx512 = __builtin_cpu_supports ("avx512f") && __builtin_cpu_supports ("avx512dq") && __builtin_cpu_supports ("avx512vl");

    if (hasAvx512)
        return 16;
#endif
#if VELOXEN_AVX2_KERNEL
    static const bool hasAvx2 = __builtin_cpu_supports ("avx2");
    return hasAvx2 ? 8 : 4;
#else
    return 4;
#endif
}

void ZARVoiceLaneDriver::runKernel (int width, const ZARVoiceLanes::Pass& pass, bool damperSecondOrder, bool highPassSecondOrder) noexcept
{
#if VELOXEN_AVX512_KERNEL
    if (width == 16)
    {
        ZARVoiceKernelAvx512::run (pass, damperSecondOrder, highPassSecondOrder);
        return;
    }
#endif
#if VELOXEN_AVX2_KERNEL
    if (width == 8)
    {
        ZARVoiceKernelAvx2::run (pass, damperSecondOrder, highPassSecondOrder);
        return;
    }
#endif

    ZARVoiceKernel<ZARSimd4>::run (pass, damperSecondOrder, highPassSecondOrder);
}

VELOXEN_VECTOR_CLONES
void ZARVoiceLaneDriver::setTypesAndCutoffs (const Retarget* retargets, int count, bool immediate) noexcept
{
    using Ramp = ZARMultiFilter::OnePoleGlide::Ramp;
    constexpr int most = 2 * ZARVoiceLanes::size;
    Ramp* waiting[most];
    alignas (32) float target[most], current[most], steps[most], step[most];
    int numWaiting = 0;

    // Each retarget restarts at most one ramp, so a batch of most fills the arrays at most.
    for (; count > most; retargets += most, count -= most)
        setTypesAndCutoffs (retargets, most, immediate);

    // A bank holding no glide (its filters at rest) is not searched for one per filter.
    const auto holdsAny = [] (const FilterGlides& g) noexcept
    { return std::any_of (std::begin (g.held), std::end (g.held), [] (const auto* f)
                          { return f != nullptr; }); };
    const bool banksHold[2] = { holdsAny (glides[0]), holdsAny (glides[1]) };

    for (int i = 0; i < count; ++i)
    {
        const auto& r = retargets[i];
        auto& filter = *r.filter;
        auto& g = glides[r.bank];
        auto lane = r.lane;

        if (lane < 0 || lane >= ZARVoiceLanes::size || g.held[lane] != &filter)
            lane = banksHold[r.bank] ? (int) (std::find (std::begin (g.held), std::end (g.held), &filter) - std::begin (g.held))
                                     : ZARVoiceLanes::size;

        if (lane >= ZARVoiceLanes::size)
        {
            filter.setTypeAndCutoff (r.type, r.cutoff, immediate);
            continue;
        }

        auto& glide = g.glide[lane];
        bool stepWaits = false;

        if (immediate || g.heldEpoch[lane] != filter.epoch
            || ! filter.retargetOnePoleGlide (glide, g.heldRemaining[lane], r.type, r.cutoff, stepWaits))
        {
            releaseGlide (lanes.filters[r.bank], g, lane);
            filter.setTypeAndCutoff (r.type, r.cutoff, immediate);
            continue;
        }

        if (stepWaits)
        {
            waiting[numWaiting] = &glide.start;
            target[numWaiting] = glide.start.getTargetValue();
            current[numWaiting] = glide.start.getCurrentValue();
            steps[numWaiting] = (float) glide.start.getCountdown();
            ++numWaiting;
        }
        else if (! goesOn (glide, g.heldRemaining[lane]))
        {
            // A glide to a cutoff that no longer moves is no glide: the filter designs at once.
            releaseGlide (lanes.filters[r.bank], g, lane);
        }
    }

    Ramp::multiplicativeSteps (target, current, steps, step, numWaiting);

    for (int k = 0; k < numWaiting; ++k)
        waiting[k]->setStep (step[k]);
}

void ZARVoiceLaneDriver::releaseOtherGlides (ZARVeloxenVoice* voices, const int* voiceList, int numListed) noexcept
{
    // A lane about to take another filter, or none, gives its held glide back first.
    for (int j = 0; j < ZARVoiceLanes::size; ++j)
    {
        for (int bank = 0; bank < 2; ++bank)
        {
            auto& g = glides[bank];

            if (g.held[j] == nullptr)
                continue;

            const auto* next = j < 2 * numListed ? &voices[voiceList[j / 2]].loopFilter (bank, j % 2) : nullptr;

            if (g.held[j] != next)
                releaseGlide (lanes.filters[bank], g, j);
        }
    }
}

void ZARVoiceLaneDriver::process (ZARVeloxenVoice* voices, ZARVoiceLanes::Chunk& chunk, const int* voiceList, int numListed, int start, int end,
                                  Lines lines, float sampleRate, float wetPolarity) noexcept
{
    const int usedLanes = 2 * numListed;
    // Up to two voices fill the narrow kernel, up to four the 8-lane one; each
    // then costs less than a wider one that would run mostly spare lanes.
    auto width = usedLanes <= 4 ? 4 : kernelWidth;

    if (width > 8 && usedLanes <= 8)
        width = 8;

    // Whole groups of the kernel's width, padded with silent lanes.
    const int numLanes = (usedLanes + width - 1) / width * width;

    releaseOtherGlides (voices, voiceList, numListed);
    silenceSpareLanes (usedLanes, numLanes, start);
    loadVoices (voices, voiceList, numListed, start, lines.lineSize);
    lendSpareLines (voices, voiceList, numListed, numLanes);

    // The kernel loads a group's gains and shares with one load: voices 0, 1,
    // 2 ... in order (the usual run) read them as they are, others from a copy
    // in their order.
    bool inOrder = true;

    for (int k = 0; k < numListed; ++k)
        inOrder = inOrder && voiceList[k] == k;

    if (! inOrder)
    {
        const auto rows = chunk.voiceRowStep == 0 ? 1 : end;

        for (int n = chunk.voiceRowStep == 0 ? 0 : start; n < rows; ++n)
        {
            for (int k = 0; k < numListed; ++k)
            {
                chunk.listedGain[n][k] = chunk.activeGain[n][voiceList[k]];
                chunk.listedShare[n][k] = chunk.share[n][voiceList[k]];
            }
        }
    }

    ZARVoiceLanes::Pass pass { &lanes, &chunk,
                               inOrder ? chunk.activeGain : chunk.listedGain,
                               inOrder ? chunk.share : chunk.listedShare,
                               numListed, start, start, start, false,
                               lines.writeIndex, lines.lineSize, lines.lineMask, sampleRate, wetPolarity };

    runPasses (pass, width, numLanes, end);
    storeVoices (voices, chunk, voiceList, numListed, start, end);
}

void ZARVoiceLaneDriver::silenceSpareLanes (int usedLanes, int numLanes, int start) noexcept
{
    auto& L = lanes;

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
        L.wholeLimit[j] = 0;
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
}

void ZARVoiceLaneDriver::loadVoices (ZARVeloxenVoice* voices, const int* voiceList, int numListed, int start, int32_t lineSize) noexcept
{
    auto& L = lanes;

    for (int k = 0; k < numListed; ++k)
    {
        auto& voice = voices[voiceList[k]];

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
            for (int f = 0; f < 2; ++f)
                loadFilterLane (L.filters[f], glides[f], j, voice.loopFilter (f, ch), start);

            // What a line holds since its last clear only grows through the run, so
            // its count at the first sample bounds where direct reads may go.
            L.wholeLimit[j] = std::min (lineSize, L.written[j] + 1) - 2;
        }
    }
}

// A group with spare lanes reads its taps side by side only when every lane has a line whose taps lie
// where its neighbours' do: a spare lane borrows a line of a voice that is not sounding, and the delay of
// the group's last line. It writes there, but no such line is read before the voice's reset clears it,
// and nothing the lane works out reaches the mix, as its gain and feedback are 0.
void ZARVoiceLaneDriver::lendSpareLines (ZARVeloxenVoice* voices, const int* voiceList, int numListed, int numLanes) noexcept
{
    if (2 * numListed >= numLanes)
        return;

    auto& L = lanes;
    const auto source = 2 * numListed - 1;
    bool listed[ZARVoiceLanes::maxVoices] = {};

    for (int k = 0; k < numListed; ++k)
        listed[voiceList[k]] = true;

    // Two lines for each voice not listed: as many as the lanes beyond the listed ones.
    for (int v = 0, j = 2 * numListed; v < ZARVoiceLanes::maxVoices && j < numLanes; ++v)
    {
        if (listed[v])
            continue;

        for (auto* line : { &voices[v].lineL, &voices[v].lineR })
        {
            L.data[j] = line->getData();
            L.delay[j] = L.delay[source];
            L.delayTarget[j] = L.delayTarget[source];
            L.delayStep[j] = L.delayStep[source];
            L.delayCount[j] = L.delayCount[source];
            L.wholeLimit[j] = L.wholeLimit[source];
            ++j;
        }
    }
}

void ZARVoiceLaneDriver::runPasses (ZARVoiceLanes::Pass& pass, int width, int numLanes, int end) noexcept
{
    auto& L = lanes;
    int nextEvent[2];
    bool secondOrder[2];

    for (int f = 0; f < 2; ++f)
    {
        nextEvent[f] = noEvent;
        secondOrder[f] = anySecondOrder (L.filters[f], numLanes);

        for (int j = 0; j < numLanes; ++j)
            nextEvent[f] = std::min (nextEvent[f], L.filters[f].eventAt[j]);
    }

    for (int n = pass.start; n < end;)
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
                    nextEvent[f] = runFilterEvents (L.filters[f], glides[f], numLanes, n, end - 1, filterMoved);

                    // Glides run here stay first order; only a filter's own move can change that.
                    if (filterMoved)
                        secondOrder[f] = anySecondOrder (L.filters[f], numLanes);
                }
            }

            pass.coefficientsStepped = true;
        }

        pass.to = std::min (end, std::max (n + 1, std::min (nextEvent[0], nextEvent[1])));

        // Glides landing on the run's last sample get there by their own steps
        // rather than a pass of one sample; they are put on their targets after it.
        const bool landLast = pass.to == end - 1 && onlyLandingsAt (L.filters[0], glides[0], numLanes, end - 1)
                              && onlyLandingsAt (L.filters[1], glides[1], numLanes, end - 1);

        if (landLast)
            pass.to = end;

        runKernel (width, pass, secondOrder[0], secondOrder[1]);
        n = pass.to;

        if (landLast)
        {
            landGlidesAt (L.filters[0], glides[0], numLanes, end - 1);
            landGlidesAt (L.filters[1], glides[1], numLanes, end - 1);
        }
    }
}

void ZARVoiceLaneDriver::storeVoices (ZARVeloxenVoice* voices, const ZARVoiceLanes::Chunk& chunk, const int* voiceList, int numListed, int start, int end) noexcept
{
    auto& L = lanes;
    const auto last = end - 1;
    const auto lastRow = last * chunk.voiceRowStep;

    for (int k = 0; k < numListed; ++k)
    {
        const auto v = voiceList[k];
        auto& voice = voices[v];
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
        voice.inputL = chunk.inL[last] * chunk.activeGain[lastRow][v];
        voice.inputR = chunk.inR[last] * chunk.activeGain[lastRow][v];
        voice.lineL.markWritten (end - start);
        voice.lineR.markWritten (end - start);

        for (int f = 0; f < 2; ++f)
        {
            holdFilterLane (L.filters[f], glides[f], l, end);
            holdFilterLane (L.filters[f], glides[f], r, end);
        }
    }
}

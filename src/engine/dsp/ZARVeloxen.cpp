#include "engine/dsp/ZARVeloxen.h"

#include "engine/dsp/ZARRampTarget.h"
#include "engine/dsp/ZARScopedNoDenormals.h"
#include "engine/dsp/ZARVeloxenLaws.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

namespace
{
using Laws = ZARVeloxenLaws;

// NaN takes the fallback, so no unchecked value reaches the voices.
float clampOr (float value, float low, float high, float fallback) noexcept
{
    if (std::isnan (value))
        return fallback;

    return std::clamp (value, low, high);
}

float finiteOr (float value, float fallback) noexcept
{
    return std::isfinite (value) ? value : fallback;
}

// The gain controls' range; below its bottom a gain block is silent anyway.
constexpr float lowestGainDb = -60.0f;
constexpr float highestGainDb = 12.0f;

ZARVeloxenSettings clampSettings (ZARVeloxenSettings s, float sampleRate) noexcept
{
    constexpr auto minimumFrequency = Laws::minimumFrequency;

    s.numVoices = std::clamp<uint64_t> (s.numVoices, 1, ZARVeloxen::maxVoices);
    s.frequency = clampOr (s.frequency, minimumFrequency, sampleRate * 0.5f, minimumFrequency);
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
    s.lfoRate = finiteOr (s.lfoRate, ZARVeloxenSettings {}.lfoRate);
    s.modShape = finiteOr (s.modShape, 0.0f);
    s.modRandomize = finiteOr (s.modRandomize, 0.0f);
    s.inputGainDb = clampOr (s.inputGainDb, lowestGainDb, highestGainDb, 0.0f);
    s.outputGainDb = clampOr (s.outputGainDb, lowestGainDb, highestGainDb, 0.0f);

    // Without a note rate, scale mode still requantises every 32/44100 s.
    if (! (s.noteRatePeriod >= 1.0))
        s.noteRatePeriod = (double) sampleRate * 0.0007256235827664399;

    return s;
}

// A NaN or infinity fed back into a line would ring there for good.
float finiteOrZero (float x) noexcept
{
    return std::isfinite (x) ? x : 0.0f;
}

// By the exponent bits alone, so the loop runs on vectors.
bool allFinite (const float* samples, int numSamples) noexcept
{
    uint32_t nonFinite = 0;

    for (int i = 0; i < numSamples; ++i)
    {
        uint32_t bits;
        std::memcpy (&bits, samples + i, sizeof (bits));
        nonFinite |= (uint32_t) ((bits & 0x7f800000u) == 0x7f800000u);
    }

    return nonFinite == 0;
}
} // namespace

ZARVeloxen::ZARVeloxen() = default;

const std::array<float, ZARVeloxen::stepWindowSize>& ZARVeloxen::getStepWindowTable()
{
    return ZARVeloxenSequencer::getWindowTable();
}

void ZARVeloxen::stagePrepare (float newSampleRate)
{
    auto stock = std::make_unique<ZARZeroedFloatsStock>();
    try
    {
        // A spare engine's prepare allocates exactly the lines this one's will (they depend on the rate
        // alone); they stay in the stock when it goes.
        const ZARZeroedFloatsStock::Scope filling (stock.get(), ZARZeroedFloatsStock::Use::fill);
        auto spare = std::make_unique<ZARVeloxen>();
        spare->prepare (newSampleRate, (float) chunkSize);
    }
    catch (const std::bad_alloc&)
    {
        // What could be made is still offered; the prepare allocates the rest itself, as without a stock.
    }
    stagedLines.offer (std::move (stock), (double) newSampleRate);
}

bool ZARVeloxen::freeReplacedLines()
{
    stagedLines.freeGivenBack();
    return ! stagedLines.isIdle();
}

std::vector<int> ZARVeloxen::getSpanDegrees (int type)
{
    return ZARVoicingTable::getSpanDegrees (type);
}

void ZARVeloxen::prepare (float newSampleRate, float newBlockSize)
{
    ZARDSPBase<4>::prepare (newSampleRate, newBlockSize);

    // Lines staged for this rate are taken in, and the ones they replace kept for another thread to free:
    // this thread then neither maps nor unmaps memory, nor touches a page the system has yet to hand over.
    auto* staged = stagedLines.take ((double) newSampleRate);
    {
        const ZARZeroedFloatsStock::Scope drawing (staged, ZARZeroedFloatsStock::Use::draw);
        voices.prepare (newSampleRate, newBlockSize);
        sweep.prepare (newSampleRate, newBlockSize);
        tuning.prepare (newSampleRate);
        inputStage.prepare (newSampleRate, newBlockSize);
        outputStage.prepare (newSampleRate, newBlockSize);
    }
    stagedLines.giveBack (staged);

    sequencer.prepare();

    setSettings (ZARVeloxenSettings {}, true);

    sequencer.reset();
    voices.resetVoices();
    outputL = outputR = 0.0f;
    inputStage.reset();
}

void ZARVeloxen::setSettings (const ZARVeloxenSettings& newSettings, bool force) noexcept
{
    force = std::exchange (recovering, false) || force;
    const auto s = clampSettings (newSettings, sampleRate);
    const bool full = force || s.scaleMode != settings.scaleMode;

    if (! force)
        applyTransitions (s);

    const auto bypassTarget = newSettings.noteRatePeriod <= 0.0 || newSettings.numVoices < 2 ? 1.0f : 0.0f;

    settings = s;

    setRampTarget (wetAmount(), s.dryWet, full);
    inputStage.setGainDb (s.inputGainDb, full);
    outputStage.setGainDb (s.outputGainDb, full);
    outputStage.setLimiterMode (s.outputLimiterMode);

    setRampTarget (stepLength(), (float) s.noteRatePeriod, full);
    setRampTarget (sequencerBypass(), bypassTarget, full);

    tuning.applySpreadAndDetune (s);

    setRampTarget (wetNormalisation(), tuning.applyFeedbackLaw (s.flangerMode, s.feedback), full);
    voices.applyFeedback (tuning.getFeedbackGain(), full);

    tuning.applyKey (s.scaleType, s.rootNote);

    sweep.apply (s);

    // Outside scale mode the LFOs move once per block; the delay ramps carry the sweep in between.
    if (! s.scaleMode)
        sweep.tick (s.numSamples);

    tuning.applyModDepth (s);
    applyVoiceSettings (full);
    inputStage.updateDiffuserSize (full);
}

// What changes of mode, voice count and stereo randomisation do beyond the new values.
void ZARVeloxen::applyTransitions (const ZARVeloxenSettings& s) noexcept
{
    if (s.scaleMode != settings.scaleMode)
    {
        sequencer.reset();
        voices.resetVoices();
    }

    if (s.numVoices != settings.numVoices || ! voices.anyActive())
        voices.activate (s.numVoices);

    // Compared after clamping, so an out-of-range mode cannot reset it every block.
    if (s.flangerMode != settings.flangerMode)
        inputStage.reset();

    if (s.stereoRandomize && ! settings.stereoRandomize)
        sweep.separateRandomPoints();
}

void ZARVeloxen::applyVoiceSettings (bool full) noexcept
{
    const auto& s = settings;

    for (int v = 0; v < maxVoices; ++v)
    {
        auto& voice = voices[v];
        voice.baseFrequency = s.frequency;

        if (full)
        {
            voice.frequencyL = voice.frequencyR = s.frequency * tuning.getSpreadRatio (v);
            voice.noteL = voice.noteR = Laws::roundedNote (voice.frequencyL);
        }
    }

    ZARVeloxenVoice* active[maxVoices];
    int indexes[maxVoices];
    int numActive = 0;

    for (int v = 0; v < maxVoices; ++v)
    {
        if (voices[v].isActive)
        {
            active[numActive] = &voices[v];
            indexes[numActive++] = v;
        }
    }

    tuning.updateVoiceDelays (active, indexes, numActive, tuning.getEffectiveModDepth(), full, settings, sweep);

    voices.applyLoopFilters (tuning.getDelayFactor(), s.damping, full);
    voices.applyStereoWidth (s.width, (int) s.numVoices, full);
}

void ZARVeloxen::updateVoiceDelay (ZARVeloxenVoice& voice, int index, float modAmount, bool force) noexcept
{
    tuning.updateVoiceDelay (voice, index, modAmount, force, settings, sweep);
}

std::pair<int, int> ZARVeloxen::quantizePitch (int index, float lfoLeftValue, float lfoRightValue) const noexcept
{
    return tuning.quantizePitch (index, voices[index].baseFrequency, lfoLeftValue, lfoRightValue, settings);
}

void ZARVeloxen::advanceSequencer() noexcept
{
    const auto n = (int) settings.numVoices;
    const auto K = stepLengthValue;
    const auto J = sequencerBypassValue;

    // A step moves the LFOs on by one step before the triggered voice is retuned.
    if (sequencer.advance (n, K, settings.scaleMode))
        sweep.tick (K);

    for (int i = 0; i < n; ++i)
    {
        auto& voice = voices[i];

        if (! voice.isActive)
            continue;

        voice.triggered = sequencer.isTriggered (i);
        const auto e = sequencer.getEnvelope (i);
        voice.level = (1.0f - e) * J + e;

        if (! (settings.scaleMode && voice.triggered))
            continue;

        const auto [l, r] = sweep.getValues();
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

        ZARVeloxenTuning::setVoiceNotes (voice, nL, nR);

        updateVoiceDelay (voice, i, tuning.getEffectiveModDepth(), true);
    }
}

bool ZARVeloxen::sequencerTriggersNext() const noexcept
{
    if (! settings.scaleMode)
        return false;

    auto peek = parameters[0];
    return sequencer.triggersNext (std::max (1.0, (double) peek.getNextValue()));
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

    sequencer.advanceSteady (n, stepLengthValue, numSamples);

    for (int i = 0; i < n; ++i)
    {
        auto& voice = voices[i];

        // Every envelope is 1, so the window leaves the level at 1 whatever the bypass.
        if (voice.isActive)
        {
            voice.triggered = false;
            voice.level = 1.0f;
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

// Works out the engine-wide values of the coming chunk and returns its
// length: up to numSamples, shorter when a sequencer step begins inside it.
int ZARVeloxen::prepareChunk (const float* left, const float* right, int numSamples) noexcept
{
    int n = 0;
    chunkIsSteady = isSteady();

    if (chunkIsSteady)
    {
        advanceEngineValues();
        advanceSteadySequencer (numSamples);

        // One row: the voice bank copies it if the chunk needs one per sample.
        for (int v = 0; v < maxVoices; ++v)
            chunk.level[0][v] = voices[v].level;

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
                chunk.level[n][v] = voices[v].level;
        }
    }

    readChunkInput (left, right, n);

    // A sample's input and dry signal in pairs; the voices' total level (until summed) and the output from 0.
    const auto pairUp = [this] (int i, float dry) noexcept
    {
        chunk.inPairs[i][0] = chunk.inL[i];
        chunk.inPairs[i][1] = chunk.inR[i];
        chunk.dryPairs[i][0] = dry * chunk.dryL[i];
        chunk.dryPairs[i][1] = dry * chunk.dryR[i];
        chunk.normalisation[i] = 0.0f;
        chunk.outL[i] = 0.0f;
        chunk.outR[i] = 0.0f;
    };

    if (chunkIsSteady)
    {
        // The engine's values go in by the same pass.
        const auto wet = wetMix, dry = dryMix, normalisation = wetNormalisationValue, bypass = sequencerBypassValue;

        for (int i = 0; i < n; ++i)
        {
            chunk.wetMix[i] = wet;
            chunk.dryMix[i] = dry;
            chunk.wetNormalisation[i] = normalisation;
            chunk.sequencerBypass[i] = bypass;
            pairUp (i, dry);
        }
    }
    else
    {
        for (int i = 0; i < n; ++i)
            pairUp (i, chunk.dryMix[i]);
    }

    return n;
}

void ZARVeloxen::readChunkInput (const float* left, const float* right, int numSamples) noexcept
{
    float gain;

    if (inputStage.takeSteadyGain (gain))
    {
        // The gain at rest is one multiply, taken in the pass that reads the input.
        const bool sendDry = settings.inputSendMode;

        for (int i = 0; i < numSamples; ++i)
        {
            const auto l = finiteOrZero (left[i]), r = finiteOrZero (right[i]);
            chunk.inL[i] = l * gain;
            chunk.inR[i] = r * gain;
            chunk.dryL[i] = sendDry ? l : chunk.inL[i];
            chunk.dryR[i] = sendDry ? r : chunk.inR[i];
        }
    }
    else
    {
        for (int i = 0; i < numSamples; ++i)
        {
            chunk.dryL[i] = chunk.inL[i] = finiteOrZero (left[i]);
            chunk.dryR[i] = chunk.inR[i] = finiteOrZero (right[i]);
        }

        inputStage.applyGain (chunk.inL, chunk.inR, numSamples);

        // The dry path takes the signal after the input gain unless sent before it.
        if (! settings.inputSendMode)
        {
            std::copy (chunk.inL, chunk.inL + numSamples, chunk.dryL);
            std::copy (chunk.inR, chunk.inR + numSamples, chunk.dryR);
        }
    }

    inputStage.applyModeShaping (settings.flangerMode, chunk.inL, chunk.inR, numSamples);
}

void ZARVeloxen::processBlock (float* left, float* right, int numSamples) noexcept
{
    if (! linesAllocated())
        return;

    // Feedback tails decay towards denormals, which would cost far more than the voices.
    const ZARScopedNoDenormals noDenormals;

    for (int start = 0; start < numSamples;)
    {
        const auto length = prepareChunk (left + start, right + start, std::min (chunkSize, numSamples - start));

        voices.mixChunk (chunk, length, chunkIsSteady, tuning.getWetPolarity());

        std::copy (chunk.outL, chunk.outL + length, left + start);
        std::copy (chunk.outR, chunk.outR + length, right + start);
        outputL = chunk.outL[length - 1];
        outputR = chunk.outR[length - 1];

        start += length;
    }
}

void ZARVeloxen::applyOutputStage (float* left, float* right, int numSamples) noexcept
{
    outputStage.process (left, right, numSamples);

    // A NaN or infinity that got this far, by whatever way, is held by the lines, filters and ramps
    // and would be heard for good: this block is silenced and the next starts from silence.
    if (! allFinite (left, numSamples) || ! allFinite (right, numSamples))
    {
        std::fill (left, left + numSamples, 0.0f);
        std::fill (right, right + numSamples, 0.0f);
        recover();
    }
}

void ZARVeloxen::recover() noexcept
{
    voices.resetVoices();
    inputStage.reset();
    outputStage.reset();
    outputL = outputR = 0.0f;

    // The next settings put every ramp straight at its target.
    recovering = true;
}

void ZARVeloxen::syncLfoPhase (double position) noexcept
{
    const auto L = std::max (1.0, (double) stepLength().getTargetValue());
    sequencer.syncTo (position, L);

    const auto t = settings.scaleMode ? (std::floor (position / L) + 1.0) * L : position;
    sweep.syncPhase (t, sampleRate);

    if (! settings.scaleMode)
        return;

    sweep.refreshAll();
    const auto [l, r] = sweep.getValues();

    for (int i = 0; i < maxVoices; ++i)
    {
        auto& voice = voices[i];

        if (! voice.isActive)
            continue;

        const auto [nL, nR] = quantizePitch (i, l, r);

        ZARVeloxenTuning::setVoiceNotes (voice, nL, nR);
    }
}

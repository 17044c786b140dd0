/*
 * Turns the block's settings, key and sweep position into line frequencies for the voices, and
 * those into targets for their delay ramps. The apply methods leave ratios, factors and the
 * voicing table in members that the const methods read, so they have to run before the voices are
 * retuned. Outside scale mode the delay update works out swept frequencies itself; in scale mode
 * quantizePitch chooses notes, setVoiceNotes stores their frequencies and the delay update picks
 * them up. Both routes end in updateVoiceDelays.
 */
#include "engine/dsp/ZARVeloxenTuning.h"

#include "engine/dsp/ZARRampTarget.h"
#include "engine/dsp/ZARVectorClones.h"

#include <algorithm>
#include <cmath>

namespace
{
using Laws = ZARVeloxenLaws;

constexpr float minimumFrequency = Laws::minimumFrequency;
} // namespace

void ZARVeloxenTuning::applySpreadAndDetune (const ZARVeloxenSettings& s) noexcept
{
    // Set again every block, these settings seldom move: nine exponentials each time for nothing.
    const SpreadInputs inputs { s.numVoices, s.spread, s.width, s.scaleMode };

    if (inputs == spreadInputs)
        return;

    spreadInputs = inputs;

    // Fills the whole table, not just the first numVoices entries, so a lookup by bank index finds
    // a ratio for the current settings.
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
        // The reciprocal moves the right line down by the interval the left goes up: width 1 and
        // spread 0 give about 1.0072 and 0.9928.
        detuneRight = 1.0f / detuneLeft;
    }
}

float ZARVeloxenTuning::applyFeedbackLaw (int flangerMode, float feedback) noexcept
{
    // On a hit the gain, polarity and line factor still hold this law's values, so returning the
    // normalisation is enough.
    if (flangerMode == lawMode && feedback == lawFeedback)
        return lawNormalisation;

    lawMode = flangerMode;
    lawFeedback = feedback;
    const auto law = Laws::feedbackLaw (flangerMode, feedback);
    feedbackGain = law.gain;
    wetPolarity = law.wetPolarity;
    delayFactor = law.delayFactor;
    lawNormalisation = law.normalisation;
    return law.normalisation;
}

void ZARVeloxenTuning::applyKey (int scaleType, int rootNote) noexcept
{
    if (scaleType == lastScaleType && rootNote == lastRoot)
        return;

    scaleNotes.setRootAndScale (rootNote, scaleType);
    lastScaleType = scaleType;
    lastRoot = rootNote;
    // Has to follow setRootAndScale, since the table is built from scaleNotes.
    voicingTable.rebuild (scaleNotes, scaleType == ZARScaleNotes::chromatic);
}

void ZARVeloxenTuning::updateVoiceDelay (ZARVeloxenVoice& voice, int index, float modAmount, bool force,
                                         const ZARVeloxenSettings& settings, const ZARVeloxenSweep& sweep) const noexcept
{
    auto* voices = &voice;
    updateVoiceDelays (&voices, &index, 1, modAmount, force, settings, sweep);
}

VELOXEN_VECTOR_CLONES
void ZARVeloxenTuning::updateVoiceDelays (ZARVeloxenVoice* const* voices, const int* indexes, int count, float modAmount, bool force,
                                          const ZARVeloxenSettings& settings, const ZARVeloxenSweep& sweep) const noexcept
{
    // Lines 2k and 2k + 1 are voice k's left and right; the loops over lines run on vectors.
    constexpr int maxLines = 2 * maxVoices;
    float lineFrequencies[maxLines], periods[maxLines], frequencies[maxLines], phaseTimes[maxLines];
    const ZARMultiFilter* dampers[maxLines];
    // The arrays above hold maxVoices pairs; a larger count would write past their ends.
    count = std::min (count, maxVoices);
    const auto numLines = 2 * count;

    if (settings.scaleMode)
    {
        // These are the frequencies setVoiceNotes stored; the sweep and modAmount play no part
        // here.
        for (int k = 0; k < count; ++k)
        {
            lineFrequencies[2 * k] = voices[k]->frequencyL;
            lineFrequencies[2 * k + 1] = voices[k]->frequencyR;
        }
    }
    else
    {
        sweptFrequencies (voices, indexes, count, modAmount, settings, sweep, lineFrequencies);
    }

    for (int k = 0; k < count; ++k)
    {
        dampers[2 * k] = &voices[k]->dampingL;
        dampers[2 * k + 1] = &voices[k]->dampingR;
    }

    for (int j = 0; j < numLines; ++j)
    {
        // At 440 Hz with a factor of 0.5 the period is about 1.136 ms, and the filter is then
        // asked about 880 Hz, not 440.
        periods[j] = delayFactor / std::max (minimumFrequency, lineFrequencies[j]);

        // The damping filter lags; shortening the line by that lag keeps the comb in tune.
        frequencies[j] = periods[j] < 0.000001f ? 1000000.0f : 1.0f / periods[j];
    }

    ZARMultiFilter::getPhaseTimes (dampers, frequencies, phaseTimes, numLines);

    // Phase times are added, so a lag comes in as a negative number. One that is not finite counts
    // as no correction, and a lag longer than the period stops at zero delay.
    for (int j = 0; j < numLines; ++j)
        periods[j] = std::max (0.0f, periods[j] + (std::isfinite (phaseTimes[j]) ? phaseTimes[j] : 0.0f));

    for (int k = 0; k < count; ++k)
    {
        // ZARVoiceBank::applyLoopFilters derives its cutoffs from these targets, so they need to
        // be set before it runs.
        setRampTarget (voices[k]->delayL, periods[2 * k], force);
        setRampTarget (voices[k]->delayR, periods[2 * k + 1], force);
    }
}

VELOXEN_VECTOR_CLONES
void ZARVeloxenTuning::sweptFrequencies (ZARVeloxenVoice* const* voices, const int* indexes, int count, float modAmount,
                                         const ZARVeloxenSettings& settings, const ZARVeloxenSweep& sweep, float* lineFrequencies) const noexcept
{
    auto [l, r] = sweep.getValues();

    // A negative depth mirrors the sweep: position 0.25 acts as 0.75.
    if (settings.modDepth < 0.0f)
    {
        l = 1.0f - l;
        r = 1.0f - r;
    }

    // Full depth sweeps four octaves either way.
    const auto shiftL = (2.0f * l - 1.0f) * 48.0f * modAmount;
    // A position of 0.75 with modAmount 0.5 gives 0.5 * 48 * 0.5, 12 semitones up.
    const auto shiftR = (2.0f * r - 1.0f) * 48.0f * modAmount;

    // The voices share the base frequency and the sweep: two exponentials for all of them, not two each.
    // In locals: the stores into the voices could otherwise alias them.
    const auto left = detuneLeft, right = detuneRight, limit = halfSampleRate;
    float sweptL = 0.0f, sweptR = 0.0f, sweptBase = 0.0f;

    for (int k = 0; k < count; ++k)
    {
        auto& voice = *voices[k];
        const auto base = voice.baseFrequency;

        if (k == 0 || base != sweptBase)
        {
            // The note is kept between calls in mutable members, so this const method still writes
            // shared state.
            if (base != baseNoteFrequency)
            {
                baseNoteFrequency = base;
                baseNote = Laws::frequencyToNote (base);
            }

            sweptBase = base;
            sweptL = Laws::noteToFrequency (baseNote + shiftL);
            sweptR = Laws::noteToFrequency (baseNote + shiftR);
        }

        // Looked up by place in the bank, not by k, because the list may skip voices.
        const auto ratio = spreadRatios[indexes[k]];
        voice.frequencyL = lineFrequencies[2 * k] = std::min (sweptL * ratio * left, limit);
        voice.frequencyR = lineFrequencies[2 * k + 1] = std::min (sweptR * ratio * right, limit);
    }
}

int ZARVeloxenTuning::quantizeNote (int index, float baseFrequency, float v, const ZARVeloxenSettings& settings) const noexcept
{
    if (settings.modDepth < 0.0f)
        v = 1.0f - v;

    // effectiveModDepth has lost its sign; the mirroring above puts the direction back.
    const auto shift = effectiveModDepth * 48.0f * (2.0f * v - 1.0f);
    const auto f = Laws::noteToFrequency (Laws::frequencyToNote (baseFrequency) + shift);
    // The spread is applied before rounding, so a spread voice still lands on a whole note.
    const auto n = Laws::roundedNote (f * spreadRatios[index]);

    // Here the offset counts semitones, note 60 with offset 2 giving 62; below it counts scale
    // degrees from the voiced note.
    if (settings.scaleType == ZARScaleNotes::chromatic)
        return n + settings.pitchOffset;

    return scaleNotes.transposeByDegrees (voicingTable.get (n, settings.voicingMode), settings.pitchOffset);
}

std::pair<int, int> ZARVeloxenTuning::quantizePitch (int index, float baseFrequency, float lfoLeftValue, float lfoRightValue,
                                                     const ZARVeloxenSettings& settings) const noexcept
{
    return { quantizeNote (index, baseFrequency, lfoLeftValue, settings), quantizeNote (index, baseFrequency, lfoRightValue, settings) };
}

void ZARVeloxenTuning::setVoiceNotes (ZARVeloxenVoice& voice, int nL, int nR) noexcept
{
    // An unchanged note skips the exponential. A voice reset sets its notes to -1, so the next
    // real note stores its frequency again. The delays stay put until updateVoiceDelay runs.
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

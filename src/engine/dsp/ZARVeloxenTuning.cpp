#include "engine/dsp/ZARVeloxenTuning.h"

#include "engine/dsp/ZARRampTarget.h"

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
    const SpreadInputs inputs { s.numVoices, s.spread, s.width, s.scaleMode, 1 };

    if (inputs == spreadInputs)
        return;

    spreadInputs = inputs;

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
}

float ZARVeloxenTuning::applyFeedbackLaw (int flangerMode, float feedback) noexcept
{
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
    voicingTable.rebuild (scaleNotes, scaleType == ZARScaleNotes::chromatic);
}

void ZARVeloxenTuning::updateVoiceDelay (ZARVeloxenVoice& voice, int index, float modAmount, bool force,
                                         const ZARVeloxenSettings& settings, const ZARVeloxenSweep& sweep) const noexcept
{
    auto* voices = &voice;
    updateVoiceDelays (&voices, &index, 1, modAmount, force, settings, sweep);
}

void ZARVeloxenTuning::updateVoiceDelays (ZARVeloxenVoice* const* voices, const int* indexes, int count, float modAmount, bool force,
                                          const ZARVeloxenSettings& settings, const ZARVeloxenSweep& sweep) const noexcept
{
    // Lines 2k and 2k + 1 are voice k's left and right.
    float periods[2 * maxVoices], frequencies[2 * maxVoices], phaseTimes[2 * maxVoices];
    const ZARMultiFilter* dampers[2 * maxVoices];
    count = std::min (count, maxVoices);

    for (int k = 0; k < count; ++k)
    {
        auto& voice = *voices[k];
        const auto [pL, pR] = voicePeriods (voice, indexes[k], modAmount, settings, sweep);
        periods[2 * k] = pL;
        periods[2 * k + 1] = pR;
        dampers[2 * k] = &voice.dampingL;
        dampers[2 * k + 1] = &voice.dampingR;
    }

    // The damping filter lags; shortening the line by that lag keeps the comb in tune.
    for (int j = 0; j < 2 * count; ++j)
        frequencies[j] = periods[j] < 0.000001f ? 1000000.0f : 1.0f / periods[j];

    ZARMultiFilter::getPhaseTimes (dampers, frequencies, phaseTimes, 2 * count);

    for (int k = 0; k < count; ++k)
    {
        const auto compensated = [&] (int j)
        { return std::max (0.0f, periods[j] + (std::isfinite (phaseTimes[j]) ? phaseTimes[j] : 0.0f)); };

        setRampTarget (voices[k]->delayL, compensated (2 * k), force);
        setRampTarget (voices[k]->delayR, compensated (2 * k + 1), force);
    }
}

std::pair<float, float> ZARVeloxenTuning::voicePeriods (ZARVeloxenVoice& voice, int index, float modAmount,
                                                        const ZARVeloxenSettings& settings, const ZARVeloxenSweep& sweep) const noexcept
{
    float fL, fR;

    if (settings.scaleMode)
    {
        fL = std::max (minimumFrequency, voice.frequencyL);
        fR = voice.frequencyR;
    }
    else
    {
        auto [l, r] = sweep.getValues();

        if (settings.modDepth < 0.0f)
        {
            l = 1.0f - l;
            r = 1.0f - r;
        }

        // Full depth sweeps four octaves either way.
        if (voice.baseFrequency != baseNoteFrequency)
        {
            baseNoteFrequency = voice.baseFrequency;
            baseNote = Laws::frequencyToNote (voice.baseFrequency);
        }

        const auto shiftL = (2.0f * l - 1.0f) * 48.0f * modAmount;
        const auto shiftR = (2.0f * r - 1.0f) * 48.0f * modAmount;

        fL = std::min (Laws::noteToFrequency (baseNote + shiftL) * spreadRatios[index] * detuneLeft, halfSampleRate);
        fR = std::min (Laws::noteToFrequency (baseNote + shiftR) * spreadRatios[index] * detuneRight, halfSampleRate);
        voice.frequencyL = fL;
        voice.frequencyR = fR;
        fL = std::max (minimumFrequency, fL);
    }

    return { delayFactor / fL, delayFactor / std::max (minimumFrequency, fR) };
}

int ZARVeloxenTuning::quantizeNote (int index, float baseFrequency, float v, const ZARVeloxenSettings& settings) const noexcept
{
    if (settings.modDepth < 0.0f)
        v = 1.0f - v;

    const auto shift = effectiveModDepth * 48.0f * (2.0f * v - 1.0f);
    const auto f = Laws::noteToFrequency (Laws::frequencyToNote (baseFrequency) + shift);
    const auto n = Laws::roundedNote (f * spreadRatios[index]);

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

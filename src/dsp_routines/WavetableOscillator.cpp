/*
 * Builds one waveform cycle per frame and level from harmonic spectra and plays the result with
 * interpolation between neighbouring samples and frames. Init fixes the level spacing, strides and
 * fixed-point formats, so it has to come before the other calls. Setting a frame writes its cycle
 * at each level; render only reads the table and moves the phase, increment and frame position
 * kept in the struct.
 */
#include "WavetableOscillator.h"

#include "dsp_routines/RoutineConstants.h"

#include "ConvolutionRoutines.h"
#include "TransformFrontEnds.h"
#include "VectorRoutines.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <new>
#include <vector>

namespace
{
constexpr int fallbackLength = 4;

// The silent stand-in when the table cannot be had: 2 frames of 4 samples plus guards.
bool allocateFallback (WavetableOscillator& osc)
{
    // Ten floats are 1 level x 2 frames x (4 + 1) samples. With baseHarmonics at 0, a frame set
    // later keeps no harmonics and stays silent.
    osc.table = static_cast<float*> (std::calloc (10, sizeof (float)));
    osc.frames = 2;
    osc.levels = 1;
    osc.totalSamples = 10;
    osc.levelRatio = osc.levelScale = osc.baseHarmonics = osc.levelBase = 0.0f;
    return osc.table != nullptr;
}

// Fixed point for count slots in 32 bits: the top bits index, the rest interpolate.
void fixedPointFor (int count, int size, std::int32_t& shift, std::uint32_t& mask, float& scale)
{
    // Each doubling of size moves one bit from the fraction to the index. The frame position is
    // signed and starts at size 1; the phase starts at 2 because its cycle spans all 32 bits. 2048
    // samples take ten doublings and end at shift 21.
    shift = 31;
    mask = 0x7fffffffu;
    scale = 0x1p-31f;

    while (size < count)
    {
        size *= 2;
        --shift;
        mask >>= 1;
        scale *= 2.0f;
    }
}

// Keeps the first keep harmonic pairs of the emphasised spectrum and turns them into one cycle
// of n samples plus the guard copy of the first.
void synthesiseCycle (float* cycle, const std::vector<float>& spectrum, int n, float harmonics)
{
    // Truncating before doubling keeps pairs whole: 768.9 harmonics keep 1536 floats. The rest
    // must be zeroed because cycle still holds the previous level's samples, which the inverse
    // transform would take for harmonics.
    const int kept = (int) std::min<double> (2.0 * std::trunc ((double) harmonics), (double) n);
    std::copy (spectrum.begin(), spectrum.begin() + std::max (kept, 0), cycle);
    std::fill (cycle + std::max (kept, 0), cycle + n, 0.0f);
    transformRealInverseFloat (cycle, n);
    cycle[n] = cycle[0];
}
} // namespace

WavetableOscillator& wavetableOscInit (WavetableOscillator& osc, int tableLength, int frames, float fA, float fB, float sampleRate)
{
    const auto range = oscillatorRange (fA, fB, sampleRate, 2.3e-05f, 0.4999f);
    osc.incLow = range.incLow;
    osc.logRange = range.logRange;
    osc.table = nullptr;

    int m = mathNextPowerOfTwo (tableLength >= 5 ? tableLength : 4);
    const double sr = sampleRate;
    std::int64_t totalSamples = -1;

    if (m >= fallbackLength && range.low > 0.0f)
    {
        const double top = std::min (18000.0, 0.45 * sr);
        // Equals top / (sr - top): a level serves until its highest harmonic reaches sr - top,
        // which folds back to top. At 48 kHz that is 18000 / 30000 = 0.6. From f0 = 23.4375 to
        // 12000 Hz this needs 12.2 levels, rounded up to 13, so levelRatio becomes about 0.619.
        const double firstRatio = 1.0 / (sr / top - 1.0);
        const double f0 = std::max (sr / m, (double) range.low);
        const double t = std::log (f0 / range.high);

        const double levels = std::max (1.0, std::ceil (t / std::log (firstRatio)));
        osc.levels = (std::int32_t) std::min (levels, 65536.0);
        osc.levelRatio = (float) std::exp (t / osc.levels);

        // An empty range plays one pitch, from level 0 (then the only level): its band limit is set
        // for that pitch because f0 is never below it.
        const double levelBase = range.logRange > 0.0f ? std::log (f0 / range.low) / range.logRange : 0.0;
        // The 0.99 limit keeps the divisor in the next line away from zero, so levelScale stays
        // near 100 at most.
        osc.levelBase = (float) std::clamp (levelBase, 0.0, 0.99);
        osc.levelScale = 1.0f / (1.0f - osc.levelBase);
        osc.baseHarmonics = (float) (top / f0);
        osc.frames = std::clamp (frames, 2, 65536);
        totalSamples = (std::int64_t) (m + 1) * osc.frames * osc.levels;
    }

    if (totalSamples > 0 && totalSamples <= std::numeric_limits<std::int32_t>::max())
    {
        osc.table = static_cast<float*> (std::calloc ((std::size_t) totalSamples, sizeof (float)));
        osc.totalSamples = (std::int32_t) totalSamples;
    }

    if (osc.table == nullptr)
    {
        if (! allocateFallback (osc))
            throw std::bad_alloc();

        m = fallbackLength;
    }

    const int n = m + 1;
    osc.levelPositionScale = (float) osc.levels * 65535.0f;
    osc.framePosition = 0;
    osc.frameStride = n;
    osc.levelStride = osc.frames * n;

    fixedPointFor (osc.frames, 1, osc.frameShift, osc.frameMask, osc.frameFractionScale);
    // Multiplying by the mask, not by 2^shift, keeps the frame index at frames - 2 or below, so
    // render can read the following frame too. With 2 frames the range is 0x3fffffff, which
    // shifted by 30 is frame 0.
    osc.framePositionRange = (double) (osc.frames - 1) * osc.frameMask;
    fixedPointFor (m, 2, osc.phaseShift, osc.phaseMask, osc.phaseFractionScale);

    osc.increment = 0;
    osc.phase = 0;
    phaseResetClear (osc.reset);
    return osc;
}

void wavetableOscFree (WavetableOscillator& osc)
{
    if (osc.table != nullptr)
        std::free (osc.table);

    osc.table = nullptr;
}

void wavetableOscSetFrame (WavetableOscillator& osc, const float* harmonics, int frame)
{
    if (frame < 0 || frame >= osc.frames || osc.table == nullptr)
        return;

    const int n = osc.frameStride - 1;
    std::vector<float> spectrum ((std::size_t) n);
    std::vector<float> cycle ((std::size_t) n + 1);

    // The DC and Nyquist pair stay empty; the harmonics rise gently towards the top.
    std::copy (harmonics, harmonics + (n - 2), spectrum.begin() + 2);
    for (int j = 0; j < n / 2; ++j)
    {
        const float h = 2.0f * (float) j / (float) n;
        const float emphasis = (0.875f * h + 0.485f) * h * h + 1.0f;
        spectrum[(size_t) (2 * j)] *= emphasis;
        spectrum[(size_t) (2 * j + 1)] *= emphasis;
    }

    synthesiseCycle (cycle.data(), spectrum, n, osc.baseHarmonics);
    const float rms = vectorRms (cycle.data(), n + 1);
    // The gain comes from level 0 and is reused below, so a harmonic kept at two levels is equally
    // strong in both. A vanishing RMS gives a silent frame instead of a huge factor.
    const float gain = rms >= smallestNormal ? 0.5f / rms : 0.0f;

    float levelHarmonics = osc.baseHarmonics;
    for (int level = 0; level < osc.levels; ++level)
    {
        if (level > 0)
        {
            levelHarmonics *= osc.levelRatio;
            synthesiseCycle (cycle.data(), spectrum, n, levelHarmonics);
        }

        vectorScale (cycle.data(), gain, n + 1);
        std::copy (cycle.begin(), cycle.end(), osc.table + frame * osc.frameStride + level * osc.levelStride);
    }
}

void wavetableOscResetPhase (WavetableOscillator& osc, float x) { phaseResetRequest (osc.reset, x); }

void wavetableOscRender (WavetableOscillator& osc, float* out, int count, float ramp, float pitch, float pitchMod, float morph,
                         const std::int32_t* phaseMod)
{
    // Scaling by 65535 instead of 65536 keeps the top inside the last level: with 8 levels, 1.0
    // gives 524280.5, which shifted right by 16 is level 7.
    const float levelPosition = clampUnit ((pitch - osc.levelBase) * osc.levelScale) * osc.levelPositionScale + 0.5f;
    const std::int32_t levelOffset = ((std::int32_t) levelPosition >> 16) * osc.levelStride;

    std::uint32_t resetPhase = 0;
    if (phaseResetTake (osc.reset, resetPhase))
        osc.phase = resetPhase;

    if (count <= 0)
        return;

    ramp = blockRamp (ramp, count);
    const float incrementTarget = oscillatorTargetIncrement (osc.incLow, osc.logRange, pitch + pitchMod);
    const std::int32_t incrementStep = truncateToInt32 (((double) incrementTarget - osc.increment) * ramp);

    // The frame position indexes the table, so the block must end inside [0, range] exactly,
    // whatever rounding the ramp factor carried.
    const double positionTarget = (double) clampUnit (morph) * osc.framePositionRange;
    std::int32_t positionStep = truncateToInt32 ((positionTarget - osc.framePosition) * ramp);
    const auto lastPosition = (std::int64_t) osc.framePositionRange;
    // In 64 bits because step times count can exceed 32. The corrected step rounds towards zero
    // and so cannot pass the limit: from 1073741000 with range 1073741823 and 64 samples, a step
    // of 13 would overshoot by 9, while 823 / 64 = 12 ends at 1073741768.
    const std::int64_t endPosition = (std::int64_t) osc.framePosition + (std::int64_t) positionStep * count;
    if (endPosition < 0 || endPosition > lastPosition)
        positionStep = (std::int32_t) ((std::clamp<std::int64_t> (endPosition, 0, lastPosition) - osc.framePosition) / count);

    const std::int32_t n = osc.frameStride;
    const float* table = osc.table;

    for (int i = 0; i < count; ++i)
    {
        const std::uint32_t p = osc.phase + (std::uint32_t) (phaseMod != nullptr ? phaseMod[i] : 0);
        const std::int32_t index = (std::int32_t) (p >> osc.phaseShift);
        const float fraction = (float) (p & osc.phaseMask) * osc.phaseFractionScale;
        osc.phase += (std::uint32_t) osc.increment;
        osc.increment += incrementStep;

        const std::int32_t at = (osc.framePosition >> osc.frameShift) * n + index + levelOffset;
        const float frameFraction = (float) ((std::uint32_t) osc.framePosition & osc.frameMask) * osc.frameFractionScale;
        osc.framePosition += positionStep;

        const float s0 = (1.0f - fraction) * table[at] + fraction * table[at + 1];
        const float s1 = (1.0f - fraction) * table[at + n] + fraction * table[at + n + 1];
        out[i] = (s1 - s0) * frameFraction + s0;
    }
}

#pragma once

#include "engine/dsp/ZARVoiceLanes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

/** The note-rate step clock of scale mode: which voice a step retunes, and
    the Hann window each voice's level follows, N steps long from its own
    trigger. Advanced once per sample by the engine, so the step is inline. */
class ZARVeloxenSequencer
{
public:
    static constexpr int maxVoices = ZARVoiceLanes::maxVoices;
    static constexpr int windowSize = 2048;

    /** Shared by every engine; built once, on first use, thread-safely. */
    static const std::array<float, windowSize>& getWindowTable();

    void prepare() { window = &getWindowTable(); }

    /** Back to the start of step 0. */
    void reset() noexcept
    {
        stepPhase = 0.0;
        stepCounter = 0;
        stepFraction = 0.0f;
    }

    /** One sample of a clock with steps of stepLength samples over numVoices
        voices; fills each voice's trigger and envelope and returns whether a
        step began (in scale mode only). */
    bool advance (int numVoices, double stepLength, bool scaleMode) noexcept
    {
        const auto n = numVoices;
        const auto K = stepLength;
        const auto frac = (float) (stepPhase / K);
        const bool trigger = stepFraction > 0.5f && frac < 0.5f && scaleMode;
        const auto current = (int) (stepCounter % (uint64_t) n);

        for (int i = 0; i < maxVoices; ++i)
        {
            stepTriggered[i] = trigger && i == current;
            stepEnvelope[i] = i < n ? 1.0f : 0.0f;
        }

        // Each voice follows a Hann window n steps long from its own trigger.
        if (scaleMode && n > 1)
        {
            const auto& table = *window;

            for (int i = 0; i < n; ++i)
            {
                // (stepCounter + n - i) mod n, from the one division above.
                const auto shifted = current + n - i;
                const auto a = shifted >= n ? shifted - n : shifted;
                const auto x = ((float) a + frac) / (float) n;
                const auto p = x > 1.0f ? 2048.0f : std::max (0.0f, x) * 2048.0f;
                const auto k = (int) p;
                const auto t = p - (float) k;
                stepEnvelope[i] = (1.0f - t) * table[(size_t) (k & 2047)] + t * table[(size_t) ((k + 1) & 2047)];
            }
        }

        stepFraction = frac;
        moveOn (K);
        return trigger;
    }

    /** Whether the next sample, at this step length, begins a step. */
    bool triggersNext (double stepLength) const noexcept
    {
        return stepFraction > 0.5f && (float) (stepPhase / stepLength) < 0.5f;
    }

    /** numSamples samples without a trigger and with every envelope at 1:
        outside scale mode the clock runs on, so scale mode picks up where it stands. */
    void advanceSteady (int numVoices, double stepLength, int numSamples) noexcept;

    /** Puts the clock where a host position falls on steps of stepLength samples. */
    void syncTo (double position, double stepLength) noexcept;

    bool isTriggered (int voice) const noexcept { return stepTriggered[voice]; }

    /** Samples since the running step began. */
    double getStepPhase() const noexcept { return stepPhase; }
    float getEnvelope (int voice) const noexcept { return stepEnvelope[voice]; }

private:
    void moveOn (double stepLength) noexcept { moveOn (stepPhase, stepCounter, stepLength); }

    /** count moveOn's of a clock, as few at a time as exactness allows. */
    static void skip (double& phase, uint64_t& counter, double stepLength, int count) noexcept;

    /** Whether a + b comes out without rounding (its error, by Knuth's two-sum, is zero). */
    static bool sumIsExact (double a, double b) noexcept
    {
        const auto sum = a + b;
        const auto bPart = sum - a;
        return (a - (sum - bPart)) + (b - bPart) == 0.0;
    }

    static void moveOn (double& phase, uint64_t& counter, double stepLength) noexcept
    {
        phase += 1.0;

        if (phase >= stepLength)
        {
            // Below twice the length the remainder is the difference, exactly; fmod costs far more.
            phase = phase < 2.0 * stepLength ? phase - stepLength : std::fmod (phase, stepLength);
            ++counter;
        }
    }

    double stepPhase = 0.0;    // samples since the running step began
    uint64_t stepCounter = 0;  // number of the running step
    float stepFraction = 0.0f; // stepPhase / step length at the previous sample
    bool stepTriggered[maxVoices] = {};
    float stepEnvelope[maxVoices] = {};
    const std::array<float, windowSize>* window = nullptr;
};

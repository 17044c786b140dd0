#pragma once

#include <atomic>
#include <cstdint>

// A multi-segment envelope: each segment runs from the present value to its level (scaled by
// velocity) over its time, along one of six shapes, then hands over to its next segment. Gate
// commands (start, release, stop) arrive through a request counter, so a control thread may post
// them while the audio thread renders. Times are in samples; the time controls map exponentially
// between the init's minimum and maximum. Render calls neither lock nor allocate.
struct SegmentEnvelope
{
    float sqrtMinTime = 1.0f;
    float halfLogTimeRange = 0.0f; // 0.5 ln (maxTime / minTime)
    std::int32_t releaseSegment = 0;
    std::int32_t segments = 0; // N; entry N of each array is the idle pseudo-segment
    std::int32_t* shapes = nullptr;
    std::int32_t* nextSegment = nullptr;
    float* levels = nullptr;
    float* times = nullptr;
    float* timeMods = nullptr;
    float velocitySensitivity = 0.0f;
    std::atomic<std::int32_t> gateCommand {};
    std::atomic<std::int32_t> gateRequests {};
    std::int32_t gateSeen = 0; // renderer side only
    std::int32_t segment = 0;
    std::int32_t remaining = 0; // samples left in the running segment
    float value = 0.0f;         // the last sample rendered
    float curveA = 0.0f, curveB = 0.0f, curveC = 0.0f;
    float position = 0.0f;
    float positionStep = 0.0f;
};

enum SegmentShape
{
    segmentEaseIn = 0,      // quadratic, slow start
    segmentEaseOut = 1,     // quadratic, slow end
    segmentSoftEaseOut = 2, // a gentler slow end (cubic)
    segmentLinear = 3,
    segmentSCurve = 4,      // slow start and end (cubic)
    segmentExponential = 5, // one-pole approach; holds at a non-zero level until a gate
};

enum SegmentEnvelopeParam
{
    envelopeTime = 0,                // per segment, [0, 1]
    envelopeTimeMod = 1,             // per segment, [-1, 1]: how the render's time modulation acts
    envelopeLevel = 2,               // per segment, [-1, 1]
    envelopeVelocitySensitivity = 3, // [0, 1]
    envelopeShape = 4,               // per segment, SegmentShape
    envelopeNextSegment = 5,         // per segment, 0 .. N (N: idle); stops the envelope
    envelopeReleaseSegment = 6,      // 0 .. N; stops the envelope
};

enum SegmentGate
{
    envelopeGateStart = 0,
    envelopeGateRelease = 1,
    envelopeGateStop = 2,
};

/** Allocates the segment arrays for max (segments, 3) segments (not real-time safe); times are
    clamped to [1, 500000] samples. The envelope starts idle at 0. */
void envelopeInit (SegmentEnvelope& env, float maxTime, float minTime, int segments);
void envelopeFree (SegmentEnvelope& env);
/** Stores one setting (SegmentEnvelopeParam), clamped; per-segment kinds ignore segments outside
    0 .. N - 1. */
void envelopeSetParam (SegmentEnvelope& env, int which, float x, int segment);
/** Posts a gate command (SegmentGate); the next render applies it. */
void envelopeGate (SegmentEnvelope& env, int command);
/** 0: attack, decay, release; 1: attack, decay, sustain, release. Other values do nothing. */
void envelopeApplyPreset (SegmentEnvelope& env, int preset);
/** Applies pending gates, then renders count samples. */
void envelopeRender (SegmentEnvelope& env, float* out, int count, float timeMod, float velocity);
/** Starts a segment from startValue (used by the render call; exposed for completeness). */
void envelopeStartSegment (SegmentEnvelope& env, int segment, float startValue, float timeMod, float velocity);

/*
 * Renders an envelope as a chain of timed curves. Starting a segment turns its stored time, level
 * and shape into a sample count and a few coefficients; rendering fills samples until that count
 * is used up, then starts the successor from the last sample, so the output does not jump. Gate
 * commands are posted through atomics and picked up at the start of a render. Settings that alter
 * the chain also post a stop, so configure first and post the start afterwards.
 */
#include "SegmentEnvelope.h"

#include "ProcessorConventions.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr std::int32_t holdForever = 2147483647;

// A not-a-number fails the first comparison and becomes low.
inline float clampRange (float x, float low, float high) { return x > low ? (x < high ? x : high) : low; }

inline std::int32_t roundToInt (float x) { return (std::int32_t) std::lround (clampRange (x, -2.0e9f, 2.0e9f)); }

inline bool isSegment (const SegmentEnvelope& env, int segment) { return segment >= 0 && segment < env.segments; }

// minTime (maxTime / minTime)^d as the square of sqrtMinTime e^(d halfLogTimeRange): the
// 64th power of the exponential's polynomial, with the argument halved.
float segmentSamples (const SegmentEnvelope& env, float d)
{
    // d = 0 gives minTime and d = 1 maxTime. With 100 and 10000 samples, d = 0.5 gives a root of
    // about 3.162 x 10 = 31.62, hence 1000 samples, the geometric middle.
    const float root = expApprox32 (d * env.halfLogTimeRange) * env.sqrtMinTime;
    return root * root;
}

// Fills n samples of the running segment.
void fill (SegmentEnvelope& env, float* out, int n)
{
    const float a = env.curveA, b = env.curveB, c = env.curveC, step = env.positionStep;
    // For the exponential and linear shapes position is the output value itself; for the others it
    // is the fraction of the segment done, rising from 0 to about 1.
    float t = env.position;

    switch (env.shapes[env.segment])
    {
        case segmentExponential:
            for (int i = 0; i < n; ++i)
                out[i] = t = b * t + a;
            break;
        case segmentLinear:
            for (int i = 0; i < n; ++i)
                out[i] = t += step;
            break;
        case segmentEaseIn:
            for (int i = 0; i < n; ++i)
            {
                t += step;
                out[i] = a + b * t * t;
            }
            break;
        case segmentSCurve:
            for (int i = 0; i < n; ++i)
            {
                t += step;
                out[i] = a + (c * t + b) * t * t;
            }
            break;
        default:
            for (int i = 0; i < n; ++i)
            {
                t += step;
                out[i] = a + (c * t + b) * t;
            }
            break;
    }

    env.position = t;
}
} // namespace

void envelopeInit (SegmentEnvelope& env, float maxTime, float minTime, int segments)
{
    // At least three, because the presets write segments 0 to 2.
    const int n = segments > 3 ? segments : 3;
    env.segments = n;
    env.shapes = new std::int32_t[(size_t) n + 1];
    env.nextSegment = new std::int32_t[(size_t) n + 1];
    env.levels = new float[(size_t) n + 1];
    env.times = new float[(size_t) n + 1];
    env.timeMods = new float[(size_t) n + 1];

    for (int s = 0; s <= n; ++s)
    {
        // Entry n is out of envelopeSetParam's reach, so idle keeps this exponential fall to 0 and
        // stays its own successor.
        env.shapes[s] = segmentExponential;
        env.nextSegment[s] = n;
        env.levels[s] = env.times[s] = env.timeMods[s] = 0.0f;
    }

    env.releaseSegment = n;
    env.segment = n;
    env.remaining = holdForever;
    env.value = 0.0f;
    env.velocitySensitivity = 0.0f;
    env.gateCommand.store (0, std::memory_order_relaxed);
    env.gateRequests.store (0, std::memory_order_relaxed);
    env.gateSeen = 0;
    env.curveA = env.curveB = env.curveC = env.position = env.positionStep = 0.0f;

    // A floor of 1 keeps the ratio and its logarithm finite.
    const float minT = clampRange (minTime, 1.0f, 500000.0f);
    const float maxT = clampRange (maxTime, 1.0f, 500000.0f);
    env.sqrtMinTime = std::sqrt (minT);
    env.halfLogTimeRange = 0.5f * std::log (maxT / minT);
}

void envelopeFree (SegmentEnvelope& env)
{
    delete[] env.shapes;
    delete[] env.nextSegment;
    delete[] env.levels;
    delete[] env.times;
    delete[] env.timeMods;
    // Nulled so that a second call deletes nothing.
    env.shapes = env.nextSegment = nullptr;
    env.levels = env.times = env.timeMods = nullptr;
}

void envelopeSetParam (SegmentEnvelope& env, int which, float x, int segment)
{
    const bool perSegment = which == envelopeTime || which == envelopeTimeMod || which == envelopeLevel || which == envelopeShape
                            || which == envelopeNextSegment;
    if (perSegment && ! isSegment (env, segment))
        return;

    switch (which)
    {
        case envelopeTime:
            env.times[segment] = clampRange (x, 0.0f, 1.0f);
            break;
        case envelopeTimeMod:
            env.timeMods[segment] = clampRange (x, -1.0f, 1.0f);
            break;
        case envelopeLevel:
            env.levels[segment] = clampRange (x, -1.0f, 1.0f);
            break;
        case envelopeVelocitySensitivity:
            env.velocitySensitivity = clampRange (x, 0.0f, 1.0f);
            break;
        case envelopeShape:
            env.shapes[segment] = roundToInt (clampRange (x, 0.0f, 5.0f));
            break;
        case envelopeNextSegment:
            env.nextSegment[segment] = roundToInt (clampRange (x, 0.0f, (float) env.segments));
            envelopeGate (env, envelopeGateStop); // the running chain may no longer exist
            break;
        case envelopeReleaseSegment:
            env.releaseSegment = roundToInt (clampRange (x, 0.0f, (float) env.segments));
            envelopeGate (env, envelopeGateStop);
            break;
        default:
            break;
    }
}

void envelopeGate (SegmentEnvelope& env, int command)
{
    // The command goes first: the release increment then publishes it to the render's acquire
    // load. There is a single slot, so an older command not yet rendered is overwritten, while the
    // counter still grows by one per post.
    env.gateCommand.store (command, std::memory_order_relaxed);
    env.gateRequests.fetch_add (1, std::memory_order_release);
}

void envelopeApplyPreset (SegmentEnvelope& env, int preset)
{
    const auto set = [&env] (int which, float x, int segment)
    { envelopeSetParam (env, which, x, segment); };

    if (preset == 0)
    {
        // Segment 2 is the release and follows itself. The level of segment 1 is left as it was:
        // near 0 the segment decays and moves on to 2, otherwise it holds until a gate.
        set (envelopeNextSegment, 1, 0);
        set (envelopeShape, segmentSoftEaseOut, 0);
        set (envelopeLevel, 1, 0);
        set (envelopeNextSegment, 2, 1);
        set (envelopeShape, segmentExponential, 1);
        set (envelopeReleaseSegment, 2, 0);
        set (envelopeNextSegment, 2, 2);
        set (envelopeShape, segmentExponential, 2);
        set (envelopeLevel, 0, 2);
    }
    else if (preset == 1)
    {
        set (envelopeNextSegment, 1, 0);
        set (envelopeShape, segmentSoftEaseOut, 0);
        set (envelopeNextSegment, 2, 1);
        set (envelopeShape, segmentLinear, 1);
        set (envelopeNextSegment, 3, 2);
        set (envelopeShape, segmentExponential, 2);
        set (envelopeReleaseSegment, 3, 0);

        // With three segments, 3 is the idle entry, which already falls to 0 by itself.
        if (env.segments > 3)
        {
            set (envelopeNextSegment, 3, 3);
            set (envelopeShape, segmentExponential, 3);
        }
    }
}

void envelopeStartSegment (SegmentEnvelope& env, int segment, float startValue, float timeMod, float velocity)
{
    // segment == segments passes, since that is the idle entry.
    if (segment < 0 || segment > env.segments)
        return;

    env.segment = segment;
    // A time of 0.5 with a timeMods entry of -1 and a modulation of 0.25 gives d = 0.25.
    const float d = clampRange (timeMod * env.timeMods[segment] + env.times[segment], 0.0f, 1.0f);
    const float samples = segmentSamples (env, d);
    // Never 0, so that a render always makes progress.
    const std::int32_t length = std::max (1, roundToInt (samples));
    env.remaining = length;

    // Sensitivity 0.5 and velocity 0.2 scale the level by 1 - 0.8 x 0.5 = 0.6; at sensitivity 0
    // velocity has no effect.
    const float target = (1.0f - (1.0f - clampRange (velocity, 0.0f, 1.0f)) * env.velocitySensitivity) * env.levels[segment];
    const float u = 1.0f / (float) length;
    const float delta = startValue - target;

    env.curveA = startValue;
    env.positionStep = u;
    const int shape = env.shapes[segment];

    switch (shape)
    {
        case segmentEaseIn:
            env.curveB = target - startValue;
            break;
        case segmentEaseOut:
            // At t = 1 the two terms sum to -delta, which lands on the target, and the slope 2
            // delta - 2 delta is 0.
            env.curveC = delta;
            env.curveB = -2.0f * delta;
            break;
        case segmentSoftEaseOut:
            // The weights 2/3 and -5/3 also sum to -1, but the slope only falls from 5/3 to 1/3 of
            // delta, so the curve is still moving when it arrives.
            env.curveC = 2.0f / 3.0f * delta;
            env.curveB = -2.5f * env.curveC;
            break;
        case segmentLinear:
            // Returns early because position carries the value here; the reset to 0 at the end is
            // for the shapes that count a fraction.
            env.position = startValue;
            env.positionStep = (target - startValue) / (float) length;
            return;
        case segmentSCurve:
            // The weights 2 and -3 reach the target at t = 1, and the slope 6 delta (t^2 - t) is 0
            // at both ends.
            env.curveC = 2.0f * delta;
            env.curveB = -1.5f * env.curveC;
            break;
        default:
            // Length acts as a time constant, not an end: with 100 samples the pole is 0.99, and
            // 0.99^100 leaves about 37% of the distance.
            env.curveB = 1.0f - u; // the pole
            if (std::fabs (target) > 1e-05f)
            {
                // The recursion t = b t + a settles at a / (1 - b), which is target u / u =
                // target.
                env.curveA = target * u;
                env.remaining = holdForever; // holds near its level until a gate command
                env.position = startValue;
            }
            else
            {
                env.curveA = 0.0f;
                // A decay to zero from a sounding value lasts twelve time constants (e^-12), then
                // moves on; position still holds the previous segment's running value here.
                if (std::fabs (env.position) > 1e-05f)
                {
                    // With length 100 a fall from 1 runs 1200 samples and ends near 6e-6, under
                    // the 1e-05 threshold.
                    env.remaining = 12 * length;
                    env.position = startValue;
                }
                else
                {
                    // Snaps the tiny remainder to exactly 0, so the hold outputs true silence.
                    env.position = 0.0f;
                    env.remaining = holdForever;
                }
            }
            return;
    }

    env.position = 0.0f;
}

void envelopeRender (SegmentEnvelope& env, float* out, int count, float timeMod, float velocity)
{
    while (env.gateSeen != env.gateRequests.load (std::memory_order_acquire))
    {
        switch (env.gateCommand.load (std::memory_order_relaxed))
        {
            case envelopeGateStart:
                // Starting from the present value lets a retrigger in mid-decay rise from there
                // instead of dropping to 0 first.
                envelopeStartSegment (env, 0, env.value, timeMod, velocity);
                break;
            case envelopeGateRelease:
                envelopeStartSegment (env, env.releaseSegment, env.value, timeMod, velocity);
                break;
            case envelopeGateStop:
                envelopeStartSegment (env, env.segments, env.value, timeMod, velocity);
                break;
            default:
                break;
        }
        ++env.gateSeen;
    }

    int done = 0;
    while (done < count)
    {
        // Starting a segment sets at least 1, so n is at least 1 and the index of the last sample
        // below is valid.
        const std::int32_t before = env.remaining;
        const int n = before < count - done ? before : count - done;
        fill (env, out + done, n);
        env.value = out[done + n - 1];
        env.remaining -= n;
        done += n;

        // The block ended inside the segment. When both end together the successor starts at once,
        // so remaining is not left at 0 for the next call.
        if (n != before)
            break;

        // Time modulation and velocity act only when a segment starts; a change in them does not
        // bend the one already running.
        envelopeStartSegment (env, env.nextSegment[env.segment], env.value, timeMod, velocity);
    }
}

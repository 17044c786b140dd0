/*
 * Produces one control value per tick. tick moves phase on, draws new random points at a wrap,
 * turns phase and offset into a segment and a position d within the cycle, evaluates a fixed or
 * morphed shape there, steps the gain ramp, and applies depth and gain. The random variants read
 * the current and the previous histories together, which lets neighbouring cycles join. prepare
 * fills those histories before the first tick.
 */
#include "engine/dsp/ZARMorphingLFO.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float largestBelowOne = 0.99999988f;
constexpr float pi = 3.1415927f;
constexpr float twoPi = 6.2831855f;
constexpr float fivePiSquared = 49.348026f;

// Bhaskara's rational sine on [-pi, pi]: cheap, and smooth enough for a
// shape that is itself random.
float bhaskaraSine (float x) noexcept
{
    if (x > 0.0f)
    {
        // At x = pi / 2, h is pi squared / 4, so both sides of the division come to 4 pi squared
        // and the result is 1.
        const auto h = (pi - x) * x;
        return 16.0f * h / (fivePiSquared - 4.0f * h);
    }

    const auto h = (x + pi) * (-x);
    return -16.0f * h / (fivePiSquared - 4.0f * h);
}

float lerp (float from, float to, float u) noexcept
{
    return (1.0f - u) * from + u * to;
}
} // namespace

const std::array<float, ZARMorphingLFO::sineTableSize> ZARMorphingLFO::sineTable = []
{
    std::array<float, sineTableSize> table {};

    for (int i = 0; i < sineTableSize; ++i)
        table[(size_t) i] = 0.5f + 0.5f * std::sin ((float) i * 0.00048828125f * twoPi);

    return table;
}();

float ZARMorphingLFO::nextRandomPoint() noexcept
{
    return std::min (random.nextFloat(), largestBelowOne);
}

void ZARMorphingLFO::prepare (float newSampleRate, float newBlockSize)
{
    ZARDSPBase<0>::prepare (newSampleRate, newBlockSize);

    for (size_t i = 0; i < 3; ++i)
        for (auto* history : { &pointsA, &pointsB, &previousPointsA, &previousPointsB })
            history->values[i] = nextRandomPoint();
}

void ZARMorphingLFO::advanceRandomPoints() noexcept
{
    // The old last points must be saved before pointsA and pointsB shift. After three wraps each
    // previousPointsA entry is the A of the cycle just before the matching pointsA entry.
    previousPointsA.push (pointsA[2]);
    previousPointsB.push (pointsB[2]);
    pointsA.push (nextRandomPoint());
    pointsB.push (nextRandomPoint());
}

void ZARMorphingLFO::copyRandomPointsFrom (const ZARMorphingLFO& other) noexcept
{
    pointsA = other.pointsA;
    pointsB = other.pointsB;
    previousPointsA = other.previousPointsA;
    previousPointsB = other.previousPointsB;
    segment = other.segment;
}

float ZARMorphingLFO::sineShape (float d) const noexcept
{
    const auto position = d * (float) sineTableSize;
    const auto k = (int) position;
    const auto f = position - (float) k;
    // The modulo wraps the neighbour of entry 2047 to entry 0, so the cycle closes without a step.
    return lerp (sineTable[(size_t) (k % sineTableSize)], sineTable[(size_t) ((k + 1) % sineTableSize)], f);
}

float ZARMorphingLFO::triangleShape (float d) const noexcept
{
    // Starts at 0.5 and peaks at a quarter like the sine, so morphing between them keeps the
    // phase.
    if (d < 0.25f)
        return 0.5f + 2.0f * d;

    if (d < 0.75f)
        return 1.0f - 2.0f * (d - 0.25f);

    return 2.0f * (d - 0.75f);
}

float ZARMorphingLFO::randomisedSine (float d, float pureSine) const noexcept
{
    const auto A = pointsA[segment];
    const auto B = pointsB[segment];
    const auto Ap = previousPointsA[segment];
    const auto Bp = previousPointsB[segment];

    auto g = d + 0.75f;

    if (g > 1.0f)
        g -= 1.0f;

    // Rises from 0 at d = 0 to 1 at d = 0.5 and falls back. Q jumps from Ap to B in mid-cycle,
    // where its weight is 0. At the cycle's end Q nears the mean of A and B, which the next cycle
    // reads as Ap and Bp, so the two meet.
    const auto window = 0.5f - 0.5f * bhaskaraSine (twoPi * g - pi);
    const auto P = pureSine * A + (1.0f - pureSine) * Ap;
    const auto Q = d <= 0.5f ? lerp (Bp, Ap, d + 0.5f) : lerp (B, A, d - 0.5f);
    const auto R = window * P + (1.0f - window) * Q;

    return 0.5f - 0.5f * bhaskaraSine (twoPi * R - pi);
}

float ZARMorphingLFO::evaluateShape (int shape, float d) const noexcept
{
    const auto b = randomAmount;

    switch (shape)
    {
        case sine:
        {
            const auto s = sineShape (d);
            return b != 0.0f ? (1.0f - b) * s + b * randomisedSine (d, s) : s;
        }

        case triangle:
        {
            const auto value = triangleShape (d);

            if (b == 0.0f)
                return value;

            const auto A = pointsA[segment];
            const auto B = pointsB[segment];
            const auto Ap = previousPointsA[segment];
            const auto Bp = previousPointsB[segment];

            float line;

            // Passes through Ap, Bp, B and A at d = 0, 0.25, 0.75 and 1. The next cycle starts
            // from its own Ap, which is this A, so the line has no step.
            if (d < 0.25f)
                line = lerp (Ap, Bp, 4.0f * d);
            else if (d < 0.75f)
                line = lerp (Bp, B, 2.0f * (d - 0.25f));
            else
                line = lerp (B, A, 4.0f * (d - 0.75f));

            return (1.0f - b) * value + b * line;
        }

        case ramp:
        {
            const auto value = 1.0f - d;

            if (b == 0.0f)
                return value;

            // Scales the whole ramp down: points of 0.5 and 0.5 give a factor of 0.78.
            return (1.0f - b) * value + b * value * (1.0f - 0.875f * pointsA[segment] * pointsB[segment]);
        }

        case square:
        {
            const auto firstHalf = d <= 0.5f;
            const auto value = firstHalf ? 1.0f : 0.0f;

            if (b == 0.0f)
                return value;

            return (1.0f - b) * value + b * (firstHalf ? pointsA[segment] : pointsB[segment]);
        }

        default:
            return 0.0f;
    }
}

float ZARMorphingLFO::morphedShape (float d) const noexcept
{
    constexpr float oneThird = 0.33333334f;
    constexpr float twoThirds = 0.6666667f;

    int first, second;
    float w;

    if (morph < oneThird)
    {
        first = sine;
        second = triangle;
        w = 3.0f * morph;
    }
    else if (morph < twoThirds)
    {
        // A morph of 0.5 gives w = 0.5, half triangle and half ramp.
        first = triangle;
        second = ramp;
        w = (morph - oneThird) * 3.0f;
    }
    else
    {
        first = ramp;
        second = square;
        w = (morph - twoThirds) * 3.0f;
    }

    // At a pure shape only one is evaluated. A morph below 0 gives the sine, one above 1 the
    // square.
    if (w <= 0.0f)
        return evaluateShape (first, d);

    if (w >= 1.0f)
        return evaluateShape (second, d);

    return evaluateShape (first, d) * (1.0f - w) + evaluateShape (second, d) * w;
}

float ZARMorphingLFO::applyDepthAndGain (float v) const noexcept
{
    // A negative depth turns the shape upside down but keeps it positive: with depth -0.5, v = 0.2
    // gives -0.1 + 0.5 = 0.4.
    const auto y = depth >= 0.0f ? v * depth : v * depth - std::max (-1.0f, depth);
    return std::clamp (y, 0.0f, 1.0f) * outputGain;
}

float ZARMorphingLFO::tick (double numSamples) noexcept
{
    phase += rate / (double) sampleRate * numSamples;

    // Wraps once however many cycles were skipped, so the points advance once.
    if (phase > 1.0)
    {
        phase = std::clamp (phase - std::floor (phase), 0.0, 0.9999999999999998);
        advanceRandomPoints();
    }

    const auto p = (float) (phase + phaseOffset);
    // The offset can reach into a neighbouring cycle: p = -0.1 reads segment 0 at d = 0.9, p = 1.2
    // reads segment 2 at d = 0.2.
    segment = p < 0.0f ? 0 : (p <= 1.0f ? 1 : 2);

    auto d = p - std::floor (p);
    d = d >= 0.0f ? std::min (d, largestBelowOne) : 0.0f; // a NaN reads as 0

    const auto v = useFixedShape ? evaluateShape (fixedShape, d) : morphedShape (d);
    lastShapeValue = v;

    if (gainRampLength > 0 && gainRampActive)
    {
        gainRampCounter += (int32_t) std::nearbyint (numSamples);
        auto g = (float) gainRampCounter / (float) gainRampLength;

        if (gainRampReversed)
            g = 1.0f - g;

        // After 25 of 100 samples this is 0.25, or 0.75 when reversed. The end value, 1 or 0,
        // stays in force once the ramp is over.
        outputGain = std::clamp (g, 0.0f, 1.0f);

        if (gainRampCounter >= gainRampLength)
        {
            gainRampCounter = 0;
            gainRampActive = false;
        }
    }

    return applyDepthAndGain (v);
}

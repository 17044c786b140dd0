#pragma once

#include "engine/dsp/ZARVoiceLanes.h"

/** The flanger voices' per-sample loop, written once over a vector type S of
    S::width lanes (S::width / 2 voices at a time) and built for each vector
    unit the engine can use. Everything here has internal linkage and calls
    no library code, so a unit built for a wider instruction set shares no
    function with the rest of the plug-in. The sums are those of one line at
    a time, so every width gives the same samples. */
namespace
{
    template <typename S>
    struct ZARVoiceKernel
    {
        using F = typename S::F;
        using I = typename S::I;
        using D = typename S::D;
        static constexpr int width = S::width;

        static int smaller (int a, int b) noexcept { return a < b ? a : b; }

        // Linear ramps by juce::SmoothedValue's own rule.
        static void advanceRamp (float* value, const float* target, const float* step, int32_t* count) noexcept
        {
            const auto left = S::load (count) - S::splat (1);
            const auto ramping = S::greater (left, S::splat (0));
            S::store (value, S::select (ramping, S::load (value) + S::load (step), S::load (target)));
            S::store (count, S::keepWhere (ramping, left));
        }

        // How a bank of loop filters runs: second order, first order, or first
        // order with b1 equal to b0 (the one-pole low-pass) or to -b0 (the
        // one-pole high-pass) on every lane, glides included, so b1 need not
        // be stepped or multiplied.
        enum Shape
        {
            secondOrder,
            firstOrder,
            firstOrderEqual,
            firstOrderOpposite
        };

        static Shape shapeOf (const ZARVoiceLanes::Filters& f, bool isSecondOrder, int numLanes, Shape symmetric) noexcept
        {
            if (isSecondOrder)
                return secondOrder;

            const double sign = symmetric == firstOrderEqual ? 1.0 : -1.0;

            for (int l = 0; l < numLanes; ++l)
                if (! (f.b1[l] == sign * f.b0[l] && f.db1[l] == sign * f.db0[l]))
                    return firstOrder;

            return symmetric;
        }

        // Coefficients and state of one loop filter on a group of lanes.
        template <Shape shape>
        struct Filter
        {
            static constexpr bool full = shape == secondOrder;
            static constexpr bool ownB1 = shape == secondOrder || shape == firstOrder;

            D b0, b1, b2, a1, a2, s1, s2;

            Filter (ZARVoiceLanes::Filters& f, int j, bool step) noexcept
            {
                b0 = S::load (f.b0 + j);
                a1 = S::load (f.a1 + j);
                s1 = S::load (f.s1 + j);

                if constexpr (ownB1)
                    b1 = S::load (f.b1 + j);

                if constexpr (full)
                {
                    b2 = S::load (f.b2 + j);
                    a2 = S::load (f.a2 + j);
                    s2 = S::load (f.s2 + j);
                }

                if (step)
                {
                    b0 = b0 + S::load (f.db0 + j);
                    a1 = a1 + S::load (f.da1 + j);
                    S::store (f.b0 + j, b0);
                    S::store (f.a1 + j, a1);

                    if constexpr (ownB1)
                    {
                        b1 = b1 + S::load (f.db1 + j);
                        S::store (f.b1 + j, b1);
                    }

                    if constexpr (full)
                    {
                        b2 = b2 + S::load (f.db2 + j);
                        a2 = a2 + S::load (f.da2 + j);
                        S::store (f.b2 + j, b2);
                        S::store (f.a2 + j, a2);
                    }
                }
            }

            // Transposed direct form II in double, as the filter runs it;
            // first order keeps s2 at zero.
            F process (F input, ZARVoiceLanes::Filters& f, int j) noexcept
            {
                const auto x = S::toDouble (input);

                if constexpr (ownB1)
                {
                    const auto y = b0 * x + s1;

                    if constexpr (full)
                    {
                        S::store (f.s1 + j, b1 * x + s2 - a1 * y);
                        S::store (f.s2 + j, b2 * x - a2 * y);
                    }
                    else
                    {
                        S::store (f.s1 + j, b1 * x - a1 * y);
                    }

                    return S::toFloat (y);
                }
                else
                {
                    const auto p = b0 * x;
                    const auto y = p + s1;

                    if constexpr (shape == firstOrderEqual)
                        S::store (f.s1 + j, p - a1 * y);
                    else
                        S::store (f.s1 + j, S::negate (p) - a1 * y);

                    return S::toFloat (y);
                }
            }

            // b1 follows b0 through a pass; it is written back once, at its end.
            static void settleB1 (ZARVoiceLanes::Filters& f, int numLanes) noexcept
            {
                if constexpr (shape == firstOrderEqual || shape == firstOrderOpposite)
                    for (int l = 0; l < numLanes; ++l)
                        f.b1[l] = shape == firstOrderEqual ? f.b0[l] : -f.b0[l];
            }
        };

        // A line's entry index, or zero for anything older than what it holds.
        static float tap (const float* data, int writeIndex, int index, int count, int mask) noexcept
        {
            index &= mask;
            return ((writeIndex - index) & mask) < count ? data[index] : 0.0f;
        }

        /** Runs a pass with the loop filters' shapes picked at compile time. */
        static void run (const ZARVoiceLanes::Pass& pass, bool damperSecondOrder, bool highPassSecondOrder) noexcept
        {
            const int numLanes = (2 * pass.numListed + width - 1) / width * width;
            const auto shape0 = shapeOf (pass.lanes->filters[0], damperSecondOrder, numLanes, firstOrderEqual);
            const auto shape1 = shapeOf (pass.lanes->filters[1], highPassSecondOrder, numLanes, firstOrderOpposite);

            auto withHighPass = [&] (auto damper)
            {
                constexpr auto s0 = decltype (damper)::value;

                switch (shape1)
                {
                    case secondOrder:        run<s0, secondOrder> (pass); break;
                    case firstOrderOpposite: run<s0, firstOrderOpposite> (pass); break;
                    default:                 run<s0, firstOrder> (pass); break;
                }
            };

            switch (shape0)
            {
                case secondOrder:     withHighPass (Constant<secondOrder>()); break;
                case firstOrderEqual: withHighPass (Constant<firstOrderEqual>()); break;
                default:              withHighPass (Constant<firstOrder>()); break;
            }
        }

        template <Shape shape>
        struct Constant
        {
            static constexpr Shape value = shape;
        };

        template <Shape order0, Shape order1>
        static void run (const ZARVoiceLanes::Pass& pass) noexcept
        {
            auto& L = *pass.lanes;
            auto& chunk = *pass.chunk;
            constexpr int voicesPerGroup = width / 2;
            const int numGroups = (pass.numListed + voicesPerGroup - 1) / voicesPerGroup;
            const auto zero = S::splat (0.0f);
            const auto one = S::splat (1.0f);
            const auto rate = S::splat (pass.sampleRate);
            const auto size = S::splat ((float) pass.lineSize);
            const auto half = S::splat (0.5f);
            const auto oneAndHalf = S::splat (1.5f);
            const auto lineSize = pass.lineSize;
            const auto mask = pass.lineMask;

            // Ramps that have ended and fades that are complete stay so
            // through the pass: their steps would change nothing.
            constexpr int maxGroups = ZARVoiceLanes::size / width;
            bool delayRamps[maxGroups], feedbackRamps[maxGroups], gainRamps[maxGroups], fading[maxGroups];
            int voicesIn[maxGroups];

            for (int group = 0; group < numGroups; ++group)
            {
                const int j = width * group;
                voicesIn[group] = smaller (voicesPerGroup, pass.numListed - voicesPerGroup * group);
                const auto zeroCount = S::splat (0);
                delayRamps[group] = S::bits (S::greater (S::load (L.delayCount + j), zeroCount)) != 0;
                feedbackRamps[group] = S::bits (S::greater (S::load (L.feedbackCount + j), zeroCount)) != 0;
                gainRamps[group] = S::bits (S::greater (S::load (L.gainCount + j), zeroCount)) != 0;
                fading[group] = S::bits (S::less (S::load (L.fadeIn + j), one)) != 0;
            }

            for (int n = pass.from; n < pass.to; ++n)
            {
                const auto w = (pass.writeIndex + n) & mask;
                const auto J = chunk.sequencerBypass[n];
                const auto G = chunk.wetMix[n];
                const auto H = chunk.dryMix[n];
                const auto wet = S::splat (G * pass.wetPolarity);
                const auto input = S::pairs (chunk.inL[n], chunk.inR[n]);
                const auto dry = S::pairs (H * chunk.dryL[n], H * chunk.dryR[n]);
                const bool stepCoefficients = n > pass.from || ! pass.coefficientsStepped;
                const auto writtenSinceStart = n - pass.start + 1;

                auto outL = chunk.outL[n];
                auto outR = chunk.outR[n];

                for (int group = 0; group < numGroups; ++group)
                {
                    const int j = width * group;
                    const int firstVoice = voicesPerGroup * group;
                    const int voicesHere = voicesIn[group];
                    const int used = 2 * voicesHere;

                    if (delayRamps[group])
                        advanceRamp (L.delay + j, L.delayTarget + j, L.delayStep + j, L.delayCount + j);

                    const auto delay = S::load (L.delay + j);

                    // A retuned line fades its input in.
                    auto x = input * S::eachVoice (pass.voiceGain[n] + firstVoice);

                    if (fading[group])
                    {
                        const auto fadeIn = S::load (L.fadeIn + j);
                        x = x * ((one - fadeIn) * S::splat (J) + fadeIn);
                        S::store (L.fadeIn + j, S::minOf (fadeIn + S::load (L.fadeInStep + j), one));
                    }

                    // One sample is the shortest delay: right behind the sample just written.
                    auto d = S::maxOf (delay * rate, one);

                    if (S::bits (S::less (d, size)) != (1 << width) - 1)
                    {
                        alignas (32) float position[width];
                        S::store (position, d);

                        for (auto& p : position)
                            if (! (p < (float) lineSize))
                                p = __builtin_isfinite (p) ? __builtin_fmodf (p, (float) lineSize) : 1.0f;

                        d = S::load (position);
                    }

                    // Integer and fraction are split before any sum, so the
                    // fraction keeps full precision at any write position.
                    const auto whole = S::truncate (d);
                    const auto frac = d - S::toFloat (whole);
                    const auto between = S::greater (frac, zero);
                    // The all-ones mask of a lane between samples counts as -1.
                    const auto index = S::splat (w) - whole + between;
                    const auto t = S::select (between, one - frac, zero);
                    const auto first = (index - S::splat (1)) & S::splat (mask);

                    // The four taps lie whole-2 .. whole+2 samples back: one
                    // load where they sit side by side in what the line holds.
                    const auto direct = S::bits (S::both (S::both (S::greater (whole, S::splat (1)),
                                                                   S::greater (S::load (L.wholeLimit + j), whole)),
                                                          S::greater (S::splat (mask - 2), first)));

                    alignas (32) float inputs[width];
                    alignas (32) int32_t firsts[width];
                    S::store (inputs, x);
                    S::store (firsts, first);

                    const int usedBits = (1 << used) - 1;
                    F a, b, c, e;

                    // This position's sample is written after the read, with its feedback.
                    if (used == width && direct == usedBits)
                    {
                        const float* taps[width];

                        for (int l = 0; l < width; ++l)
                            taps[l] = L.data[j + l] + firsts[l];

                        S::loadRows (taps, a, b, c, e);
                    }
                    else
                    {
                        alignas (32) float rows[width][4];

                        for (int l = used; l < width; ++l)
                            rows[l][0] = rows[l][1] = rows[l][2] = rows[l][3] = 0.0f;

                        if ((direct & usedBits) == usedBits)
                        {
                            for (int l = 0; l < used; ++l)
                                __builtin_memcpy (rows[l], L.data[j + l] + firsts[l], sizeof (rows[l]));
                        }
                        else
                        {
                            alignas (32) int32_t indexes[width], wholes[width];
                            S::store (indexes, index);
                            S::store (wholes, whole);

                            for (int l = 0; l < used; ++l)
                            {
                                auto* data = L.data[j + l];
                                data[w] = inputs[l];
                                const auto count = smaller (lineSize, L.written[j + l] + writtenSinceStart);
                                const auto i = indexes[l];

                                if (wholes[l] >= 2 && wholes[l] + 2 < count)
                                {
                                    rows[l][0] = data[firsts[l]];
                                    rows[l][1] = data[i & mask];
                                    rows[l][2] = data[(i + 1) & mask];
                                    rows[l][3] = data[(i + 2) & mask];
                                }
                                else
                                {
                                    rows[l][0] = tap (data, w, i - 1, count, mask);
                                    rows[l][1] = tap (data, w, i, count, mask);
                                    rows[l][2] = tap (data, w, i + 1, count, mask);
                                    rows[l][3] = tap (data, w, i + 2, count, mask);
                                }
                            }
                        }

                        const float* taps[width];

                        for (int l = 0; l < width; ++l)
                            taps[l] = rows[l];

                        S::loadRows (taps, a, b, c, e);
                    }

                    auto out = b + t * (half * c - half * a)
                               + t * t * (a - S::splat (2.5f) * b + S::splat (2.0f) * c - half * e)
                               + t * t * t * (oneAndHalf * b - half * a - oneAndHalf * c + half * e);

                    Filter<order0> damping (L.filters[0], j, stepCoefficients);
                    Filter<order1> highPass (L.filters[1], j, stepCoefficients);

                    out = damping.process (out, L.filters[0], j);
                    S::store (L.out + j, out);

                    if (feedbackRamps[group])
                        advanceRamp (L.feedback + j, L.feedbackTarget + j, L.feedbackStep + j, L.feedbackCount + j);

                    // Delays under 0.1 ms keep less of the feedback.
                    const auto c0 = S::splat (0.95f) + S::splat (0.050000012f) * (delay - S::splat (0.00005f)) / S::splat (0.00005f);
                    const auto low = S::select (S::less (c0, zero), zero, c0);
                    const auto scale = S::select (S::greater (low, one), one, low);

                    const auto fed = highPass.process (out * S::load (L.feedback + j) * scale, L.filters[1], j);

                    // The feedback joins the input: one store per line.
                    alignas (32) float line[width];
                    S::store (line, x + fed);

                    if (used == width)
                    {
                        for (int l = 0; l < width; ++l)
                            L.data[j + l][w] = line[l];
                    }
                    else
                    {
                        for (int l = 0; l < used; ++l)
                            L.data[j + l][w] = line[l];
                    }

                    if (gainRamps[group])
                        advanceRamp (L.gain + j, L.gainTarget + j, L.gainStep + j, L.gainCount + j);

                    alignas (32) float term[width];
                    S::store (term, S::eachVoice (pass.voiceShare[n] + firstVoice) * (S::splat (H) + S::splat (G) * S::load (L.gain + j)) * (dry + wet * out));

                    // Summed voice by voice, in index order.
                    for (int k = 0; k < voicesHere; ++k)
                    {
                        outL += term[2 * k];
                        outR += term[2 * k + 1];
                    }
                }

                chunk.outL[n] = outL;
                chunk.outR[n] = outR;
            }

            Filter<order0>::settleB1 (L.filters[0], numGroups * width);
            Filter<order1>::settleB1 (L.filters[1], numGroups * width);
        }
    };
}

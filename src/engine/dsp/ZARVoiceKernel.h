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

    // A linear ramp by juce::SmoothedValue's own rule, held in registers through a pass.
    struct Ramp
    {
        F value, target, step;
        I count;

        Ramp (const float* v, const float* t, const float* s, const int32_t* c) noexcept
            : value (S::load (v))
            , target (S::load (t))
            , step (S::load (s))
            , count (S::load (c)) {}

        void advance() noexcept
        {
            const auto left = count - S::splat (1);
            const auto ramping = S::greater (left, S::splat (0));
            value = S::select (ramping, value + step, target);
            count = S::keepWhere (ramping, left);
        }

        void save (float* v, int32_t* c) const noexcept
        {
            S::store (v, value);
            S::store (c, count);
        }

        // True when every lane either ramps on past `samples` samples or
        // rests with no step: advance() is then value + step throughout.
        bool plainFor (int samples) const noexcept
        {
            alignas (4 * width) float steps[width];
            alignas (4 * width) int32_t counts[width];
            S::store (steps, step);
            S::store (counts, count);
            bool plain = true;

            for (int l = 0; l < width; ++l)
                plain = plain && (counts[l] > samples || (counts[l] == 0 && steps[l] == 0.0f));

            return plain;
        }

        void advancePlain() noexcept { value = value + step; }

        void countPlain (int samples) noexcept
        {
            count = S::keepWhere (S::greater (count, S::splat (0)), count - S::splat (samples));
        }
    };

    template <bool isSet>
    struct Flag
    {
        static constexpr bool value = isSet;
    };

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

        const bool opposite = symmetric == firstOrderOpposite;

        for (int l = 0; l < numLanes; l += width)
        {
            const auto b0 = S::load (f.b0 + l), db0 = S::load (f.db0 + l);
            const auto same = S::equalBits (S::load (f.b1 + l), opposite ? S::negate (b0) : b0)
                              & S::equalBits (S::load (f.db1 + l), opposite ? S::negate (db0) : db0);

            if (same != (1 << width) - 1)
                return firstOrder;
        }

        return symmetric;
    }

    // Coefficients and state of one loop filter on a group of lanes, in
    // single precision through a pass: double would take two registers per
    // value and leave the two filters no room to stay in registers. A glide
    // is worked out as start plus k steps on sample k, so nothing but the
    // state changes from sample to sample.
    template <Shape shape>
    struct Filter
    {
        static constexpr bool full = shape == secondOrder;
        static constexpr bool ownB1 = shape == secondOrder || shape == firstOrder;

        // The high-pass's pole sits just inside 1 (1 - a1 is 2 pi fc / fs, 5 Hz
        // at the least), where a float would keep only a few of its digits:
        // the register holds 1 + a1 instead, to full precision, and its steps
        // (those of a1) with it.
        static constexpr bool poleNearOne = shape == firstOrderOpposite;

        F b0, b1, b2, a1, a2, s1, s2;
        F db0, db1, db2, da1, da2;

        static F get (const double* p) noexcept { return S::toFloat (S::load (p)); }
        static void put (double* p, F x) noexcept { S::store (p, S::toDouble (x)); }

        Filter (const ZARVoiceLanes::Filters& f, int j) noexcept
        {
            b0 = get (f.b0 + j);
            a1 = poleNearOne ? S::toFloat (S::load (f.a1 + j) + S::splatDouble (1.0)) : get (f.a1 + j);
            s1 = get (f.s1 + j);
            db0 = get (f.db0 + j);
            da1 = get (f.da1 + j);

            if constexpr (ownB1)
            {
                b1 = get (f.b1 + j);
                db1 = get (f.db1 + j);
            }

            if constexpr (full)
            {
                b2 = get (f.b2 + j);
                a2 = get (f.a2 + j);
                s2 = get (f.s2 + j);
                db2 = get (f.db2 + j);
                da2 = get (f.da2 + j);
            }
        }

        // The coefficients k steps on.
        void stepCoefficients (F k) noexcept
        {
            b0 = b0 + k * db0;
            a1 = a1 + k * da1;

            if constexpr (ownB1)
                b1 = b1 + k * db1;

            if constexpr (full)
            {
                b2 = b2 + k * db2;
                a2 = a2 + k * da2;
            }
        }

        void save (ZARVoiceLanes::Filters& f, int j) noexcept
        {
            // With denormals flushed, 1 + a1 times a state under about 1e-35
            // is zero, and such a state would stay where it is for good.
            if constexpr (poleNearOne)
            {
                const auto tiny = S::splat (1.0e-30f);
                s1 = S::select (S::both (S::less (s1, tiny), S::greater (s1, S::splat (0.0f) - tiny)), S::splat (0.0f), s1);
            }

            put (f.b0 + j, b0);
            S::store (f.a1 + j, poleNearOne ? S::toDouble (a1) - S::splatDouble (1.0) : S::toDouble (a1));
            put (f.s1 + j, s1);

            // b1 followed b0 through the pass without being stepped.
            if constexpr (ownB1)
                put (f.b1 + j, b1);
            else if constexpr (shape == firstOrderEqual)
                put (f.b1 + j, b0);
            else
                put (f.b1 + j, S::splat (0.0f) - b0);

            if constexpr (full)
            {
                put (f.b2 + j, b2);
                put (f.a2 + j, a2);
                put (f.s2 + j, s2);
            }
        }

        // Transposed direct form II with the coefficients k steps on; first
        // order keeps s2 at zero.
        F process (F x, F k) noexcept
        {
            const auto B0 = b0 + k * db0;
            const auto A1 = a1 + k * da1;

            if constexpr (ownB1)
            {
                const auto B1 = b1 + k * db1;
                const auto y = B0 * x + s1;

                if constexpr (full)
                {
                    s1 = B1 * x + s2 - A1 * y;
                    s2 = (b2 + k * db2) * x - (a2 + k * da2) * y;
                }
                else
                {
                    s1 = B1 * x - A1 * y;
                }

                return y;
            }
            else
            {
                const auto p = B0 * x;
                const auto y = p + s1;

                if constexpr (shape == firstOrderEqual)
                    s1 = p - A1 * y;
                else
                    s1 = (y - A1 * y) - p;

                return y;
            }
        }
    };

    // A line's entry index, or zero for anything older than what it holds.
    static float tap (const float* data, int writeIndex, int index, int count, int mask) noexcept
    {
        index &= mask;
        return ((writeIndex - index) & mask) < count ? data[index] : 0.0f;
    }

    // Whether every line's four taps lie, on every sample of the pass, where
    // the loop's own check would read them side by side: at least two samples
    // back, inside what the line holds, and not across its end. The delays
    // run from their values to their targets; a sample either way covers the
    // ramp's rounding, and a delay that is not a number fails every test.
    static bool readsStayDirect (const ZARVoiceLanes::Pass& pass, F delayNow, F delayEnd, I wholeLimit, int& shortestWhole) noexcept
    {
        const auto rate = S::splat (pass.sampleRate);
        const auto one = S::splat (1.0f);
        const auto now = delayNow * rate, end = delayEnd * rate;
        const auto limit = S::toFloat (wholeLimit);
        const auto inside = S::both (S::both (S::greater (now, S::splat (3.0f)), S::greater (end, S::splat (3.0f))),
                                     S::both (S::less (now + one, limit), S::less (end + one, limit)));

        if (S::bits (inside) != (1 << width) - 1)
            return false;

        // Unwrapped positions of the first tap: the write position less the
        // whole delay, less two between samples and one on a sample; the last
        // tap is three further on. The line's size is a power of two, so both
        // ends lie in the same turn of it when they agree above its mask.
        const auto longest = S::truncate (S::maxOf (now, end) + one);
        const auto shortest = S::truncate (S::minOf (now, end) - one);
        const auto base = pass.writeIndex + 4 * pass.lineSize;
        const auto turn = S::splat (-pass.lineSize);
        const auto lowest = (S::splat (base + pass.from - 2) - longest) & turn;
        const auto highest = (S::splat (base + pass.to + 1) - shortest) & turn;

        alignas (4 * width) int32_t wholes[width];
        S::store (wholes, shortest);
        shortestWhole = wholes[0];

        for (int l = 1; l < width; ++l)
            shortestWhole = wholes[l] < shortestWhole ? wholes[l] : shortestWhole;

        return S::bits (S::greater (highest, lowest)) == 0;
    }

    // Writes a pass's samples, held sample by sample in rows of the group's
    // lines, into the lines from write position w on: `width` samples of
    // every line at a time where they do not cross a line's end.
    static void writeLines (float* const* data, const float (*rows)[width], int w, int count, int lineSize) noexcept
    {
        int n = 0;

        for (; n + width <= count && w + n + width <= lineSize; n += width)
            S::storeColumns (data, w + n, rows + n, width);

        // The rows past count are there (the block holds a chunk), only not stored.
        if (n < count && w + count <= lineSize)
        {
            S::storeColumns (data, w + n, rows + n, count - n);
            return;
        }

        for (; n < count; ++n)
            for (int l = 0; l < width; ++l)
                data[l][(w + n) & (lineSize - 1)] = rows[n][l];
    }

    // Adds the group's voices to the chunk's output voice by voice, in
    // index order, so every width sums alike; `width` samples at a time,
    // each a column of the terms.
    static void addTerms (ZARVoiceLanes::Chunk& chunk, const float (*terms)[width], int from, int to, int voicesHere) noexcept
    {
        int n = from;

        for (; n + width <= to; n += width)
        {
            auto sumL = S::loadUnaligned (chunk.outL + n);
            auto sumR = S::loadUnaligned (chunk.outR + n);

            for (int pair = 0; 2 * pair < voicesHere; ++pair)
            {
                // Lines 4 * pair .. 4 * pair + 3: voices 2 * pair and 2 * pair + 1, left and right.
                const float* rows[width];

                for (int s = 0; s < width; ++s)
                    rows[s] = terms[n - from + s] + 4 * pair;

                F firstL, firstR, secondL, secondR;
                S::loadRows (rows, firstL, firstR, secondL, secondR);
                sumL = sumL + firstL;
                sumR = sumR + firstR;

                if (2 * pair + 1 < voicesHere)
                {
                    sumL = sumL + secondL;
                    sumR = sumR + secondR;
                }
            }

            S::storeUnaligned (chunk.outL + n, sumL);
            S::storeUnaligned (chunk.outR + n, sumR);
        }

        for (; n < to; ++n)
        {
            auto outL = chunk.outL[n];
            auto outR = chunk.outR[n];

            for (int k = 0; k < voicesHere; ++k)
            {
                outL += terms[n - from][2 * k];
                outR += terms[n - from][2 * k + 1];
            }

            chunk.outL[n] = outL;
            chunk.outR[n] = outR;
        }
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
                case secondOrder:
                    run<s0, secondOrder> (pass);
                    break;
                case firstOrderOpposite:
                    run<s0, firstOrderOpposite> (pass);
                    break;
                default:
                    run<s0, firstOrder> (pass);
                    break;
            }
        };

        switch (shape0)
        {
            case secondOrder:
                withHighPass (Constant<secondOrder>());
                break;
            case firstOrderEqual:
                withHighPass (Constant<firstOrderEqual>());
                break;
            default:
                withHighPass (Constant<firstOrder>());
                break;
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
        constexpr int voicesPerGroup = width / 2;
        const int numGroups = (pass.numListed + voicesPerGroup - 1) / voicesPerGroup;

        // A group's lines run the whole pass before the next group's: its
        // state stays in registers, and each sample's mix still sums the
        // voices in index order.
        for (int group = 0; group < numGroups; ++group)
            runGroup<order0, order1> (pass, group);
    }

    template <Shape order0, Shape order1>
    static void runGroup (const ZARVoiceLanes::Pass& pass, int group) noexcept
    {
        auto& L = *pass.lanes;
        auto& chunk = *pass.chunk;
        constexpr int voicesPerGroup = width / 2;
        const auto zero = S::splat (0.0f);
        const auto one = S::splat (1.0f);
        const auto rate = S::splat (pass.sampleRate);
        const auto size = S::splat ((float) pass.lineSize);
        const auto half = S::splat (0.5f);
        const auto oneAndHalf = S::splat (1.5f);
        const auto lineSize = pass.lineSize;
        const auto mask = pass.lineMask;
        const auto rowStep = chunk.voiceRowStep;

        const int j = width * group;
        const int firstVoice = voicesPerGroup * group;
        const int voicesHere = smaller (voicesPerGroup, pass.numListed - firstVoice);
        const int used = 2 * voicesHere;
        const int usedBits = (1 << used) - 1;

        Ramp delayRamp (L.delay + j, L.delayTarget + j, L.delayStep + j, L.delayCount + j);
        Ramp feedbackRamp (L.feedback + j, L.feedbackTarget + j, L.feedbackStep + j, L.feedbackCount + j);
        Ramp gainRamp (L.gain + j, L.gainTarget + j, L.gainStep + j, L.gainCount + j);
        auto fadeIn = S::load (L.fadeIn + j);
        const auto fadeInStep = S::load (L.fadeInStep + j);
        const auto wholeLimit = S::load (L.wholeLimit + j);
        auto out = S::load (L.out + j);
        Filter<order0> damping (L.filters[0], j);
        Filter<order1> highPass (L.filters[1], j);

        float* data[width];

        for (int l = 0; l < width; ++l)
            data[l] = L.data[j + l];

        // Ramps that have ended and fades that are complete stay so
        // through the pass: their steps would change nothing.
        const auto zeroCount = S::splat (0);
        const bool delayRamps = S::bits (S::greater (delayRamp.count, zeroCount)) != 0;
        const bool feedbackRamps = S::bits (S::greater (feedbackRamp.count, zeroCount)) != 0;
        const bool gainRamps = S::bits (S::greater (gainRamp.count, zeroCount)) != 0;
        const bool fading = S::bits (S::less (fadeIn, one)) != 0;

        // Lines whose delay stays over 0.2 ms all through the pass keep
        // all of their feedback (the scale below is 1 from 0.1 ms on).
        alignas (4 * width) float delayNow[width], delayEnd[width];
        S::store (delayNow, delayRamp.value);
        S::store (delayEnd, delayRamp.target);
        bool longDelays = true;

        for (int l = 0; l < used; ++l)
            longDelays = longDelays && delayNow[l] >= 0.0002f && (! delayRamps || delayEnd[l] >= 0.0002f);

        const int passLength = pass.to - pass.from;
        const bool delayPlain = delayRamps && delayRamp.plainFor (passLength);
        // Reads that stay direct address every line from the lowest of them
        // with unsigned 32-bit offsets, which need no widening per tap.
        // A spare lane qualifies only with a line lent to it.
        const float* nearest = data[0];
        alignas (4 * width) int32_t lineOffsets[width] = {};
        bool nearLines = true;

        for (int l = 0; l < width; ++l)
            nearLines = nearLines && data[l] != nullptr;

        for (int l = 1; l < width && nearLines; ++l)
            nearest = data[l] < nearest ? data[l] : nearest;

        for (int l = 0; l < width && nearLines; ++l)
        {
            const auto offset = data[l] - nearest;
            nearLines = offset + lineSize < ((int64_t) 1 << 31);
            lineOffsets[l] = (int32_t) offset;
        }

        const auto lineOffset = S::load (lineOffsets);
        int shortestWhole = 0;
        const bool allDirect = nearLines && readsStayDirect (pass, delayRamp.value, delayRamps ? delayRamp.target : delayRamp.value, wholeLimit, shortestWhole);

        // The nearest tap lies whole - 2 samples back at the least: a stretch
        // shorter than every delay reads no sample it writes, so the lines
        // can take its samples after it, `width` samples of a line at a time.
        const int stretch = allDirect ? (shortestWhole - 3) / width * width : 0;
        const bool deferWrites = stretch >= width;
        static_assert (sizeof (L.lineBlock) >= sizeof (float[ZARVoiceLanes::chunkSize][width]));
        auto* lineBlock = reinterpret_cast<float (*)[width]> (L.lineBlock);

        // Each sample's share of the mix, line by line; summed into the chunk after the loop.
        static_assert (sizeof (L.terms) >= sizeof (float[ZARVoiceLanes::chunkSize][width]));
        auto* terms = reinterpret_cast<float (*)[width]> (L.terms);

        // The loop filters' glide steps taken by each sample: the first
        // sample's may have been taken already.
        auto steps = S::splat (pass.coefficientsStepped ? 0.0f : 1.0f);

        // A steady chunk's mix values and voice rows are the first sample's
        // all through; with the stereo gains at rest, a voice's input gain
        // and its share of the mix hold through the pass.
        const bool steadyMix = rowStep == 0 && ! gainRamps;
        const auto steadyGain = S::eachVoice (pass.voiceGain[0] + firstVoice);
        const auto steadyShare = S::eachVoice (pass.voiceShare[0] + firstVoice) * (S::splat (chunk.dryMix[pass.from]) + S::splat (chunk.wetMix[pass.from]) * gainRamp.value);
        const auto steadyWet = S::splat (chunk.wetMix[pass.from] * pass.wetPolarity);

        // Kept inside the loops that call it, so the lines' state stays in registers.
        auto sample = [&](int n, auto direct, auto steady, auto defer) noexcept __attribute__ ((always_inline))
        {
            constexpr bool alwaysDirect = decltype (direct)::value;
            constexpr bool deferred = decltype (defer)::value;
            constexpr bool steadyValues = decltype (steady)::value;
            const auto w = (pass.writeIndex + n) & mask;
            const auto J = chunk.sequencerBypass[n];
            const auto G = chunk.wetMix[n];
            const auto H = chunk.dryMix[n];
            const auto wet = steadyValues ? steadyWet : S::splat (G * pass.wetPolarity);
            const auto input = S::pairsAt (chunk.inPairs[n]);
            const auto dry = S::pairsAt (chunk.dryPairs[n]);
            const auto writtenSinceStart = n - pass.start + 1;

            if (delayPlain)
                delayRamp.advancePlain();
            else if (delayRamps)
                delayRamp.advance();

            const auto delay = delayRamp.value;

            // A retuned line fades its input in.
            auto x = input * (steadyValues ? steadyGain : S::eachVoice (pass.voiceGain[n * rowStep] + firstVoice));

            if (fading)
            {
                x = x * ((one - fadeIn) * S::splat (J) + fadeIn);
                fadeIn = S::minOf (fadeIn + fadeInStep, one);
            }

            // One sample is the shortest delay: right behind the sample just written.
            auto d = alwaysDirect ? delay * rate : S::maxOf (delay * rate, one);

            if (! alwaysDirect && S::bits (S::less (d, size)) != (1 << width) - 1)
            {
                alignas (4 * width) float position[width];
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
            const auto directLanes = alwaysDirect ? usedBits : S::bits (S::both (S::both (S::greater (whole, S::splat (1)), S::greater (wholeLimit, whole)), S::greater (S::splat (mask - 2), first)));

            alignas (4 * width) float inputs[width];
            alignas (4 * width) int32_t firsts[width];
            S::store (inputs, x);

            F a, b, c, e;

            // This position's sample is written after the read, with its feedback.
            if constexpr (alwaysDirect)
            {
                S::store (firsts, first + lineOffset);
                const float* taps[width];

                for (int l = 0; l < width; ++l)
                    taps[l] = nearest + (uint32_t) firsts[l];

                S::loadRows (taps, a, b, c, e);
            }
            else
            {
                S::store (firsts, first);

                if (used == width && directLanes == usedBits)
                {
                    const float* taps[width];

                    for (int l = 0; l < width; ++l)
                        taps[l] = data[l] + firsts[l];

                    S::loadRows (taps, a, b, c, e);
                }
                else
                {
                    alignas (4 * width) float rows[width][4];

                    for (int l = used; l < width; ++l)
                        rows[l][0] = rows[l][1] = rows[l][2] = rows[l][3] = 0.0f;

                    if ((directLanes & usedBits) == usedBits)
                    {
                        for (int l = 0; l < used; ++l)
                            __builtin_memcpy (rows[l], data[l] + firsts[l], sizeof (rows[l]));
                    }
                    else
                    {
                        alignas (4 * width) int32_t indexes[width], wholes[width];
                        S::store (indexes, index);
                        S::store (wholes, whole);

                        for (int l = 0; l < used; ++l)
                        {
                            auto* line = data[l];
                            line[w] = inputs[l];
                            const auto count = smaller (lineSize, L.written[j + l] + writtenSinceStart);
                            const auto i = indexes[l];

                            if (wholes[l] >= 2 && wholes[l] + 2 < count)
                            {
                                rows[l][0] = line[firsts[l]];
                                rows[l][1] = line[i & mask];
                                rows[l][2] = line[(i + 1) & mask];
                                rows[l][3] = line[(i + 2) & mask];
                            }
                            else
                            {
                                rows[l][0] = tap (line, w, i - 1, count, mask);
                                rows[l][1] = tap (line, w, i, count, mask);
                                rows[l][2] = tap (line, w, i + 1, count, mask);
                                rows[l][3] = tap (line, w, i + 2, count, mask);
                            }
                        }
                    }

                    const float* taps[width];

                    for (int l = 0; l < width; ++l)
                        taps[l] = rows[l];

                    S::loadRows (taps, a, b, c, e);
                }
            }

            // The cubic through the four taps, in Horner's form; its three
            // coefficients sum to c - b, as the curve meets c at t = 1.
            const auto c1 = half * (c - a);
            const auto c3 = oneAndHalf * (b - c) + half * (e - a);
            const auto c2 = (c - b) - c1 - c3;
            out = b + t * (c1 + t * (c2 + t * c3));

            out = damping.process (out, steps);

            if (feedbackRamps)
                feedbackRamp.advance();

            auto fed = out * feedbackRamp.value;

            // Delays under 0.1 ms keep less of the feedback.
            if (! longDelays)
            {
                const auto c0 = S::splat (0.95f) + S::splat (0.050000012f) * (delay - S::splat (0.00005f)) / S::splat (0.00005f);
                const auto low = S::select (S::less (c0, zero), zero, c0);
                fed = fed * S::select (S::greater (low, one), one, low);
            }

            fed = highPass.process (fed, steps);

            // The feedback joins the input: one store per line, or one row of the pass's block.
            if constexpr (deferred)
            {
                S::store (lineBlock[n - pass.from], x + fed);
            }
            else
            {
                alignas (4 * width) float line[width];
                S::store (line, x + fed);

                if (used == width)
                {
                    for (int l = 0; l < width; ++l)
                        data[l][w] = line[l];
                }
                else
                {
                    for (int l = 0; l < used; ++l)
                        data[l][w] = line[l];
                }
            }

            if (gainRamps)
                gainRamp.advance();

            const auto share = steadyValues ? steadyShare : S::eachVoice (pass.voiceShare[n * rowStep] + firstVoice) * (S::splat (H) + S::splat (G) * gainRamp.value);
            S::store (terms[n - pass.from], share * (dry + wet * out));
            steps = steps + one;
        };

        // Each stretch of a pass whose writes wait runs, then writes.
        auto runDeferred = [&] (auto steady)
        {
            for (int from = pass.from; from < pass.to; from += stretch)
            {
                const auto to = smaller (pass.to, from + stretch);

                for (int n = from; n < to; ++n)
                    sample (n, Flag<true>(), steady, Flag<true>());

                writeLines (data, lineBlock + (from - pass.from), (pass.writeIndex + from) & mask, to - from, lineSize);
            }
        };

        if (deferWrites && steadyMix)
        {
            runDeferred (Flag<true>());
        }
        else if (deferWrites)
        {
            runDeferred (Flag<false>());
        }
        else if (allDirect && steadyMix)
        {
            for (int n = pass.from; n < pass.to; ++n)
                sample (n, Flag<true>(), Flag<true>(), Flag<false>());
        }
        else if (allDirect)
        {
            for (int n = pass.from; n < pass.to; ++n)
                sample (n, Flag<true>(), Flag<false>(), Flag<false>());
        }
        else
        {
            for (int n = pass.from; n < pass.to; ++n)
                sample (n, Flag<false>(), Flag<false>(), Flag<false>());
        }

        if (delayPlain)
            delayRamp.countPlain (passLength);

        damping.stepCoefficients (steps - one);
        highPass.stepCoefficients (steps - one);

        addTerms (chunk, terms, pass.from, pass.to, voicesHere);

        delayRamp.save (L.delay + j, L.delayCount + j);
        feedbackRamp.save (L.feedback + j, L.feedbackCount + j);
        gainRamp.save (L.gain + j, L.gainCount + j);
        S::store (L.fadeIn + j, fadeIn);
        S::store (L.out + j, out);
        damping.save (L.filters[0], j);
        highPass.save (L.filters[1], j);
    }
};
} // namespace

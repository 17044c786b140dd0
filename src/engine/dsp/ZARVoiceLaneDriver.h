#pragma once

#include "engine/dsp/ZARMultiFilter.h"
#include "engine/dsp/ZARVeloxenVoice.h"
#include "engine/dsp/ZARVoiceLanes.h"

#include <cstdint>

/** Runs a list of voices through the voice kernel over a stretch of a chunk:
    loads their lines' ramps, fades and loop filters into the lanes side by
    side, drives the kernel between the filters' own coefficient events, and
    hands the state back to the voices. */
class ZARVoiceLaneDriver
{
public:
    /** The lanes' loop-filter glides the driver starts and lands itself. */
    struct FilterGlides
    {
        bool own[ZARVoiceLanes::size] = {};
        ZARMultiFilter::OnePoleGlide glide[ZARVoiceLanes::size];

        // A glide kept in its lane from one run to the next, so a sweep hands
        // nothing over between blocks: its filter, the filter's epoch then, and
        // the samples left to its landing (0: planned on the next sample).
        ZARMultiFilter* held[ZARVoiceLanes::size] = {};
        uint32_t heldEpoch[ZARVoiceLanes::size] = {};
        int32_t heldRemaining[ZARVoiceLanes::size] = {};
    };

    /** Where the lines stand: common to every voice. */
    struct Lines
    {
        int32_t writeIndex, lineSize, lineMask;
    };

    /** Lines the voice kernel runs side by side on this processor: 16 with AVX-512, 8 with AVX2, else 4. */
    static int getKernelWidth() noexcept;

    /** 4 always works, so a test can compare the two kernels. */
    void setKernelWidth (int width) noexcept { kernelWidth = width; }

    /** A voice's loop filter and its new settings: bank 0 is the damping, 1 the
        high-pass; lane is where its glide is most often held, 2 v + channel. */
    struct Retarget
    {
        ZARMultiFilter* filter;
        int bank, lane, type;
        float cutoff;
    };

    /** ZARMultiFilter::setTypeAndCutoff for up to 4 * maxVoices loop filters:
        applied to the glides this driver keeps between runs where it holds
        them, their new ramps' steps worked out side by side. */
    void setTypesAndCutoffs (const Retarget* retargets, int count, bool immediate) noexcept;

    /** Runs the voices in voiceList (indexes into voices) over samples
        [start, end) of the chunk and adds their share of the mix to its
        output in list order. */
    void process (ZARVeloxenVoice* voices, ZARVoiceLanes::Chunk& chunk, const int* voiceList, int numListed, int start, int end,
                  Lines lines, float sampleRate, float wetPolarity) noexcept;

private:
    void releaseOtherGlides (ZARVeloxenVoice* voices, const int* voiceList, int numListed) noexcept;
    void silenceSpareLanes (int usedLanes, int numLanes, int start) noexcept;
    void loadVoices (ZARVeloxenVoice* voices, const int* voiceList, int numListed, int start, int32_t lineSize) noexcept;
    void lendSpareLines (ZARVeloxenVoice* voices, const int* voiceList, int numListed, int numLanes) noexcept;
    void runPasses (ZARVoiceLanes::Pass& pass, int width, int numLanes, int end) noexcept;
    void storeVoices (ZARVeloxenVoice* voices, const ZARVoiceLanes::Chunk& chunk, const int* voiceList, int numListed, int start, int end) noexcept;

    static void runKernel (int width, const ZARVoiceLanes::Pass& pass, bool damperSecondOrder, bool highPassSecondOrder) noexcept;

    ZARVoiceLanes lanes {};
    FilterGlides glides[2];
    int kernelWidth = getKernelWidth();
};

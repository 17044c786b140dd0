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
    };

    /** Where the lines stand: common to every voice. */
    struct Lines
    {
        int32_t writeIndex, lineSize, lineMask;
    };

    /** Lines the voice kernel runs side by side on this processor: 8 with AVX2, else 4. */
    static int getKernelWidth() noexcept;

    /** 4 always works, so a test can compare the two kernels. */
    void setKernelWidth (int width) noexcept { kernelWidth = width; }

    /** Runs the voices in voiceList (indexes into voices) over samples
        [start, end) of the chunk and adds their share of the mix to its
        output in list order. */
    void process (ZARVeloxenVoice* voices, ZARVoiceLanes::Chunk& chunk, const int* voiceList, int numListed, int start, int end,
                  Lines lines, float sampleRate, float wetPolarity) noexcept;

private:
    void silenceSpareLanes (int usedLanes, int numLanes, int start) noexcept;
    void loadVoices (ZARVeloxenVoice* voices, const int* voiceList, int numListed, int start, int32_t lineSize) noexcept;
    void runPasses (ZARVoiceLanes::Pass& pass, int width, int numLanes, int end) noexcept;
    void storeVoices (ZARVeloxenVoice* voices, const ZARVoiceLanes::Chunk& chunk, const int* voiceList, int numListed, int start, int end) noexcept;

    static void runKernel (int width, const ZARVoiceLanes::Pass& pass, bool damperSecondOrder, bool highPassSecondOrder) noexcept;

    ZARVoiceLanes lanes {};
    FilterGlides glides[2];
    int kernelWidth = getKernelWidth();
};

#pragma once

#include "engine/dsp/ZARVoiceLanes.h"

/** The voice kernel built for AVX-512, sixteen lines at a time. Exists where
    the build defines VELOXEN_AVX512_KERNEL; call it only on processors with
    AVX-512 F and DQ. */
struct ZARVoiceKernelAvx512
{
    static void run (const ZARVoiceLanes::Pass& pass, bool damperSecondOrder, bool highPassSecondOrder) noexcept;
};

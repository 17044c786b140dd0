#pragma once

#include "engine/dsp/ZARVoiceLanes.h"

/** The voice kernel built for AVX2, eight lines at a time. Exists where the
    build defines VELOXEN_AVX2_KERNEL; call it only on processors with AVX2. */
struct ZARVoiceKernelAvx2
{
    static void run (const ZARVoiceLanes::Pass& pass, bool damperSecondOrder, bool highPassSecondOrder) noexcept;
};

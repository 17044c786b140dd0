// Built with AVX2 enabled: it includes nothing but the plain lane state, the
// kernel and the intrinsics, so no code shared with the rest of the plug-in
// is ever compiled here for a processor that may not have AVX2.
#include "engine/dsp/ZARVoiceKernelAvx2.h"

#if VELOXEN_AVX2_KERNEL && defined(__AVX2__)
#include "engine/dsp/ZARSimd8.h"
#include "engine/dsp/ZARVoiceKernel.h"

void ZARVoiceKernelAvx2::run (const ZARVoiceLanes::Pass& pass, bool damperSecondOrder, bool highPassSecondOrder) noexcept
{
    ZARVoiceKernel<ZARSimd8>::run (pass, damperSecondOrder, highPassSecondOrder);
}
#else
void ZARVoiceKernelAvx2::run (const ZARVoiceLanes::Pass&, bool, bool) noexcept {}
#endif

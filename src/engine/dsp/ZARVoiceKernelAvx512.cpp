// Built with AVX-512 enabled: it includes nothing but the plain lane state, the
// kernel and the intrinsics, so no code shared with the rest of the plug-in
// is ever compiled here for a processor that may not have AVX-512.
#include "engine/dsp/ZARVoiceKernelAvx512.h"

#if VELOXEN_AVX512_KERNEL && defined(__AVX512F__) && defined(__AVX512DQ__) && defined(__AVX512VL__)
// GCC 12's AVX-512 headers hand their unmasked forms a register left undefined
// on purpose, which its own uninitialised-use warnings then flag.
#if defined(__GNUC__) && ! defined(__clang__)
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include "engine/dsp/ZARSimd16.h"
#include "engine/dsp/ZARVoiceKernel.h"

void ZARVoiceKernelAvx512::run (const ZARVoiceLanes::Pass& pass, bool damperSecondOrder, bool highPassSecondOrder) noexcept
{
    ZARVoiceKernel<ZARSimd16>::run (pass, damperSecondOrder, highPassSecondOrder);
}
#else
void ZARVoiceKernelAvx512::run (const ZARVoiceLanes::Pass&, bool, bool) noexcept {}
#endif
